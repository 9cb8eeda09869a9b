#include "customers/forms/address_tree_forms.h"

#include "customers/forms/address_pad.h"
#include "customers/rules/address_tree.h"
#include "platform/os/paths.h"

#include <QDir>

namespace nv {
namespace {

/// Loads one level of the tree into a list, where the clerk corrects rows and adds them, and writes the ticked ones.
class addredit : public stdforms {
public:
    explicit addredit(const Opening& opening)
        : stdforms(opening, "全省地址維護處理"), work_(addressLevel(store(), "__none__")) {
        setKind(WindowKind::Modeless);
        useCursor(work_);
        work_.append();
        Entry& county = placeBox(
            "county C(16)", "縣  市", [this] { return QString(); }, county_);
        Entry& district = placeBox(
            "district C(16)", "鄉鎮市區", [this] { return county_; }, district_);
        county.onChange([this, &district] { focusOn(district); });
        Panel& top = body().card();
        top.row(county, district);
        const QString lead = "代入資料說明：";
        top.line(note(lead + "1.當[縣市][鄉鎮市區]空白,則代入[縣市]。"));
        top.line(note("2.當[縣市]有輸入,而[鄉鎮市區]空白,則代入此[縣市]項下的[鄉鎮市區]。").hangsUnder(lead));
        top.line(note("3.當[縣市]及[鄉鎮市區]皆有輸入,則代入此[縣市]及[鄉鎮市區]項下的[路村街]。").hangsUnder(lead));
        top.line(button("loadbtn", "代入資料", [this, &county] { load(county); }).icon("import"),
                 button("savebtn", "存檔", [this] { save(); }).icon("save").enabledWhen([this] { return loaded_; }));
        body().fill(grid(work_)
                        .columns(box("serno", "序號").readOnly(), box("fatherno", "上層代號").readOnly(),
                                 box("name", "名稱"), box("areano", "區域號碼"), tick("tranmk", "更新"),
                                 box("scoop", "備註").chars(40))
                        .visibleRows(12));
        footer().line({&button("importbtn", "匯入地址", [this] { import(); }).icon("import"),
                       &button("convertbtn", "地址轉檔", [this] { run("addrtran2"); }).icon("convert")},
                      {&button("closebtn", "離開", [this] { finish(); }).icon("close").cancels()});
    }

private:
    /// A box that shows the name picked on a double-click, and keeps the picked serial behind it.
    Entry& placeBox(const QString& field, const QString& caption, std::function<QString()> parent,
                    QString& remembered) {
        Entry& place = box(field, caption).tip("按滑鼠二下可瀏覽資料");
        place.onDoubleClick([this, &place, parent, &remembered] {
            if (const auto picked = pickPlace(*this, parent())) {
                remembered = picked->serial;
                place.enter(picked->name);
            }
        });
        return place;
    }

    /// The roads of the district, else the districts of the county, else the counties.
    QString parent() const { return !district_.isEmpty() ? district_ : county_; }

    void load(Entry& county) {
        const Cursor level = addressLevel(store(), parent());
        work_.clear();
        for (const Row& row : level)
            work_.append(row);
        work_.goTop();
        if (work_.isEmpty()) {
            msgbox("W無此期間資料");
            focusOn(county);
            return;
        }
        loaded_ = true;
    }

    void save() {
        msgbox("C存檔中,請稍候!!!!");
        try {
            station().waitingForLocks([&] { saveAddressRows(store(), parent(), work_); });
        } catch (const StoreError&) {
            msgbox("C");
            work_.goTop();
            msgbox("S存檔不成功,請重存!");
            return;
        }
        msgbox("C");
        loaded_ = false;
        if (!station().confirms("Y存檔完成,是否繼續")) {
            finish();
            return;
        }
        work_.clear();
        work_.append();
    }

    void import() {
        if (run("addrtran"))
            finish();
    }

    Cursor work_;
    QString county_;
    QString district_;
    bool loaded_ = false;
};

/// The path box and its browse button of the import and the conversion.
Entry& tableFileBox(stdforms& form, const QString& fileName) {
    Entry& path = form.box("path C(250)", "全省地址資料檔")
                      .chars(50)
                      .initial(os::shownPath(form.station().folder() + '/' + fileName));
    const auto browse = [&form, &path] {
        const auto chosen = form.station().ports().dialogs.chooseFileToOpen(
            {"請選擇欲匯入之資料檔", "DBF (*.dbf)", path.text(), "開啟"});
        path.enter(chosen.value_or(""));
    };
    return path.with(form.button("browsebtn", "瀏覽", browse).icon("folder"));
}

/// Replaces the tree from a table file. Its result tells its opener that the tree was replaced.
class addrtran : public stdforms {
public:
    explicit addrtran(const Opening& opening) : stdforms(opening, "全省地址匯入系統") {
        Entry& path = tableFileBox(*this, "oaddr.dbf");
        body().card().row(path).lineAtRight(button("runbtn", "匯入資料", [this, &path] {
                                                if (path.text().trimmed().isEmpty())
                                                    return;
                                                msgbox("C匯入資料中");
                                                importAddressTree(store(), station().path(path.text().trimmed()));
                                                msgbox("C");
                                                msgbox("S 匯入資料成功。");
                                                finish(true);
                                            }).icon("import"));
        footer().lineAtRight(cancelButton("離開"));
    }
};

/// Builds the file of the import from the postal-code list.
class addrtran2 : public stdforms {
public:
    explicit addrtran2(const Opening& opening) : stdforms(opening, "全省地址轉檔處理") {
        Entry& path = tableFileBox(*this, "rall1.dbf");
        Panel& card = body().card();
        card.row(path).line(note("*此處理可產生全省地址匯入所需的檔案"));
        card.lineAtRight(button("runbtn", "地址轉檔", [this, &path] {
                             if (path.text().trimmed().isEmpty())
                                 return;
                             convertPostalList(station().path(path.text().trimmed()), station().path("oaddr.dbf"));
                             msgbox("S 地址轉檔處理完成。");
                             finish(true);
                         }).icon("convert"));
        footer().lineAtRight(cancelButton("離開"));
    }
};

} // namespace

void registerAddressTreeForms(Registry& registry) {
    registry.add<addredit>("addredit");
    registry.add<addrtran>("addrtran");
    registry.add<addrtran2>("addrtran2");
}

} // namespace nv
