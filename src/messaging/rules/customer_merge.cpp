#include "messaging/rules/customer_merge.h"

#include "platform/store/store.h"

namespace nv {
namespace {

/// The customer code of a line as `ctm` stores it, which it must hold whole.
void addMissingCustomer(Store& store, const QString& code) {
    const Field& field = store.catalogue().table("ctm").columns->field("ctmno");
    const QString customer = field.fittedWhole(code.trimmed()).text();
    if (store.contains("ctm", "ctmno", customer))
        return;
    Row row = store.newRow("ctm");
    row.set("ctmno", customer);
    store.insert("ctm", row);
}

/// The local rows that hold the row's key as the table would store it: a key looked up as it came, and stored cut,
/// would miss the row it names and add another.
Cursor localRows(Store& store, const IncomingTable& incoming, const Row& source) {
    const Columns& fields = *store.catalogue().table(incoming.table).columns;
    QStringList conditions;
    Values keys;
    for (const QString& field : incoming.key) {
        conditions << field + " = ?";
        keys.push_back(fields.field(field).fittedWhole(source[field]));
    }
    return store.select("select * from " + incoming.table + " where " + conditions.join(" and ") + " order by rid",
                        keys);
}

/// Merges one row; the row to add later, when the rule keeps rows of the same table from seeing it.
std::optional<Row> mergeRow(Store& store, const IncomingTable& incoming, const MergeRule& rule, const Row& source) {
    if (rule.addsMissingCustomers && incoming.table != "ctm")
        addMissingCustomer(store, source.text("ctmno"));
    Cursor locals = localRows(store, incoming, source);
    if (!locals.isEmpty()) {
        if (rule.onExisting == OnExisting::Ignore)
            return std::nullopt;
        if (rule.onExisting == OnExisting::Update) {
            Row& local = locals.at(0);
            store.assign(incoming.table, local, source);
            store.update(incoming.table, local);
            return std::nullopt;
        }
        for (const Row& local : locals)
            store.remove(incoming.table, local);
    }
    Row row = store.newRow(incoming.table);
    store.assign(incoming.table, row, source);
    if (!rule.seesItsOwnRows)
        return row;
    store.insert(incoming.table, row);
    return std::nullopt;
}

void mergeTable(Store& store, const IncomingTable& incoming, const RowSource& next, const MergeRule& rule) {
    std::vector<Row> added;
    qint64 position = 0;
    while (const std::optional<Row> source = next()) {
        ++position;
        try {
            if (std::optional<Row> row = mergeRow(store, incoming, rule, *source))
                added.push_back(std::move(*row));
        } catch (const ValueError& error) {
            // A row read from a table file goes by its record number, as the other program shows it.
            throw incomingRowError(incoming.table, source->id() > 0 ? source->id() : position, error);
        }
    }
    for (Row& row : added)
        store.insert(incoming.table, row);
}

} // namespace

void merge(Store& store, const std::vector<Incoming>& incoming, const MergeRule& rule) {
    Transaction transaction(store);
    for (const Incoming& table : incoming) {
        int position = 0;
        mergeTable(
            store, table,
            [&]() -> std::optional<Row> {
                return position < table.rows.count() ? std::optional(table.rows.at(position++)) : std::nullopt;
            },
            rule);
    }
    transaction.commit();
}

void merge(Store& store, const IncomingTable& table, const RowSource& next, const MergeRule& rule) {
    Transaction transaction(store);
    mergeTable(store, table, next, rule);
    transaction.commit();
}

} // namespace nv
