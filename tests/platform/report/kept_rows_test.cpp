/*
 * Fills a `KeptRows` with numbered rows and takes them out again, with different amounts of memory
 * before it turns to its file. Since a row can be made anew from its number, each one taken out is
 * compared with a fresh copy. A device that is always full stands in for the file to show how a
 * failed write is reported.
 */
#include "described.h"
#include "platform/report/kept_rows.h"
#include "platform/values/error.h"

#include <QFile>

#include <gtest/gtest.h>

namespace nv::report {
namespace {

// Rows point to these and don't own them, so they have to outlive each row. They are compared by
// address, and their content doesn't matter.
const RowPlan plans[2];
const Group group;

/// A row whose cells hold every kind of thing a cell can hold, told apart by `number`.
SetRow rowNumbered(int number) {
    // Each property follows a different divisor, so that they mix: row 7 is a filler with plan 1,
    // four lines and picture 0, and row 10 depends on its page and has plan 0. Thirds and tenths
    // have no exact binary form, so a lost digit shows.
    SetRow row{.plan = &plans[number % 2],
               .context = {.row = number, .band = {number, number + 3}, .document = {0, 9000}, .group = &group},
               .height = 12.5 + number,
               .lines = number % 4 + 1,
               .lineHeight = 1.0 / 3,
               .dependsOnPage = number % 5 == 0};
    row.context.isFiller = number % 7 == 0;
    const double top = number * 0.1 + 1.0 / 3;
    row.cells.push_back({.box = {10.25, top, 100, 12.5},
                         .style = 2,
                         .text = QString("許功蓋%1\n第二行").arg(number),
                         .unbroken = "許功蓋 第二行"});
    row.cells.push_back({.box = {120, top, 30, 12}, .style = 1, .text = "1,250.50", .value = "1250.50"_dec});
    row.cells.push_back({.box = {150, top, 30, 12}, .text = "0114.03.05", .value = Date(2025, 3, 5).addDays(number)});
    row.cells.push_back({.box = {180, top, 10, 12}, .text = "是", .value = number % 3 == 0});
    row.cells.push_back({.box = {5, 700, 40, 40}, .picture = number % 3 - 1});
    // Every sixth row, from row 0 on, has no cells at all.
    row.cells.resize(number % 6 == 0 ? 0 : row.cells.size());
    return row;
}

// Leaves out the context, which the test compares by itself.
QStringList described(const SetRow& row) {
    return QStringList{QString("%1 %2 %3 %4 %5")
                           .arg(quintptr(row.plan))
                           .arg(row.height, 0, 'g', 17)
                           .arg(row.lines)
                           .arg(row.lineHeight, 0, 'g', 17)
                           .arg(row.dependsOnPage)} +
           described(Page{row.cells});
}

TEST(KeptRows, RowsComeBackInTheOrderThatTheyWentInFromMemoryAndFromTheFile) {
    // Some thousand rows make several blocks of the file; a few kilobytes keep the first rows in memory.
    constexpr int count = 4000;
    // With 0 the rows go to the file, with 4096 bytes they are split between memory and file, and
    // the order must hold across the seam.
    for (const qsizetype memory : {qsizetype(0), qsizetype(4096), Pages::usualMemory}) {
        SCOPED_TRACE(memory);
        KeptRows kept(memory);
        for (int number = 0; number < count; ++number)
            kept.append(rowNumbered(number));
        for (int number = 0; number < count; ++number) {
            ASSERT_FALSE(kept.empty());
            const SetRow row = kept.next();
            ASSERT_EQ(described(row), described(rowNumbered(number))) << number;
            ASSERT_EQ(row.context, rowNumbered(number).context) << number;
        }
        EXPECT_TRUE(kept.empty());
        EXPECT_THROW(kept.next(), std::out_of_range);
    }
}

TEST(KeptRows, AFullDiskRefusesTheRowsWithAMessage) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    const auto fullDisk = [] {
        auto file = std::make_unique<QFile>("/dev/full");
        file->open(QIODevice::ReadWrite);
        return std::unique_ptr<QIODevice>(std::move(file));
    };
    // One row may wait in a buffer until `next` needs it, while thousands can fail during
    // `append`, so both calls are within the `try`.
    for (const int count : {1, 4000}) {
        SCOPED_TRACE(count);
        KeptRows kept(0, fullDisk);
        try {
            for (int number = 0; number < count; ++number)
                kept.append(rowNumbered(number));
            kept.next();
            ADD_FAILURE() << "a full disk took the rows";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "報表暫存檔寫入失敗,磁碟空間可能不足,無法列印");
        }
    }
}

} // namespace
} // namespace nv::report
