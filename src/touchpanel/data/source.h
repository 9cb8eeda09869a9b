#pragma once

#include "touchpanel/data/ordering_tables.h"

namespace nv::touch {

struct FieldValue {
    QString field;
    Value value;
};
/// As a selection: the rows in which every field holds its value. As a change: the values to write.
using FieldValues = std::vector<FieldValue>;

/// A query did not reach the server. It ends the touch.
class ServerFailure : public Refusal {
public:
    explicit ServerFailure(const QString& message = "S 無法建立通道,請重新進入系統") : Refusal(message) {}
};

/// Where the ordering tables are: the local databases or a server. Tables go by their local names. Rows come back
/// with the columns of OrderingTable, and a column that the source lacks reads as empty.
class Source {
public:
    virtual ~Source() = default;

    /// Rows that tie in `orderBy`, or all of them without it, come in stored order.
    Cursor rows(const QString& table, const FieldValues& where = {}, const QStringList& orderBy = {});
    std::optional<Row> first(const QString& table, const FieldValues& where);
    /// The first row, or one that is empty in every field.
    Row firstOrEmpty(const QString& table, const FieldValues& where);

    void insert(const QString& table, const FieldValues& values);
    void update(const QString& table, const FieldValues& where, const FieldValues& changes);
    void remove(const QString& table, const FieldValues& where);

    /// Runs `work` as one transaction, in which no other station can change the rows `where` of `table`.
    void exclusively(const QString& table, const FieldValues& where, const std::function<void()>& work);

protected:
    virtual QString nameOf(const OrderingTable& table) const = 0;
    /// What to sort by to get the stored order; empty when the source has no such thing.
    virtual QStringList storedOrder() const = 0;
    virtual Cursor select(const OrderingTable& table, const QString& sql, const Values& parameters) = 0;
    virtual void execute(const OrderingTable& table, const QString& sql, const Values& parameters) = 0;
    /// `lock` is a statement that locks the rows, for a source whose transactions do not.
    virtual void transact(const QString& lock, const Values& parameters, const std::function<void()>& work) = 0;
};

/// The two branches of a host.
struct Sources {
    Source& local;
    Source* server = nullptr;
    bool psqlquery = false; ///< Queries that have both branches take the server's.

    /// Throws ServerFailure when the host has no connection.
    Source& onServer() const;
    Source& chosen() const { return psqlquery ? onServer() : local; }
};

/// Runs `query`, giving a server failure another message.
template <class Query>
auto failingWith(const QString& message, Query query) {
    try {
        return query();
    } catch (const ServerFailure&) {
        throw ServerFailure(message);
    }
}

} // namespace nv::touch
