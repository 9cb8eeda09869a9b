/*
 * Runs chosenGoods over three goods with one criterion, two or none, and compares the codes that
 * come back, order included.
 */
#include "members/rules/goods_choice.h"
#include "support/office.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(GoodsChoice, EachCriterionNarrowsTheGoodsAndABlankOneTakesEvery) {
    Office office;
    office.add("goods", {{"goodno", "B2"}, {"goodname", "書架"}, {"kindno", "家具"}, {"stocks", "倉一"}});
    office.add("goods", {{"goodno", "A1"}, {"goodname", "音響"}, {"spec", "大型"}, {"kindno", "電器"}});
    office.add("goods", {{"goodno", "C3"}, {"goodname", "小音響"}, {"kindno", "電器"}, {"stocks", "倉一"}});
    struct Case {
        GoodsChoice choice;
        QStringList expected;
    };
    // The goods went in as B2, A1, C3 but come back by code. Trailing blanks in a criterion do not
    // matter. A name matches inside a longer one, so 音響 also finds 小音響, and 大 finds the spec 大型,
    // while a category must match whole: 電 finds nothing. Two criteria must both hold, which
    // leaves C3.
    for (const auto& [choice, expected] :
         std::vector<Case>{{{}, {"A1", "B2", "C3"}},
                           {{.codes = std::pair(QString("B2 "), QString("C3"))}, {"B2", "C3"}},
                           {{.name = "音響 "}, {"A1", "C3"}},
                           {{.spec = "大"}, {"A1"}},
                           {{.category = "電器", .place = "倉一"}, {"C3"}},
                           {{.category = "電"}, {}}})
        EXPECT_EQ(columnOf(chosenGoods(office.store(), choice), "goodno"), expected)
            << expected.join(',').toStdString();
}

} // namespace
} // namespace nv::test
