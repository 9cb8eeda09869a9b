/*
 * Completes typed charge slips and makes slips in batch from the members' charge plans. For a
 * batch, chargesPlanned turns the chosen plan lines into chargei lines, with due dates from
 * planDueDate; once some are ticked, generateCharges groups those by member, numbers them and
 * stores one slip for each member. In that list clsmark holds the tick, while in a stored line it
 * marks the line as settled, so it has to be cleared before the lines are written. Work that
 * cannot go on ends in a Refusal.
 */
#include "cash/rules/charges.h"

#include "cash/rules/calendar.h"
#include "core/numbering.h"
#include "core/ports.h"
#include "core/station.h"

#include <algorithm>
#include <map>

namespace nv {

const Ledger& chargeLedger() {
    static const Ledger ledger{"chargei", {"tradeno", "itemno", "exdate"}, "amount", "payamo", "clsmark", 1, 0};
    return ledger;
}

void completeSlip(Row& slip, Cursor& lines) {
    // Must come first: the sum below then leaves out the dropped lines.
    lines.removeIf([](const Row& line) { return line.number("line_no") == 0 || line.isBlank("itemno"); });
    lines.setAll("ctmno", slip["ctmno"]);
    lines.setAll("datadate", slip["datadate"]);
    slip.set("tamount", lines.sum("amount"));
}

void openCopiedLine(Row& line) {
    line.set("payamo", 0).set("clsmark", 0).set("actdate", Date()).set("clsnote", "");
}

// A given due date wins outright. Otherwise each part comes from the choice or, where that is 0,
// the year from today and the month and day from the plan: month 3 chosen and plan day 15 fall due
// on 15 March this year.
Date planDueDate(const PlanChoice& choice, int planMonth, int planDay, Date today, DateFormat format) {
    if (!choice.dueDate.isEmpty())
        return choice.dueDate;
    const int year = choice.year != 0 ? choice.year : today.yearIn(format);
    const int month = choice.month != 0 ? choice.month : planMonth;
    const int day = choice.day != 0 ? choice.day : planDay;
    // Day 31 passes here in every month; a day that the month lacks is left to typedDate.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    return typedDate(year, month, day, format);
}

void requirePlanType(const PlanChoice& choice) {
    if (choice.planType.trimmed().isEmpty())
        throw Refusal("S 收費方式不可為空白，請輸入資料");
}

Cursor chargesPlanned(Station& station, const PlanChoice& choice) {
    requirePlanType(choice);
    // The left join keeps plan lines whose member has no ctm record, as long as no member kind is
    // asked for.
    QString sql = "select p.ctmno, p.line_no, p.itemno, p.amount, p.rem1, p.planmonth, p.planday"
                  " from mebplani p left join ctm c on c.ctmno = p.ctmno"
                  " where p.ctmno between ? and ? and p.itemno between ? and ? and p.plantype = ?";
    Values parameters{choice.firstMember, choice.lastMember, choice.firstItem, choice.lastItem, choice.planType};
    // A chosen month or day narrows the plans as well as setting the due date; a chosen year only
    // sets the date.
    if (choice.month != 0) {
        sql += " and p.planmonth = ?";
        parameters.push_back(choice.month);
    }
    if (choice.day != 0) {
        sql += " and p.planday = ?";
        parameters.push_back(choice.day);
    }
    if (!choice.memberKind.trimmed().isEmpty()) {
        sql += " and c.ckindno = ?";
        parameters.push_back(choice.memberKind);
    }
    // A member's lines keep the order of the plan.
    const Cursor plans = station.store().select(sql + " order by p.ctmno, p.line_no, p.rid", parameters);
    if (plans.isEmpty())
        throw Refusal("S 此期間無資料");

    Cursor lines(station.store().catalogue().table("chargei").columns);
    for (const Row& plan : plans) {
        Row& line = lines.append();
        line.set("ctmno", plan["ctmno"]).set("line_no", plan["line_no"]).set("itemno", plan["itemno"]);
        line.set("amount", plan["amount"]).set("rem", plan["rem1"]);
        line.set("exdate", planDueDate(choice, plan.integer("planmonth"), plan.integer("planday"), station.today(),
                                       station.dateFormat()));
    }
    lines.goTop();
    return lines;
}

int generateCharges(Station& station, Cursor& lines) {
    const auto isCharged = [](const Row& line) {
        return line.flag("clsmark") && !line.text("ctmno").trimmed().isEmpty();
    };
    // Nothing ticked leaves the list as it is, to be ticked.
    if (std::ranges::none_of(lines, isCharged))
        throw Refusal("S 無須要產生的收費資料");
    if (!station.settings().isOn(numbering::charges.serial))
        throw Refusal("S 請先將收費單號改為流水號，否則無法整批產生");
    // The caller's list changes from here on, so the two refusals above have to stay ahead of it.
    lines.removeIf([&](const Row& line) { return !isCharged(line); });
    lines.setAll("clsmark", 0);

    // Each member's lines, in list order.
    std::map<QString, std::vector<const Row*>> members;
    // The map holds pointers into `lines`, so the list must not gain or lose rows until the slips
    // are made. Its keys are sorted, so numbers are given out in order of member code.
    for (const Row& line : lines)
        members[line.text("ctmno")].push_back(&line);
    // The numbers are spent before the write, so that a failed batch leaves only a gap.
    const QStringList numbers = takeNumbers(station, numbering::charges, static_cast<int>(members.size()));

    Store& store = station.store();
    const Date today = station.today();
    std::vector<Row> slips;
    std::vector<Row> slipLines;
    const auto total = static_cast<qint64>(members.size());
    for (const auto& [member, memberLines] : members) {
        // The count of slips made so far is the index of this one's number.
        const QString& number = numbers[static_cast<int>(slips.size())];
        station.ports().dialogs.showProgress("資料處理中，請耐心等候(客戶代號" + member.trimmed() + ")........",
                                             static_cast<qint64>(slips.size()), total);
        Decimal amount;
        int lineNumber = 0;
        for (const Row* source : memberLines) {
            Row& line = slipLines.emplace_back(store.newRow("chargei"));
            line.assign(*source).set("tradeno", number).set("line_no", ++lineNumber).set("datadate", today);
            openCopiedLine(line);
            amount += source->number("amount");
        }
        slips.push_back(store.newRow("charge")
                            .set("tradeno", number)
                            .set("datadate", today)
                            .set("ctmno", member)
                            .set("tamount", amount));
    }
    station.ports().dialogs.showProgress({}, total, total);

    // The slips are written when all are made, in one transaction: all of them, or none. One that meets another
    // station's lock waits for it and is written again, under the numbers already taken.
    station.saving([&] {
        // Made inside the callback, so that each try opens its own transaction over the same rows.
        Transaction transaction(store);
        store.insertAll("chargei", slipLines);
        store.insertAll("charge", slips);
        transaction.commit();
    });
    return static_cast<int>(slips.size());
}

} // namespace nv
