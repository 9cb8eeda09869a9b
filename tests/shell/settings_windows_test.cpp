/*
 * Works the forms setpass, settitle and setmark as a clerk would, then looks at what was stored.
 * Most tests fill in a form, leave it by okbtn, quitbtn or closebtn, restart the office and read
 * the settings back, so that a value held only by the open form cannot pass. They pin down the
 * stored form of each value, its cut, padding or code, and which way of leaving a form saves it.
 * Two tests look at the form itself: where the numbering columns stand and whether the picture box
 * is shown.
 */
#include "classes/look/theme.h"
#include "platform/os/replace_file.h"
#include "shell/rules/login.h"
#include "support/clerk.h"

#include <QLabel>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class SettingsWindows : public testing::Test {
protected:
    // The raw text of the settings file, so that a password is found wherever in it it might
    // stand.
    QString savedFile() { return QString::fromUtf8(os::readFile(office.settings().path())); }

    Office office;
    // Built from office, so it must be declared after it.
    Clerk clerk{office};
};

TEST_F(SettingsWindows, TheSinglePasswordIsKeptOnlyAsAHashAndALongNameIsCut) {
    auto form = clerk.open("setpass");
    form.type("username", "administrator").type("password", "s3cret!").click("啟動密碼").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("系統參數設定完成!!"));
    EXPECT_FALSE(savedFile().contains("s3cret!"));

    office.restart();
    EXPECT_TRUE(office.settings().isOn(setting::passwordChecking));
    // The name typed has 13 characters and is cut to 10, so logging in takes the cut name.
    EXPECT_EQ(office.settings().text(setting::singleLoginUser), "administra");
    EXPECT_THROW(logIn(office.station(), "administra", "wrong"), Refusal);
    logIn(office.station(), "administra", "s3cret!");
    EXPECT_EQ(office.station().login().user, "administra");

    // A box left empty keeps the password; quitting keeps everything.
    clerk.open("setpass").type("username", "boss").press("okbtn");
    office.messages();
    clerk.open("setpass").type("username", "other").click("不使用").press("quitbtn");
    office.restart();
    EXPECT_TRUE(office.settings().isOn(setting::passwordChecking));
    // Logging in as boss with the old password shows both halves: the empty box kept the password,
    // and quitting dropped the name "other" and the choice 不使用.
    EXPECT_NO_THROW(logIn(office.station(), "boss", "s3cret!"));
}

TEST_F(SettingsWindows, TheCompanyTitleIsSavedPaddedToItsBoxOnConfirmAndNotOnGivingUp) {
    // Set past its box on purpose: nobody types into the fax box below, yet confirming cuts the 40
    // characters to 30.
    office.settings().setVariable("_xfax", QString(40, 'x'));
    clerk.open("settitle").type("_xtitle", "  翠嶺 商行").type("_xtel", "02-2345-6789").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("更新完成"));
    clerk.open("settitle").type("_xtitle", "別家").press("quitbtn");
    office.restart();
    const auto variable = [&](const char* name) { return office.settings().variable(name).text(); };
    // Widths count Big5 bytes; a value too long is cut, an empty one is all blanks.
    EXPECT_EQ(variable("_xtitle"), "  翠嶺 商行" + QString(60 - 11, ' '));
    EXPECT_EQ(variable("_xtel"), "02-2345-6789" + QString(30 - 12, ' '));
    EXPECT_EQ(variable("_xfax"), QString(30, 'x'));
    EXPECT_EQ(variable("_xeaddress2"), QString(70, ' '));
}

TEST_F(SettingsWindows, TheSystemSettingsAreCodedAsTheReadersExpect) {
    // Neither value is a code the form writes. The first is replaced by the click on 零稅 and read
    // back as "2"; the second is not touched in the form, and confirming still turns it into "0".
    office.settings().set(setting::defaultTaxKind, " ");
    office.settings().set(setting::quotationTaxComputed, "x");
    auto form = clerk.open("setmark");
    form.type("_xtemppath", "work\\tmp").type("dealername1", "ABC").type("dealername2", "批發");
    form.click("零稅").click("月日年").type("remark1", "生日禮");
    form.choose("labelcopy", "否").type("rentitem", " 4201");
    // The colour must be set before colorbtn is pressed, since the press asks for it.
    office.willChoose("#336699");
    form.press("colorbtn").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("系統參數更新完成,請關閉本系統,重新進入"));

    office.restart();
    const Settings& settings = office.settings();
    // Confirming adds the closing backslash that was not typed.
    EXPECT_EQ(settings.variable("_xtemppath").text(), "work\\tmp\\");
    // Two bytes are kept: "ABC" becomes "AB", and 批發 becomes 批, which fills both bytes alone.
    EXPECT_EQ(settings.mark(setting::dealerPriceNames[0]), "AB");
    EXPECT_EQ(settings.mark(setting::dealerPriceNames[1]), "批");
    EXPECT_EQ(settings.mark(setting::defaultTaxKind), "2");
    EXPECT_EQ(settings.mark(setting::quotationTaxComputed), "0");
    EXPECT_EQ(settings.mark(setting::dateFormat), "1");
    EXPECT_EQ(settings.text(setting::remarkCaptions[0]), "生日禮");
    EXPECT_EQ(settings.mark(setting::labelsPresetOneCopy), "1");
    // The leading blank goes, and the four digits are padded to ten places.
    EXPECT_EQ(settings.mark(setting::rentalVoucherAccount), "4201      ");
    EXPECT_EQ(settings.variable("_xformrgb").integer(), theme::numberOf(QColor("#336699")));
}

TEST_F(SettingsWindows, AClickIntoTheHomeCurrencyBringsBackTheCodeInForce) {
    office.settings().set(setting::homeCurrency, "NTD");
    auto form = clerk.open("setmark");
    // Pressing the box stands for the click. It is tried with USD just typed and again after Tab
    // has left the box; both times NTD returns. JPY, typed with no click after it, is what okbtn
    // saves.
    form.type("currency", "USD").press("currency");
    EXPECT_EQ(form.text("currency"), "NTD");
    form.type("currency", "USD").key(Qt::Key_Tab).press("currency");
    EXPECT_EQ(form.text("currency"), "NTD");
    form.type("currency", "JPY").press("okbtn");
    office.restart();
    EXPECT_EQ(office.settings().mark(setting::homeCurrency), "JPY");
}

TEST_F(SettingsWindows, CloseKeepsTheSettingsButNotTheCountersTypedMeanwhile) {
    auto form = clerk.open("setmark");
    form.choose("casseqnomode", "自行輸入").type("casseqno", "A00041").key(Qt::Key_Tab).press("closebtn");
    // The counter is in the seqno table although the form was left by closebtn, while the setting
    // read after the restart is "0".
    EXPECT_EQ(office.column("seqno", "casseqno"), QStringList{"A00041"});
    office.restart();
    EXPECT_EQ(office.settings().mark(setting::voucherSerial), "0");
}

/// Where a control stands in its window.
QRect placeOf(const QWidget* widget) {
    // Measured from the window's corner, so that controls with different parents can be compared.
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

TEST_F(SettingsWindows, TheNumberingRowsStandUnderTheirColumnHeads) {
    auto form = clerk.open("setmark");
    form.click("單號設定");
    const auto place = [&](const QString& control) { return placeOf(form.form().control(control).widget()); };
    // The head of the names column is the label of seqnoheads, while the control itself is the
    // head of the mode column.
    const QWidget* names = form.form().control("seqnoheads").label();
    ASSERT_TRUE(names);
    EXPECT_EQ(qobject_cast<const QLabel*>(names)->text(), "單號名稱");
    EXPECT_EQ(form.text("seqnoheads"), "功能選擇");
    EXPECT_EQ(form.text("seqnoprefixhead"), "起始字元");
    EXPECT_EQ(form.text("seqnocounterhead"), "目前編號");
    EXPECT_EQ(placeOf(names).center().y(), place("seqnocounterhead").center().y());
    // Labels are compared by their right edges, the boxes below by their left ones.
    EXPECT_EQ(placeOf(names).right(), placeOf(form.form().control("casseqnomode").label()).right());
    EXPECT_EQ(place("seqnoheads").left(), place("casseqnomode").left());
    EXPECT_EQ(place("seqnoprefixhead").left(), place("casseqnoprefix").left());
    EXPECT_EQ(place("seqnocounterhead").left(), place("casseqno").left());
    EXPECT_LT(place("seqnoheads").bottom(), place("casseqnomode").top());
}

TEST_F(SettingsWindows, APictureKeyFileHidesThePictureSettingsAndKeepsThem) {
    office.settings().set(setting::customLogoFile, "logo.png");
    office.settings().save();
    // The file is empty: its being there is enough to hide the box. It is written before the
    // restart, so the form opens with it in place.
    office.write("vipid.key", "");
    office.restart();
    auto form = clerk.open("setmark");
    EXPECT_FALSE(form.isShown("logofile"));
    // Confirming with the box hidden must not store a blank over the file name.
    form.press("okbtn");
    office.restart();
    EXPECT_EQ(office.settings().text(setting::customLogoFile), "logo.png");
    EXPECT_EQ(office.settings().mark(setting::customPictures), "1");
}

} // namespace
} // namespace nv::test
