/*
 * Selects service cases and appointments, for reports and for the lists of the search dialogs. The
 * report on the cases of a period is the only one that is streamed: its row list counts the steps
 * of each case first, then builds rows a chunk at a time as they are asked for. The other
 * functions select their rows at once. Criteria are gathered in a `Where`, whose text and
 * parameters go into the statement together, and the customer's name comes from a subordinate
 * field expression, not from a join.
 */
#include "contacts/rules/contact_history.h"

#include "contacts/rules/nothing_to_print.h"
#include "core/station.h"
#include "customers/rules/where.h"
#include "platform/store/chunked_rows.h"
#include "platform/store/sql/text.h"

#include <array>
#include <map>
#include <unordered_map>

namespace nv {
namespace {

/// The customer's name from the customer's first record, so that a row comes once whatever the records.
QString nameOf(const QString& table) {
    return customerField(table, "ctmname");
}

/// Each case of a list once for every step of its log, or once when it has none, in the cases' order and then by
/// step. The cases are read a chunk at a time, and the steps of a chunk of cases by one statement; what is held for
/// every case is where its rows begin. The rows of a case stay as many as they were counted: a step that another
/// station adds meanwhile waits for the next print, and one that it deletes leaves its row without a step.
class CasesWithSteps : public RowList {
public:
    // The query is taken by value because the constructor adds a counted field and a callback to
    // it before handing it on.
    CasesWithSteps(Store& store, ChunkedRows::Query cases) : store_(store) {
        // The first pass counts the steps of each case as it lists them, so that no pass more is needed to know
        // where the rows of each case begin.
        std::unordered_map<RowId, int> steps;
        cases.tested << "(SELECT count(*) FROM servitem WHERE servitem.serveno = serve.serveno) AS nv_steps";
        // Lets each case through, as it returns true whatever it sees. It is here to note the
        // number of steps under the row's id while the cases are being listed.
        cases.keeps = [&steps](const Row& found) {
            steps[found.id()] = found.integer("nv_steps");
            return true;
        };
        cases_ = std::make_shared<ChunkedRows>(store, std::move(cases));
        // The columns are those of the case followed by the step fields. chunkOf() pushes the
        // values in this same order, so the two must be changed together.
        std::vector<Field> fields(cases_->columns().begin(), cases_->columns().end());
        const Columns& stepColumns = *store.catalogue().table("servitem").columns;
        for (const char* field : stepFields)
            fields.push_back(stepColumns.field(field));
        columns_ = std::make_shared<const Columns>(std::move(fields));
        firstRows_.reserve(static_cast<std::size_t>(cases_->count()) + 1);
        firstRows_.push_back(0);
        // Adds up where each case begins. Cases with 2, 0 and 3 steps give 0, 2, 3, 6: the case
        // without steps still takes one row, and the last number is the count of all rows. With no
        // cases the list is just 0, and count() is 0.
        for (int index = 0; index < cases_->count(); ++index)
            firstRows_.push_back(firstRows_.back() + std::max(1, steps[cases_->idAt(index)]));
    }

    const Columns& columns() const override { return *columns_; }
    int count() const override { return firstRows_.back(); }

    // The row returned lies in one of the kept chunks. The reference holds only until that chunk
    // is replaced, so a caller that reads on through the list must copy what it wants to keep.
    const Row& at(int index) const override {
        if (index < 0 || index >= count())
            throw std::out_of_range("CasesWithSteps::at");
        // Finds the last case that begins at or before the index. With starts 0, 2, 3, 6, index 2
        // gives case 1 and index 5 gives case 2. As each case has at least one row, the starts
        // rise strictly and the answer is unique.
        const int number = static_cast<int>(std::ranges::upper_bound(firstRows_, index) - firstRows_.begin()) - 1;
        const Chunk& chunk = chunkOf(number / chunkCases);
        // The rows of a chunk are numbered from the start of its first case, so that start is
        // taken off the index.
        return chunk.rows[static_cast<std::size_t>(index - firstRows_[chunk.number * chunkCases])];
    }

private:
    static constexpr int chunkCases = ChunkedRows::chunkRows;
    // The order of these names fixes the order of the last columns. The statement in stepsOf() has
    // to select each of them as well, since chunkOf() reads them from its rows.
    static constexpr std::array stepFields{"line_no", "statdate", "stative"};

    struct Chunk {
        // No chunk has the number -1, so an unused place never matches. Its `used` of 0 is below
        // any mark given later, so unused places are filled before a kept chunk is given up.
        int number = -1;
        std::uint64_t used = 0;
        std::vector<Row> rows;
    };

    /// The steps of the cases of a chunk, by case and step, by one statement of as many codes for every chunk.
    std::map<QString, std::vector<Row>> stepsOf(int chunk) const {
        const int first = chunk * chunkCases;
        const int last = std::min(cases_->count(), first + chunkCases);
        Values codes;
        for (int index = first; index < last; ++index)
            codes.push_back(cases_->at(index).text("serveno"));
        // Fills a short last chunk by repeating its first code, so that the statement has the same
        // number of placeholders each time. A code that stands twice in an IN list does not bring
        // its rows twice. The chunk is never empty here, because at() has checked the index.
        codes.resize(chunkCases, codes.front());
        std::map<QString, std::vector<Row>> steps;
        store_.scan("SELECT serveno, line_no, statdate, stative FROM servitem WHERE serveno IN (" +
                        sql::placeholders(chunkCases) + ") ORDER BY serveno, line_no, rid",
                    codes, [&](const Row& step) {
                        steps[step.text("serveno")].push_back(step);
                        return true;
                    });
        return steps;
    }

    // Returns a kept chunk or builds it in the place used longest ago. The counter `uses_` grows
    // with each call, so the lowest mark shows which chunk has been idle longest.
    const Chunk& chunkOf(int number) const {
        Chunk* oldest = &kept_.front();
        for (Chunk& chunk : kept_) {
            if (chunk.number == number) {
                chunk.used = ++uses_;
                return chunk;
            }
            if (chunk.used < oldest->used)
                oldest = &chunk;
        }
        std::map<QString, std::vector<Row>> steps = stepsOf(number);
        oldest->rows.clear();
        const int first = number * chunkCases;
        for (int index = first; index < std::min(cases_->count(), first + chunkCases); ++index) {
            const Row& found = cases_->at(index);
            // A case without steps gets an empty list here, and the loop below then gives it its
            // one row.
            const std::vector<Row>& own = steps[found.text("serveno")];
            // Runs to the number of rows counted at the start and not to the steps just read, or
            // the rows of later cases would shift. With 3 counted and 4 read, the fourth is left
            // out; with 3 counted and 2 read, the third row gets empty values.
            for (int step = 0; step < firstRows_[index + 1] - firstRows_[index]; ++step) {
                Values values;
                values.reserve(static_cast<std::size_t>(columns_->count()));
                for (int field = 0; field < found.columns().count(); ++field)
                    values.push_back(found.at(field));
                for (const char* field : stepFields)
                    values.push_back(step < std::ssize(own) ? own[step][field] : columns_->field(field).emptyValue());
                // The rows of one case all carry the id of the case, so the id does not tell its
                // steps apart.
                oldest->rows.emplace_back(columns_, std::move(values), found.id());
            }
        }
        oldest->number = number;
        oldest->used = ++uses_;
        return *oldest;
    }

    Store& store_;
    std::shared_ptr<ChunkedRows> cases_;
    std::shared_ptr<const Columns> columns_;
    std::vector<int> firstRows_; ///< Of each case, and after the last the count.
    // These two change within const calls, since at() has to load chunks and mark their use.
    mutable std::array<Chunk, 3> kept_;
    mutable std::uint64_t uses_ = 0;
};

QString closingText(Closing closing) {
    return closing == Closing::Closed ? "已結案" : closing == Closing::Open ? "未結案" : "全部";
}

} // namespace

void completeCase(Cursor& log) {
    // A step counts only once it has a date; other fields filled in do not keep it.
    log.removeIf([](const Row& step) { return step.isBlank("statdate"); });
}

QString sexName(int sex) {
    // A number other than 1, 2 or 3 gives an empty text.
    return sex == 1 ? "男" : sex == 2 ? "女" : sex == 3 ? "公司" : "";
}

Report casesReceived(Station& station, const CaseCriteria& criteria) {
    Where where;
    where.within("serve.incedate", criteria.from, criteria.to).equals("serve.inceptna", criteria.way);
    // A case is closed when it has a closing date. When all are asked for, neither condition is
    // added.
    if (criteria.closing == Closing::Closed)
        where.add("serve.clsdate <> ''", {});
    else if (criteria.closing == Closing::Open)
        where.add("serve.clsdate = ''", {});
    // Cases of the same day are put in order by number, so the sequence does not depend on how the
    // store finds them.
    ChunkedRows::Query cases{.table = "serve",
                             .fields = {"*", nameOf("serve")},
                             .where = where.sql(),
                             .parameters = where.parameters(),
                             .orderBy = "serve.incedate, serve.serveno"};
    return refusedWhenEmpty(station, {.layout = "rpserve",
                                      .variables = {{"dBdate", criteria.from},
                                                    {"dEdate", criteria.to},
                                                    {"cInceptna", criteria.way.trimmed()},
                                                    {"cClosing", closingText(criteria.closing)}},
                                      .streamed = std::make_shared<CasesWithSteps>(station.store(), std::move(cases))});
}

Report casePaper(Station& station, const QString& serveno) {
    Store& store = station.store();
    const std::optional<Row> found =
        store.selectFirst("SELECT serve.*, " + nameOf("serve") + ", " + customerField("serve", "addressc") +
                              " FROM serve WHERE serveno = ?",
                          {serveno});
    // Without the case there would be no head to print, so the user is told instead of getting an
    // empty paper.
    if (!found)
        throw Refusal(station.text("W此資料不在檔內", "WNo such case"));
    Report paper{"rpserve1", store.select("SELECT * FROM servitem WHERE serveno = ? ORDER BY line_no", {serveno})};
    // A case without steps still gets one blank row, so the report is not empty and the head can
    // be printed.
    if (paper.rows.isEmpty())
        paper.rows.append();
    // Passes each field of the case to the layout as a variable with `lc` before its name, so
    // `ctmname` becomes `lcctmname`. The layout depends on these names, and so on the names of the
    // fields selected above.
    for (int field = 0; field < found->columns().count(); ++field)
        paper.variables["lc" + found->columns().at(field).name] = found->at(field);
    return paper;
}

Report appointmentSchedule(Station& station, const AppointmentCriteria& criteria) {
    QString sql = "SELECT devent.*, " + nameOf("devent") + ", " + customerField("devent", "tel1") + " FROM devent";
    Where where;
    where.within("devent.datadate", criteria.enteredFrom, criteria.enteredTo)
        .within("devent.wkdate", criteria.plannedFrom, criteria.plannedTo)
        .contains("devent.wkmemo", criteria.summary)
        .contains("devent.wkplace", criteria.place);
    // Appointments are told apart by the mark `clsmark`, 1 for closed and 0 for open, and not by a
    // closing date as the cases are.
    if (criteria.closing == Closing::Closed)
        where.add("devent.clsmark = 1", {});
    else if (criteria.closing == Closing::Open)
        where.add("devent.clsmark = 0", {});
    // WHERE is written whatever was entered, so the text of the conditions has to be valid even
    // when no criterion is set.
    sql += " WHERE " + where.sql() + " ORDER BY devent.wkdate, devent.deventno";
    return refusedWhenEmpty(station, {"rpdevent",
                                      station.store().select(sql, where.parameters()),
                                      {{"dBwkdate", criteria.plannedFrom},
                                       {"dEwkdate", criteria.plannedTo},
                                       {"cClosing", closingText(criteria.closing)}}});
}

// The reference is looked for anywhere within `fileno`, and the dates are those on which the cases
// were received.
Cursor casesFound(Store& store, Date from, Date to, const QString& reference) {
    QString sql = "SELECT serve.serveno, serve.incedate, serve.ctmno, " + nameOf("serve") +
                  ", serve.fileno, serve.inceptna, serve.clsdate FROM serve";
    Where where;
    where.within("serve.incedate", from, to).contains("serve.fileno", reference);
    return store.select(sql + " WHERE " + where.sql() + " ORDER BY serve.incedate, serve.serveno", where.parameters());
}

// The dates here are those of entry, `datadate`, not the planned day by which
// appointmentSchedule() sorts. The rows come in the order of their numbers.
Cursor appointmentsFound(Store& store, Date from, Date to, const QString& summary, const QString& place) {
    QString sql = "SELECT devent.deventno, devent.datadate, devent.ctmno, " + nameOf("devent") +
                  ", devent.wkdate, devent.wkmemo, devent.wkplace FROM devent";
    Where where;
    where.within("devent.datadate", from, to).contains("devent.wkmemo", summary).contains("devent.wkplace", place);
    return store.select(sql + " WHERE " + where.sql() + " ORDER BY devent.deventno", where.parameters());
}

} // namespace nv
