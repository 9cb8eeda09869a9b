/*
 * Runs short script programs through runCommand and checks the value they return together with
 * what they leave in the database, the settings, the desktop folder or a DBF file. Each test has a
 * fresh office, and a test that needs more than the office's own tables lends cursors or objects
 * through the ProgramContext. Steps within a test often build on one another, so their order
 * matters. Two shortcut tests cover the same procedure, one for Linux and one for Windows, because
 * the result is a different kind of file on each.
 */
#include "core/site_programs.h"
#include "platform/dbf/dbf.h"
#include "support/office.h"
#include "support/systems.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>

namespace nv {
namespace {

/// Sets an environment variable until the result ends.
auto withVariable(const char* name, const QString& value) {
    const QByteArray before = qgetenv(name);
    qputenv(name, value.toLocal8Bit());
    // A null array means that the variable was not set, so it is removed again and not left empty.
    // The pointer to the name is captured, not the text, so the name must outlive the guard. The
    // guard has to be kept in a variable, or the old value returns at once.
    return qScopeGuard([=] { before.isNull() ? qunsetenv(name) : qputenv(name, before); });
}

class SystemProcedures : public testing::Test {
protected:
    Value run(const QString& program, const ProgramContext& context = {}) {
        return runCommand(office.station(), program, context);
    }

    test::Office office;
};

TEST_F(SystemProcedures, TextsAndWholeTablesChangeBetweenTraditionalAndSimplified) {
    // Without its second argument big2gb leaves 頭髮 alone. The way back depends on the word: the
    // same 发 becomes 髮 in 頭髮 and 發 in 發展.
    EXPECT_EQ(run("[big2gb('臺灣頭髮 A1', true), big2gb('頭髮'), gb2big('头发发展')].join()"),
              Value("台湾头发 A1,頭髮,頭髮發展"));

    office.add("ctm", {{"ctmno", "A"}, {"ctmname", "陳國華"}, {"rem", "會員 \n"}, {"age", 30}});
    const auto stored = [&] { return office.column("ctm", "ctmname") + office.column("ctm", "rem"); };
    // The conversion must leave goods selected and ctm closed, hence goods followed by false.
    EXPECT_EQ(run("openfile('goods'); setdb_code('ctm', 'gb'); return selected().alias() + used('ctm')"),
              Value("goodsfalse"));
    EXPECT_EQ(stored(), QStringList({"陈国华", "会员 \n"}));
    // An unknown code and GB2 change nothing and say nothing. The last call is refused with the
    // one message, because ctm is open in the same program.
    run("setdb_code('ctm', 'XX'); setdb_code('ctm', 'GB2'); openfile('ctm'); setdb_code('ctm', 'BIG')");
    EXPECT_EQ(stored(), QStringList({"陈国华", "会员 \n"}));
    EXPECT_EQ(office.messages().size(), 1) << "an open table cannot be had alone";
    // The program that had the table open has ended, so the same call now works.
    run("setdb_code('ctm', 'BIG')");
    EXPECT_EQ(stored(), QStringList({"陳國華", "會員 \n"}));
}

TEST_F(SystemProcedures, TheRegistryKeepsReadsAndDeletesTexts) {
    // Sends the user's INI settings to the office folder, so that the test does not touch those of
    // the person running it. The path holds for the whole process.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, office.folder());
    // The steps run in this order on one store. Writing to an existing key returns the text
    // already there, trimmed, and finds it under the long root name and in other case. Deleting
    // Till leaves Till\Port, while the trailing backslash after Shop deletes the whole branch. A
    // path without a root is an error, and a blank one gives an empty text.
    const std::pair<const char*, const char*> steps[] = {
        {R"('WRITE', 'HKCU\\Shop\\Till', ' 一號, 櫃 ')", "WRITE_OK"},
        {R"('WRITE', 'HKCU\\Shop\\Till\\Port', 'COM1')", "WRITE_OK"},
        {R"('write', 'HKEY_CURRENT_USER\\shop\\TILL', 'x')", "一號, 櫃"},
        {R"('DEL', 'HKCU\\Shop\\Till')", "DEL_OK"},
        {R"('DEL', 'HKCU\\Shop\\Till')", "Error_Reg!"},
        {R"('READ', 'HKCU\\Shop\\Till\\Port')", "COM1"},
        {R"('DEL', 'HKCU\\Shop\\')", "DEL_OK"},
        {R"('READ', 'HKCU\\Shop\\Till\\Port')", "Error_Reg!"},
        {R"('WRITE', 'Shop\\Till', 'x')", "Error_Reg!"},
        {R"('WRITE', ' ', 'x')", ""},
    };
    for (const auto& [arguments, result] : steps)
        EXPECT_EQ(run(QString("SysReg(%1)").arg(arguments)), Value(result)) << arguments;
}

TEST_F(SystemProcedures, TheComputerIsDescribed) {
    const auto display = withVariable("DISPLAY", "localhost:10.0");
    // Windows asks the session itself, which no test can make a remote one.
    EXPECT_EQ(run("ISTS()"), Value(!test::onWindows));

    // A computer without a usable address yields !!!!, and then there is nothing to check.
    if (const QString address = run("GetLoIp()").text(); address != "!!!!") {
        EXPECT_FALSE(QHostAddress(address).isLoopback());
        EXPECT_TRUE(QTcpServer().listen(QHostAddress(address))) << "it is one of this computer's own";
    }
}

TEST_F(SystemProcedures, AShortcutReplacesItsNamesakeAndTakesNoCommandFromItsPath) {
    NV_LINUX_ONLY("the shortcut is read back as a desktop entry in a desktop folder that the test moves");
    const auto home = withVariable("HOME", office.folder());
    // The user's own configuration may name another desktop folder, so moving HOME alone would not
    // be enough.
    const auto configuration = withVariable("XDG_CONFIG_HOME", office.folder());
    // The blanks around the second name are trimmed, so both calls mean one file, and the expected
    // text is that of the second.
    run(R"(genlnk('翠嶺', '/old', '', ''); genlnk(' 翠嶺 ', '/opt/a $b"%f\nExec=x', '/opt/i.png', '/srv/office'))");
    // The path stays one quoted argument. The dollar sign and the quote get a backslash for the
    // quoting and another for the file's own escapes, and the percent sign is doubled. The line
    // break is written as \n, so Exec=x cannot become a line of its own.
    EXPECT_EQ(office.read("Desktop/翠嶺.desktop"), R"([Desktop Entry]
Type=Application
Name=翠嶺
Comment=翠嶺ERP執行捷徑 2005.05.10
Exec="/opt/a \\$b\\"%%f\nExec=x"
Path=/srv/office
Icon=/opt/i.png
X-KDE-Shortcuts=Ctrl+Shift+F
)");
    EXPECT_THROW(run("genlnk('../out', '/opt/a', '', '')"), Error);
}

TEST_F(SystemProcedures, OnWindowsAShortcutIsAShellLinkThatReplacesItsNamesake) {
    if (!test::onWindows)
        GTEST_SKIP() << "Windows only: the shell link of the desktop";
    // The desktop is the user's own, which no variable moves: the link has a name of its own and goes at the end.
    const QString name = "翠嶺測試-" + QString::number(QCoreApplication::applicationPid());
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + '/' + name + ".lnk";
    // Set before the link is made, so a failed assertion also leaves the desktop as it was.
    const auto removed = qScopeGuard([&] { QFile::remove(path); });
    // Looks for the UTF-16 bytes of the text, two for each unit, in the raw link.
    const auto holds = [](const QByteArray& link, const QString& text) {
        return link.contains(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    };
    run(QString(R"(genlnk('%1', 'C:\\old\\a.exe', '', 'C:\\old'); genlnk(' %1 ', 'C:\\新\\a.exe', '', 'C:\\辦公室'))")
            .arg(name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray link = file.readAll();
    // The header of every shell link: its size, then the class of the link.
    EXPECT_TRUE(link.startsWith(QByteArray::fromHex("4c0000000114020000000000c000000000000046")));
    EXPECT_TRUE(holds(link, "翠嶺ERP執行捷徑 2005.05.10"));
    EXPECT_TRUE(holds(link, "C:\\辦公室"));
    EXPECT_FALSE(holds(link, "C:\\old"));
    EXPECT_THROW(run(R"(genlnk('..\\out', 'C:\\a.exe', '', ''))"), Error);
}

TEST_F(SystemProcedures, ShowinitPlacesItsWindowAndListsCustomersFromTheKey) {
    struct Window : Scriptable {
        // The object answers as its own form1, so what is set on the form is recorded in given.
        Scriptable* member(const QString& name) override { return name == "form1" ? this : nullptr; }
        bool putProperty(const QString& name, const Value& value) override {
            given << name + '=' + value.text();
            return true;
        }
        QStringList given;
    } window;
    for (const char* number : {"C", "A", "B"})
        office.add("ctm", {{"ctmno", number}});
    // The customers are added out of order. From key B on there are B and C, so the cursor stands
    // on B and counts 2.
    EXPECT_EQ(run("Showinit('A', 1, 1); Showinit('B', 5, 20); return ctm_sv.ctmno + ctm_sv.count()",
                  {.objects = {{"ooKey", &window}}}),
              Value("B2"));
    // Each call sets three properties, so the first three belong to the first call.
    EXPECT_EQ(window.given.mid(3), QStringList({"pkeyvalue=B", "top=5", "left=20"}));
    // Without an ooKey object there is no window to place.
    EXPECT_THROW(run("Showinit('B', 5, 20)"), Error);
}

TEST_F(SystemProcedures, GengraphDrawsWholeNumbersInTheChosenKinds) {
    Cursor sales = Cursor::of({"month C(6)", "income N(8,1)", "cost N(8,1)"});
    sales.setAlias("sales");
    sales.append().set("month", "一月").set("income", "12.6"_dec).set("cost", "3.4"_dec);
    const auto chart = [&](int kind, const QString& wanted) {
        return run(
            QString("Gengraph('sales', 2, '收入\\t支出', 'month', 'income, cost', 'out', 'g', %1); return ").arg(kind) +
                wanted,
            {.cursors = {&sales}});
    };
    // 12.6 is rounded to 13 and 3.4 to 3. The leading 2 is the row count, and the data begins with
    // an empty corner before the two headings.
    EXPECT_EQ(chart(0, "count() + chartdata").text(), "2 \t收入\t支出\r\n一月\t13\t3\r\n");
    EXPECT_EQ(chart(2, "g.count() + ',' + g.charttype"), Value("1,2"));

    const QImage bars(chart(1, "g.olegraph").text());
    // Counts the strongly coloured pixels of one column, which leaves out white, grey and black.
    // Columns 500 and 800 must cross the bars of 13 and 3, so a new size or margin of the picture
    // means choosing them again.
    const auto heightAt = [&](int x) {
        int height = 0;
        for (int y = 0; y < bars.height(); ++y)
            height += bars.pixelColor(x, y).saturation() > 100;
        return height;
    };
    EXPECT_NEAR(heightAt(500) / static_cast<double>(heightAt(800)), 13.0 / 3, 0.1);
    // A text column cannot be drawn as a value.
    EXPECT_THROW(run("Gengraph('sales', 1, '', 'month', 'month', 'out', 'g', 0)", {.cursors = {&sales}}), Error);
}

TEST_F(SystemProcedures, GengraphCopiesTheTemplateRowsAndMarksTheUnusedOnesDeleted) {
    Cursor sales = Cursor::of({"month C(6)", "income N(8,1)"});
    sales.setAlias("sales");
    sales.append().set("month", "一月").set("income", 12);
    const auto drawn = [&](int kind) {
        const Value shown =
            run(QString("Gengraph('sales', 1, '收入', 'month', 'income', 'out', 'g', %1); return g.count() + ',' + "
                        "g.charttype + ',' + g.olegraph.endsWith('out.%1.png')")
                    .arg(kind),
                {.cursors = {&sales}});
        const QString file = office.folder() + "/out.dbf";
        // recordCount includes records marked deleted and readDbf skips them, so 2/1 means two
        // records of which one is still valid.
        return shown.text() + ' ' + QString::number(DbfReader(file).recordCount()) + '/' +
               QString::number(readDbf(file).count());
    };
    EXPECT_EQ(drawn(2), "1,2,true 2/1");
    Cursor templates = Cursor::of({"charttype N(1,0)", "olegraph M"});
    // With this template of three rows, kind 3 keeps one row, of type 2, and marks two deleted.
    // Kind 0 keeps all three and names no picture.
    for (const int type : {2, 1, 2})
        templates.append().set("charttype", type);
    writeDbf(office.folder() + "/graphxy.dbf", templates);
    EXPECT_EQ(drawn(3), "1,2,true 3/1");
    EXPECT_EQ(drawn(0), "3,2,false 3/3");
}

} // namespace
} // namespace nv
