/*
 * Edits each user's account together with one row of rights per program function, and prints both
 * for the user. The edit window sets up blank rights rows at start; on an edit it compares the
 * saved rows with the present function list and rebuilds them if they differ. On the way to the
 * store, check() turns a typed password into a hash and prepare() packs the ticks of each row into
 * a rights string. The print window reads the stored account and rows again by the user's key.
 */
#include "shell/forms/user_windows.h"

#include "classes/controls/choices.h"
#include "classes/controls/getkey.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/print_form.h"
#include "classes/grids/xbrowse.h"
#include "core/passwords.h"
#include "shell/rules/user_rights.h"

namespace nv {
namespace {

constexpr char rightsView[] = "useritem_v";

/// The users who may log in, each with a rights row for every function of the function list.
class usermark : public EntryForm {
public:
    explicit usermark(const Opening& opening)
        : EntryForm(opening, {.caption = "系統權限設定",
                              .master = "usermark_v",
                              .keys = codes::users,
                              .details = {rightsView},
                              .printWindow = "pusermark",
                              .blankKeyAllowed = true}) {
        for (scmdbtn* command : controlsOf<scmdbtn>())
            if (command->isNamed("showbtn") || command->isNamed("browbtn"))
                command->setVisible(false);
        // A typed password goes into its hash at save, and is forgotten; the stored one is never shown.
        password_ = &box("password C(20)", "使用者密碼").secret();
        Panel& header = body().card();
        header.row(keyBox("使用識別碼"), box("logname", "名    稱"), *password_);
        header.row(box("address", "地      址").span(2), box("tel", "連絡電話"));
        header.row(box("deptno", "部    門"), box("telidno", "分機號碼"), box("rem", "備    註").phrases());
        std::vector<Entry*> ticks;
        const QStringList captions{"可用", "新增", "查詢", "修改", "刪除", "列印", "調整", "預1", "預2", "預3"};
        // The field name comes from the caption's position: "可用" is ok0, "新增" ok1 and "預3" ok9.
        // Moving a caption in the list would therefore put it above another stored right.
        for (int tick = 0; tick < captions.size(); ++tick)
            ticks.push_back(&this->tick("ok" + QString::number(tick), captions[tick]));
        // Only ok0 has a handler: a change of it passes the grid's current row to
        // useTickChanged().
        ticks.front()->onChange([this] { useTickChanged(lines(rightsView).current()); });
        xbrowse& grid = this->grid(lines(rightsView)).withoutRowButtons().fixedRows().visibleRows(14);
        grid.addColumn(box("funno", "代 號").readOnly());
        grid.addColumn(box("funname", "功 能 名 稱").readOnly().chars(20));
        for (Entry* tick : ticks)
            grid.addColumn(*tick);
        grid.addColumn(box("rem", "特  別  說  明").readOnly().chars(16));
        body().fill(grid);
    }

private:
    void started() override {
        msgbox("C功能表整理中,請稍待!");
        // No saved rows are passed here, unlike in editing(), so nothing is carried over from a
        // user.
        fillRights(lines(rightsView), functionList(station()));
        msgbox("C");
    }

    void editing() override {
        msgbox("C項目檢核中,請稍待!");
        const std::vector<ListedFunction> functions = functionList(station());
        View& rows = lines(rightsView);
        // Rows that still match the function list are kept, and only the cursor goes back to the
        // top. The rebuild below is for a list that has changed since the rights were saved.
        if (!needsRenewal(functions, rows)) {
            msgbox("C檢核項目完成");
            rows.goTop();
            return;
        }
        // The ticks carried over are those last saved, not those of another edit.
        const Cursor saved = store().select("select * from useritem where logno = ? order by rid", {key()});
        fillRights(rows, functions, saved);
        msgbox("C");
        msgbox("S檢核項目有更新,請再定義權限");
    }

    // Empties the box so that text typed for one record does not stay there when another is shown.
    void shown() override { password_->setValue(""); }

    void check() override {
        msgbox("C密碼設定檢核中,請稍待!");
        const QString typed = password_->text().trimmed();
        // An empty box on an existing user leaves logid untouched, so other fields can be changed
        // without retyping the password. A new user gets a hash even of an empty box. Outer blanks
        // do not count: " ab " is hashed as "ab".
        if (!typed.isEmpty() || isAdding())
            head().set("logid", hashPassword(typed));
        password_->setValue("");
        msgbox("C檢核完成,存檔中!");
    }

    // Gives each rights row what the grid does not show: the string packed from its ticks and the
    // key of the user it belongs to.
    void prepare() override {
        for (Row& row : lines(rightsView)) {
            row.set("usright", rightsString(row)).set("logno", key()).set("logid", QString());
        }
    }

    Entry* password_;
};

/// The account and the rights of one user, for the user to keep. No password is handed to the layout.
void declareUserPrint(PrintForm& form) {
    // Copied into the print callback below, so the report uses the user the window was opened for
    // and does not read the box again.
    const QString user = form.request().argument(0).text();
    form.criteria().row(form.box("clogno C(20)", "使用識別碼").initial(user).readOnly());
    form.prints([&form, user] {
        const std::optional<Row> account = form.store().find("usermark", "logno", user);
        if (!account)
            throw Refusal("S此資料不在檔內");
        Report report{"rpumark",
                      form.store().select("select * from useritem where logno = ? order by funno, rid", {user}),
                      {{"cLogno", user},
                       {"cLogname", account->text("logname")},
                       {"cDeptno", account->text("deptno")},
                       {"cAddress", account->text("address")},
                       {"cTel", account->text("tel")},
                       {"cRem", account->text("rem")}}};
        // Adds cLogname2 to cLogname5 from the account's logname2 to logname5.
        for (int spare = 2; spare <= 5; ++spare)
            report.variables["cLogname" + QString::number(spare)] = account->text("logname" + QString::number(spare));
        return report;
    });
}

} // namespace

// The name "pusermark" must stay the same as the printWindow given in the constructor of usermark,
// and "usermark" the same as the name windowOf() returns.
void registerUserWindows(Registry& registry) {
    registry.add<usermark>("usermark");
    registry.add<PrintForm>("pusermark", "使用者密碼列印視窗", declareUserPrint);
}

} // namespace nv
