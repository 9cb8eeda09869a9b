/*
 * Gathers the rows and heading values for three printed reports on messages and to-do items. Each
 * function reads the printed fields together with those it needs itself, adds staff names, puts
 * the cursor at its top and moves it into the Report. The two period reports narrow by date in SQL
 * and by the other criteria in memory, and refuse when no row remains. Names are looked up after
 * that narrowing, so dropped rows cost no lookups.
 */
#include "callerid/rules/message_reports.h"

#include "core/station.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// The staff names that the layouts print beside the codes.
void addStaffNames(Store& store, Cursor& rows, const QStringList& codeFields) {
    for (const QString& field : codeFields) {
        // The last two characters give way to "name": "salesno" becomes "salesname" and "tsalesno"
        // becomes "tsalesname". A field passed in must therefore end in "no", and the rows must
        // carry it, since its value is the key of the lookup.
        const QString name = field.chopped(2) + "name";
        rows.addColumn(name + " C(10)");
        for (Row& row : rows)
            row.set(name, store.lookUp("sales", "salesno", row[field], "salesname"));
    }
}

QString staffName(Station& station, const QString& code) {
    return code.isEmpty() ? QString() : station.store().lookUp("sales", "salesno", code, "salesname").text();
}

} // namespace

// Both ends of the period are included. `ctmname`, `salesno` and `clsmark` are asked for even if
// the layout does not print them, because the filter below reads them.
Report periodMessages(Station& station, const PeriodMessages& criteria, const QStringList& fields) {
    const QStringList read = withFields(fields, {"ctmname", "salesno", "clsmark"});
    Cursor rows = station.store().select("SELECT " + read.join(", ") +
                                             " FROM svevent WHERE tradedate >= ? AND tradedate <= ?"
                                             " ORDER BY tradedate, tradetime, tradeno",
                                         {criteria.from, criteria.until});
    const QString name = criteria.name.trimmed();
    const QString salesno = criteria.salesno.trimmed();
    // A row goes as soon as one filled criterion fails. Name and staff code must match whole,
    // apart from blanks at the ends; a part of a name finds nothing. A `clsmark` of 1 means closed
    // and any other value open, and the third state drops neither kind.
    rows.removeIf([&](const Row& row) {
        const bool closed = row.integer("clsmark") == 1;
        return (!name.isEmpty() && row.text("ctmname").trimmed() != name) ||
               (!salesno.isEmpty() && row.text("salesno").trimmed() != salesno) ||
               (criteria.state == ClosedState::Closed && !closed) || (criteria.state == ClosedState::Open && closed);
    });
    if (rows.isEmpty())
        throw Refusal("S此期間內沒有資料");
    addStaffNames(station.store(), rows, {"salesno"});
    rows.goTop();
    // Indexed by the state less one, so state 2 prints 未結. A state outside the list prints as
    // empty text, as QStringList::value returns a default there.
    static const QStringList kinds{"結案", "未結", "全部"};
    return {"rpdaymsg",
            std::move(rows),
            {{"ldBdate", criteria.from},
             {"ldEdate", criteria.until},
             {"lcCtmname", name},
             {"lcSalesno", salesno},
             {"lcSalesname", staffName(station, salesno)},
             {"lcKind", kinds.value(static_cast<int>(criteria.state) - 1)},
             {"nTotpage", -1}}};
}

// The number is padded to ten characters to match the stored field, but goes to the layout as it
// was passed in. An unknown number is not refused: the report comes back without rows.
Report oneMessage(Station& station, const QString& number, const QStringList& fields) {
    const QStringList read = withFields(fields, {"salesno", "tsalesno"});
    Cursor rows = station.store().select("SELECT " + read.join(", ") + " FROM svevent WHERE tradeno = ?",
                                         {big5::padded(number, 10)});
    addStaffNames(station.store(), rows, {"salesno", "tsalesno"});
    rows.goTop();
    return {"rpsvevent", std::move(rows), {{"lcTradeno", number}, {"nTotpage", -1}}};
}

Report periodToDoItems(Station& station, const PeriodToDoItems& criteria, const QStringList& fields) {
    // By date and then number, whatever the date format: as text, two formats would order the dates differently.
    const QStringList read = withFields(fields, {"salesno", "wksub"});
    Cursor rows = station.store().select("SELECT " + read.join(", ") +
                                             " FROM wkmsg WHERE tradedate >= ? AND tradedate <= ?"
                                             " ORDER BY tradedate, tradeno",
                                         {criteria.from, criteria.until});
    // The staff code loses blanks at its end alone, so a leading blank still counts in the
    // comparison; the subject is trimmed on both sides.
    const QString salesno = big5::trimmedRight(criteria.salesno);
    const QString subject = criteria.subject.trimmed();
    // The subject may stand anywhere in `wksub`, and case matters. An empty one needs no test of
    // its own, because every text contains the empty text.
    rows.removeIf([&](const Row& row) {
        return (!salesno.isEmpty() && big5::trimmedRight(row.text("salesno")) != salesno) ||
               !row.text("wksub").contains(subject);
    });
    if (rows.isEmpty())
        throw Refusal("S無資料");
    addStaffNames(station.store(), rows, {"salesno"});
    rows.goTop();
    const Settings& settings = station.settings();
    // `salesno` is printed padded to ten characters, whereas its name is looked up by the unpadded
    // code. The cursor is moved out here, so `rows` must not be used after this point.
    return {"rpdwkmsg",
            std::move(rows),
            {{"cQtydec", settings.mark(setting::receiptQuantityDecimals)},
             {"cPridec", settings.mark(setting::receiptPriceDecimals)},
             {"cAmodec", settings.mark(setting::amountDecimals)},
             {"lcBdayno", criteria.from},
             {"lcEdayno", criteria.until},
             {"lcSalesno", big5::padded(salesno, 10)},
             {"lcSalesname", staffName(station, salesno)},
             {"lcWksub", subject},
             {"nTotpage", -1}}};
}

} // namespace nv
