#pragma once

#include "platform/store/store.h"

#include <functional>
#include <limits>
#include <span>

namespace nv {

/// The rows of a long selection, for a report or a tick list that goes through them nearly in order: a first pass
/// reads, in the order, only the ids of the rows that pass (and the fields that a test worked out in code needs),
/// and each row asked for is then read with those around it, by row id, in one statement for a chunk of rows. It
/// holds 8 bytes for each row listed and a few chunks of rows, whatever the size of the table.
///
/// The list is drawn up once, and the count and the places stay as they were. A chunk is read when it is asked for
/// (the first with the ids), and again when it has been let go: a row that another station has deleted by then keeps
/// its place, with its id and every field empty, and one that it has changed is read as it then stands.
class ChunkedRows : public RowList {
public:
    struct Query {
        QString table;
        QStringList fields;       ///< Read for each row: fields, "*" for them all, or expressions named by AS.
        QStringList addedColumns; ///< Definitions of fields that each row has besides, empty: "telmsg C(100)".
        /// Joins to the table when a chunk is read, for `fields` of other tables: several fields of one row found by
        /// one look-up, where a subquery for each field would look it up again. "*" is then the table's own fields.
        QString joined;
        /// SQL over the table's fields; empty lists every row. On files the first pass works it out again for each
        /// of its reads: a row that must have rows in another table asks for its own, by a correlated EXISTS, whose
        /// work goes with the rows read, and not by `IN (SELECT ...)`, whose whole list would be made each time.
        QString where;
        Values parameters;                     ///< Of `where`.
        QString orderBy;                       ///< SQL terms separated by commas; stored order breaks ties.
        QStringList tested;                    ///< The fields that `keeps` reads, read in the first pass.
        std::function<bool(const Row&)> keeps; ///< Worked out in code for each row that `where` lets through.
        /// Works out, for the rows of a chunk as they are read, what they hold besides their stored fields (an added
        /// column), in one read of the store for the whole chunk rather than one a row.
        std::function<void(std::span<Row> rows)> completes;
        /// Above 0, only the first row in the order of each run of rows alike in that many leading terms of
        /// `orderBy` is listed, of those that `where` and `keeps` let through: each member's first line by date,
        /// say, picked as the rows are listed rather than sought again by the store for each row.
        int firstOfEach = 0;
        /// With `firstOfEach`, number fields that each listed row holds summed over the rows of its run that `where`
        /// and `keeps` let through, worked out as the rows are listed: what each member was charged in all, say,
        /// with no other read of the rows. As exact as the fields are. A row deleted meanwhile stays empty.
        QStringList summed;
    };

    ChunkedRows(Store& store, Query query);
    ~ChunkedRows() override;

    const Columns& columns() const override;
    int count() const override;
    /// The reference holds until rows of two other chunks have been asked for.
    const Row& at(int index) const override;
    RowId idAt(int index) const;
    /// Takes the rows with those ids out of the list.
    void leaveOut(const std::vector<RowId>& ids);
    Cursor whole(int most = std::numeric_limits<int>::max()) const override;
    /// A whole chunk that the list does not hold is read for the purpose and handed over, kept by the list no more
    /// than its ids.
    std::vector<Row> copies(int first, int count) const override;

    /// The rows of one read.
    static constexpr int chunkRows = 512;
    /// The ids of one read of the first pass, on files.
    static constexpr int listedAtOnce = 8192;

private:
    struct Chunks;
    std::unique_ptr<Chunks> chunks_;
};

} // namespace nv
