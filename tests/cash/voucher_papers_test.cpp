/*
 * Checks that voucherReceipts makes one receipt for each voucher line, with its own amount in
 * words and the year in the chosen date format.
 */
#include "cash/rules/voucher_papers.h"

#include "core/station.h"
#include "support/office.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

TEST(VoucherPapers, EachReceiptSaysItsOwnAmountAndTheYear) {
    Office office;
    office.add("cashi", {{"tradeno", "V1"}, {"line_no", 1}, {"tpricea", 1005}, {"datadate", Date(2025, 3, 5)}});
    office.add("cashi", {{"tradeno", "V1"}, {"line_no", 2}, {"datadate", Date(2025, 3, 5)}});
    // Format 0 prints the Taiwanese year, 2025 - 1911 = 114, padded to four digits, while 1 and 3
    // print 2025. The second line has no amount and must not repeat the words of the first.
    for (const auto& [format, year] : {std::pair{"0", "0114"}, {"1", "2025"}, {"3", "2025"}}) {
        office.settings().set(setting::dateFormat, format);
        const std::vector<Report> receipts = voucherReceipts(office.station(), "V1", "");
        ASSERT_EQ(receipts.size(), 2u);
        EXPECT_EQ(receipts[0].variables.at("lcTpr").text(), "壹仟伍圓整");
        EXPECT_NE(receipts[1].variables.at("lcTpr").text(), "壹仟伍圓整") << "a line of 0 says its own";
        EXPECT_EQ(receipts[0].variables.at("lcYear").text(), year) << format;
        EXPECT_EQ(receipts[0].variables.at("lcMonth").text(), "03");
    }
}

} // namespace
} // namespace nv::test
