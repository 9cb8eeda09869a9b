#pragma once

// The rows of a long list in which the clerk ticks those to print, or gives their copies, read from the store as the
// list is shown.

#include "core/reporting/report_runner.h"

#include <deque>
#include <unordered_map>

namespace nv {

/// A work table over rows that a ChunkedRows reads, every one of them ticked at first, in which the tick of a row
/// shows in `tickField` (1 ticked, 0 or empty not; or a number of copies). It holds whole only the rows that the
/// clerk has gone to, added or copied; the rest are read again as they are shown, all with the same tick, which
/// setAll() sets. It takes every change of a work table but a new column; sorting or numbering its rows holds them
/// all whole.
class TickedRows : public Cursor {
public:
    TickedRows(std::shared_ptr<ChunkedRows> listed, QString tickField);

    /// Lists these rows in place of those listed before, every one with the tick `tick`. They have the same columns.
    void relist(std::shared_ptr<ChunkedRows> listed, const Value& tick);

    int count() const override;
    /// The reference holds while rows of no more than a few screens are asked for.
    const Row& at(int index) const override;
    Row& at(int index) override;
    using Cursor::current;
    const Row& current() const override;
    void remove(int position) override;
    bool locate(QAnyStringView field, const Value& value) override;
    void setAll(QAnyStringView field, const Value& value) override;
    void removeIf(const std::function<bool(const Row&)>& condition) override;
    void sortBy(const QStringList& fields) override;
    Decimal sum(QAnyStringView field) const override;
    void renumber(QAnyStringView field) override;
    /// Throws Error: the rows are read as they were listed.
    void addColumn(const QString& definition) override;

    /// The rows that stay ticked, in the list's order, each with its stored `tickField`: the listed rows less those
    /// unticked or removed, still read from the store as they are printed; or, where the clerk changed, added or
    /// copied a row, the rows as the list holds them, in memory.
    /// `storedTick` gives it for a row that the clerk added. The list is spent then.
    Report kept(const std::function<Value(const Row&)>& storedTick);

protected:
    Row& place(int position, Row row) override;

private:
    /// A row that the list holds whole, and the place in `listed_` of the row that it began as, if any.
    struct Own {
        Row row;
        int listed = -1;
    };

    /// Where the row at that place is: at or above 0 in `listed_`, else in `own_` at -1 - entry.
    qint64 entryAt(int index) const;
    /// The list's places, which stand apart from the listed order once the clerk adds or removes a row.
    std::vector<qint64>& entries();
    Row shown(int listed) const;
    bool isTicked(const Row& row) const;
    bool isPlain(const Own& own) const;

    std::shared_ptr<ChunkedRows> listed_;
    QString tickField_;
    int tickIndex_;
    /// Of every listed row that is not held whole: a row's own tick makes it one that is.
    Value listedTick_;
    std::optional<std::vector<qint64>> entries_; ///< None while the places are those of `listed_`.
    std::deque<Own> own_;
    std::unordered_map<int, std::size_t> ownedListed_; ///< The place in `own_` of a listed row that is held whole.
    mutable std::deque<std::pair<int, Row>> shown_;    ///< The listed rows shown last, with their ticks.
};

} // namespace nv
