/*
 * Calls batchCustomers directly with different choices and compares the codes it lists. The
 * customers are added out of order, so the results also show that the list is sorted by code.
 */
#include "messaging/rules/batch_customers.h"
#include "support/office.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(BatchCustomers, EveryFilledCriterionNarrowsTheList) {
    Office office;
    office.add("ctm", {{"ctmno", "C3"}, {"ckindno", "會員"}, {"areano", "100"}, {"addressc", "台北市中正區"}});
    office.add("ctm", {{"ctmno", "C1"}, {"ckindno", "會員"}, {"areano", "110"}, {"addressc", "台北市信義區"}});
    office.add("ctm", {{"ctmno", "C2"}, {"ckindno", "來賓"}, {"areano", "100"}, {"addressc", "新北市"}});
    const auto listed = [&](const BatchChoice& choice) {
        return columnOf(*batchCustomers(office.store(), choice), "ctmno");
    };
    EXPECT_THAT(listed({.firstCode = "", .lastCode = "C9"}), ElementsAre("C1", "C2", "C3"));
    // The space after the last code is not part of it, so C3 stays inside the range.
    EXPECT_THAT(listed({.firstCode = "C2", .lastCode = "C3 "}), ElementsAre("C2", "C3"));
    EXPECT_THAT(listed({.firstCode = "C1", .lastCode = "C9", .customerClass = " 會員 "}), ElementsAre("C1", "C3"));
    // C1 fails on the postal code and C2 on the address, which leaves C3.
    EXPECT_THAT(listed({.firstCode = "C1", .lastCode = "C9", .postalCode = "100", .address = "台北"}),
                ElementsAre("C3"));
    // The class is compared whole, while the address above matches on a part.
    EXPECT_THAT(listed({.firstCode = "C1", .lastCode = "C9", .customerClass = "會"}), ElementsAre());
}

} // namespace
} // namespace nv::test
