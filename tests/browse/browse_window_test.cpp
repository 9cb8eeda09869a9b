/*
 * Drives the browse windows as a user would and checks what they list, sort, find and hand back. A
 * test puts rows and settings into the office first, then has the clerk open a window by name,
 * picks a sort entry in "sortby", searches through "quickfind", and reads cells, colours and the
 * current key from the grid. Search follows the sorted column, so the sort entry has to be set
 * before the search text. Closing the window yields the answer in clerk.result(): a key, an empty
 * value when OK finds no current row, or nothing at all after Escape.
 */
#include "browse/browse_lists.h"
#include "classes/grids/table_view.h"
#include "platform/values/big5.h"
#include "sample_office/sample_office.h"
#include "support/clerk.h"

#include <QLabel>
#include <QTemporaryDir>

namespace nv::test {
namespace {

using testing::ElementsAre;

// Takes the window's first grid and does not check that there is one, so it is only for windows
// that hold a showgrid.
showgrid& gridOf(const Window& window) {
    return *window.form().controlsOf<showgrid>().front();
}

// Gathers the text of every label on the form, so that a test can look for a wording without
// knowing which label carries it.
QStringList labels(const Window& window) {
    QStringList texts;
    for (const QLabel* label : window.form().findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Types the text and presses Return to run the search. The window comes back as the result, so
// that a further step or gridOf can be chained onto the call.
Window find(Window window, const QString& text) {
    return window.type("quickfind", text).key(Qt::Key_Return);
}

// Runs one script over the whole table of browse lists, so a new list is covered without a test of
// its own. The sample office has to fill each list with at least two rows, because the colour
// check reads a row besides the current one.
TEST(BrowseWindows, EachOneSortsAndFindsByEveryEntryAndHandsBackItsKey) {
    const QTemporaryDir folder;
    makeSampleOffice(folder.path(), 24);
    Office office(folder.path());
    Clerk clerk(office);
    // Pins the number of lists: adding or dropping one fails here until the figure is changed on
    // purpose.
    ASSERT_EQ(browseLists().size(), 19);
    for (const auto& [name, setup] : browseLists()) {
        Window window = clerk.ask(name);
        const TableView& view = gridOf(window).view();
        // Reads each column of the first row once, so a column whose text cannot be produced is
        // reported with the list's name and the column's index.
        for (int column = 0; column < std::ssize(setup.columns); ++column)
            EXPECT_NO_THROW(view.textAt(0, column)) << name.toStdString() << column;
        for (const SortEntry& entry : setup.sorts) {
            SCOPED_TRACE((name + ' ' + entry.field).toStdString());
            // Entries that the box offers are chosen from it; the others can only be reached by
            // typing their text.
            entry.listed ? window.choose("sortby", entry.text) : window.type("sortby", entry.text);
            const auto column = std::ranges::find(setup.columns, entry.field, &ListColumn::field);
            ASSERT_NE(column, setup.columns.end());
            const int current = gridOf(window).position();
            // Checks the current row and one other: with the current row at 0 these are rows 0 and
            // 1, with it at 5 they are rows 5 and 0.
            for (const int row : {current, current == 0 ? 1 : 0})
                EXPECT_EQ(view.colourAt(row, static_cast<int>(column - setup.columns.begin())), QColor(128, 255, 128))
                    << "the current row is shown by its marker alone";
            // The checks below compare texts in Big5 order, which is not the order of numbers: as
            // text, "10" comes before "9.5".
            if (gridOf(window).currentRow()[entry.field].kind() == Value::Kind::Number)
                continue;
            QStringList shown = window.column(column->caption);
            // Sorting looks only at the entry's first bytes, so the shown texts are cut to that
            // length before they are compared. An entry without a length of its own is cut at 60.
            for (QString& text : shown)
                text = big5::cut(text, entry.bytes > 0 ? entry.bytes : 60);
            EXPECT_TRUE(std::ranges::is_sorted(shown, big5::Less()));
            // Equal texts make the first of them the target. With A, B, B the last text is B, its
            // first place is row 1, and the search has to land there and not on row 2.
            const auto row = static_cast<int>(shown.indexOf(shown.last()));
            EXPECT_EQ(gridOf(find(window, shown.last())).position(), row);
        }
        // The last row is used so that the answer cannot merely be the row where the window
        // started. The first column shows the key that OK has to return.
        gridOf(window).goTo(window.rowCount() - 1);
        const Value key = window.column(setup.columns.front().caption).last();
        window.press("okbtn");
        EXPECT_EQ(clerk.result(), key);
    }
    // Checked once after all the windows, so a message box raised by any of them fails the test.
    EXPECT_THAT(office.messages(), testing::IsEmpty());
}

class Browsing : public testing::Test {
protected:
    // Codes follow the order of the names, starting at C1: {"B", "A"} makes C1 named B and C2
    // named A. The tests rely on this to tell stored order from sorted order.
    void addCustomers(const QStringList& names) {
        for (int index = 0; index < names.size(); ++index)
            office.add("ctm", {{"ctmno", "C" + QString::number(index + 1)}, {"ctmname", names[index]}});
    }

    // Has to stay above the clerk, which is built from it; members are constructed in the order of
    // their declaration.
    Office office;
    Clerk clerk{office};
};

TEST_F(Browsing, NamesFromAnotherTableAreInBig5OrderWithTheMissingFirstAndTiesAsStored) {
    addCustomers({"陳", "王", "林"}); // In Unicode 林 comes before 王.
    int number = 0;
    // Charges 1 to 5 belong to 陳, 林, 王, nobody and 林. Sorted by name that gives 4 (no name), 3
    // (王), 2 and 5 (both 林, in stored order), then 1 (陳).
    for (const char* member : {"C1", "C3", "C2", "gone", "C3"})
        office.add("charge", {{"tradeno", QString::number(++number)}, {"ctmno", member}});
    Window window = clerk.ask("lookcgebrs").choose("sortby", "會員名稱");
    EXPECT_THAT(window.column("收費單號"), ElementsAre("4", "3", "2", "5", "1"));
    EXPECT_EQ(window.focused(), "showgrid1");

    // Only the first two columns pick.
    EXPECT_TRUE(find(window, "林").doubleClickCell(2, "會員代號").isOpen());
    // Row 3 of the order 4, 3, 2, 5, 1 is charge 5, which is the key expected below.
    window.doubleClickCell(3, "建檔日期");
    EXPECT_EQ(clerk.result(), Value("5"));
}

TEST_F(Browsing, TheQuickFindLandsOnTheNearestKeyAlsoPastRowsDeletedMeanwhile) {
    addCustomers({"AA1", "AB2", "AB3", "AC"});
    Window window = clerk.ask("lookctmbrs").choose("sortby", "客戶名稱");
    // The search lands on the first name not below the text. "AB" meets AB2; " AB9 " is taken
    // without its blanks, lies past AB3 and so meets AC; an empty text gives the first row; "B"
    // lies past them all and leaves no current row.
    for (const auto& [text, key] : {std::pair{"AB", "C2"}, {" AB9 ", "C4"}, {"", "C1"}, {"B", ""}})
        EXPECT_EQ(gridOf(find(window, text)).key(), Value(key)) << text;
    // OK without a current row still answers, with an empty value, which differs from the missing
    // answer after Escape.
    window.press("okbtn");
    EXPECT_EQ(clerk.result(), Value(""));

    // One transaction spans the 400 inserts, and it is committed before the window opens, so that
    // the window reads finished data.
    Transaction transaction(office.store());
    for (int number = 1000; number < 1400; ++number)
        office.add("docnote", {{"helpno", QString::number(number)}});
    transaction.commit();
    window = clerk.ask("lookdocbrs");
    // The rows go while the window is already open. 1200 is among them, so its search has to move
    // on to 1251, the first number after the gap, while 1100 is untouched.
    office.store().execute("DELETE FROM docnote WHERE helpno BETWEEN '1150' AND '1250'");
    EXPECT_EQ(gridOf(find(window, "1100")).key(), Value("1100"));
    EXPECT_EQ(gridOf(find(window, "1200")).key(), Value("1251"));
}

/// A long list is read a screen at a time: a row found far into it stands at an estimated place, from which the
/// rows around it are read on both ways, and its count is an estimate until both ends have been read.
TEST_F(Browsing, ARowFoundFarIntoALongListIsReachedWithTheRowsAroundIt) {
    // Names run against the codes: customer n is named 4499 - n, so C2249 is N2250 and C4496 is
    // N0003. A search by name therefore cannot succeed by following the order of the codes.
    constexpr int customers = 4500;
    Transaction transaction(office.store());
    for (int number = 0; number < customers; ++number)
        office.add("ctm", {{"ctmno", QString("C%1").arg(number, 4, 10, QChar('0'))},
                           {"ctmname", QString("N%1").arg(customers - 1 - number, 4, 10, QChar('0'))}});
    transaction.commit();
    // Removes N4499, the last name. The label still says about 4500 although 4499 rows are left,
    // which shows that the figure is an estimate.
    office.store().execute("DELETE FROM ctm WHERE ctmno = 'C0000'");
    Window window = clerk.ask("lookctmbrs").choose("sortby", "客戶名稱");
    EXPECT_THAT(labels(window), testing::Contains(QString("約 %1 筆").arg(customers)));

    // One row from the middle of the list, one near its end and one near its start, so that the
    // rows around a find are read from quite different places.
    for (const auto& [name, code] : {std::pair{"N2250", "C2249"}, {"N4497", "C0002"}, {"N0003", "C4496"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(gridOf(find(window, name)).key(), Value(code));
        // The row above has the next smaller name and so the next higher code: above C2249 stands
        // C2250.
        const QString before = QString("C%1").arg(QString(code).mid(1).toInt() + 1, 4, 10, QChar('0'));
        EXPECT_EQ(gridOf(window.key(Qt::Key_Up)).key(), Value(before));
        // Two steps down, because the step up has just been taken: from C2250 past C2249 to C2248.
        EXPECT_EQ(gridOf(window.key(Qt::Key_Down).key(Qt::Key_Down)).key(),
                  Value(QString("C%1").arg(QString(code).mid(1).toInt() - 1, 4, 10, QChar('0'))));
    }
    // Home reaches N0000, which is C4499. End reaches N4498, which is C0001, since C0000 was
    // deleted.
    EXPECT_EQ(gridOf(window.key(Qt::Key_Home)).key(), Value("C4499"));
    EXPECT_EQ(gridOf(window.key(Qt::Key_End)).key(), Value("C0001"));
    window.press("okbtn");
    EXPECT_EQ(clerk.result(), Value("C0001"));
}

TEST_F(Browsing, TheSortedColumnIsAlikeInEveryRowWhereverTheCurrentRowIs) {
    addCustomers({"B", "A"});
    Window window = clerk.ask("lookctmbrs").choose("sortby", "客戶名稱");
    const TableView& view = gridOf(window).view();
    // The place of the customer name among the columns, counted from 0.
    const int sorted = 1;
    // Makes each of the two rows current in turn and checks both, 1 - current being the other one.
    // A highlight that depended on the current row would fail in one of the two rounds.
    for (int current = 0; current < 2; ++current) {
        window.clickCell(current, "客戶代號");
        EXPECT_EQ(view.colourAt(current, sorted), QColor(128, 255, 128)) << current;
        EXPECT_EQ(view.colourAt(1 - current, sorted), QColor(128, 255, 128)) << current;
    }
}

TEST_F(Browsing, ACellCutShortByItsColumnShowsItsWholeTextWhereThePointerRests) {
    const QString address = "臺中市西屯區中山路一百四十三巷十五弄七號十二樓之三";
    office.add("ctm", {{"ctmno", "C1"}, {"ctmname", "A"}, {"addressc", address}, {"tel1", "02-2345-6789"}});
    Window window = clerk.ask("lookctmbrs");
    const TableView& view = gridOf(window).view();
    // Asks the model for the tooltip of row 0 in the column with this caption. A text that fits
    // its column gives an empty string, so an empty tip means that nothing was cut.
    const auto tip = [&](const QString& caption) {
        const auto column = std::ranges::find(view.columns(), caption, &ListColumn::caption) - view.columns().begin();
        return view.model()->data(view.model()->index(0, static_cast<int>(column)), Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(tip("地址"), address);
    EXPECT_EQ(tip("客  戶  名  稱"), QString());
    EXPECT_EQ(tip("電      話"), QString());
}

TEST_F(Browsing, ATextThatNamesNoEntryClearsTheMarksAndKeepsTheOrder) {
    addCustomers({"B", "A"});
    // Sorting by name puts A (C2) before B (C1). The second text matches no entry: the highlight
    // goes, yet C2 stays current and a search for a name still works.
    Window window = clerk.ask("lookctmbrs").type("sortby", "客戶名稱").key(Qt::Key_Down).type("sortby", "客戶");
    EXPECT_EQ(gridOf(window).view().colourAt(0, 1), QColor(Qt::white));
    EXPECT_EQ(gridOf(window).key(), Value("C2"));
    EXPECT_EQ(gridOf(find(window, "B")).key(), Value("C1"));
    window.key(Qt::Key_Escape);
    EXPECT_EQ(clerk.result(), std::nullopt);
}

TEST_F(Browsing, DatesAreOrderedAndFoundAsTheirTexts) {
    office.add("docnote", {{"helpno", "dec15"}, {"datadate", Date(2024, 12, 15)}});
    office.add("docnote", {{"helpno", "feb20"}, {"datadate", Date(2024, 2, 20)}});
    office.add("docnote", {{"helpno", "mar02"}, {"datadate", Date(2025, 3, 2)}});
    office.add("docnote", {{"helpno", "none"}});
    // Each format maps to the expected order and to texts that must find 15 December 2024. The
    // order is that of the written dates: month first gives 02/20/2024, 03/02/2025, 12/15/2024,
    // and day first gives 02/03/2025, 15/12/2024, 20/02/2024. ROC years are the western ones less
    // 1911, so 2024 is 113, accepted with or without the leading zero. The record without a date
    // comes first throughout.
    const std::map<DateFormat, std::pair<QStringList, QStringList>> cases{
        {DateFormat::Roc, {{"none", "feb20", "dec15", "mar02"}, {"0113.1", "113.12.15"}}},
        {DateFormat::YearMonthDay, {{"none", "feb20", "dec15", "mar02"}, {"2024/12/1", "20241215"}}},
        {DateFormat::MonthDayYear, {{"none", "feb20", "mar02", "dec15"}, {"12"}}},
        {DateFormat::DayMonthYear, {{"none", "mar02", "dec15", "feb20"}, {"15/12"}}}};
    for (int digit = 0; digit <= 3; ++digit) {
        office.settings().set(setting::dateFormat, QString::number(digit));
        // The format is asked of the station and not worked out from the digit. A format missing
        // from the table throws here.
        const auto& [order, typed] = cases.at(office.station().dateFormat());
        Window window = clerk.ask("lookdocbrs").choose("sortby", "日    期");
        EXPECT_EQ(window.column("文件編號"), order) << digit;
        for (const QString& text : typed)
            EXPECT_EQ(gridOf(find(window, text)).key(), Value("dec15")) << digit;
        window.press("cancelbtn");
    }
}

TEST_F(Browsing, RatesAreOrderedAndFoundByValueAndAmountsShowTheirDecimals) {
    // By value 9.5 comes before 10, while as text it would come last. A search for 11 moves on to
    // the next higher rate, 80, which is P3.
    for (const auto& [code, rate] : {std::pair{"P1", "10"}, {"P2", "9.5"}, {"P3", "80"}})
        office.add("ctmp", {{"ctmno", code}, {"okrate", *Decimal::parse(QString(rate))}});
    Window window = clerk.ask("lookctmpbrs").choose("sortby", "成交率");
    EXPECT_THAT(window.column("成交率"), ElementsAre("9.5000", "10.0000", "80.0000"));
    EXPECT_EQ(gridOf(find(window, "11")).key(), Value("P3"));
    window.press("cancelbtn");

    office.add("quot", {{"quotno", "Q1"}, {"tax", 50}});
    office.settings().set(setting::totalDecimals, "2");
    window = clerk.ask("lookquotbrs");
    EXPECT_EQ(window.cell(0, "稅金"), "50.00");
    EXPECT_EQ(window.cell(0, "稅別"), "零稅");
}

TEST_F(Browsing, AmountsShowTheMaskOfTheirFormAndOtherNumbersTheirFieldsFormatWithoutCommas) {
    // The two settings differ on purpose: the subtotals below show two decimals, so they follow
    // totalDecimals and not amountDecimals.
    office.settings().set(setting::totalDecimals, "2");
    office.settings().set(setting::amountDecimals, "0");
    office.add("quot", {{"quotno", "Q1"},
                        {"amount", *Decimal::parse(u"12345.5")},
                        {"totcost", 10000},
                        {"exrate", *Decimal::parse(u"1234.5")},
                        {"prate", *Decimal::parse(u"0.25")}});
    Window window = clerk.ask("lookquotbrs");
    // The rates keep four decimals whatever the two settings say, and values above a thousand are
    // written without a separator.
    const std::vector<std::pair<QString, QString>> quoted = {
        {"報價小計", "12345.50"}, {"成本小計", "10000.00"}, {"匯率NT$", "1234.5000"}, {"毛利率", "0.2500"}};
    for (const auto& [column, shown] : quoted)
        EXPECT_EQ(window.cell(0, column), shown) << column.toStdString();
    window.press("cancelbtn");

    office.add("charge", {{"tradeno", "C1"}, {"tamount", *Decimal::parse(u"1234.5")}});
    EXPECT_EQ(clerk.ask("lookcgebrs").cell(0, "合計"), "1234.50") << "no mask: the field's own two decimals";
}

TEST_F(Browsing, ASeededWindowKeepsTheRowThatWasGivenClickedOrFound) {
    // By number the names run C, A, B; by name the numbers run 2, 3, 1. Each sort therefore moves
    // the rows, and a kept key can be told from a kept position.
    for (const auto& [number, name] : {std::pair{"1", "C"}, {"2", "A"}, {"3", "B"}})
        office.add("svevent", {{"tradeno", number}, {"ctmname", name}});
    Window window = clerk.ask("looksvevbrs", {.arguments = {"3"}});
    const auto keyAfterSorting = [&](const char* entry) { return gridOf(window.choose("sortby", entry)).key().text(); };
    EXPECT_EQ(gridOf(window).key(), Value("3"));
    // An arrow key and a click on the telephone do not replace the given key: sorting by name
    // still comes back to 3.
    window.key(Qt::Key_Up).clickCell(0, "電話");
    EXPECT_EQ(keyAfterSorting("客戶名稱"), "3");
    // Row 0 is now 2, the first by name. A click in the number column makes it the row to keep, so
    // the next sort returns to it.
    window.clickCell(0, "留言單號");
    EXPECT_EQ(keyAfterSorting("留言單號"), "2");
    find(window, "1");
    EXPECT_EQ(keyAfterSorting("客戶名稱"), "1");
    // Z lies past every name, so no row is found and none is kept. The next sort begins at its
    // first row, which is 2.
    find(window, "Z");
    EXPECT_EQ(keyAfterSorting("客戶名稱"), "2");
}

} // namespace
} // namespace nv::test
