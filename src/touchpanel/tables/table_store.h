#pragma once

#include "touchpanel/data/source.h"
#include "touchpanel/tables/table_state.h"

namespace nv::touch {

/// A message. Only the simple table button follows English mode.
struct Wording {
    const char* chinese;
    const char* english;
};

// The refusals of a move, which are tested on the buttons and again in the store.
inline constexpr Wording targetNotEmpty{"W本桌不是空桌,無法執行換桌作業,請重新點選",
                                        "WThis table not empty table,can not perform,please choice another"};
inline constexpr Wording nothingToMove{"W本桌無點餐資料,不須執行換桌作業!",
                                       "WThis table without order item,not required to perform change table!"};
inline const QString targetMerged = "W本桌已併桌,無法執行換桌作業,請重新點選";

/// Carries the open order and the guests of one table to another.
struct TableMove {
    int poldpkno = 0;    ///< Key of the source table; 0 while none is chosen.
    QString poldtableno; ///< Its number,
    QString poldtradeno; ///< and that of its order.
};

/// The tables of one area, however they are kept.
class TableStore {
public:
    TableStore(Station& station, Source& source, QString area);
    virtual ~TableStore() = default;

    virtual QString text(const Wording& wording) const { return wording.chinese; }
    /// The table's state in the fields of a row of its own.
    virtual std::optional<Row> read(int key, const QString& tableno) = 0;
    /// The number of the table's first open order; blank when it has none.
    QString openOrderOf(const QString& tableno);
    /// One transaction. Throws Refusal when another station has taken the target or the order meanwhile.
    void move(const TableMove& from, int key, const QString& tableno);

protected:
    /// Inside the move's transaction.
    virtual void moveGuests(int sourceKey, int targetKey) = 0;
    /// `more`, within the area.
    FieldValues inArea(FieldValues more = {}) const;
    void exclusively(const std::function<void()>& work);

    Station& station_;
    Source& source_;
    const QString area_;
};

/// The store of the simple table button: one row for the area, with numbered columns for each table.
class AreaRowStore : public TableStore {
public:
    using TableStore::TableStore;

    QString text(const Wording& wording) const override { return station_.text(wording.chinese, wording.english); }
    std::optional<Row> read(int key, const QString& tableno) override;

protected:
    void moveGuests(int sourceKey, int targetKey) override;
};

} // namespace nv::touch
