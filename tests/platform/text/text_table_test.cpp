/*
 * Checks that rows survive the way between a Cursor and CSV or fixed-width text. The fixture holds
 * one temporary file and one list of three fields; read() writes the given bytes to that file,
 * runs a reader over it and joins the rows into one string to compare. What is written is read
 * back by Python's csv module, so a misunderstanding shared by writer and reader would still show.
 * Bad content takes the same path through read() and must end in a FileError.
 */
#include "platform/os/replace_file.h"
#include "platform/text/text_table.h"
#include "platform/values/big5.h"
#include "support/printing.h"
#include "support/programs.h"

#include <QStringEncoder>
#include <QTemporaryDir>

namespace nv {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class TextTable : public testing::Test {
protected:
    using Reader = Cursor (*)(const QString&, std::vector<Field>);

    QString read(Reader reader, const QByteArray& content) const {
        os::replaceFile(path, content);
        QStringList lines;
        for (const Row& row : reader(path, fields))
            lines << row.text("name") + '|' + row.text("amount") + '|' + row.text("born");
        return lines.join(';');
    }

    // Must stay above path, whose initializer asks it for a file name.
    QTemporaryDir folder;
    QString path = folder.filePath("rows.csv");
    // In a fixed-width row these take 7, 6 and 8 bytes, so the amount of the first sample row, "
    // 1200", fills bytes 8 to 13.
    std::vector<Field> fields = {Field::parse("name C(7)"), Field::parse("amount N(6,1)"), Field::parse("born D")};
};

TEST_F(TextTable, WrittenCsvIsReadByAnotherReader) {
    const auto readAs = [&](const char* encoding) {
        return test::python(
            "import csv, sys\nprint(list(csv.reader(open(sys.argv[1], encoding=sys.argv[2], newline=''))))",
            {path, encoding});
    };
    Cursor rows(fields);
    // In Big5 this name is 2 + 1 + 3 + 1 = 7 bytes, which just fills C(7).
    rows.append().set("name", "功,\"a\"\n").set("amount", -2).set("born", Date(2005, 2, 22));
    rows.append().set("name", " =1+1");
    writeCsv(path, rows);
    EXPECT_EQ(readAs("cp950"),
              R"([['name', 'amount', 'born'], ['功,"a"\n', '-2.0', '2005-02-22'], [' =1+1', '0.0', '']])"
              "\n");

    // 堃 has no Big5 code, so this row needs the UTF-8 that a spreadsheet file is read with. The
    // amount -2.0 gets no apostrophe although it starts with a minus: only text is guarded.
    rows.at(0).set("name", "@堃");
    writeCsv(path, rows, CsvUse::Spreadsheet);
    EXPECT_EQ(readAs("utf-8-sig"),
              R"([['name', 'amount', 'born'], ["'@堃", '-2.0', '2005-02-22'], ["' =1+1", '0.0', '']])"
              "\n");
}

TEST_F(TextTable, ForASpreadsheetEveryTextThatWouldBeAFormulaIsGuarded) {
    const std::pair<const char*, const char*> cases[] = {
        {"=1+1", "'=1+1"}, {"+886", "'+886"}, {"-5", "'-5"},  {"@A1", "'@A1"},
        {" =1", "' =1"},   {"a=b", "a=b"},    {"1-2", "1-2"}, {"", ""},
    };
    for (const auto& [stored, written] : cases) {
        Cursor rows(fields);
        rows.append().set("name", stored);
        const QStringList lines = QString::fromUtf8(toCsv(rows, CsvUse::Spreadsheet)).split("\r\n");
        EXPECT_TRUE(lines.value(1).startsWith('"' + QString(written) + '"')) << lines.value(1).toStdString();
        EXPECT_TRUE(QString::fromUtf8(toCsv(rows)).contains('"' + QString(stored) + '"')) << "data files keep the text";
    }
}

TEST_F(TextTable, TheSameRowsAreReadFromEitherKindInEveryEncoding) {
    // Headings need not match the field names, blank lines are skipped, text after the last field
    // is ignored, and a short row leaves its other fields empty: 羅 gives "羅|0|".
    const std::pair<Reader, QString> files[] = {
        {readCsv, "姓名,金額\r\n許功蓋,\"1,200\",20050222,more\r\n\r\n\"a,\"\"b\",,\n羅"},
        {readFixedWidth, "許功蓋   120020050222more\r\n\r\na,\"b                 \n羅"},
    };
    for (const auto& [reader, text] : files) {
        const QByteArray utf16 = QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
        for (const QByteArray& bytes :
             {big5::encode(text) + '\x1A', text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), utf16})
            EXPECT_EQ(read(reader, bytes), "許功蓋|1200|2005-02-22;a,\"b|0|;羅|0|");
    }
    EXPECT_EQ(read(readFixedWidth, big5::encode(u"羅蘇")), "羅蘇|0|") << "these bytes are also UTF-8";
    // The name is cut after seven of its eight bytes. The half of 德 is dropped and the amount
    // still starts at byte 8.
    EXPECT_EQ(read(readFixedWidth, big5::encode(u"王大明德").left(7) + "     5"), "王大明|5|");
}

TEST_F(TextTable, DatesAreReadInTheUsualForms) {
    for (const char* text :
         {"20050222", "2005/2/22", "2005-02-22 10:00", "2/22/2005", "94.2.22", "0940222", "0094.02.22"})
        EXPECT_EQ(parseCell(fields[2], text), Value(Date(2005, 2, 22))) << text;
}

TEST_F(TextTable, WhatDoesNotFitIsRefusedWithItsLine) {
    const std::tuple<Reader, QByteArray, const char*> cases[] = {
        {readCsv, "h\n\"a\nb\"\n\"open", "第 4 行,引號沒有結束"},
        {readCsv, "h\n\"a\"b", "第 2 行,引號之後"},
        {readCsv, "h\n12345678", "name 的內容超過 7"},
        {readCsv, "h\na,12x", "「12x」"},
        {readCsv, "h\na,100000", "amount"},
        {readCsv, "h\na,1,20050231", "「20050231」"},
        {readCsv, "h\n\xFF\xFF", "無法辨識"},
        {readFixedWidth, QByteArray("a\nb\0c", 5), "第 2 行,欄位 name 有無法辨識"},
        {readFixedWidth, "王大明德", "寬度與檔案不符"},
    };
    for (const auto& example : cases)
        EXPECT_THAT([&] { read(std::get<0>(example), std::get<1>(example)); },
                    ThrowsMessage<FileError>(HasSubstr(std::get<2>(example))));
    EXPECT_THROW(readCsv(folder.filePath("absent"), fields), FileError);
}

} // namespace
} // namespace nv
