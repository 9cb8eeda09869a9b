/*
 * Checks how a station's settings are given defaults, stored, shared, protected and compared.
 * Settings live in long strings addressed by a letter or digit and a position, beside named
 * variables, and a save writes them to sysinit.ovl in the office's folder. The tests change
 * settings in memory, save, and then restart the office or open a second one on the same folder to
 * see what the file really carried. Login state reaches the station through the same variables but
 * must stay out of that file, and passwords must not be readable in it.
 */
#include "core/passwords.h"
#include "core/setting_changes.h"
#include "core/version.h"
#include "support/office.h"

#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::ElementsAre;

struct StationSettings : testing::Test {
    test::Office office;

    // Takes the members of the JSON object "variables" and restarts the office on them. The name
    // is written in capitals, so the tests also show that the file is found whatever its case;
    // removing the other one first avoids two files that differ in case alone.
    void startWith(const QString& variables) {
        // A test office on a server has saved its settings already, to name the server.
        QFile::remove(office.folder() + "/sysinit.ovl");
        office.write("SYSINIT.OVL", "{\"variables\": {" + variables + "}}");
        office.restart();
    }
};

TEST_F(StationSettings, ANewFolderStartsFromWorkingDefaults) {
    const Settings& settings = office.settings();
    for (const int position : {26, 31, 40, 62, 104, 105, 106, 115, 254})
        EXPECT_EQ(settings.mark({'1', position}), "0") << position;
    EXPECT_TRUE(settings.isOn(setting::firstRun));
    EXPECT_TRUE(settings.isOn(setting::paymentsPostVouchers));
    EXPECT_EQ(settings.variable("_xprogram").text().mid(2), programIdentifier);
    // A new folder counts as already being at the running version.
    EXPECT_EQ(settings.variable("_xoldverno"), office.station().variable("_xverno"));
    QStringList entries = QDir(office.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // A test office on a server has saved its settings already, to name the server.
    if (test::onServer())
        entries.removeOne("sysinit.ovl");
    // Starting creates the folders but writes no settings file.
    EXPECT_THAT(entries, ElementsAre("bak", "data", "jpg", "prg", "temp", "upd"));
}

TEST_F(StationSettings, StoredStringsAreBroughtToLengthAndGetNoDefaults) {
    // Strings are padded with blanks or cut to 500 characters: of the 520 x's, positions 499 and
    // 500 remain, so five characters asked for at 499 give two. The string "5" gets 400 zeros when
    // blank, `_xsysmarka` keeps its length, and a string missing from the file is all zeros. A
    // colour that is no number falls back to the default.
    startWith(R"("_xsysmark": "short", "_xsysmark2": ")" + QString(520, 'x') +
              R"(", "_xsysmark5": " ", "_xsysmarka": "abc", "_xformrgb": "red")");
    const Settings& settings = office.settings();
    EXPECT_EQ(settings.variable("_xsysmark").text(), QString("short").leftJustified(500));
    EXPECT_EQ(settings.mark({'2', 499, 5}), "xx");
    EXPECT_EQ(settings.variable("_xsysmark5").text(), QString(400, '0').leftJustified(500));
    EXPECT_EQ(settings.variable("_xsysmarka").text(), "abc");
    EXPECT_EQ(settings.variable("_xsysmarkj").text(), QString(500, '0'));
    EXPECT_EQ(settings.variable("_xformrgb"), 14215660);
    EXPECT_FALSE(settings.isOn(setting::voucherSerial));
    EXPECT_EQ(office.station().dateFormat(), DateFormat::Roc);
}

TEST_F(StationSettings, ChineseTextNeverMovesLaterPositions) {
    Settings& settings = office.settings();
    // The neighbour is filled first, so that an overrun of the caption before it would show.
    settings.set(setting::remarkCaptions[1], "末");
    // A Chinese character takes two positions. One letter and four characters fill nine of the
    // ten, the next character does not fit, and a blank takes the last place.
    settings.set(setting::remarkCaptions[0], "a許功蓋堃五六");
    EXPECT_EQ(settings.mark(setting::remarkCaptions[0]), "a許功蓋堃 ");
    // Position 3 is the second half of 許 and position 4 the first half of 功. Overwriting half of a
    // character turns its other half into a blank, so positions 2 and 5 become blank and what
    // follows stays in place.
    settings.set({'2', 3}, "x");
    settings.set({'2', 4}, "y");
    EXPECT_EQ(settings.text(setting::remarkCaptions[0]), "a xy 蓋堃");
    EXPECT_EQ(settings.text(setting::remarkCaptions[1]), "末");
}

TEST_F(StationSettings, ASaveCarriesTheSettingsButNothingOfTheSaversRun) {
    Station& saver = office.station();
    const std::map<QString, Value> kept{
        {"_xtitle", "翠嶺 \"商行\""}, {"_xrate", "0.25"_dec}, {"_xsince", Date(2005, 2, 22)}, {"_xflag", true}};
    for (const auto& [name, value] : kept)
        saver.setVariable(name, value);
    // These names lead into the station's login, caller and window state. One unusual number is
    // given to them all, so that a single search of the saved file can show whether any leaked.
    const QStringList ofTheRun{"_xnowuser", "_xnowpwd", "_xtelidno", "_xtelstatus", "_xcallids4", "_xtop1"};
    for (const QString& name : ofTheRun)
        saver.setVariable(name, "7315");
    // Rights belong to the login as well: the saver has this one, and a second office on the same
    // folder does not.
    saver.login().rights[{1, 1}] = {"0111111111"};
    EXPECT_EQ(saver.login().user, "7315");
    EXPECT_TRUE(saver.caller().lineBusy[3]);
    EXPECT_EQ(saver.anchor(1).top, 7315);
    saver.settings().turn(setting::passwordChecking, true);
    saver.settings().save();

    test::Office other(office);
    for (const auto& [name, value] : kept)
        EXPECT_EQ(other.station().variable(name.toUpper()), value);
    for (const QString& name : ofTheRun)
        EXPECT_TRUE(other.station().variable(name).value().isEmpty()) << name.toStdString();
    EXPECT_FALSE(office.read("sysinit.ovl").contains("7315"));
    EXPECT_TRUE(saver.isgetright({1, 1}));
    EXPECT_FALSE(other.station().isgetright({1, 1}));
    // The login still holds the right, but with password checking off the answer is false.
    saver.settings().turn(setting::passwordChecking, false);
    EXPECT_FALSE(saver.isgetright({1, 1}));
}

TEST_F(StationSettings, TheLastWholeSaveWinsButAPartialOneLeavesTheRest) {
    // Both offices start from the same file, and `office` never learns of the prefix Z that the
    // other one saves.
    test::Office other(office);
    other.settings().set(setting::voucherPrefix, "Z");
    other.settings().setLoginPassword("other");
    other.settings().save();
    office.settings().turn(setting::smsWizard, true);
    office.settings().setSecret(Secret::SmsPassword, "mine");

    // A partial save reads the file afresh and puts its own part on top, so the other station's
    // prefix and login password survive beside the new switch and secret.
    office.settings().saveOnly("45");
    other.restart();
    EXPECT_EQ(other.settings().text(setting::voucherPrefix), "Z");
    EXPECT_TRUE(other.settings().isLoginPassword("other"));
    EXPECT_TRUE(other.settings().isOn(setting::smsWizard));
    EXPECT_EQ(other.settings().secret(Secret::SmsPassword), "mine");

    // A whole save writes what this office holds in memory, where the prefix is still A, and so
    // replaces the Z.
    office.settings().save();
    other.settings().reload();
    EXPECT_EQ(other.settings().text(setting::voucherPrefix), "A");
}

TEST_F(StationSettings, ADamagedFileStopsTheStartAndIsNotOverwritten) {
    // An empty file, stray bytes, JSON cut short, and valid JSON with a value of the wrong kind.
    for (const QString damaged :
         {"", "\x01\x02", R"({"variables": {"_xtitle": "cut)", R"({"variables": {"_x": []}})"}) {
        office.write("sysinit.ovl", damaged);
        EXPECT_THROW(test::Office second(office), Error) << damaged.toStdString();
        // A partial save has to read the file before it can add to it, so it fails too. Writing
        // regardless would destroy what might still be recovered by hand.
        EXPECT_THROW(office.settings().saveOnly("5"), Error);
        EXPECT_EQ(office.read("sysinit.ovl"), damaged);
    }
}

TEST_F(StationSettings, NoPasswordLiesInTheClear) {
    EXPECT_TRUE(office.settings().isLoginPassword(""));
    EXPECT_FALSE(office.settings().isLoginPassword("any"));
    office.settings().setLoginPassword("open-sesame");
    office.settings().setSecret(Secret::SmsPassword, "sesame-簡訊");
    office.settings().setSecret(Secret::DunningPassword, "sesame-2");
    office.settings().save();
    office.restart();
    // Each password contains this word, so one search covers all three.
    EXPECT_FALSE(office.read("sysinit.ovl").contains("sesame"));
    EXPECT_TRUE(office.settings().isLoginPassword("open-sesame"));
    EXPECT_FALSE(office.settings().isLoginPassword("Open-sesame"));
    EXPECT_FALSE(office.settings().isLoginPassword(""));
    EXPECT_EQ(office.settings().secret(Secret::SmsPassword), "sesame-簡訊");

    // As after a restore on another machine: the key is gone, and one password is typed again.
    ASSERT_TRUE(QFile::remove(office.station().path(Settings::keyFileName)));
    EXPECT_EQ(office.settings().secret(Secret::SmsPassword), std::nullopt);
    // Setting a secret creates a new key. The other secret was enciphered with the lost one and
    // stays unreadable until it is typed again.
    office.settings().setSecret(Secret::SmsPassword, "again");
    EXPECT_EQ(office.settings().secret(Secret::SmsPassword), "again");
    EXPECT_EQ(office.settings().secret(Secret::DunningPassword), std::nullopt);
}

TEST_F(StationSettings, AHashIsSaltedAndFitsTheUserTable) {
    const QString hash = hashPassword("密碼");
    EXPECT_TRUE(isPasswordHash(hash));
    // The salt gives the same password a different hash each time, so hashes cannot be compared
    // with each other.
    EXPECT_NE(hashPassword("密碼"), hash);
    // Reading the hash back from the table shows that the column is wide enough; a hash cut short
    // would no longer match.
    EXPECT_TRUE(passwordMatches("密碼", office.add("usermark", {{"logid", hash}}).text("logid")));
    // A stored text that is no hash matches nothing, not even itself.
    EXPECT_FALSE(passwordMatches("typed", "typed"));
}

TEST_F(StationSettings, MarkerFilesSwitchPicturesAndAskForTheConsole) {
    EXPECT_FALSE(office.station().consoleRequested());
    // Both files are empty: their presence counts, in any case of letters, and is noticed at the
    // restart.
    office.write("VIPID.KEY", "");
    office.write("SysInit.exe", "");
    office.restart();
    EXPECT_TRUE(office.settings().isOn(setting::customPictures));
    EXPECT_TRUE(office.station().consoleRequested());
    office.station().clearConsoleRequest();
    EXPECT_FALSE(office.station().consoleRequested());
}

TEST_F(StationSettings, ChangesAreListedByPositionWithoutPasswords) {
    Station& station = office.station();
    station.setVariable("_xsysmark5", QString(400, '0'));
    // Takes the state that later changes are compared with, so the string "5" has to have its
    // length of 400 before this call.
    noteSettings(station);
    EXPECT_EQ(reportSettingChanges(station), "");
    station.settings().set(setting::dateFormat, "1");
    station.setVariable("_xsysmark5", QString(400, '0') + ' ');
    for (const Setting& place : setting::passwordPlaces)
        station.settings().set(place, "secret");
    // Position 31 went from 0 to 1. The string "5" grew by one blank, which is listed as a change
    // of length and as position 401, with ^ for the character that was not there before. The
    // password places changed as well and are left out.
    EXPECT_EQ(reportSettingChanges(station), "<參 >  31:0/1,<參5>原長:400新長:401, 401:^/ ,");
    EXPECT_THAT(office.messages(), ElementsAre());

    station.settings().turn(setting::settingChangesShown, true);
    // Noted anew after the switch is turned on, so neither the switch nor the earlier changes are
    // reported. With it on, even "no change" is returned and shown; with it off the result was
    // empty.
    noteSettings(station);
    EXPECT_EQ(reportSettingChanges(station), "參數無異動");
    EXPECT_THAT(office.messages(), ElementsAre("參數無異動"));
}

} // namespace
} // namespace nv
