#include "core/output_guard.h"
#include "core/site_programs.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "support/office.h"

#include <QDirIterator>

#include <filesystem>
#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::HasSubstr;

/// A name as the file system takes it: a narrow one would be read in Windows' code page, which lacks Chinese.
std::filesystem::path fileSystemPath(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size());
}

/// An office with every kind of its own files, and a link to its data folder under another name.
class OutputGuard : public testing::Test {
protected:
    OutputGuard() {
        office.add("ctm", {{"ctmno", "C000000001"}});
        office.settings().setSecret(Secret::SmsPassword, "secret");
        office.settings().save();
        office.write("prg/scr_ctm.js", "// the site's own");
        office.write("rpt/rpctm.layout", "use plain-list");
        office.write("bak/20250101_101010/ZV.sqlite", "an older copy");
        QFile::link(office.folder() + "/data", office.folder() + "/shortcut");
    }

    /// Every file of the office, with its content.
    std::map<QString, QByteArray> files() const {
        std::map<QString, QByteArray> found;
        const auto kinds = QDir::Files | QDir::Hidden;
        for (QDirIterator entries(office.folder(), kinds, QDirIterator::Subdirectories); entries.hasNext();) {
            const QString path = entries.next();
            if (!path.endsWith(".lock"))
                found[path] = os::readFile(path);
        }
        return found;
    }

    test::Office office;
};

TEST_F(OutputGuard, RefusesEveryNameOfTheOfficesOwnFilesAndTakesAnyOther) {
    ASSERT_TRUE(QFile::exists(office.folder() + "/sysinit.key"));
    const QString own[] = {
        "data/ZV.sqlite",
        "DATA\\CR.SQLITE",
        "data/ZV.sqlite-journal",
        "sysinit.ovl",
        "SYSINIT.KEY",
        "sysnvlog.sqlite",
        ".\\Bak\\report.pdf",
        "bak/20250101_101010/ZV.sqlite",
        "prg/SCR_CTM.js",
        "rpt\\rpctm.layout",
        "out/../sysinit.ovl",
#ifndef _WIN32
        // Windows makes a shortcut file of QFile::link, no link that the file system follows.
        "shortcut/zv.sqlite",
#endif
        office.folder() + "/Sysinit.Ovl",
        ".",
        "..",
#ifdef _WIN32
        "sysinit.ovl.",
        "SYSINIT.KEY. .",
        "data\\ZV.sqlite::$DATA",
#endif
    };
    for (const QString& name : own) {
        SCOPED_TRACE(name.toStdString());
        try {
            outputPath(office.station(), name);
            ADD_FAILURE() << "taken";
        } catch (const Refusal& refusal) {
            EXPECT_THAT(refusal.message().toStdString(), HasSubstr("是系統自己的檔案,不可作為輸出檔"));
            EXPECT_THAT(refusal.message().toStdString(),
                        HasSubstr(os::shownPath(office.station().path(name)).toStdString()));
        }
    }
    for (const QString name : {"report.txt", "out/會員.pdf", "data2/ZV.sqlite", "bakup.pdf", "\\msg\\20250101.txt",
                               "prgs/a.txt", "sysinit.ovl.txt", "upd/copy.csv"})
        EXPECT_EQ(outputPath(office.station(), name), office.station().path(name)) << name.toStdString();
}

TEST_F(OutputGuard, SiteProgramsWriteNoneOfTheOfficesOwnFiles) {
    const auto before = files();
    try {
        runCommand(office.station(), "nFldn = 1; cFld1 = 'a C(4)'; createdbf('SYSINIT.OVL')", {});
        ADD_FAILURE() << "written";
    } catch (const Error& refusal) {
        EXPECT_THAT(refusal.message().toStdString(), HasSubstr("sysinit.ovl 是系統自己的檔案,不可作為輸出檔"));
    }
    // The repairs answer as for a file that they cannot open.
    const std::pair<const char*, int> repairs[] = {
        {"FixTable('SYSINIT.OVL', 1)", -2}, {"UFIXFPT('sysinit.key')", -5}, {"UFIXFPT('rpt\\\\rpctm.layout')", -5}};
    for (const auto& [program, answer] : repairs)
        EXPECT_EQ(runCommand(office.station(), program, {}), Value(answer)) << program;
    EXPECT_EQ(files(), before);
    office.restart();
    EXPECT_EQ(office.column("ctm", "ctmno"), QStringList{"C000000001"});
    EXPECT_EQ(office.settings().secret(Secret::SmsPassword), "secret");
}

TEST_F(OutputGuard, KnowsTheOfficesOwnFilesUnderASecondName) {
    // Hard links: other names of the very files, which no comparison of names can tell from a file of their own.
    std::vector<std::pair<QString, QString>> links = {
        {"sysinit.ovl", "old.fpt"},
        {"sysinit.ovl", "old.dbf"},
        {"sysinit.key", "key.fpt"},
        {"prg/scr_ctm.js", "page.txt"},
        {"bak/20250101_101010/ZV.sqlite", "older.xlsx"},
    };
    // On a server the data folder holds no databases.
    if (!office.store().server())
        links.insert(links.end(), {{"data/ZV.sqlite", "zv.dbf"}, {"data/CR.sqlite", "out/報表.pdf"}});
    else
        links.emplace_back("bak/20250101_101010/ZV.sqlite", "zv.dbf");
    QDir(office.folder()).mkpath("out");
    for (const auto& [own, second] : links)
        std::filesystem::create_hard_link(fileSystemPath(office.folder() + '/' + own),
                                          fileSystemPath(office.folder() + '/' + second));
    const auto before = files();
    for (const auto& [own, second] : links) {
        SCOPED_TRACE(second.toStdString());
        EXPECT_THROW(outputPath(office.station(), second), Refusal);
    }
    const std::pair<const char*, int> repairs[] = {{"UFIXFPT('old.fpt')", -5},
                                                   {"UFIXFPT('key.fpt')", -5},
                                                   {"UFIXDBF('zv.dbf')", -5},
                                                   {"FixTable('old.dbf', 1)", -2},
                                                   {"FixTable('zv.dbf', 1)", -2}};
    for (const auto& [program, answer] : repairs)
        EXPECT_EQ(runCommand(office.station(), program, {}), Value(answer)) << program;
    EXPECT_THROW(runCommand(office.station(), "nFldn = 1; cFld1 = 'a C(4)'; createdbf('old.dbf')", {}), Error);
    EXPECT_EQ(files(), before);
    office.restart();
    EXPECT_EQ(office.column("ctm", "ctmno"), QStringList{"C000000001"});
    EXPECT_EQ(office.settings().secret(Secret::SmsPassword), "secret");

    // A file of its own with two names is no file of the office.
    office.write("mine.txt", "mine");
    std::filesystem::create_hard_link((office.folder() + "/mine.txt").toStdString(),
                                      (office.folder() + "/out/mine.txt").toStdString());
    EXPECT_EQ(outputPath(office.station(), "out/mine.txt"), office.station().path("out/mine.txt"));
}

} // namespace
} // namespace nv
