#pragma once

#include "platform/store/view.h"
#include "support/printing.h"
#include "support/test_server.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

#include <functional>

namespace nv::test {

inline TableDefinition tableOf(const QString& name, const QStringList& fields, std::vector<Tag> tags = {}) {
    return {name, std::make_shared<const Columns>(Cursor::of(fields).columns()), std::move(tags)};
}

/// Bills and their lines in one database, and notes in a second.
inline const Catalogue& shopCatalogue() {
    static const Catalogue catalogue{{
        {"A",
         {tableOf("bill", {"no C(6)", "name C(10)", "amount N(16,4)", "day D", "paid L", "rem M"}, {{"no", {"no"}}}),
          tableOf("line", {"no C(20)", "line_no N(4)", "order I"})},
         {{.name = "line_v", .table = "line", .where = "no = ?", .orderBy = {"line_no"}, .parentField = "no"},
          {.name = "line_sv",
           .kind = ViewKind::Lookup,
           .table = "line",
           .fields = {"no", "order", "name"},
           .join = "LEFT JOIN bill USING (no)",
           .where = "line.no >= ?",
           .orderBy = {"no"}}}},
        {"B", {tableOf("note", {"no C(6)"}, {{"no", {"no"}, true}})}, {{.name = "note_v", .table = "note"}}},
    }};
    return catalogue;
}

/// The values of one field, in row order, with commas between them.
inline QString listed(const RowList& rows, const char* field) {
    QStringList texts;
    for (int index = 0; index < rows.count(); ++index)
        texts << rows.at(index).text(field);
    return texts.join(',');
}

/// The rows that the server's last measure of the table found (-1 before any), once that is `rows` or some seconds
/// have passed: a station has its tables measured beside it, a moment after the commit.
inline qint64 measuredRows(Store& store, const QString& table, qint64 rows) {
    const auto measured = [&] {
        return store.selectAsItStands("SELECT reltuples::bigint FROM pg_class WHERE oid = ?::regclass", {table})
            .at(0)
            .at(0)
            .integer();
    };
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    while (measured() != rows && !deadline.hasExpired())
        QThread::msleep(20);
    return measured();
}

/// The slowest of a clerk's saves, made one every 20 ms for as long as `goOn` holds for the saves made so far, and
/// how many were made.
inline std::pair<std::chrono::steady_clock::duration, int> slowestOfSaves(const std::function<void(int save)>& save,
                                                                          const std::function<bool(int made)>& goOn) {
    std::chrono::steady_clock::duration slowest{};
    int made = 0;
    for (; goOn(made); ++made) {
        const auto began = std::chrono::steady_clock::now();
        save(made);
        slowest = std::max(slowest, std::chrono::steady_clock::now() - began);
        QThread::msleep(20);
    }
    return {slowest, made};
}

inline auto failsSaying(const char* words) {
    return testing::ThrowsMessage<StoreError>(testing::HasSubstr(words));
}

/// A new data folder with one station in it.
class Shop : public testing::Test {
protected:
    static QString built(const QString& folder) {
        for (const DatabaseDefinition& database : shopCatalogue().databases)
            Store::create(database, Store::fileOf(database, folder));
        return folder;
    }

    Store otherStation() { return Store(shopCatalogue(), folder.path(), serverOf(database)); }

    void addBill(const QString& number, const QString& name = {}, Decimal amount = 0) {
        store.insert("bill", store.newRow("bill").set("no", number).set("name", name).set("amount", amount));
    }

    QString stored(const QString& table, const char* field) {
        return listed(store.select("SELECT * FROM " + table + " ORDER BY rid"), field);
    }

    QTemporaryDir folder;
    std::shared_ptr<ServerDatabase> database = serverDatabaseFor(folder.path());
    Store store{shopCatalogue(), built(folder.path()), serverOf(database)};
};

} // namespace nv::test
