#include "platform/store/chunked_rows.h"

#include "platform/store/sql/text.h"
#include "platform/store/sql/tokens.h"
#include "platform/values/big5.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace nv {

namespace {

/// Appends bytes that compare, byte by byte, as the value compares with others (operator<=>): its kind, then its
/// value in a form that ends itself, so that the next term's bytes never decide what this one's should; a descending
/// term's bytes inverted. A text gives its Big5 sort key, a 00 in it followed by FF and its end by 00 00; a number its
/// sign, the count of its whole digits and its digits; a date its day.
void appendSortKey(std::string& key, const Value& value, bool descending) {
    const std::size_t begun = key.size();
    key += static_cast<char>(1 + static_cast<int>(value.kind()));
    switch (value.kind()) {
    case Value::Kind::Text:
        for (const char byte : big5::sortKey(*value.heldText())) {
            key += byte;
            if (byte == '\0')
                key += '\xFF';
        }
        key.append(2, '\0');
        break;
    case Value::Kind::Number: {
        const Decimal number = value.number();
        if (number.isZero()) {
            key += '\2';
            break;
        }
        const bool negative = number < Decimal();
        key += negative ? '\1' : '\3';
        const QByteArray digits = number.abs().toString().toLatin1();
        const qsizetype point = digits.indexOf('.');
        QByteArrayView whole = QByteArrayView(digits).first(point < 0 ? digits.size() : point);
        if (whole == "0")
            whole = {};
        const std::size_t magnitude = key.size();
        key += static_cast<char>(std::min<qsizetype>(whole.size(), 0xFF));
        key.append(whole.data(), static_cast<std::size_t>(whole.size()));
        if (point >= 0)
            key.append(digits.constData() + point + 1, static_cast<std::size_t>(digits.size() - point - 1));
        key += '\0';
        if (negative) // The larger magnitude comes first.
            for (std::size_t at = magnitude; at < key.size(); ++at)
                key[at] = static_cast<char>(~key[at]);
        break;
    }
    case Value::Kind::Date: {
        const Date date = value.date();
        const auto day =
            static_cast<std::uint32_t>(date.isEmpty() ? 0 : static_cast<std::int32_t>(date.toQDate().toJulianDay())) ^
            0x8000'0000u;
        for (const int shift : {24, 16, 8, 0})
            key += static_cast<char>(day >> shift & 0xFF);
        break;
    }
    case Value::Kind::Logical:
        key += value.flag() ? '\1' : '\0';
        break;
    }
    if (descending)
        for (std::size_t at = begun; at < key.size(); ++at)
            key[at] = static_cast<char>(~key[at]);
}

} // namespace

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
        // Each row listed holds its id and the place of its key, the bytes that order it, in one string for all
        // the rows: 24 bytes a row and its key, where values of its own took over a hundred, and the sort compares
        // bytes.
        struct Listed {
            RowId id;
            std::size_t at;
            std::uint32_t size;
            std::uint32_t leadingSize; ///< Of the leading terms' bytes, which begin the key.
            std::size_t sums = 0;      ///< Where its run's sums begin in `runSums`.
        };
        std::string orderKeys;
        std::vector<Decimal> runSums;
        const auto sumCount = static_cast<std::size_t>(summed.size());
        std::vector<Listed> listed;
        const auto keyOf = [&](const Listed& row) { return std::string_view(orderKeys).substr(row.at, row.size); };
        const auto precedes = [&](const Listed& left, const Listed& right) {
            const int order = keyOf(left).compare(keyOf(right));
            return order != 0 ? order < 0 : left.id < right.id;
        };
        const auto alike = [&](const Listed& left, const Listed& right) {
            return std::string_view(orderKeys).substr(left.at, left.leadingSize) ==
                   std::string_view(orderKeys).substr(right.at, right.leadingSize);
        };
        // The sums of the rows listed, moved down over those of rows that went, in the order they lie, so that
        // nothing is copied whole.
        const auto compactSums = [&] {
            if (sumCount == 0)
                return;
            std::vector<std::size_t> byPlace(listed.size());
            for (std::size_t at = 0; at < listed.size(); ++at)
                byPlace[at] = at;
            std::ranges::sort(byPlace, {}, [&](std::size_t at) { return listed[at].sums; });
            std::size_t next = 0;
            for (const std::size_t at : byPlace) {
                if (listed[at].sums != next)
                    std::copy_n(runSums.begin() + static_cast<std::ptrdiff_t>(listed[at].sums), sumCount,
                                runSums.begin() + static_cast<std::ptrdiff_t>(next));
                listed[at].sums = next;
                next += sumCount;
            }
            runSums.resize(next);
            runSums.shrink_to_fit();
        };
        // The rows listed before this place are in order, and alone in their runs.
        std::size_t ordered = 0;
        // The rows listed since are sorted and merged into those before; of a run alike in the leading terms only
        // its first stays, so that the list holds at most about twice the rows that it keeps, and no set of them.
        const auto putInOrder = [&] {
            const auto middle = listed.begin() + static_cast<std::ptrdiff_t>(ordered);
            std::sort(middle, listed.end(), precedes);
            std::inplace_merge(listed.begin(), middle, listed.end(), precedes);
            if (leading > 0) {
                // The first of a run stays, with the sums of the rows alike that go.
                std::size_t kept = 0;
                for (std::size_t at = 0; at < listed.size(); ++at) {
                    if (kept > 0 && alike(listed[kept - 1], listed[at])) {
                        for (std::size_t field = 0; field < sumCount; ++field)
                            runSums[listed[kept - 1].sums + field] += runSums[listed[at].sums + field];
                        continue;
                    }
                    listed[kept++] = listed[at];
                }
                listed.resize(kept);
                if (listed.size() * sumCount < runSums.size() / 2)
                    compactSums();
            }
            ordered = listed.size();
            std::size_t used = 0;
            for (const Listed& row : listed)
                used += row.size;
            if (used < orderKeys.size() / 2) {
                // The keys of the rows that went.
                std::string kept;
                kept.reserve(used);
                for (Listed& row : listed) {
                    const std::string_view key = keyOf(row);
                    row.at = kept.size();
                    kept += key;
                }
                orderKeys = std::move(kept);
            }
        };
        const auto list = [&](const Row& row) {
            const std::size_t begun = orderKeys.size();
            std::size_t leadingEnd = begun;
            const int first = row.columns().count() - static_cast<int>(terms.size());
            for (std::size_t at = 0; at < terms.size(); ++at) {
                appendSortKey(orderKeys, row.at(first + static_cast<int>(at)), terms[at].second);
                if (at + 1 == leading)
                    leadingEnd = orderKeys.size();
            }
            listed.push_back({row.id(), begun, static_cast<std::uint32_t>(orderKeys.size() - begun),
                              static_cast<std::uint32_t>(leadingEnd - begun), runSums.size()});
            if (sumCount == 0)
                return;
            runSums.resize(runSums.size() + sumCount);
            addTo(runSums, listed.back().sums, row, terms.size());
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
            if (leading > 0 && listed.size() >= 2 * std::max<std::size_t>(ordered, listedAtOnce))
                putInOrder();
        } while (read == listedAtOnce);
        putInOrder();
        compactSums();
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
        // The rows that go are freed before the next are read, so that these take the memory that those leave: made
        // while a whole chunk of them still stood, a long list's values spread over ever more of the heap, and each
        // chunk's reading and freeing took the longer.
        *oldest = {};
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

std::vector<Row> ChunkedRows::copies(int first, int count) const {
    const int number = first / chunkRows;
    const bool isChunk =
        first >= 0 && first % chunkRows == 0 && count > 0 && count == std::min(chunkRows, this->count() - first);
    if (!isChunk ||
        std::ranges::any_of(chunks_->kept, [&](const Chunks::Chunk& kept) { return kept.number == number; }))
        return RowList::copies(first, count);
    return chunks_->read(number);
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
