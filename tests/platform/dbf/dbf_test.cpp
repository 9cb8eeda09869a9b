/*
 * Checks the reading and writing of dBASE and FoxPro tables against two Python libraries, against
 * expected bytes and against files damaged on purpose. Cursors are built in memory, written whole
 * with writeDbf or changed in place through DbfTable, then read back and compared as the text that
 * dump makes of them. The fixture gives each test a fresh folder with the paths of a table and its
 * memo file. What cannot be read or written must end in a FileError.
 */
#include "platform/dbf/dbf.h"
#include "platform/os/replace_file.h"
#include "platform/values/big5.h"
#include "support/printing.h"
#include "support/programs.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <thread>

namespace nv {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// A null and an empty text look alike in the result: both leave nothing between the bars.
QString dump(const RowList& rows) {
    QStringList lines;
    for (int position = 0; position < rows.count(); ++position) {
        QStringList cells;
        for (int index = 0; index < rows.columns().count(); ++index)
            cells << rows.at(position).at(index).text();
        lines << cells.join('|');
    }
    return lines.join('\n');
}

// One full row, one with a key only and one with a memo only, so a blank value of each type
// occurs. In Big5 the second byte of 許, 功 and 蓋 is the code of a backslash, a trap for code that
// handles text byte by byte. The name fills its 6 bytes exactly and -1234.50 its 8 places.
Cursor customers() {
    Cursor rows = Cursor::of({"ctmno C(4)", "ctmname C(6)", "amount N(8,2)", "visits I", "born D", "vip L", "rem M"});
    rows.append().set("ctmno", " A1").set("ctmname", "許功蓋").set("amount", "-1234.5"_dec).set("visits", -70000);
    rows.current().set("born", Date(1950, 2, 28)).set("vip", true).set("rem", QString("備註").repeated(20) + "\n ");
    rows.append().set("ctmno", "B2");
    rows.append().set("rem", "短");
    return rows;
}

class Dbf : public testing::Test {
protected:
    QString readByPython() const {
        return test::python("import dbfread, sys\n"
                            "for row in dbfread.DBF(sys.argv[1]): print(*row.values(), sep='|')",
                            {path});
    }
    /// `kind` is 0x30 with an .fpt file, or 0x83 with a .dbt file.
    void writeByPython(const QString& kind, const QString& fields, const QString& statements) const {
        test::python("import dbf, sys\nfrom datetime import *\n"
                     "kind = {'0x30': 'vfp', '0x83': 'db3'}[sys.argv[2]]\n"
                     "t = dbf.Table(sys.argv[1], sys.argv[3], dbf_type=kind, codepage='cp950')\n"
                     "t.open(dbf.READ_WRITE)\n" +
                         statements + "\nt.close()",
                     {path, kind, fields});
    }

    QTemporaryDir folder;
    // Both paths are built from folder, so it must stay declared before them: members are
    // initialised in the order of declaration.
    QString path = folder.filePath("ctm.dbf");
    QString memoPath = folder.filePath("ctm.fpt");
};

TEST_F(Dbf, WhatWeWriteIsReadByAnotherReaderAndByUs) {
    const Cursor rows = customers();
    writeDbf(path, rows);
    EXPECT_EQ(readByPython(), " A1|許功蓋|-1234.5|-70000|1950-02-28|True|" + rows.at(0).text("rem") +
                                  "\nB2||0.0|0|None|False|None\n||0.0|0|None|False|短\n");
    const Cursor read = readDbf(path);
    EXPECT_EQ(dump(read), dump(rows));
    EXPECT_TRUE(std::ranges::equal(read.columns(), rows.columns()));
}

QByteArray littleEndian(qint32 number) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(number, bytes.data());
    return bytes;
}

/// The records of a field of every kind, byte for byte as other programs read them: a text cut at a whole character
/// (a character that Big5 lacks beyond the width is cut off, not refused) and filled with blanks, a number right-
/// aligned at its decimals (0.00 where only the decimals have room loses its first digit), an integer in four bytes,
/// a date in digits, a flag, and a memo, or a text too wide for a field, by the number of its block.
TEST_F(Dbf, AFieldOfEveryKindIsWrittenByteForByte) {
    Cursor rows = Cursor::of({"code C(5)", "name C(2)", "amount N(9,2)", "rate N(3,2)", "count N(4)", "visits I",
                              "born D", "vip L", "rem M", "wide C(300)"});
    // A blank and 許功 fill the 5 bytes of code, so 蓋 is dropped. In name one byte is left after the
    // a, too few for a two-byte character, so a blank fills it. The amount rounds to -1234.57, 8
    // characters in 9 places.
    rows.append().set("code", " 許功蓋").set("name", "a堃").set("amount", "-1234.567"_dec).set("count", 13);
    rows.current().set("visits", -70000).set("born", Date(7, 2, 3)).set("vip", true).set("rem", "備註\n");
    rows.current().set("wide", QString("長").repeated(150));
    rows.append();
    rows.append().set("name", "許 ").set("amount", "1.5"_dec).set("rate", "-0.004"_dec).set("count", 9999);
    rows.current().set("born", Date(2025, 6, 16)).set("rem", "短");
    writeDbf(path, rows);

    const QByteArray table = os::readFile(path);
    const auto headerLength = qFromLittleEndian<quint16>(table.data() + 8);
    // Each record starts with a blank, the mark of one not deleted, and 0x1A ends the table. Memo
    // blocks have 64 bytes, so block 8 starts at byte 512, behind the header. The first memo takes
    // one block and wide starts at 9; its 300 bytes and 8 of heading need five blocks, 9 to 13, so
    // the next memo gets 14. An empty memo is block 0.
    const QByteArray expected = " " + big5::encode(u" 許功") + "a " + " -1234.57" + ".00" + "  13" +
                                littleEndian(-70000) + "00070203" + "T" + littleEndian(8) + littleEndian(9) + //
                                " " + "     " + "  " + "     0.00" + ".00" + "   0" + littleEndian(0) + "        " +
                                "F" + littleEndian(0) + littleEndian(0) + //
                                " " + "     " + big5::encode(u"許") + "     1.50" + ".00" + "9999" + littleEndian(0) +
                                "20250616" + "F" + littleEndian(14) + littleEndian(0) + "\x1A";
    EXPECT_EQ(table.mid(headerLength).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(dump(readDbf(path)), dump(rows));
}

TEST_F(Dbf, AnotherWritersTablesAreReadWithoutTheirDeletedRows) {
    for (const char* kind : {"0x83", "0x30"}) {
        // The memo takes 604 bytes in Big5, more than one 512-byte block of a .dbt file, so the
        // reader must go on past the first block.
        writeByPython(kind, "name C(8); amount N(8,2); born D; vip L; rem M",
                      "t.append(('許功蓋', 0.5, date(2005, 2, 22), True, '一\\r\\n' + '二' * 300))\n"
                      "t.append(('gone',)); dbf.delete(t[1]); t.append(('末',))");
        DbfReader reader(path);
        // The deleted row still counts as a record and keeps its number: the row after it has id
        // 3, although it is the second one returned.
        EXPECT_EQ(reader.recordCount(), 3);
        EXPECT_EQ(reader.next().value().text("rem"), "一\r\n" + QString("二").repeated(300)) << kind;
        EXPECT_EQ(reader.next().value().id(), 3);
        EXPECT_FALSE(reader.next());
        EXPECT_THAT(dump(readDbf(path)).toStdString(), testing::StartsWith("許功蓋|0.5|2005-02-22|true|一"));
    }
}

TEST_F(Dbf, ALiveTableIsChangedInPlaceWithItsOwnStructure) {
    writeByPython("0x30", "callid C(6) NULL; datem T; datadate T; fee Y; rate B; rem M",
                  "t.append((dbf.Null, datetime(2005, 2, 22, 13, 5, 9), None, 1.25, 0.5, '舊'))\nt.append(('x',))");
    Cursor request = Cursor::of({"datadate D", "callid C(20)", "unknown L", "rem M"});
    request.append().set("datadate", Date(2006, 1, 2)).set("callid", "12345王").set("rem", "新");
    {
        DbfTable table(path);
        Cursor rows = table.read();
        EXPECT_EQ(dump(rows), "|2005-02-22 13:05:09||1.25|0.5|舊\nx|||0|0|");
        EXPECT_EQ(rows.at(0).date("datem"), Date(2005, 2, 22));
        // Each value is fitted to the table's own field: the date gets midnight, 12345王 needs 7
        // bytes and is cut to 12345 for the 6 of callid, the column unknown is passed over, and
        // fields that the request lacks become blank or zero.
        table.append(request.current());
        table.rewrite(rows.at(0).set("callid", "改").set("fee", "2.0001"_dec));
        table.remove(rows.at(1));
        // The request was made in memory and not read from this table, so it has no record to
        // replace.
        EXPECT_THROW(table.rewrite(request.current()), FileError);
        // 堃 would fit the width, so it is refused for want of a Big5 code and not cut off. The
        // listing below shows that no row was added.
        EXPECT_THROW(table.append(request.current().set("callid", "堃")), FileError);
    }
    // The last column holds the null flags of the row. The first row began with a null callid, so
    // giving it a text must clear its flag as well.
    EXPECT_EQ(readByPython(), "改|2005-02-22 13:05:09|None|2.0001|0.5|舊|b'\\x00'\n"
                              "12345|None|2006-01-02 00:00:00|0|0.0|新|b'\\x00'\n");
    EXPECT_THROW(DbfTable(folder.filePath("absent.dbf")), FileError);
    EXPECT_FALSE(QFile::exists(folder.filePath("absent.dbf")));
}

TEST_F(Dbf, AppendersAtTheSameTimeLoseNoRow) {
    const Cursor rows = customers();
    writeDbf(path, rows);
    {
        std::vector<std::jthread> stations;
        for (int station = 0; station < 4; ++station)
            stations.emplace_back([&] {
                for (int round = 0; round < 10; ++round)
                    DbfTable(path).append(rows.at(0));
            });
    }
    const Cursor read = readDbf(path);
    // The first row and 4 times 10 appended ones make 41. Counting by the memo also shows that no
    // appender wrote over the memo of another.
    EXPECT_EQ(std::ranges::count(read, rows.at(0).text("rem"), [](const Row& row) { return row.text("rem"); }), 41);
}

TEST_F(Dbf, WhatTheFormatCannotHoldIsNamedAndTheOldFilesStay) {
    Cursor rows = customers();
    writeDbf(path, rows);
    const QByteArray before = os::readFile(path) + os::readFile(memoPath);
    // The name needs 4 of its 6 bytes, so 堃 is not cut off and the write must fail. The message
    // counts rows from 1, so the row at 1 is named as 2.
    rows.at(1).set("ctmname", "游堃");
    EXPECT_THAT([&] { writeDbf(path, rows); }, ThrowsMessage<FileError>(HasSubstr("第 2 筆,欄位 ctmname: 「堃」")));
    EXPECT_THROW(writeDbf(path, Cursor::of({"elevenchars C(1)"})), FileError);
    EXPECT_EQ(os::readFile(path) + os::readFile(memoPath), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"ctm.dbf", "ctm.fpt"}));
}

void overwrite(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST_F(Dbf, AControlByteInsideATextIsRefusedNamingItsRowAndFieldButNulsThatFillAFieldAreNot) {
    // The files are first written with a plain letter, which is then swapped for the control byte.
    // Both are one byte long, so no length or position in the files shifts.
    const auto marked = [](char mark) { return big5::encode(u"林") + mark + big5::encode(u"美華"); };
    Cursor rows = Cursor::of({"name C(12)", "rem M"});
    rows.append().set("name", "許功蓋").set("rem", "備註");
    rows.append().set("name", "林X美華").set("rem", "第二行林Y美華");
    writeDbf(path, rows);
    const QByteArray table = os::readFile(path), memos = os::readFile(memoPath);
    struct Case {
        QString file;
        QByteArray whole;
        char from, to;
        const char* refusal;
    };
    for (const Case& each : {Case{path, table, 'X', '\0', "第 2 筆,欄位 name: 有無法辨識的字元"},
                             Case{path, table, 'X', '\x1B', "第 2 筆,欄位 name: 有無法辨識的字元"},
                             Case{memoPath, memos, 'Y', '\0', "第 2 筆,欄位 rem: 有無法辨識的字元"}}) {
        overwrite(each.file, QByteArray(each.whole).replace(marked(each.from), marked(each.to)));
        EXPECT_THAT([&] { readDbf(path); }, ThrowsMessage<FileError>(HasSubstr(each.refusal))) << each.refusal;
        overwrite(each.file, each.whole);
    }
    const QByteArray name = big5::encode(u"許功蓋");
    // The name takes 6 of its 12 bytes; here the 6 blanks behind it become NULs, which must read
    // as filling.
    overwrite(path, QByteArray(table).replace(name + "      ", name + QByteArray(6, '\0')));
    EXPECT_EQ(dump(readDbf(path)), "許功蓋|備註\n林X美華|第二行林Y美華");
}

TEST_F(Dbf, AFileCutShortIsAnError) {
    writeDbf(path, customers());
    // Without the end mark, and without the filling of the last memo's block.
    for (const auto& [file, spare] : {std::pair(path, 1), std::pair(memoPath, 54)}) {
        const QByteArray whole = os::readFile(file);
        // Each length that loses needed bytes is tried, from an empty file on. The last memo is 8
        // bytes of heading and 2 of text in a block of 64, which leaves 54 to spare.
        for (qsizetype size = 0; size < whole.size() - spare; ++size) {
            overwrite(file, whole.first(size));
            EXPECT_THROW(readDbf(path), FileError) << size;
        }
        overwrite(file, whole);
    }
    QFile::remove(memoPath);
    EXPECT_THROW(readDbf(path), FileError);
}

TEST_F(Dbf, AGarbledFileIsAnErrorOrIsReadButNeverCrashes) {
    writeDbf(path, customers());
    const QByteArray table = os::readFile(path);
    for (const auto& [sound, garbled] : {std::pair("-1234.50", "-12x4.50"), std::pair("19500228", "19500231")}) {
        // Each replacement is as long as the original, so only the value is bad: a letter inside a
        // number, and a 31st of February.
        overwrite(path, QByteArray(table).replace(sound, garbled));
        EXPECT_THAT([&] { readDbf(path); }, ThrowsMessage<FileError>(HasSubstr("第 1 筆,欄位")));
    }
    overwrite(path, table);

    for (const QString& file : {path, memoPath}) {
        const QByteArray whole = os::readFile(file);
        int refused = 0;
        // Each byte in turn becomes each of the six values. The reader may accept the change, but
        // if it refuses, it must do so with a FileError: any other exception would leave the loop
        // and fail the test.
        for (qsizetype at = 0; at < whole.size(); ++at)
            for (const char byte : {'\0', '\x7F', '\xFF', 'T', 'V', '0'}) {
                overwrite(file, QByteArray(whole).replace(at, 1, &byte, 1));
                try {
                    readDbf(path);
                } catch (const FileError&) {
                    ++refused;
                }
            }
        EXPECT_GT(refused, 0);
        overwrite(file, whole);
    }
}

} // namespace
} // namespace nv
