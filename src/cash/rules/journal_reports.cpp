/*
 * Builds the journal, item, customer and year reports from the voucher lines in cashi, where
 * tpricea adds to a balance and tpriceb takes from it. Apart from the journal, the builders read
 * their lines through linesOf, which adds the period and the names, may narrow them with keepCode,
 * and then list them or add them up. The order of the lines matters, since totalledBy keeps the
 * order of first appearance and monthsOfYear compares neighbours. Running balances are worked out
 * after any totalling, so they follow the rows as printed.
 */
#include "cash/rules/journal_reports.h"

#include "core/station.h"
#include "customers/rules/where.h"

#include <map>

namespace nv {
namespace {

// The names come from subqueries rather than joins, so a missing item, customer or goods record
// leaves a null name and keeps the line, and bare field names in the conditions and the order mean
// those of cashi.
const char* const lineWithNames = "select cashi.*, (select itemname from costi where itemno = cashi.itemno) itemname,"
                                  " (select ctmname from ctm where ctmno = cashi.ctmno) ctmname,"
                                  " (select goodname from goods where goodno = cashi.goodno) goodname from cashi";

/// The lines of a period, each with the names of its item, customer and goods.
Cursor linesOf(Station& station, Days period, Where& where, const QString& order) {
    where.between("datadate", period.first, period.last);
    // The caller's `where` has just been extended in place with the period, so use a fresh one for
    // each read.
    return station.store().select(QString(lineWithNames) + " where " + where.sql() + " order by " + order,
                                  where.parameters());
}

/// The lines of a period and a range of items.
Cursor itemLinesOf(Station& station, Days period, const ItemChoice& choice, const QString& order) {
    Where where;
    where.between("itemno", choice.firstItem, choice.lastItem);
    return linesOf(station, period, where, order);
}

QString amountDecimals(Station& station) {
    return station.settings().text(setting::amountDecimals);
}

/// Keeps the lines whose field holds the code; a blank code keeps them all.
void keepCode(Cursor& lines, const QString& field, const QString& code) {
    // Filters in memory, after the read, and compares whole codes with the outer blanks removed.
    if (!code.trimmed().isEmpty())
        lines.removeIf([&](const Row& line) { return line.text(field).trimmed() != code.trimmed(); });
}

/// Rows that share the value of `field`, one for each value in order of appearance, with the amounts summed; the
/// other fields are those of the first row.
Cursor totalledBy(const Cursor& rows, const QString& field, const QStringList& amounts) {
    Cursor totals(std::make_shared<const Columns>(rows.columns()));
    std::map<QString, int> places;
    for (const Row& row : rows) {
        const QString key = row[field].text();
        // totals.count() is the place where a new row will go; it is kept only for a new key, and
        // stays right because rows are only added at the end. Amounts of 10, 5 and 7 on days 1, 2
        // and 1 give 17 for day 1 and 5 for day 2.
        const auto [place, isNew] = places.try_emplace(key, totals.count());
        if (isNew) {
            totals.append(row);
            continue;
        }
        Row& total = totals.at(place->second);
        for (const QString& amount : amounts)
            total.set(amount, total.number(amount) + row.number(amount));
    }
    totals.goTop();
    return totals;
}

} // namespace

Report periodJournal(Station& station, Days period, bool byDay) {
    Store& store = station.store();
    // Starts as the sum of everything before the period and runs on through the lines, so it ends
    // as the closing balance passed in lnPresum.
    Decimal balance;
    // There is no stored opening balance: it is every line before the period, by the voucher's own date.
    store.scan("select cashi.tpricea, cashi.tpriceb from cash join cashi using (tradeno) where cash.datadate < ?",
               {period.first}, [&](const Row& line) {
                   balance += line.number("tpricea") - line.number("tpriceb");
                   return true;
               });
    Where inPeriod;
    inPeriod.between("datadate", period.first, period.last);
    Cursor lines = store.select("select cashi.datadate, cashi.tpricea, cashi.tpriceb, cashi.rem,"
                                " (select itemname from costi where itemno = cashi.itemno) itemname"
                                " from cashi where " +
                                    inPeriod.sql() + " order by datadate, tradeno, line_no, rid",
                                inPeriod.parameters());
    // Done before the running balance, so that each day gets one row with the balance at its end.
    if (byDay)
        lines = totalledBy(lines, "datadate", {"tpricea", "tpriceb"});

    // `carried` tells the opening row, which the layouts print but do not count among the lines.
    Cursor rows = Cursor::of({"datadate D", "itemno C(10)", "ctmno C(10)", "itemname C(30)", "tpricea N(14,2)",
                              "tpriceb N(14,2)", "presum N(15)", "rem C(50)", "carried N(1)"});
    // The opening row is left out when the period has no lines, so an empty journal stays empty.
    if (!lines.isEmpty())
        rows.append()
            .set("rem", "上期結餘")
            .set("carried", 1)
            .set("presum", balance.rounded(0))
            .set("datadate", period.first.addDays(-1));
    for (const Row& line : lines) {
        // The balance itself stays exact and only its printed copy is rounded: from 100.4, a line
        // of 0.3 gives 100.7 and prints 101, where adding to the printed 100 would print 100.
        balance += line.number("tpricea") - line.number("tpriceb");
        rows.append(line).set("presum", balance.rounded(0));
    }
    rows.goTop();
    return {byDay ? "rpcashdd" : "rpcashlist",
            std::move(rows),
            {{"cAmodec", amountDecimals(station)},
             {"xBeginno", period.first},
             {"xEndno", period.last},
             {"lnPresum", balance}}};
}

Report itemTotals(Station& station, const ItemChoice& choice, bool runningSum) {
    // Sorted by item, as totalledBy keeps the order in which the items first appear.
    Cursor lines = itemLinesOf(station, choice.period, choice, "itemno, datadate, tradeno, line_no, rid");
    Report report{runningSum ? "rpcashio" : "rpcash", {}, {{"cAmodec", amountDecimals(station)}}};
    if (runningSum) {
        // Has to come before the totals, whose rows carry only the customer of their first line.
        keepCode(lines, "ctmno", choice.ctmno);
        report.variables.insert({{"dBdate", choice.period.first},
                                 {"dEdate", choice.period.last},
                                 {"cBitemno", choice.firstItem},
                                 {"cEitemno", choice.lastItem},
                                 {"cCtmno", choice.ctmno},
                                 {"cCtmname", station.store().lookUp("ctm", "ctmno", choice.ctmno, "ctmname")}});
    } else {
        // The two layouts take the same bounds under different names.
        report.variables.insert({{"cBeginno", choice.period.first},
                                 {"cEndno", choice.period.last},
                                 {"cBeginno1", choice.firstItem},
                                 {"cEndno1", choice.lastItem}});
    }
    report.rows = totalledBy(lines, "itemno", {"tpricea", "tpriceb"});
    if (runningSum) {
        report.rows.addColumn("presum N(14,2)");
        Decimal sum;
        // Runs on from item to item: nets of 100 and -30 show 100 and then 70.
        for (Row& row : report.rows) {
            sum += row.number("tpricea") - row.number("tpriceb");
            row.set("presum", sum);
        }
    }
    report.rows.goTop();
    return report;
}

Report itemLines(Station& station, const ItemChoice& choice, const QString& goodno) {
    Store& store = station.store();
    Cursor lines = itemLinesOf(station, choice.period, choice, "datadate, tradeno, line_no, rid");
    // Both filters apply together, and a blank code has no effect. When nothing is left, the
    // report is returned without rows rather than refused.
    keepCode(lines, "ctmno", choice.ctmno);
    keepCode(lines, "goodno", goodno);
    lines.goTop();
    return {"rpcashd",
            std::move(lines),
            {{"cAmodec", amountDecimals(station)},
             {"lcPtype", "rpcashd"},
             {"dBdate", choice.period.first},
             {"dEdate", choice.period.last},
             {"cBitemno", choice.firstItem},
             {"cEitemno", choice.lastItem},
             {"cCtmno", choice.ctmno},
             {"cGoodno", goodno},
             {"cGoodname", store.lookUp("goods", "goodno", goodno, "goodname")}}};
}

Report customerLines(Station& station, Days period, const QString& firstCustomer, const QString& lastCustomer,
                     const QString& goodno) {
    // Ordered for the layout, which groups by customer.
    Where customers;
    customers.between("ctmno", firstCustomer, lastCustomer);
    Cursor lines = linesOf(station, period, customers, "ctmno, datadate, tradeno, line_no, rid");
    keepCode(lines, "goodno", goodno);
    // Tested after the goods filter, so a period that holds only other goods is refused too.
    if (lines.isEmpty())
        throw Refusal("W無此資料");
    lines.goTop();
    return {"rpdcash",
            std::move(lines),
            {{"cAmodec", amountDecimals(station)},
             {"lcPtype", "rpdcash"},
             {"cBeginno", period.first},
             {"cEndno", period.last},
             {"cBeginno1", firstCustomer},
             {"cEndno1", lastCustomer},
             {"cGoodno", goodno}}};
}

Report monthsOfYear(Station& station, int year, const ItemChoice& choice, bool expense) {
    static const QStringList months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The year is counted as in the station's dates. The lines read all fall inside it, so the
    // month alone is enough to pick a column.
    const Days days = typedYear(year, station.dateFormat());
    Cursor lines = itemLinesOf(station, days, choice, "itemno, datadate, tradeno, line_no, rid");
    keepCode(lines, "ctmno", choice.ctmno);
    QStringList definitions{"itemno C(10)"};
    for (const QString& month : months)
        definitions << month + " N(14,2)";
    definitions << "itemname C(30)";
    Cursor rows = Cursor::of(definitions);
    const QString amount = expense ? "tpriceb" : "tpricea";
    for (const Row& line : lines) {
        // Only the last row is compared, so the lines must be sorted by item; otherwise one item
        // would get several rows.
        if (rows.isEmpty() || rows.at(rows.count() - 1).text("itemno") != line.text("itemno"))
            rows.append().set("itemno", line["itemno"]).set("itemname", line["itemname"]);
        Row& row = rows.at(rows.count() - 1);
        // The name is also the column: March is month 3 and takes months[2], MAR.
        const QString month = months[line.date("datadate").month() - 1];
        row.set(month, row.number(month) + line.number(amount));
    }
    rows.goTop();
    // lcYear is the year as typed, padded to four digits: 114 gives 0114.
    return {expense ? "rpycasho" : "rpycashi",
            std::move(rows),
            {{"lnYear", year},
             {"lcYear", QString("%1").arg(year, 4, 10, QChar('0'))},
             {"cBitemno", choice.firstItem},
             {"cEitemno", choice.lastItem},
             {"cCtmno", choice.ctmno},
             {"cCtmname", station.store().lookUp("ctm", "ctmno", choice.ctmno, "ctmname")},
             {"cAmodec", amountDecimals(station)}}};
}

} // namespace nv
