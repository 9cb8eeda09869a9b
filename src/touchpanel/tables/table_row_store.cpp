/*
 * Reads and changes the rows of `tstable` within one area, covering in-use marks, merges, moves
 * and splits. Splitting and restoring check the table again inside the exclusive step, since
 * another station may have changed it meanwhile. A split links its rows through `mpkno`, the main
 * table's key, and restore uses that link to find the pieces and remove them.
 */
#include "touchpanel/tables/table_row_store.h"

#include <ranges>

namespace nv::touch {

namespace {

FieldValues valuesOf(const Row& row, const QStringList& fields) {
    FieldValues values;
    for (const QString& field : fields)
        values.push_back({field, row[field]});
    return values;
}

FieldValues operator+(FieldValues left, const FieldValues& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Gives 0 when there are no rows, so the first number handed out in an empty area is 1.
Decimal highest(const Cursor& rows, const char* field) {
    Decimal highest;
    for (const Row& row : rows)
        highest = std::max(highest, row.number(field));
    return highest;
}

bool keepsNumberOf(const Row& main, const Row& piece) {
    return piece.text("tableno").trimmed() == main.text("tableno").trimmed();
}

/// What every row of a split group holds.
FieldValues splitMarks(const Row& main, const Row& piece, bool isMain) {
    return {{"sonmark", isMain ? 0 : 1},
            {"nvmark", 1},
            {"tablebind", static_cast<int>(Binding::Split)},
            {"mpkno", main["pkno"]},
            {"mtableno", main["tableno"]},
            {"acttop", piece["tbtop"]},
            {"actleft", piece["tbleft"]},
            {"actwidth", piece["tbwidth"]},
            {"actheight", piece["tbheight"]}};
}

} // namespace

std::optional<Row> TableRowStore::read(int /*key*/, const QString& tableno) {
    return source_.first("tstable", inArea({{"tableno", tableno}}));
}

std::optional<Row> TableRowStore::withKey(int key) {
    return source_.first("tstable", ofKey(key));
}

// The blank values come from a row made of the table's column definitions alone.
void TableRowStore::clear(const Value& key, const QStringList& fields) {
    source_.update("tstable", ofKey(key), valuesOf(Row(orderingTable("tstable").columns), fields));
}

std::optional<QString> TableRowStore::claim(const QString& tableno, const QString& station, bool mark) {
    const FieldValues table = inArea({{"tableno", tableno}});
    std::optional<QString> holder;
    // Test and mark share one exclusive step; otherwise two stations could both find the table
    // free.
    source_.exclusively("tstable", table, [&] {
        const Row row = source_.firstOrEmpty("tstable", table);
        // An empty result means that no other station holds the table. It does not prove that the
        // mark was set, because with `mark` false a free table is left as it is.
        if (row.integer("opmark") != 1 && mark)
            source_.update("tstable", table, {{"opmark", 1}, {"opuser", station}});
        else if (row.integer("opmark") == 1 && row.text("opuser").trimmed() != station)
            holder = row.text("opuser").trimmed();
    });
    return holder;
}

void TableRowStore::release(const QString& tableno, const QString& station) {
    // The station is part of the condition, so a late release cannot clear a mark that another
    // station now holds.
    source_.update("tstable", inArea({{"tableno", tableno}, {"opuser", station}}), {{"opmark", 0}, {"opuser", ""}});
}

Cursor TableRowStore::mergeGroupOf(const QString& tableno) {
    Cursor group = source_.rows("tstable", inArea({{"tablebind", static_cast<int>(Binding::Merged)}}));
    // For a table merged into another one, this leaves just its own row, as no row names it as
    // main table.
    group.removeIf([&](const Row& row) { return row["btableno"] != tableno && row["tableno"] != tableno; });
    return group;
}

Cursor TableRowStore::updateMergedTables(const Row& main) {
    const FieldValues merged = inArea({{"btableno", main["tableno"]}});
    // `btableno` is not among the copied fields, so the same condition still finds these rows for
    // the second read.
    source_.update("tstable", merged, valuesOf(main, {"nowcond", "tamount", "prncond", "intime", "inpeople"}));
    return source_.rows("tstable", merged);
}

void TableRowStore::moveGuests(int sourceKey, int targetKey) {
    const QStringList carried{"nowcond", "intime", "inpeople", "tamount", "btableno", "prncond"};
    // The source must be read before it is cleared, or the target would receive blanks.
    const Row source = source_.firstOrEmpty("tstable", ofKey(sourceKey));
    clear(sourceKey, carried + QStringList{"savemark"});
    source_.update("tstable", ofKey(targetKey), valuesOf(source, carried) + FieldValues{{"savemark", 0}});
}

Row TableRowStore::tableToSplit(int key) {
    const std::optional<Row> table = withKey(key);
    if (!table)
        throw Refusal("W本桌已撤桌無法執行拆桌作業,請重新選擇");
    if (bindingOf(*table) == Binding::Merged)
        throw Refusal("W本桌已併桌,無法再執行拆桌作業,請重新選擇");
    if (stateOf(*table) == state::reserved)
        throw Refusal("W本桌保留中,無法執行拆桌作業,請重新選擇");
    // A dining table that is not yet split passes; once `nvmark` is 1, dining blocks it.
    if (table->integer("nvmark") == 1 && stateOf(*table) == state::dining)
        throw Refusal("W本桌用餐中,無法取消拆桌作業,請重新選擇");
    return *table;
}

std::vector<Row> TableRowStore::split(int key, const Cursor& pieces) {
    std::vector<Row> written;
    exclusively([&] {
        const Row main = tableToSplit(key);
        // tableToSplit accepts a split table because restore needs it, so a second split has to be
        // refused here.
        if (main.integer("nvmark") == 1)
            throw Refusal("W本桌已由其他工作站拆桌,請重新選擇");
        // Pieces without their main table could never be restored.
        if (std::ranges::count_if(pieces, [&](const Row& piece) { return keepsNumberOf(main, piece); }) != 1)
            throw Refusal("W拆桌後須有一桌沿用原桌號,請重新拆桌");
        for (const Row& piece : pieces) {
            const bool isMain = keepsNumberOf(main, piece);
            // The piece with the original number reuses the existing row, and the others get new
            // ones. Splitting table 5 into 5, 5A and 5B inserts two rows.
            const Decimal pieceKey = isMain ? key : addPiece(main, piece);
            source_.update("tstable", ofKey(pieceKey), splitMarks(main, piece, isMain));
            written.push_back(source_.firstOrEmpty("tstable", ofKey(pieceKey)));
        }
    });
    return written;
}

/// The area's counter may lag behind its tables, so the key is above both.
Decimal TableRowStore::addPiece(const Row& main, const Row& piece) {
    // Read afresh for each piece, so that the numbers given to the piece before are counted. With
    // a counter of 12 and a highest key of 14, the new key is 15.
    const Cursor tables = source_.rows("tstable", inArea());
    const Decimal counted = source_.firstOrEmpty("tsarea", inArea()).number("imaxno");
    const Decimal key = std::max(counted, highest(tables, "pkno")) + 1;
    const FieldValues identity = inArea(
        {{"pkno", key}, {"line_no", highest(tables, "line_no") + 1}, {"tableno", piece.text("tableno").trimmed()}});
    // Shape, colour, font and dining time come from the main table; amount and place come from the
    // piece.
    source_.insert("tstable", identity + valuesOf(main, {"tbtype", "tbcolor", "tbfont", "usetime"}) +
                                  valuesOf(piece, {"tbpamt", "tbtop", "tbleft", "tbwidth", "tbheight"}));
    source_.update("tsarea", inArea(), {{"imaxno", key}});
    return key;
}

TableRowStore::Restored TableRowStore::restore(int key) {
    std::vector<int> removedKeys;
    std::optional<Row> main;
    exclusively([&] {
        // Another station may have restored and then reserved or merged it while the question was open.
        tableToSplit(key);
        const Cursor group = source_.rows("tstable", inArea({{"mpkno", key}}), {"tableno"});
        // The whole group is checked before anything is removed, and the main table is part of it,
        // so it must not be dining either.
        for (const Row& table : group | std::views::reverse) {
            if (stateOf(table) == state::dining)
                throw Refusal(QString("W桌位%1用餐中無法取消拆桌!").arg(table.text("tableno")));
            if (table.integer("pkno") != key)
                removedKeys.push_back(table.integer("pkno"));
        }
        for (const int piece : removedKeys)
            source_.remove("tstable", ofKey(piece));
        // The `tb` place is not cleared, since the restored table returns to it.
        clear(key, {"nvmark", "tablebind", "acttop", "actleft", "actheight", "actwidth", "nowcond", "intime",
                    "inpeople", "tamount"});
        // Read after the clearing, so the caller gets the row as it now stands.
        main = withKey(key);
    });
    return {*main, removedKeys};
}

} // namespace nv::touch
