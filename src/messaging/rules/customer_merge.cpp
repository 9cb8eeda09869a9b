#include "messaging/rules/customer_merge.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

constexpr int customerCodeWidth = 10;

void addMissingCustomer(Store& store, const QString& code) {
    const QString customer = big5::cut(code.trimmed(), customerCodeWidth);
    if (store.contains("ctm", "ctmno", customer))
        return;
    Row row = store.newRow("ctm");
    row.set("ctmno", customer);
    store.insert("ctm", row);
}

Cursor localRows(Store& store, const Incoming& incoming, const Row& source) {
    QStringList conditions;
    Values keys;
    for (const QString& field : incoming.key) {
        conditions << field + " = ?";
        keys.push_back(source[field]);
    }
    return store.select("select * from " + incoming.table + " where " + conditions.join(" and ") + " order by rid",
                        keys);
}

void mergeTable(Store& store, const Incoming& incoming, const MergeRule& rule) {
    const bool customers = incoming.table == "ctm";
    std::vector<Row> added;
    for (const Row& source : incoming.rows) {
        if (rule.addsMissingCustomers && !customers)
            addMissingCustomer(store, source.text("ctmno"));
        Cursor locals = localRows(store, incoming, source);
        if (!locals.isEmpty()) {
            if (rule.onExisting == OnExisting::Ignore)
                continue;
            if (rule.onExisting == OnExisting::Update) {
                Row& local = locals.at(0);
                local.assign(source);
                store.update(incoming.table, local);
                continue;
            }
            for (const Row& local : locals)
                store.remove(incoming.table, local);
        }
        Row row = store.newRow(incoming.table);
        row.assign(source);
        if (rule.seesItsOwnRows)
            store.insert(incoming.table, row);
        else
            added.push_back(std::move(row));
    }
    for (Row& row : added)
        store.insert(incoming.table, row);
}

} // namespace

void merge(Store& store, const std::vector<Incoming>& incoming, const MergeRule& rule) {
    Transaction transaction(store);
    for (const Incoming& table : incoming)
        mergeTable(store, table, rule);
    transaction.commit();
}

} // namespace nv
