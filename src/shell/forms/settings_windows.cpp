/*
 * Lays out three windows over the system's settings and registers them by name. Most boxes are
 * tied to a setting when they are made, and their values are written when the confirm button calls
 * save(). What needs more than a plain copy, such as the temporary folder, the colour and the
 * login password, goes through an onSave callback that edits the settings being written. The
 * document counters take another path: they live in the seqno table and are stored one by one,
 * apart from save(). Each confirm button saves first, then shows its message, then closes the
 * window.
 */
#include "shell/forms/settings_windows.h"

#include "classes/controls/choices.h"
#include "classes/controls/getkey.h"
#include "classes/controls/plain_controls.h"
#include "classes/forms/settings_form.h"
#include "classes/look/theme.h"
#include "core/numbering.h"
#include "platform/os/paths.h"

#include <QLabel>

namespace nv {
namespace {

// The order counts: the first choice stands for '0' and the second for '1', so turning the list
// round would reverse the meaning of settings already stored.
const QStringList noYes{"否", "是"};
// This states the range that decimals() passes on as 0 and 4, so the two must change together.
const QStringList decimalsNote{"位(0..4)"};

/// One kind of numbered document on the page of document numbers.
struct NumberedKind {
    const char* caption;
    // A reference to the shared definition, not a copy. Its counterField must be a field of the
    // seqno table, because the page reads and writes the counter by that name.
    const Numbering& numbering;
    bool typedFirst = false; ///< The customers' row offers "自行輸入" first, so that '0' is typed.
};

// clang-format off
const NumberedKind numberedKinds[] = {
    {"[01]收支單號", numbering::vouchers},
    {"[02]往來編號", numbering::serviceCases},
    {"[03]預約日誌單號", numbering::appointments},
    {"[04]報價單號", numbering::quotations},
    {"[05]紅白禮儀單號", numbering::ceremonies},
    {"[06]收費單號", numbering::charges},
    {"[07]繳費單號", numbering::payments},
    {"[08]租借單號", numbering::rentals},
    {"[09]歸還單號", numbering::returns},
    {"[10]潛在客戶單號", numbering::prospects},
    {"[10]會員代號", numbering::customers, true},
};
// clang-format on

/// The system settings: three pages, written to the settings file together on confirm.
class setmark : public SettingsForm {
public:
    explicit setmark(const Opening& opening) : SettingsForm(opening, "系統參數設定處理") {
        stdpage& pages = body().pages();
        layOutSystem(pages.page("系統設定"));
        layOutNumbers(pages.page("單號設定"));
        layOutOwnFields(pages.page("自定欄位"));
        footer().lineAtRight(okButton([this] { confirm(); }), closeButton());
    }

private:
    void layOutSystem(Panel& page) {
        const auto sides = page.columns({1, 1});
        Panel& left = sides[0]->card();
        left.row(
            optionSetting("datetype", "[01]日期型態", setting::dateFormat, {"台灣年", "月日年", "年月日", "日月年"}));
        left.row(optionSetting("passcheck", "[02]密碼檢查", setting::passwordChecking, {"不使用", "啟動密碼"}));
        left.row(optionSetting("passkind", "[03]使用者密碼方式", setting::singleLogin, {"單一", "多組"}));
        left.row(colourSetting());
        left.row(variableSetting("_xtemppath", "[05]暫存目錄", 30));
        // The folder is stored with a closing backslash, so that a file name can be appended
        // directly: "C:\TEMP" becomes "C:\TEMP\", while "C:\TEMP\" stays as it is. The blanks are
        // trimmed first, since one after the backslash would hide it from the test.
        onSave([](Settings& changed) {
            QString folder = changed.variable("_xtemppath").text().trimmed();
            if (!folder.endsWith('\\'))
                folder += '\\';
            changed.setVariable("_xtemppath", folder);
        });
        left.row(decimals("amountdec", "[06]收入(支出)金額小數", setting::amountDecimals),
                 decimals("qtydec", "數量小數", setting::quantityDecimals));
        left.row(decimals("pricedec", "單價小數", setting::priceDecimals),
                 decimals("totaldec", "總價小數", setting::totalDecimals));
        left.row(decimals("creditdec", "帳款(票據)額度小數", setting::creditDecimals));
        left.row(optionSetting("taxkind", "[07]稅別預設值", setting::defaultTaxKind, {"三聯", "二聯", "零稅"}));
        left.row(optionSetting("taxtyped", "稅金是否可輸入", setting::quotationTaxComputed, {"否", "是"}));
        left.row(variableSetting("_xbkdisk", "[18]備份磁碟", 30).with(note("[例如 C ]")));
        left.row(variableSetting("_xbkdir", "備份目錄", 30).with(note("[例如 NV_BACK ]")));

        // The long choices one to a line, and the dealers' names two to a row: the window fits a desk of 1024 by 768.
        Panel& right = sides[1]->card();
        // "Yes" stands first here, the reverse of noYes, so that shared list cannot be used.
        right.row(optionSetting("labelcopy", "[08]對象身份標籤/標籤列印是否預設張數", setting::labelsPresetOneCopy,
                                {"是", "否"}));
        right.row(optionSetting("quotprice", "[09]對象報價單單價預設", setting::quotationPriceSource,
                                {"依貨品檔標準售價", "依最近報價"})
                      .stacked());
        right.row(optionSetting("picturefit", "[10]貨品基本資料放大檢視採", setting::goodsPictureChoice,
                                {"等比例", "不等比例填充"})
                      .stacked());
        right.row(optionSetting("goodsmatch", "[11]單據明細輸入時,貨品比對的方式", setting::goodsMatchedByBarcode,
                                {"標準", "依貨品條碼編號"})
                      .stacked());
        right.row(optionSetting("dealer", "[12]貨品檔有無盤商價", setting::dealerPrices, {"無", "有"}));
        // The boxes count from 1 and the settings from 0: dealername1 holds dealerPriceNames[0]
        // and dealername5 holds dealerPriceNames[4]. They are gathered first because the heading
        // line goes into the panel before them.
        std::vector<Control*> names;
        for (int price = 0; price < 5; ++price)
            names.push_back(&textSetting(QString("dealername%1").arg(price + 1), QString("(%1)").arg(price + 1),
                                         setting::dealerPriceNames[price])
                                 .chars(3));
        right.line(label("[13]盤商價名稱"), note("(僅能輸入一個中文字或2個英文字)"));
        for (auto name = names.begin(); name < names.end(); name += 2)
            right.row({name, std::min(name + 2, names.end())});
        right.row(homeCurrency());
        right.row(optionSetting("visitlock", "[15]拜訪洽談記錄修改及刪除鎖定主要業務",
                                setting::visitsLockedToSalesperson, noYes));
        right.row(optionSetting("payvoucher", "[16]費用繳費管理系統存檔是否產生一張收支單",
                                setting::paymentsPostVouchers, noYes));
        right.row(textSetting("rentitem", "[17]租借轉收支科目代號", setting::rentalVoucherAccount));
    }

    /// "[14]台幣別": a click into the box brings back the code in force, so that a slip of the keys is undone at once.
    getkey& homeCurrency() {
        getkey& currency = textSetting("currency", "[14]台幣別", setting::homeCurrency);
        // currency is a reference already, so the lambda holds on to the control itself and not to
        // a local of this function. The code is looked up at each click, not remembered from the
        // time of layout.
        currency.onClick([this, &currency] { currency.setValue(settings().text(setting::homeCurrency)); });
        return currency;
    }

    Entry& decimals(const QString& name, const QString& caption, const Setting& setting) {
        // The limits 0 and 4 apply to each of the decimals settings, and the note beside the box
        // tells the user the same range.
        return numberSetting(name, caption, setting, 0, 4).with(note(decimalsNote.front()));
    }

    /// "[04]背景顏色": a sample of the colour and the button that changes it. Confirm stores the sample's colour.
    Control& colourSetting() {
        // The settings hold the colour as a number; theme::colourOf and theme::numberOf convert it
        // on the way in and out. sample_ has to be set before showColour() runs, as that method
        // paints through it.
        colour_ = theme::colourOf(settings().variable("_xformrgb").integer());
        sample_ = &label(" 背   景 ").named("colorsample");
        showColour();
        sample_->with(button("colorbtn", "更改顏色", [this] { changeColour(); }));
        // The callback reads colour_ when the settings are saved, not now, so it stores the last
        // colour picked.
        onSave([this](Settings& changed) { changed.setVariable("_xformrgb", Value(theme::numberOf(colour_))); });
        // The three parts hang on one another: the caption carries the sample, and the sample
        // carries the button. That is why the caller gets a single control for its row.
        return label("[04]背景顏色").with(*sample_);
    }

    void changeColour() {
        // This is the stored colour, not the sample's. When the dialog returns no colour, the
        // sample goes back to it, even if another colour had been picked since the window opened.
        const QColor before = theme::colourOf(settings().variable("_xformrgb").integer());
        colour_ = station().ports().dialogs.chooseColour(colour_).value_or(before);
        showColour();
    }

    void showColour() {
        // The style sheet is set only if the control's widget really is a QLabel; otherwise the
        // sample is left alone. QColor::name() gives the form that style sheets read, for example
        // "#2b6ca8" for the parts 0x2b, 0x6c and 0xa8.
        if (auto* shown = qobject_cast<QLabel*>(sample_->widget())) {
            shown->setAutoFillBackground(true);
            shown->setStyleSheet(
                QString("background: %1; border: 1px solid #8894a0; padding: 2px 10px;").arg(colour_.name()));
        }
    }

    void layOutNumbers(Panel& page) {
        Panel& card = page.card();
        numberingHeads(card, "seqno");
        // The counters sit side by side as fields of a single row, the one with the lowest rid.
        // storeCounter selects with the same statement, so both work on the same row. While the
        // table is empty the boxes start empty.
        counters_ = store().select("select * from seqno order by rid limit 1");
        for (const NumberedKind& kind : numberedKinds) {
            // The choices are swapped for a kind with typedFirst, because the position of a choice
            // decides what is stored. For the customers the first choice is typing the number, for
            // the other kinds it is the serial number.
            const QStringList modes =
                kind.typedFirst ? QStringList{"自行輸入", "流水號"} : QStringList{"流水號", "自行輸入"};
            const QString field = kind.numbering.counterField;
            // This is a plain box and not a textSetting, since the counter belongs to the seqno
            // table and not to the settings. The mode and the prefix in the same row are settings
            // and wait for the confirm.
            Entry& counter = box(field + " C(10)", "").named(field).chars(10);
            counter.initial(counters_.isEmpty() ? QString() : counters_.at(0).text(field));
            // field is copied because it ends with this turn of the loop, while counter refers to
            // the control on the form.
            counter.onLeave([this, field, &counter] { storeCounter(field, counter.text()); });
            card.row(optionSetting(field + "mode", kind.caption, kind.numbering.serial, modes),
                     textSetting(field + "prefix", "", kind.numbering.prefix).chars(2), counter);
        }
    }

    /// A counter is written as soon as its box is left, and stays written even when the window is closed.
    void storeCounter(const QString& field, const QString& text) {
        // The transaction spans the reading of the row, its creation if need be, and the update,
        // and commit() comes only after the last of them.
        Transaction transaction(store());
        std::optional<Row> row = store().selectFirst("select * from seqno order by rid limit 1");
        // An empty table first gets a new row, and the code below then treats it like one that was
        // found.
        if (!row) {
            Row added = store().newRow("seqno");
            store().insert("seqno", added);
            row = added;
        }
        // A box left with its text equal to the stored counter writes nothing, so merely tabbing
        // through the page causes no updates.
        if (row->text(field) == text)
            return;
        row->set(field, text);
        store().update("seqno", *row);
        transaction.commit();
    }

    void layOutOwnFields(Panel& page) {
        Panel& remarks = page.card();
        std::vector<Control*> captions;
        // The captions on screen count from 1 and the settings from 0, so "(4)" edits
        // remarkCaptions[3].
        for (int remark = 0; remark < 4; ++remark)
            captions.push_back(&textSetting(QString("remark%1").arg(remark + 1), QString("(%1)").arg(remark + 1),
                                            setting::remarkCaptions[remark]));
        remarks.line(label("[01]客戶備註").heading());
        remarks.row(std::as_const(captions));
        remarks.row(optionSetting("entryscreen", "[02]系統進入劃面 ", setting::entryScreen,
                                  {"客戶管理", "會員管理", "收支帳管理"}));
        remarks.row(
            optionSetting("adjustbtn", "[03]主劃面是否有調整功能按鈕", setting::desktopAdjustButton, {"無", "有"}));
        // Kept as it stands: the site decides it outside this window.
        optionSetting("memberblock", "[04]會員基本資料之基本資料頁面", setting::memberExtraBlock, {"標準", "加專屬"})
            .setVisible(false);

        // With a site's own pictures fixed by its key file, these stay as they are and are not shown.
        const bool fixedPictures = QFileInfo::exists(os::realPath("vipid.key", station().folder()));
        Panel& pictures = page.card("自訂系統圖面");
        Entry& own = optionSetting("vipmark", "[1]自訂系統圖面", setting::customPictures, noYes);
        Entry& folder = textSetting("jpgpath", "[2]圖檔存放目錄", setting::customPictureFolder).chars(30);
        const QString storedFolder = settings().text(setting::customPictureFolder).trimmed();
        if (storedFolder.isEmpty() || storedFolder.count('0') == storedFolder.size())
            folder.initial("jpg\\");
        Entry& logo = textSetting("logofile", "[3]LOGO圖檔名", setting::customLogoFile);
        Entry& title = textSetting("titlefile", "[4]標頭圖檔名", setting::customTitleFile);
        pictures.row(own);
        pictures.row(folder.with(note("(目錄總長度為40字元,例jpg\\)")));
        pictures.row(logo.with(note("(尺寸:219x59)")).with(note("(圖檔名長度10字元含附檔名)")));
        pictures.row(title.with(note("(尺寸:808x59)")));
        // The four boxes are made in either case and only their visibility depends on the key
        // file. The file is looked for once, while the page is laid out, so one that is added
        // later counts from the next opening of the window.
        for (Entry* entry : {&own, &folder, &logo, &title})
            entry->visibleWhen([fixedPictures] { return !fixedPictures; });
    }

    void confirm() {
        // The message follows save(), so it does not appear when saving throws, and the window is
        // then not finished either.
        save();
        msgbox("S系統參數更新完成,請關閉本系統,重新進入");
        finish();
    }

    void opened() override {}

    // The colour picked so far. The sample is painted from it and the save callback stores it;
    // until then the settings keep the old one.
    QColor colour_;
    // Set by colourSetting(), which the constructor reaches through layOutSystem().
    slabel* sample_ = nullptr;
    Cursor counters_;
};

/// The single login's user name and password, and whether a login is asked at all.
class setpass : public SettingsForm {
public:
    explicit setpass(const Opening& opening) : SettingsForm(opening, "密碼設定視窗") {
        setProgramName("stdforms");
        Panel& card = body().card();
        card.row(textSetting("username", "使用者名稱", setting::singleLoginUser).with(note("(名稱最長10碼)")));
        // The stored password is never shown; a box left empty keeps it.
        Entry& password = box("password C(15)", "使用者密碼").secret().with(note("(密碼最長15碼)"));
        // The box is tied to no setting, so nothing fills it on opening, and only the callback
        // below carries its text into the settings. Its 15 characters match the width that the
        // login uses when singleLogin is on.
        card.row(password);
        // The same setting as "[02]密碼檢查" in setmark, so a change in either window shows in the
        // other. The structure update also reads it to decide whether it was opened before the
        // login.
        card.row(optionSetting("passcheck", "密碼檢查", setting::passwordChecking, {"不使用", "啟動密碼"}));
        card.row(optionSetting("screen", "版面設定", setting::largeScreenLayout, {"800*600", "1024*768"}));
        // Blanks around the password are dropped, as the login does with what is typed there, so "
        // abc " is stored as "abc". A box holding only blanks counts as empty and leaves the
        // stored password alone.
        onSave([&password](Settings& changed) {
            if (const QString typed = password.text().trimmed(); !typed.isEmpty())
                changed.setLoginPassword(typed);
        });
        // save() must come before the box is emptied, because the callback reads the password from
        // it. In the other order a newly typed password would be taken for an empty box and the
        // old one kept.
        footer().lineAtRight(okButton([this, &password] {
                                 save();
                                 password.setValue("");
                                 msgbox("S 系統參數設定完成!!");
                                 finish();
                             }),
                             closeButton("放棄").named("quitbtn"));
    }

private:
    void opened() override {}
};

/// The letterhead of the business: name, addresses and how to reach it.
class settitle : public SettingsForm {
public:
    explicit settitle(const Opening& opening) : SettingsForm(opening, "公司抬頭設定") {
        Panel& card = body().card();
        // The label layouts print these as they stand, so each keeps the width of its box.
        const auto line = [this](const QString& variable, const QString& caption, int width) -> getkey& {
            // The width serves both as the size of the box and as the length of the stored text,
            // so changing one in the rows below also moves what the label layouts print after it.
            return variableSetting(variable, caption, width, Stored::Padded);
        };
        card.row(line("_xtitle", "公司名稱", 60));
        card.row(line("_xaddress", "公司地址", 70));
        card.row(line("_xetitle", "英文名稱", 70));
        card.row(line("_xeaddress1", "英文地址", 70));
        // The second line of the English address, with a blank caption because it continues the
        // row above. It is a variable of its own, and text does not flow over from the first line.
        card.row(line("_xeaddress2", " ", 70));
        card.row(line("_xtel", "公司電話", 30), line("_xfax", "傳真", 30));
        card.row(line("_xmail", "電子信箱", 70));
        card.row(line("_xip", "公司網址 ", 70));
        footer().lineAtRight(okButton([this] {
                                 save();
                                 msgbox("S更新完成");
                                 finish();
                             }),
                             closeButton("放棄").named("quitbtn"));
    }

private:
    void opened() override {}
};

} // namespace

void registerSettingsWindows(Registry& registry) {
    registry.add<setmark>("setmark");
    registry.add<setpass>("setpass");
    registry.add<settitle>("settitle");
}

} // namespace nv
