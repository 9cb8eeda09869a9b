/*
 * Builds the criteria windows of five member and goods reports and turns what the user enters into
 * rows to print. A declaring function puts its controls on a `PrintForm`, then gives `prints` a
 * closure that reads them into a criteria struct, calls the matching rule and names the layout.
 * The controls belong to the form, so the closures hold references to them and see the values
 * entered by the time they run. Goods, ceremonies and memberships are handed over as streamed
 * rows, the family tree as a finished cursor, and all of them pass through `nonEmpty`.
 */
#include "members/reports/member_prints.h"

#include "classes/forms/print_form.h"
#include "customers/forms/customer_filters.h"
#include "members/forms/goods_forms.h"
#include "members/rules/ceremonies.h"
#include "members/rules/family_tree.h"
#include "members/rules/goods_choice.h"
#include "members/rules/membership_reports.h"

namespace nv {
namespace {

// Stops a report without rows by throwing the refusal message in place of returning it, so the
// closures below need no check of their own.
Report nonEmpty(Report report) {
    if (report.printed().isEmpty())
        throw Refusal("S無符合條件之資料");
    return report;
}

/// The goods list in one of seven layouts, of a range of codes, and of one category and one place if chosen.
void pgoods(PrintForm& form) {
    Range& codes = form.range("品項代號 從", codes::goods);
    Entry& kind = categoryChoice(form, "kindno C(10)");
    Entry& place = form.box("stocks C(15)", "存放位置");
    Entry& layout = form.options("kind N(1)", "列印格式",
                                 {"一般表格", "規格表", "包裝表", "圖片表", "單價表", "成本表", "圖片表(含成本)"});
    form.criteria().row(codes).row(kind).row(place).row(layout);
    form.prints([&] {
        // Both ends go in even when left blank, so `codes` is set here and `listGoods` always
        // applies its range condition.
        const GoodsChoice choice{
            .codes = std::pair(codes.from().text(), codes.to().text()), .category = kind.text(), .place = place.text()};
        // Same order as the options of `layout`, which count from 1: the fourth choice, "圖片表",
        // gives index 3 and so "rpgood3". A value outside 1 to 7 falls back to "rpgoods".
        const QStringList layouts{"rpgoods", "rpgood1", "rpgood2", "rpgood3", "rpgood4", "rpgood5", "rpgood6"};
        return nonEmpty({.layout = layouts.value(layout.integer() - 1, layouts.front()),
                         .variables = {{"xBeginno", codes.from()}, {"xEndno", codes.to()}},
                         .streamed = listGoods(form.store(), choice)});
    });
}

/// The families of a range of members, upright or across the page.
void pmebdi(PrintForm& form) {
    Range& members = form.range("會員代號 從", codes::customers);
    // The widest range that three digits hold, so that no generation from 0 up is left out unless
    // the user narrows it.
    Range& generations = form.range("絕對代數 從", "N(3)").initial(0, 999);
    Entry& kind = classChoice(form, "ckindno C(10)", "會員類別");
    Entry& layout = form.options("paper N(1)", "列印方式", {"直式", "橫式"});
    form.criteria().row(members).row(generations).row(kind).row(layout);
    form.prints([&] {
        // The generation limits hide rows but do not cut branches: with 2 to 3, a head of
        // generation 1 is not listed, while its children of generation 2 still are, at depth 1.
        const FamilyTreeCriteria criteria{.firstCode = members.from().text(),
                                          .lastCode = members.to().text(),
                                          .fewestGenerations = generations.from().integer(),
                                          .mostGenerations = generations.to().integer(),
                                          .memberClass = kind.text()};
        return nonEmpty({layout.integer() == 2 ? "rpmebdi2" : "rpmebdi1", familyTree(form.store(), criteria)});
    });
}

/// The ceremonies of a range of parties and of a period, by the record's date or the date held.
void pdaympack(PrintForm& form) {
    Range& parties = form.range("當事人代號 從", codes::customers);
    Entry& dated = form.options("dated N(1)", "日期依據", {"單據日期", "舉行日期"});
    Range& period = form.range("日期 從").covering("mpack", "datadate");
    // The options stand in the order of `CeremonyKind`, because the choice is cast to it
    // unchanged: "白禮" is 2, `Funeral`, and the initial 4 is `All`.
    Entry& kind = form.options("kind N(1)", "禮儀類別", {"紅禮", "白禮", "其他", "全部"}).initial(4);
    Entry& nature = form.box("mpackacy C(20)", "禮儀性質");
    form.criteria().row(parties).row(dated).row(period).row(kind).row(nature);
    form.prints([&] {
        // Read once for both the criteria and the heading `cDated`, so that the printed caption
        // names the date that was really compared.
        const bool byDateHeld = dated.integer() == 2;
        const CeremonyCriteria criteria{.firstParty = parties.from().text(),
                                        .lastParty = parties.to().text(),
                                        .byDateHeld = byDateHeld,
                                        .from = period.from().date(),
                                        .until = period.to().date(),
                                        .kind = static_cast<CeremonyKind>(kind.integer()),
                                        .nature = nature.text().trimmed()};
        return nonEmpty({.layout = "rpdaympack",
                         .variables = {{"cDated", byDateHeld ? "舉行日期" : "單據日期"},
                                       {"dBdate", period.from()},
                                       {"dEdate", period.to()}},
                         .streamed = listCeremonies(form.store(), criteria)});
    });
}

/// The memberships of a range of types whose joining or expiry date lies in a period.
void declareMembershipReport(PrintForm& form, const QString& dateField, const QString& dateCaption,
                             const QString& layout) {
    Range& types = form.range("會籍代號 從", codes::membershipTypes);
    Range& period = form.range(dateCaption + " 從");
    // The expiry list looks ahead: opened on 17 May, it proposes 1 May to 31 December of the same
    // year.
    if (dateField == "enddate") {
        const Date today = form.station().today();
        period.initial(Date(today.year(), today.month(), 1), Date(today.year(), 12, 31));
    } else {
        period.covering("ctmitem", dateField);
    }
    Entry& kind = classChoice(form, "ckindno C(10)", "會員類別");
    form.criteria().row(types).row(period).row(kind);
    // `dateField` and `layout` are copied because they refer to strings that the callers make from
    // literals just for the call, and the closure must not depend on them.
    form.prints([&, dateField, layout] {
        const MembershipCriteria criteria{.firstType = types.from().text(),
                                          .lastType = types.to().text(),
                                          .dateField = dateField,
                                          .from = period.from().date(),
                                          .until = period.to().date(),
                                          .memberClass = kind.text()};
        return nonEmpty({.layout = layout,
                         .variables = {{"dBdate", period.from()}, {"dEdate", period.to()}},
                         .streamed = selectMemberships(form.store(), criteria)});
    });
}

} // namespace

// The two membership reports share one declaration and differ in date column, caption and layout.
// The date column must be one of `ctmitem`, since `selectMemberships` builds it into the
// condition.
void registerMemberPrints(Registry& registry) {
    registry.add<PrintForm>("pgoods", "貨品基本資料列印", pgoods);
    registry.add<PrintForm>("pmebdi", "會員關係族譜明細列印", pmebdi);
    registry.add<PrintForm>("pdaympack", "期間紅白禮儀明細", pdaympack);
    registry.add<PrintForm>("pctmitem", "會員會籍查詢分析表",
                            [](PrintForm& form) { declareMembershipReport(form, "indate", "入會日期", "rpctmitem"); });
    registry.add<PrintForm>("pctmend", "期間會籍到期明細", [](PrintForm& form) {
        declareMembershipReport(form, "enddate", "會員到期日", "rpctmend");
    });
}

} // namespace nv
