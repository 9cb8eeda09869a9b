/*
 * Damages a small DBF table or its memo file byte by byte, runs the repair procedures on it from a
 * script, and compares results and bytes. The fixture writes a sound table of two records with
 * memos before each test. Python's dbfread reads the mended files, so that the project's own
 * reader is not the only judge of them.
 */
#include "core/site_programs.h"
#include "platform/dbf/dbf.h"
#include "platform/os/replace_file.h"
#include "support/office.h"
#include "support/programs.h"

namespace nv {
namespace {

class TableRepair : public testing::Test {
protected:
    TableRepair() {
        Cursor rows = Cursor::of({"ctmname C(8)", "rem M"});
        for (const char* name : {"王", "許"})
            rows.append().set("ctmname", name).set("rem", QString(name) + "備註");
        writeDbf(table, rows);
    }
    Value run(const QString& program) { return runCommand(office.station(), program, {}); }
    // Overwrites bytes in place, so the file keeps its length as long as the range lies inside it.
    static void garble(const QString& path, int at, const QByteArray& bytes) {
        os::replaceFile(path, os::readFile(path).replace(at, bytes.size(), bytes));
    }
    QString readByPython() const {
        return test::python("import dbfread, sys\n"
                            "t = dbfread.DBF(sys.argv[1])\n"
                            "print(t.header.numrecords, *[row['REM'] for row in t])",
                            {table});
    }

    test::Office office;
    // Declared after office because its folder is used here, and both paths are ready before the
    // constructor's body writes the table.
    QString table = office.folder() + "/old.dbf";
    QString memos = office.folder() + "/old.fpt";
};

TEST_F(TableRepair, SoundFilesStayAsTheyAre) {
    // A table made by another library must count as sound too, not just one written by writeDbf.
    test::python("import dbf, sys\n"
                 "t = dbf.Table(sys.argv[1], 'name C(8); rem M', dbf_type='vfp').open(dbf.READ_WRITE)\n"
                 "t.append(('a', 'memo')); t.close()",
                 {office.folder() + "/other.dbf"});
    for (const QString name : {"old", "other"}) {
        const QString stem = office.folder() + '/' + name;
        const QByteArray before = os::readFile(stem + ".dbf") + os::readFile(stem + ".fpt");
        EXPECT_EQ(run(QString("[FixTable('%1.dbf'), UFIXDBF('%1.DBF'), UFIXFPT('%1.fpt')].join()").arg(name)),
                  Value("0,0,0"));
        EXPECT_EQ(os::readFile(stem + ".dbf") + os::readFile(stem + ".fpt"), before);
    }
}

TEST_F(TableRepair, FixTableMendsTypeAndCountAndReportsEachStep) {
    // Byte 0 is the table's type and byte 4 the lowest byte of its record count, which now claims
    // nine records instead of two.
    garble(table, 0, QByteArray(1, '\0'));
    garble(table, 4, "\x09");
    const QByteArray damaged = os::readFile(table);
    // Without a name and without a file chosen there is nothing to mend. With one chosen, the
    // result is the number of faults mended.
    EXPECT_EQ(run("FixTable()"), Value(-1));
    office.willChoose(table);
    EXPECT_EQ(run("FixTable('', 1, 1)"), Value(2));
    EXPECT_EQ(office.waitWindows(),
              QStringList({"------開始檢查文件錯誤\n1、檢查文件類型字節", "2、檢查表記錄數目     錯誤！！已修復！"}));
    EXPECT_EQ(office.messages(), QStringList{"共修覆    2個錯誤,修覆完成"});
    EXPECT_EQ(readByPython(), "2 王備註 許備註\n");
    // The file as it was before the repair is kept beside it with the ending FIX.
    EXPECT_EQ(os::readFile(office.folder() + "/old.FIX"), damaged);
}

TEST_F(TableRepair, ACountAboveSixteenBitsIsWrittenWhole) {
    // Drops the byte after the last record, so that the copies follow directly. A record has 13
    // bytes: the deletion mark, 8 of name and 4 of memo pointer. 70002 exceeds 65535, so the count
    // needs more than its two low bytes.
    const QByteArray sound = os::readFile(table).chopped(1);
    os::replaceFile(table, sound + sound.right(13).repeated(70000));
    EXPECT_EQ(run("UFIXDBF('old.dbf')"), Value(0x30));
    EXPECT_EQ(DbfReader(table).recordCount(), 70002);
}

TEST_F(TableRepair, TheNextFreeBlockLiesAfterAPartlyFilledOne) {
    os::replaceFile(memos, os::readFile(memos).chopped(40));
    garble(memos, 0, "\xFF\xFF\xFF\xFF\x01\x01");
    EXPECT_EQ(run("UFIXFPT('old.fpt')"), Value(0));
    // The next free block is 10 and the block size 64. The 512-byte header fills blocks 0 to 7 and
    // the memos 8 and 9, and the file now ends at byte 600 inside block 9. Rounding down would
    // hand out the second memo's block again.
    EXPECT_EQ(os::readFile(memos).first(8).toHex(), "0000000a00000040");
    EXPECT_EQ(readByPython(), "2 王備註 許備註\n");
}

TEST_F(TableRepair, WhatCannotBeMendedIsLeftUntouched) {
    const QByteArray sound = os::readFile(table);
    // In order: too short for a table, an unknown type, a header cut off, a record length of zero,
    // a start wiped out, and a memo file too short. The content is compared after each call, so a
    // refusal may not write.
    const std::tuple<QByteArray, const char*, int> cases[] = {
        {sound.first(64), "UFIXDBF", -11},
        {'\x01' + sound.mid(1), "UFIXDBF", -12},
        {sound.first(100), "UFIXDBF", -13},
        {QByteArray(sound).replace(10, 2, QByteArray(2, '\0')), "UFIXDBF", -13},
        {QByteArray(sound).replace(0, 12, QByteArray(12, '\0')), "FixTable", -2},
        {"short", "UFIXFPT", -11},
    };
    for (const auto& [content, procedure, result] : cases) {
        os::replaceFile(table, content);
        EXPECT_EQ(run(procedure + QString("('old.dbf')")), Value(result));
        EXPECT_EQ(os::readFile(table), content);
    }
    // A missing file and the office's own database are both refused, the latter also when its name
    // is written in small letters.
    EXPECT_EQ(run("[FixTable('none.dbf', 1, 1), UFIXDBF('none.dbf'), FixTable('data/ZV.sqlite'), "
                  "UFIXFPT('data/zv.sqlite')].join()"),
              // On a server the data folder holds no database file to refuse.
              Value(test::onServer() ? "-2,-2,-2,-2" : "-2,-2,-2,-5"));
    EXPECT_EQ(office.messages(), QStringList{"表格開啟確誤!"});
}

TEST_F(TableRepair, NumbersAndBytesConvertBothWays) {
    // The size 4.9 counts as 4, and one that is no number gives a single byte, so 258 becomes 2.
    // ToMSBLSB puts the highest byte first, Dec2Word the lowest. A set top bit does not make the
    // number negative.
    for (const char* truth : {R"(ToMSBLSB(258, 4.9) === '\x00\x00\x01\x02')", R"(ToMSBLSB(258, 'x') === '\x02')",
                              R"(UnMSBLSB('\xff\x00\x01\x20') === 4278190368)", R"(Dec2Word(258) === '\x02\x01')",
                              R"(Word2Dec('\x02\x01') === 258 && Word2Dec('\xfe') === 254)"})
        EXPECT_EQ(run(truth), Value(true)) << truth;
}

} // namespace
} // namespace nv
