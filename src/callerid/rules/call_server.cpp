/*
 * Talks to the call server through dBASE tables: waitingCall reads one of them for a ringing call,
 * and sendDialRequest appends a request to two. Both find their tables through exchangeTable and
 * open them anew on every call, so nothing is remembered between polls.
 */
#include "callerid/rules/call_server.h"

#include "core/station.h"
#include "platform/dbf/dbf.h"

#include <QFileInfo>

namespace nv {
namespace {

/// Extensions agree as far as the shorter of the two goes, so that an empty one agrees with every other.
bool sameExtension(const QString& ours, const QString& theirs) {
    // "12" agrees with "123" but not with "13". A station without an extension therefore takes the
    // calls of all extensions.
    const qsizetype length = std::min(ours.size(), theirs.size());
    return ours.left(length) == theirs.left(length);
}

// Two numbers compare by value, so 9 comes before 10; as text, "10" would come first. Any other
// pairing compares as text.
bool comesBefore(const Value& order, const Value& other) {
    if (order.kind() == Value::Kind::Number && other.kind() == Value::Kind::Number)
        return order.number() < other.number();
    return order.text() < other.text();
}

} // namespace

// No separator is added: a folder setting of "calls/" gives "calls/fstatus.dbf", while "calls"
// gives "callsfstatus.dbf".
QString exchangeTable(const Station& station, const QString& name) {
    return station.path(station.settings().text(setting::callServerFolder).trimmed() + name);
}

// The row found is not marked in any way, so the same call is returned again by later polls for as
// long as its `wstatus` stays 1.
QString waitingCall(Station& station) {
    const QString path = exchangeTable(station, "fstatus.dbf");
    if (!QFileInfo(path).isFile())
        return {};
    const QString extension = station.caller().extension.trimmed();
    std::optional<Row> first;
    try {
        DbfReader reader(path);
        const bool ordered = reader.columns().has("datem");
        while (std::optional<Row> row = reader.next()) {
            if (row->text("wstatus").trimmed() != "1" || !sameExtension(extension, row->text("telidno").trimmed()))
                continue;
            // The comparison is strict, so of rows with equal `datem` the earlier in the file
            // stays. Without that column the first matching row is kept.
            if (!first || (ordered && comesBefore((*row)["datem"], (*first)["datem"])))
                first = std::move(row);
        }
    } catch (const Error&) {
        // The server may be writing the file this very moment.
        return {};
    }
    return first ? first->text("callid").trimmed() : QString();
}

void sendDialRequest(Station& station, const QString& number) {
    // Both tables are looked for before either is written, so a missing second table leaves no
    // request in the first. This comes ahead of the test for a blank number, which is therefore
    // refused too when a table is missing.
    const QStringList tables{exchangeTable(station, "fstatus.dbf"), exchangeTable(station, "tfstatus.dbf")};
    for (const QString& table : tables)
        if (!QFileInfo(table).isFile())
            throw Refusal("S 撥號主機設定錯誤,請檢查");
    const QString dialled = QString(number).remove('-').trimmed();
    if (dialled.isEmpty())
        return;
    for (const QString& table : tables) {
        try {
            DbfTable exchange(table);
            Row row(std::make_shared<const Columns>(exchange.columns()));
            // Fields that a table's header lacks are skipped, so the two tables may differ in
            // structure and still take the same request.
            const auto put = [&](const char* field, const Value& value) {
                if (row.has(field))
                    row.set(field, value);
            };
            put("callid", dialled);
            put("telidno", station.caller().extension);
            put("wstatus", "2");
            put("datadate", Date(station.now().date()));
            put("ttime", station.now().time().toString("HH:mm"));
            exchange.append(row);
        } catch (const Error& error) {
            throw Refusal("S撥號要求無法寫入" + QFileInfo(table).fileName() + ":" + error.message());
        }
    }
}

} // namespace nv
