/*
 * Checks the template search against three `goodscap` rows, added out of order to show that the
 * results come sorted by `exno`.
 */
#include "customers/rules/custom_fields.h"
#include "support/office.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(TemplateSearch, TheFirstFilledCriterionChoosesAndAnyPairMayHoldTheText) {
    Office office;
    office.add("goodscap", {{"exno", "003"}, {"kindno", "家具"}, {"udfcap20", "材質"}, {"udffld20", "橡木"}});
    office.add("goodscap", {{"exno", "001"}, {"kindno", "影音"}, {"udfcap1", "保固"}, {"udffld1", "一年"}});
    office.add("goodscap", {{"exno", "002"}, {"kindno", "家具"}, {"udfcap3", "保固期"}});
    const auto found = [&](const QString& kind, const QString& caption, const QString& value) {
        return columnOf(templatesFound(office.store(), "goodscap", "kindno", kind, caption, value), "exno");
    };
    EXPECT_THAT(found("", "", ""), ElementsAre("001", "002", "003"));
    // The kind decides alone: 003 is found although none of its captions holds 保固. The trailing
    // blank doesn't count.
    EXPECT_THAT(found("家具 ", "保固", ""), ElementsAre("002", "003"));
    // The caption outranks the value, or 003 would be found by 橡木. Part of a caption is enough, so
    // 002 matches with 保固期.
    EXPECT_THAT(found("", " 保固", "橡木"), ElementsAre("001", "002"));
    EXPECT_THAT(found("", "", "橡"), ElementsAre("003"));
}

} // namespace
} // namespace nv::test
