#include "platform/store/paged_rows.h"

#include "platform/store/sql/text.h"
#include "platform/store/view.h"

#include <list>

namespace nv {
namespace {

constexpr int pageSize = 64;
constexpr std::size_t keptPages = 8;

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

} // namespace

struct PagedRows::Pages {
    struct Page {
        int number = 0;
        std::vector<Row> rows;
    };

    Store& store;
    QString pageQuery;
    std::vector<RowId> ids;
    std::vector<Field> presented;
    std::shared_ptr<const Columns> columns;
    std::list<Page> recent; ///< The page that was used last comes first.

    const Page& page(int number) {
        const auto kept = std::ranges::find(recent, number, &Page::number);
        if (kept != recent.end())
            recent.splice(recent.begin(), recent, kept);
        else
            recent.push_front(read(number));
        if (recent.size() > keptPages)
            recent.pop_back();
        return recent.front();
    }

    Page read(int number) {
        const auto first = ids.begin() + qsizetype{number} * pageSize;
        const auto last = first + std::min<qsizetype>(pageSize, ids.end() - first);
        Values wanted(first, last);
        wanted.resize(pageSize, 0);
        Cursor found = store.select(pageQuery, wanted);
        if (!columns)
            columns = presentedColumns(std::make_shared<const Columns>(found.columns()), presented);

        Page page{number};
        for (auto id = first; id != last; ++id) {
            const auto row = std::ranges::find(found, *id, &Row::id);
            if (row == found.end())
                page.rows.emplace_back(columns);
            else
                page.rows.push_back(presented.empty() ? std::move(*row) : presentedRow(*row, columns, presented));
        }
        return page;
    }
};

PagedRows::PagedRows(Store& store, Query query) : pages_(new Pages{store, {}, {}, query.presented}) {
    const QString& table = store.catalogue().table(query.table).name;
    const QString onPage = sql::qualified(table, "rid") + " IN (" + sql::placeholders(pageSize) + ')';
    pages_->pageQuery = sql::selection(table, query.columns, query.join, onPage);
    const QString order = sql::selection(table, {}, query.join, query.where) + sql::ordering(table, query.orderBy);
    store.scan(order, query.parameters, [this](const Row& row) {
        pages_->ids.push_back(row.id());
        return true;
    });
    pages_->page(0);
}

PagedRows::PagedRows(Store& store, const QString& view, Values parameters)
    : PagedRows(store, queryOf(store, view, std::move(parameters))) {}

PagedRows::~PagedRows() = default;

const Columns& PagedRows::columns() const {
    return *pages_->columns;
}

int PagedRows::count() const {
    return static_cast<int>(pages_->ids.size());
}

const Row& PagedRows::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("PagedRows::at");
    return pages_->page(index / pageSize).rows[index % pageSize];
}

std::optional<int> PagedRows::indexOf(RowId id) const {
    const auto found = std::ranges::find(pages_->ids, id);
    return found == pages_->ids.end() ? std::nullopt : std::optional(static_cast<int>(found - pages_->ids.begin()));
}

} // namespace nv
