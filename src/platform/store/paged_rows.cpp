#include "platform/store/paged_rows.h"

#include "platform/store/sql/text.h"
#include "platform/store/view.h"

#include <QRegularExpression>

#include <deque>

namespace nv {
namespace {

constexpr int pageSize = 64;
/// A few screens on either side of the one shown; rows further away are read again when they are needed.
constexpr std::size_t keptRows = 8 * pageSize;
/// A place this near the rows read is reached by reading on from them; one further away is jumped to.
constexpr int nearby = 4 * pageSize;
/// The most rows counted to find where a sought row stands: beyond it the place is estimated.
constexpr int countedPlaces = 2000;

PagedRows::Query queryOf(const Store& store, const QString& name, Values parameters) {
    const ViewDefinition& view = store.catalogue().view(name);
    const TableDefinition& table = store.catalogue().table(view.table);
    return {.table = table.name,
            .columns = sql::selectList(view, table),
            .join = view.join,
            .where = view.where,
            .parameters = std::move(parameters),
            .orderBy = sql::orderList(view, table, [&](const QString& term) { return store.inBig5Order(term); }),
            .presented = view.presented};
}

struct Term {
    QString expression;
    bool descending = false;
};

/// The terms of an order, split at the commas that stand outside brackets and quotes, each with its direction.
std::vector<Term> termsOf(const QString& orderBy) {
    QStringList terms;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype at = 0; at < orderBy.size(); ++at) {
        const QChar character = orderBy[at];
        if (!quote.isNull()) {
            if (character == quote)
                quote = QChar();
        } else if (character == '\'' || character == '"') {
            quote = character;
        } else if (character == '(') {
            ++depth;
        } else if (character == ')') {
            --depth;
        } else if (character == ',' && depth == 0) {
            terms << orderBy.mid(start, at - start).trimmed();
            start = at + 1;
        }
    }
    if (const QString last = orderBy.mid(start).trimmed(); !last.isEmpty())
        terms << last;
    std::vector<Term> directed;
    static const QRegularExpression direction("\\s+(ASC|DESC)$", QRegularExpression::CaseInsensitiveOption);
    for (const QString& term : terms) {
        const QRegularExpressionMatch found = direction.match(term);
        directed.push_back({found.hasMatch() ? term.left(found.capturedStart()) : term,
                            found.hasMatch() && found.captured(1).toUpper() == "DESC"});
    }
    return directed;
}

} // namespace

struct PagedRows::Pages {
    enum class Way { Forward, Backward };

    Store& store;
    QString table;
    QString columnList;
    QString join;
    QString where;
    Values parameters;
    std::vector<Term> terms;      ///< The order's, ending with the row id.
    std::vector<Field> presented; ///< Fields shown in a type of their own, as a view presents them.
    std::shared_ptr<const Columns> columns;

    std::deque<Row> rows; ///< Read in order, standing at the places from `first` on.
    int first = 0;
    bool atStart = false; ///< The rows begin with the list's first.
    bool atEnd = false;   ///< The rows end with the list's last.
    bool measured = true; ///< `first` is counted from the list's true beginning.
    int count = 0;
    bool countExact = false;
    bool endCounted = false; ///< `count` is the place after the true last row, in the places as they stand.
    std::function<void(int)> renumbered;
    int shifted = 0; ///< Every shift of the places, added up.

    Pages(Store& store, PagedRows::Query query)
        : store(store), table(store.catalogue().table(query.table).name), columnList(std::move(query.columns)),
          join(std::move(query.join)), where(std::move(query.where)), parameters(std::move(query.parameters)),
          terms(termsOf(query.orderBy)), presented(std::move(query.presented)) {
        terms.push_back({sql::qualified(table, "rid")});
    }

    QString whereWith(const QString& condition) const {
        if (condition.isEmpty())
            return where;
        return where.isEmpty() ? condition : '(' + where + ") AND (" + condition + ')';
    }

    Values parametersWith(const Values& more) const {
        Values all = parameters;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    /// The value of a term for the row with the id bound to it, worked out by the store, so that a key is compared
    /// exactly as the index orders it.
    QString termOfRow(const QString& term) const {
        return "(SELECT " + term + " FROM " + sql::quoted(table) + ' ' + join + " WHERE " +
               sql::qualified(table, "rid") + " = ?)";
    }

    /// The rows beyond the one with id `id` in that way, and that row itself where `including`. The first term is
    /// also bounded on its own, which the index's range answers.
    nv::Query beyond(RowId id, Way way, bool including) const {
        const auto past = [&](const Term& term) { return (way == Way::Forward) != term.descending ? " > " : " < "; };
        const auto reached = [&](const Term& term) {
            return (way == Way::Forward) != term.descending ? " >= " : " <= ";
        };
        // Every placeholder stands for the same row id.
        QString condition = terms.back().expression + (including ? reached(terms.back()) : past(terms.back())) + '?';
        Values values{id};
        for (auto term = terms.rbegin() + 1; term != terms.rend(); ++term) {
            const QString key = termOfRow(term->expression);
            condition = '(' + term->expression + past(*term) + key + " OR (" + term->expression + " = " + key +
                        " AND " + condition + "))";
            values.insert(values.end(), {id, id});
        }
        if (terms.size() > 1) {
            condition = terms.front().expression + reached(terms.front()) + termOfRow(terms.front().expression) +
                        " AND " + condition;
            values.push_back(id);
        }
        return {condition, values};
    }

    nv::Query reading(const nv::Query& condition, Way way, int limit, int offset = 0) const {
        QStringList order;
        for (const Term& term : terms)
            order << term.expression + ((way == Way::Forward) != term.descending ? "" : " DESC");
        QString sql = sql::selection(table, columnList, join, whereWith(condition.sql)) + " ORDER BY " +
                      order.join(", ") + " LIMIT " + QString::number(limit);
        if (offset > 0)
            sql += " OFFSET " + QString::number(offset);
        return {sql, parametersWith(condition.parameters)};
    }

    std::vector<Row> rowsOf(Cursor found, Way way) {
        if (!columns)
            columns = presentedColumns(std::make_shared<const Columns>(found.columns()), presented);
        std::vector<Row> read;
        read.reserve(found.count());
        for (Row& row : found)
            read.push_back(presented.empty() ? std::move(row) : presentedRow(row, columns, presented));
        if (way == Way::Backward)
            std::ranges::reverse(read);
        return read;
    }

    std::vector<Row> read(const nv::Query& condition, Way way, int limit = pageSize, int offset = 0) {
        const nv::Query query = reading(condition, way, limit, offset);
        return rowsOf(store.select(query.sql, query.parameters), way);
    }

    /// How many rows meet the condition, counted up to `most`.
    nv::Query counting(const nv::Query& condition, int most) const {
        const QString counted =
            sql::selection(table, {}, join, whereWith(condition.sql)) + " LIMIT " + QString::number(most);
        return {"SELECT count(*) AS counted FROM (" + counted + ") listed", parametersWith(condition.parameters)};
    }

    /// The first screen and, with it, the table's estimate: one wait for a server.
    void readFirst() {
        // Row ids only grow, so the highest is at least the count, and the index gives it at once. A list with a
        // condition is counted: it is as long as its condition lets it be.
        const QString estimate =
            where.isEmpty() ? "SELECT max(rid) AS counted FROM " + sql::quoted(table)
                            : "SELECT count(*) AS counted FROM (" + sql::selection(table, {}, join, where) + ") listed";
        std::vector<Cursor> found = store.selectTogether(
            {reading({}, Way::Forward, pageSize), {estimate, where.isEmpty() ? Values{} : parameters}});
        replace(rowsOf(std::move(found[0]), Way::Forward), 0, true);
        const Cursor& estimated = found[1];
        count = estimated.isEmpty() ? 0 : static_cast<int>(estimated.at(0)["counted"].integer());
        countExact = !where.isEmpty();
        endCounted = countExact;
        atStart = true;
        noteEnd(rows.size() < pageSize);
    }

    void replace(std::vector<Row> read, int place, bool fromStart) {
        rows.assign(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        first = place;
        measured = fromStart;
        atStart = fromStart && place == 0;
        atEnd = false;
    }

    /// Where the rows read reach the list's end, the count is known from them: exactly, when their places are.
    void noteEnd(bool reached) {
        if (!reached)
            return;
        atEnd = true;
        endCounted = true;
        count = first + static_cast<int>(rows.size());
        countExact = countExact || measured;
    }

    /// Whether the row is still stored: a row that another station deleted can no longer be read on from.
    bool isStored(RowId id) {
        return !store.select("SELECT rid FROM " + sql::quoted(table) + " WHERE rid = ?", {id}).isEmpty();
    }

    void readOn(Way way) {
        while (!rows.empty()) {
            const Row& edge = way == Way::Forward ? rows.back() : rows.front();
            std::vector<Row> read = this->read(beyond(edge.id(), way, false), way);
            if (static_cast<int>(read.size()) < pageSize && !isStored(edge.id())) {
                way == Way::Forward ? rows.pop_back() : rows.pop_front();
                if (way == Way::Backward)
                    ++first;
                continue;
            }
            way == Way::Forward ? append(std::move(read)) : prepend(std::move(read));
            return;
        }
        readFirst();
    }

    void append(std::vector<Row> read) {
        const bool reachedEnd = static_cast<int>(read.size()) < pageSize;
        rows.insert(rows.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        for (; rows.size() > keptRows; rows.pop_front(), ++first)
            atStart = false;
        noteEnd(reachedEnd);
    }

    void prepend(std::vector<Row> read) {
        const bool reachedStart = static_cast<int>(read.size()) < pageSize;
        first -= static_cast<int>(read.size());
        rows.insert(rows.begin(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        for (; rows.size() > keptRows; rows.pop_back())
            atEnd = false;
        // A place before the first is none: the estimate was too low, or the true beginning has come.
        if (reachedStart || first < 0) {
            const int shift = -first;
            first = 0;
            count += shift;
            if (reachedStart) {
                atStart = true;
                measured = true;
                countExact = countExact || endCounted;
            }
            shifted += shift;
            if (shift != 0 && renumbered)
                renumbered(shift);
        }
    }

    /// The last screen, whose places are measured from the count.
    void readLast() {
        std::vector<Row> read = this->read({}, Way::Backward);
        const bool whole = static_cast<int>(read.size()) < pageSize;
        const int place = whole ? 0 : std::max(count - static_cast<int>(read.size()), 0);
        replace(std::move(read), place, whole || countExact);
        noteEnd(true);
    }

    void jump(int index) {
        if (index >= count - pageSize)
            return readLast();
        // The rows before are passed over in the index: the cost of a jump grows with how far it goes.
        std::vector<Row> read = this->read({}, Way::Forward, pageSize, index);
        if (read.empty())
            return readLast();
        const bool reachedEnd = static_cast<int>(read.size()) < pageSize;
        replace(std::move(read), index, true);
        noteEnd(reachedEnd);
    }

    void reach(int index) {
        while (index >= first + static_cast<int>(rows.size()) && !atEnd &&
               index < first + static_cast<int>(rows.size()) + nearby)
            readOn(Way::Forward);
        while (index < first && !atStart && first - index <= nearby)
            readOn(Way::Backward);
        if (index < first || index >= first + static_cast<int>(rows.size()))
            jump(index);
    }

    std::optional<int> placeInRows(RowId id) const {
        const auto found = std::ranges::find(rows, id, &Row::id);
        return found == rows.end() ? std::nullopt : std::optional(first + static_cast<int>(found - rows.begin()));
    }

    /// Reads the rows from the first that meets the condition on, and gives the place of that one.
    std::optional<int> placeFirstOf(const nv::Query& condition) {
        // The rows that meet the condition are those from the first on, so the rows before it are those that do not:
        // the rows and both counts go together, in one wait for a server.
        const nv::Query unmet{"NOT (" + condition.sql + ')', condition.parameters};
        std::vector<Cursor> found =
            store.selectTogether({reading(condition, Way::Forward, pageSize), counting(unmet, countedPlaces),
                                  counting(condition, countedPlaces)});
        std::vector<Row> read = rowsOf(std::move(found[0]), Way::Forward);
        if (read.empty())
            return std::nullopt;
        if (const auto known = placeInRows(read.front().id()))
            return known;
        const auto counted = [&](const Cursor& cursor) { return static_cast<int>(cursor.at(0)["counted"].integer()); };
        const int before = counted(found[1]), after = counted(found[2]);
        const bool reachedEnd = static_cast<int>(read.size()) < pageSize;
        if (before < countedPlaces) {
            replace(std::move(read), before, true);
            noteEnd(reachedEnd);
            return first;
        }
        if (after < countedPlaces) {
            // Measured from the end: the count is at least what was counted.
            count = std::max(count, countedPlaces + after);
            replace(std::move(read), count - after, countExact);
            endCounted = true;
        } else {
            count = std::max(count, 2 * countedPlaces + pageSize);
            endCounted = endCounted && countExact;
            replace(std::move(read), std::clamp(count / 2, countedPlaces, count - countedPlaces - pageSize), false);
        }
        noteEnd(reachedEnd);
        return first;
    }
};

PagedRows::PagedRows(Store& store, Query query) : pages_(new Pages(store, std::move(query))) {
    pages_->readFirst();
}

PagedRows::PagedRows(Store& store, const QString& view, Values parameters)
    : PagedRows(store, queryOf(store, view, std::move(parameters))) {}

PagedRows::~PagedRows() = default;

const Columns& PagedRows::columns() const {
    return *pages_->columns;
}

int PagedRows::count() const {
    return pages_->count;
}

bool PagedRows::isCountExact() const {
    return pages_->countExact;
}

const Row& PagedRows::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("PagedRows::at");
    // The row asked for is given also when reading for it has shifted the places.
    const int shifted = pages_->shifted;
    pages_->reach(index);
    index += pages_->shifted - shifted;
    // Every row may have gone meanwhile.
    if (pages_->rows.empty())
        throw std::out_of_range("PagedRows::at");
    // An estimated count may promise more rows than there are: the last stands in for them.
    index = std::clamp(index - pages_->first, 0, static_cast<int>(pages_->rows.size()) - 1);
    return pages_->rows[index];
}

std::optional<int> PagedRows::indexOf(RowId id) const {
    if (const auto known = pages_->placeInRows(id))
        return known;
    if (!pages_->isStored(id))
        return std::nullopt;
    // The first row at or after it in the order is the row itself, unless the list leaves it out.
    const auto place = pages_->placeFirstOf(pages_->beyond(id, Pages::Way::Forward, true));
    return place && pages_->placeInRows(id) == place ? place : std::nullopt;
}

int PagedRows::seek(const QString& condition, const Values& parameters) const {
    return pages_->placeFirstOf(nv::Query{condition, parameters}).value_or(count());
}

void PagedRows::renumbered(std::function<void(int shift)> told) const {
    pages_->renumbered = std::move(told);
}

} // namespace nv
