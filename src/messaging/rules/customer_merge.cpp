#include "messaging/rules/customer_merge.h"

#include "platform/store/sql/text.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <map>
#include <set>

namespace nv {
namespace {

/// Rows merged together, whose local rows and customers are read in one wait for a server: their keys differ, so
/// that what one of them writes changes what no other finds.
constexpr std::size_t batchRows = 2000;

/// A row that comes in, with what it is looked for by: its key and its customer's code as the tables store them.
struct Arrival {
    Row source;
    qint64 position = 0;
    Values key;
    QString customer; ///< Empty unless the rule adds missing customers.
};

/// The values as the store compares them, trailing blanks aside.
QString comparedAs(const Values& values) {
    QStringList texts;
    for (const Value& value : values)
        texts << big5::trimmedRight(value.text());
    return texts.join(QChar(0x1f));
}

Arrival arrivalOf(Store& store, const IncomingTable& incoming, const MergeRule& rule, Row source, qint64 position) {
    const Columns& fields = *store.catalogue().table(incoming.table).columns;
    Arrival arrival{std::move(source), position, {}, {}};
    try {
        // A key looked up as it came, and stored cut, would miss the row it names and add another.
        for (const QString& field : incoming.key)
            arrival.key.push_back(fields.field(field).fittedWhole(arrival.source[field]));
        if (rule.addsMissingCustomers && incoming.table != "ctm")
            arrival.customer = store.catalogue()
                                   .table("ctm")
                                   .columns->field("ctmno")
                                   .fittedWhole(arrival.source.text("ctmno").trimmed())
                                   .text();
    } catch (const ValueError& error) {
        throw incomingRowError(incoming.table, arrival.source.id() > 0 ? arrival.source.id() : position, error);
    }
    return arrival;
}

/// Merges one row, given its local rows; the row to add, if any.
std::optional<Row> mergeRow(Store& store, const IncomingTable& incoming, const MergeRule& rule, const Row& source,
                            Cursor& locals) {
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
    return row;
}

/// The values for `IN (...)` of a batch, as many as a batch holds, the first standing for those it lacks, so that
/// every batch is read by the same statement.
Values inBatch(Values values) {
    if (values.empty())
        return Values(batchRows, Value(QString()));
    values.resize(batchRows, Value(values.front()));
    return values;
}

/// Reads the local rows and customers of a batch together, one statement each, then merges its rows in order.
/// Rows to add that the rule keeps from being seen go to `added`.
void mergeBatch(Store& store, const IncomingTable& incoming, const MergeRule& rule, std::vector<Arrival>& batch,
                std::vector<Row>& added) {
    const QString in = " in (" + sql::placeholders(static_cast<int>(batchRows)) + ')';
    Values firstKeys, customers;
    for (const Arrival& arrival : batch) {
        firstKeys.push_back(arrival.key.front());
        if (!arrival.customer.isEmpty())
            customers.push_back(arrival.customer);
    }
    std::vector<Query> reads{
        {"select * from " + incoming.table + " where " + incoming.key.front() + in + " order by rid",
         inBatch(firstKeys)}};
    if (!customers.empty())
        reads.push_back({"select ctmno from ctm where ctmno" + in, inBatch(customers)});
    const std::vector<Cursor> read = store.selectTogether(reads);

    // The rows of each key in stored order, as a look-up of the whole key finds them.
    std::map<QString, std::vector<Row>> localsOf;
    for (const Row& local : read[0]) {
        Values key;
        for (const QString& field : incoming.key)
            key.push_back(local[field]);
        localsOf[comparedAs(key)].push_back(local);
    }
    std::set<QString> customersKnown;
    if (!customers.empty())
        for (const Row& customer : read[1])
            customersKnown.insert(big5::trimmedRight(customer.text("ctmno")));
    const auto columns = std::make_shared<const Columns>(read[0].columns());

    std::vector<Row> fresh;
    for (const Arrival& arrival : batch) {
        try {
            if (!arrival.customer.isEmpty() && customersKnown.insert(big5::trimmedRight(arrival.customer)).second) {
                Row customer = store.newRow("ctm");
                customer.set("ctmno", arrival.customer);
                store.insert("ctm", customer);
            }
            const auto found = localsOf.find(comparedAs(arrival.key));
            Cursor locals(columns, found == localsOf.end() ? std::vector<Row>{} : found->second);
            if (std::optional<Row> row = mergeRow(store, incoming, rule, arrival.source, locals))
                fresh.push_back(std::move(*row));
        } catch (const ValueError& error) {
            // A row read from a table file goes by its record number, as the other program shows it.
            throw incomingRowError(incoming.table, arrival.source.id() > 0 ? arrival.source.id() : arrival.position,
                                   error);
        }
    }
    // The batch's keys differ, so its new rows go together, before the next batch looks for them; a rule that keeps
    // them from being seen adds them at the end.
    if (rule.seesItsOwnRows)
        store.insertAll(incoming.table, fresh);
    else
        std::ranges::move(fresh, std::back_inserter(added));
}

void mergeTable(Store& store, const IncomingTable& incoming, const RowSource& next, const MergeRule& rule) {
    std::vector<Row> added;
    qint64 position = 0;
    std::optional<Arrival> waiting;
    const auto read = [&]() -> std::optional<Arrival> {
        std::optional<Row> source = next();
        if (!source)
            return std::nullopt;
        return arrivalOf(store, incoming, rule, std::move(*source), ++position);
    };
    waiting = read();
    while (waiting) {
        std::vector<Arrival> batch;
        std::set<QString> keys;
        // A key that comes again waits for the next batch, to find what its first coming wrote.
        while (waiting && batch.size() < batchRows && keys.insert(comparedAs(waiting->key)).second) {
            batch.push_back(std::move(*waiting));
            waiting = read();
        }
        mergeBatch(store, incoming, rule, batch, added);
    }
    store.insertAll(incoming.table, added);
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
