#include "platform/store/chunked_rows.h"

#include "platform/store/sql/text.h"
#include "platform/store/sql/tokens.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace nv {

struct ChunkedRows::Chunks {
    struct Chunk {
        int number = -1;
        std::uint64_t used = 0;
        std::vector<Row> rows;
    };

    Store& store;
    QString reading; ///< Of a chunk: takes `chunkRows` row ids.
    std::vector<Field> added;
    std::function<void(std::span<Row>)> completes;
    std::vector<RowId> ids;
    QStringList summed;
    /// For each id, the sums of `summed` over its run, one after another.
    std::vector<Decimal> sums;
    std::shared_ptr<const Columns> columns;
    /// A report compares a row with the one before it, and reads a group's totals ahead of its rows.
    std::array<Chunk, 3> kept;
    std::uint64_t uses = 0;
    Chunk* last = nullptr; ///< The one asked for last.

    Chunks(Store& store, const Query& query)
        : store(store), completes(query.completes), summed(query.firstOfEach > 0 ? query.summed : QStringList()) {
        const QString name = store.catalogue().table(query.table).name;
        const QString table = sql::quoted(name);
        // "*" takes the row id with the rest.
        QStringList read = query.fields.contains("*") ? query.fields : QStringList("rid") + query.fields;
        if (!query.joined.isEmpty())
            for (QString& field : read)
                if (field == "*" || field == "rid")
                    field = field == "*" ? table + ".*" : sql::qualified(name, field);
        const QString fields = read.join(", ");
        const QString from = " FROM " + table + (query.joined.isEmpty() ? QString() : ' ' + query.joined);
        reading = "SELECT " + fields + from + " WHERE " + sql::qualified(name, "rid") + " IN (" +
                  sql::placeholders(chunkRows) + ')';
        for (const QString& definition : query.addedColumns)
            added.push_back(Field::parse(definition));

        listIds(query, name);
        ids.shrink_to_fit();
        sums.shrink_to_fit();
        if (ids.empty())
            columnsOf(store.select("SELECT " + fields + from + " LIMIT 0"));
        else
            chunk(0);
    }

    /// The first pass. On files a reader keeps every commit out for as long as its statement runs, so there it
    /// reads the rows that pass a chunk at a time by row id, each chunk after the last one read, with the values of
    /// the order's terms, and puts them in order itself, as the store orders values: texts in Big5 order. A server's
    /// reader holds up no writer.
    void listIds(const Query& query, const QString& name) {
        const QString table = sql::quoted(name);
        const QString tested = (QStringList("rid") + query.tested).join(", ");
        const std::vector<std::pair<QString, bool>> terms = termsOf(query.orderBy);
        const std::size_t leading = std::min<std::size_t>(std::max(query.firstOfEach, 0), terms.size());
        if (store.server()) {
            // The rows are small: many to an answer. Ordered by the store, a run of rows alike in the leading terms
            // comes together: its first is kept.
            QStringList keys{tested};
            keys << summedFields(name);
            for (std::size_t at = 0; at < leading; ++at)
                keys << QString("%1 AS nv_key%2").arg(terms[at].first).arg(at);
            const QString where = query.where.isEmpty() ? QString() : " WHERE " + query.where;
            Values last;
            store.scanNarrow("SELECT " + keys.join(", ") + " FROM " + table + where +
                                 sql::ordering(name, query.orderBy),
                             query.parameters, [&](const Row& row) {
                                 if (query.keeps && !query.keeps(row))
                                     return true;
                                 if (leading > 0) {
                                     Values values = leadingValues(row, leading);
                                     if (!ids.empty() && values == last) {
                                         addTo(sums.size() - static_cast<std::size_t>(summed.size()), row, leading);
                                         return true;
                                     }
                                     last = std::move(values);
                                 }
                                 ids.push_back(row.id());
                                 sums.resize(sums.size() + static_cast<std::size_t>(summed.size()));
                                 addTo(sums.size() - static_cast<std::size_t>(summed.size()), row, leading);
                                 return true;
                             });
            return;
        }
        QStringList keys{tested};
        keys << summedFields(name);
        for (std::size_t at = 0; at < terms.size(); ++at)
            keys << QString("%1 AS nv_key%2").arg(terms[at].first).arg(at);
        const QString where = query.where.isEmpty() ? QString() : '(' + query.where + ") AND ";
        const QString reading = "SELECT " + keys.join(", ") + " FROM " + table + " WHERE " + where +
                                sql::qualified(name, "rid") + " > ? ORDER BY " + sql::qualified(name, "rid") +
                                " LIMIT " + QString::number(listedAtOnce);
        struct Listed {
            Values keys;
            RowId id;
            std::size_t sums = 0; ///< Where its run's sums begin in `runSums`.
        };
        std::vector<Decimal> runSums;
        const auto sumCount = static_cast<std::size_t>(summed.size());
        std::vector<Listed> listed;
        const auto precedes = [&](const Listed& left, const Listed& right) {
            for (std::size_t at = 0; at < terms.size(); ++at)
                if (const auto order = left.keys[at] <=> right.keys[at]; order != 0)
                    return terms[at].second ? order > 0 : order < 0;
            return left.id < right.id;
        };
        // The place in `listed` of the first row of each run, found by the values of its leading terms.
        const auto hashOf = [&](std::size_t place) {
            std::size_t hash = 0;
            for (std::size_t at = 0; at < leading; ++at)
                hash = hash * 31 + hashOfValue(listed[place].keys[at]);
            return hash;
        };
        const auto alike = [&](std::size_t left, std::size_t right) {
            return std::equal(listed[left].keys.begin(),
                              listed[left].keys.begin() + static_cast<std::ptrdiff_t>(leading),
                              listed[right].keys.begin());
        };
        std::unordered_set<std::size_t, decltype(hashOf), decltype(alike)> firsts(0, hashOf, alike);
        const auto list = [&](const Row& row) {
            Values values;
            values.reserve(terms.size());
            for (int at = row.columns().count() - static_cast<int>(terms.size()); at < row.columns().count(); ++at)
                values.push_back(row.at(at));
            listed.push_back({std::move(values), row.id(), runSums.size()});
            if (leading == 0)
                return;
            // A row alike in the leading terms to one listed takes its place if it comes before it; its run's sums
            // stay where they are.
            const auto [place, isNew] = firsts.insert(listed.size() - 1);
            if (isNew) {
                runSums.resize(runSums.size() + sumCount);
            } else {
                listed.back().sums = listed[*place].sums;
                if (precedes(listed.back(), listed[*place]))
                    listed[*place] = std::move(listed.back());
                listed.pop_back();
            }
            addTo(runSums, listed[*place].sums, row, terms.size());
        };
        std::vector<Row> toTest;
        RowId after = 0;
        qsizetype read = 0;
        do {
            read = 0;
            Values parameters = query.parameters;
            parameters.push_back(Value(after));
            // Without a test in code each row is listed as it is read, not copied first.
            store.scan(reading, parameters, [&](const Row& row) {
                ++read;
                after = row.id();
                if (query.keeps)
                    toTest.push_back(row);
                else
                    list(row);
                return true;
            });
            // The test in code runs once the read has let go of the lock, however long it takes.
            for (const Row& row : toTest)
                if (query.keeps(row))
                    list(row);
            toTest.clear();
        } while (read == listedAtOnce);
        firsts.clear();
        std::ranges::sort(listed, precedes);
        ids.reserve(listed.size());
        for (const Listed& each : listed)
            ids.push_back(each.id);
        // The sums are put in the list's order where they lie, not copied: at a million members they are tens of
        // megabytes.
        if (sumCount > 0) {
            std::vector<bool> placed(listed.size());
            for (std::size_t start = 0; start < listed.size(); ++start) {
                if (placed[start] || listed[start].sums == start * sumCount)
                    continue;
                // The run's sums at `start` move to where they belong, and so on round the cycle.
                std::vector<Decimal> held(runSums.begin() + static_cast<std::ptrdiff_t>(start * sumCount),
                                          runSums.begin() + static_cast<std::ptrdiff_t>((start + 1) * sumCount));
                for (std::size_t at = start;;) {
                    placed[at] = true;
                    const std::size_t from = listed[at].sums / sumCount;
                    const auto to = runSums.begin() + static_cast<std::ptrdiff_t>(at * sumCount);
                    if (from == start) {
                        std::ranges::copy(held, to);
                        break;
                    }
                    std::copy_n(runSums.begin() + static_cast<std::ptrdiff_t>(from * sumCount), sumCount, to);
                    at = from;
                }
            }
            sums = std::move(runSums);
        }
    }

    /// The fields summed, as the pass reads them: after the fields tested and before the terms of the order.
    QStringList summedFields(const QString& name) const {
        QStringList fields;
        for (qsizetype at = 0; at < summed.size(); ++at)
            fields << QString("%1 AS nv_sum%2").arg(sql::qualified(name, summed[at])).arg(at);
        return fields;
    }

    /// Adds the summed fields of a row of the pass, read before its `keys` values of the order, to the sums at `at`.
    void addTo(std::vector<Decimal>& to, std::size_t at, const Row& row, std::size_t keys) const {
        const int first = row.columns().count() - static_cast<int>(keys) - static_cast<int>(summed.size());
        for (qsizetype field = 0; field < summed.size(); ++field)
            to[at + static_cast<std::size_t>(field)] += row.at(first + static_cast<int>(field)).number();
    }

    void addTo(std::size_t at, const Row& row, std::size_t keys) { addTo(sums, at, row, keys); }

    /// The values of a row's first `count` terms, which the pass reads after the rest of its fields.
    static Values leadingValues(const Row& row, std::size_t count) {
        Values values;
        for (int at = row.columns().count() - static_cast<int>(count); at < row.columns().count(); ++at)
            values.push_back(row.at(at));
        return values;
    }

    /// Alike for values that compare equal: texts without their trailing blanks, as they compare.
    static std::size_t hashOfValue(const Value& value) {
        switch (value.kind()) {
        case Value::Kind::Text: {
            const QString whole = value.text();
            QStringView text(whole);
            while (text.endsWith(u' '))
                text.chop(1);
            return qHash(text);
        }
        case Value::Kind::Date:
        case Value::Kind::Logical:
            return qHash(value.text());
        case Value::Kind::Number: // 1.0 is 1: equal numbers may be written apart.
            break;
        }
        return static_cast<std::size_t>(value.kind());
    }

    /// The terms of an ORDER BY, each with whether it descends: split at its commas outside parentheses.
    static std::vector<std::pair<QString, bool>> termsOf(const QString& orderBy) {
        std::vector<std::pair<QString, bool>> terms;
        const std::vector<sql::Token> tokens = sql::tokensOf(orderBy);
        qsizetype begun = 0;
        const auto end = [&](qsizetype at, std::size_t last) {
            QString term = orderBy.mid(begun, at - begun).trimmed();
            bool descending = false;
            if (last < tokens.size() && tokens[last].depth == 0 &&
                (sql::isWord(tokens[last], u"DESC") || sql::isWord(tokens[last], u"ASC"))) {
                descending = tokens[last].word == "DESC";
                term = orderBy.mid(begun, tokens[last].at - begun).trimmed();
            }
            if (!term.isEmpty())
                terms.emplace_back(term, descending);
        };
        std::size_t lastToken = tokens.size();
        for (std::size_t at = 0; at < tokens.size(); ++at) {
            if (tokens[at].depth == 0 && sql::isSign(tokens[at], ',')) {
                end(tokens[at].at, lastToken);
                begun = tokens[at].at + 1;
                lastToken = tokens.size();
            } else {
                lastToken = at;
            }
        }
        end(orderBy.size(), lastToken);
        return terms;
    }

    void columnsOf(const Cursor& found) {
        if (columns)
            return;
        std::vector<Field> fields(found.columns().begin(), found.columns().end());
        for (const Field& field : added)
            if (!found.columns().has(field.name))
                fields.push_back(field);
        columns = std::make_shared<const Columns>(std::move(fields));
    }

    const Chunk& chunk(int number) {
        // A report asks for the fields of one row after another.
        if (last && last->number == number)
            return *last;
        last = &chunkOf(number);
        last->used = ++uses;
        return *last;
    }

    Chunk& chunkOf(int number) {
        Chunk* oldest = &kept.front();
        for (Chunk& chunk : kept) {
            if (chunk.number == number)
                return chunk;
            if (chunk.used < oldest->used)
                oldest = &chunk;
        }
        oldest->rows = read(number);
        oldest->number = number;
        return *oldest;
    }

    /// The rows of the chunk in the list's order; a row that is gone as an empty row with its id.
    std::vector<Row> read(int number) {
        const std::size_t first = static_cast<std::size_t>(number) * chunkRows;
        const std::size_t size = std::min<std::size_t>(chunkRows, ids.size() - first);
        // Always as many ids, so that every chunk is read by the same statement; no row has the id 0.
        Values parameters(chunkRows, Value(RowId{0}));
        std::vector<std::pair<RowId, std::size_t>> places;
        places.reserve(size);
        for (std::size_t offset = 0; offset < size; ++offset) {
            parameters[offset] = Value(ids[first + offset]);
            places.emplace_back(ids[first + offset], offset);
        }
        std::ranges::sort(places);
        Cursor found = store.select(reading, parameters);
        columnsOf(found);
        std::vector<int> foundAt(size, -1);
        for (int index = 0; index < found.count(); ++index) {
            const auto place = std::ranges::lower_bound(places, std::pair(found.at(index).id(), std::size_t{0}));
            if (place != places.end() && place->first == found.at(index).id())
                foundAt[place->second] = index;
        }
        std::vector<Row> rows;
        rows.reserve(size);
        for (std::size_t offset = 0; offset < size; ++offset) {
            if (foundAt[offset] < 0) {
                rows.emplace_back(columns, *columns->emptyValues(), ids[first + offset]);
                continue;
            }
            // Each row found goes to one place: its values move there, not copied one by one.
            Row& row = found.at(foundAt[offset]);
            row.widen(columns);
            for (qsizetype field = 0; field < summed.size(); ++field)
                row.set(
                    summed[field],
                    sums[(first + offset) * static_cast<std::size_t>(summed.size()) + static_cast<std::size_t>(field)]);
            rows.push_back(std::move(row));
        }
        if (completes)
            completes(rows);
        return rows;
    }
};

ChunkedRows::ChunkedRows(Store& store, Query query) : chunks_(new Chunks(store, query)) {}

ChunkedRows::~ChunkedRows() = default;

const Columns& ChunkedRows::columns() const {
    return *chunks_->columns;
}

int ChunkedRows::count() const {
    return static_cast<int>(chunks_->ids.size());
}

const Row& ChunkedRows::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("ChunkedRows::at");
    return chunks_->chunk(index / chunkRows).rows[static_cast<std::size_t>(index % chunkRows)];
}

RowId ChunkedRows::idAt(int index) const {
    return chunks_->ids.at(static_cast<std::size_t>(index));
}

void ChunkedRows::leaveOut(const std::vector<RowId>& ids) {
    if (ids.empty())
        return;
    std::vector<RowId> left = ids;
    std::ranges::sort(left);
    // The sums of each id stay with it.
    const auto sumCount = static_cast<std::size_t>(chunks_->summed.size());
    std::size_t kept = 0;
    for (std::size_t at = 0; at < chunks_->ids.size(); ++at) {
        if (std::ranges::binary_search(left, chunks_->ids[at]))
            continue;
        chunks_->ids[kept] = chunks_->ids[at];
        std::copy_n(chunks_->sums.begin() + static_cast<std::ptrdiff_t>(at * sumCount), sumCount,
                    chunks_->sums.begin() + static_cast<std::ptrdiff_t>(kept * sumCount));
        ++kept;
    }
    chunks_->ids.resize(kept);
    chunks_->sums.resize(kept * sumCount);
    for (Chunks::Chunk& chunk : chunks_->kept)
        chunk = {};
    chunks_->last = nullptr;
}

Cursor ChunkedRows::whole(int most) const {
    const int taken = std::min(most, count());
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(taken));
    for (int index = 0; index < taken; ++index)
        rows.push_back(at(index));
    Cursor cursor(chunks_->columns, std::move(rows));
    cursor.goTop();
    return cursor;
}

} // namespace nv
