/*
 * Pages are put into a store that holds them in memory up to a limit and in a file beyond it, then
 * read back and compared by their descriptions. The tests cover reading in and out of order,
 * copies that share pages, and a disk that takes nothing.
 */
#include "described.h"
#include "platform/report/document.h"
#include "platform/values/error.h"
#include "support/printing.h"

#include <QFile>

namespace nv::report {
namespace {

/// A page whose cells hold every kind of thing a cell can hold, told apart by `number`.
Page pageNumbered(int number) {
    Page page;
    // A third has no exact binary form, so a coordinate stored with less precision comes back
    // different.
    const double top = number * 0.1 + 1.0 / 3;
    page.cells.push_back(
        {.box = {10.25, top, 100, 12.5}, .style = 2, .text = "許功蓋\n第二行", .unbroken = "許功蓋 第二行"});
    page.cells.push_back({.box = {120, top, 30, 12}, .style = 1, .text = "1,250.50", .value = "1250.50"_dec});
    page.cells.push_back({.box = {150, top, 30, 12}, .text = "0114.03.05", .value = Date(2025, 3, 5).addDays(number)});
    page.cells.push_back({.box = {180, top, 10, 12}, .text = "是", .value = true});
    page.cells.push_back({.box = {5, 700, 40, 40}, .picture = number % 3 - 1});
    page.cells.push_back({.box = {0, 0, 595, 0.3}});
    return page;
}

std::unique_ptr<QIODevice> fullDisk() {
    // On Linux /dev/full opens like any device and refuses each write for want of space, so the
    // failure comes at writing and not at opening.
    auto file = std::make_unique<QFile>("/dev/full");
    file->open(QIODevice::ReadWrite);
    return file;
}

TEST(Pages, PagesComeBackFromTheFileAsTheyWentIn) {
    // With no memory allowed, the pages must go to the file from the start.
    Pages pages(0);
    QRectF used;
    for (int number = 0; number < 300; ++number) {
        pages.append(pageNumbered(number));
        for (const Cell& cell : pageNumbered(number).cells)
            used |= cell.box;
    }
    ASSERT_TRUE(pages.isSpilled());
    ASSERT_EQ(pages.count(), 300);
    EXPECT_EQ(pages.usedArea(), used);
    int number = 0;
    for (const Page& page : pages)
        EXPECT_EQ(described(page), described(pageNumbered(number++)));
    EXPECT_EQ(number, 300);
    // The order jumps back and forth and asks for page 0 twice, so reading may not depend on where
    // the last read ended.
    for (const int picked : {299, 0, 150, 0})
        EXPECT_EQ(described(*pages.at(picked)), described(pageNumbered(picked))) << picked;
    // These are pointers, so equality means the same page object and not merely the same content.
    EXPECT_EQ(pages.at(7), pages.at(7)) << "a page read again comes from memory";
    EXPECT_THROW(pages.at(300), std::out_of_range);
}

TEST(Pages, ACopySharesItsPagesAndKeepsThemWhenTheOtherGrows) {
    for (const qsizetype memory : {qsizetype(0), Pages::usualMemory}) {
        Pages pages(memory);
        pages.append(pageNumbered(1));
        const Pages copy = pages;
        EXPECT_EQ(copy.at(0), pages.at(0));
        pages.append(pageNumbered(2));
        EXPECT_EQ(copy.count(), 1);
        EXPECT_EQ(described(*pages.at(1)), described(pageNumbered(2)));
        EXPECT_EQ(described(*copy.at(0)), described(pageNumbered(1)));
    }
}

TEST(Pages, AFullDiskRefusesThePageAndLosesNoneBefore) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    // Both small pages fit into this limit and the third does not, so the third is the first to
    // need the file.
    const qsizetype twoPages = 2 * 1024;
    Pages pages(twoPages, fullDisk);
    pages.append(pageNumbered(0));
    pages.append(pageNumbered(1));
    ASSERT_FALSE(pages.isSpilled());
    // The second attempt must fail as the first did: a refused page may leave neither a count nor
    // a half-made file behind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            pages.append(pageNumbered(2));
            ADD_FAILURE() << "a full disk took a page";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "報表暫存檔寫入失敗,磁碟空間可能不足,無法列印");
        }
    }
    EXPECT_EQ(pages.count(), 2);
    EXPECT_FALSE(pages.isSpilled());
    EXPECT_EQ(described(*pages.at(1)), described(pageNumbered(1)));

    // Here the very first page needs the file, and the refusal must leave the store empty.
    Pages spilled(0, fullDisk);
    EXPECT_THROW(spilled.append(pageNumbered(0)), Error);
    EXPECT_EQ(spilled.count(), 0);
}

} // namespace
} // namespace nv::report
