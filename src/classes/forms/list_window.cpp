/*
 * Builds a window that lists rows and finishes with the value of the chosen one. The rows come
 * from the caller's request or, failing that, from a view that the window pages through and owns;
 * with neither, the constructor throws.
 */
#include "classes/forms/list_window.h"

#include "platform/store/paged_rows.h"

namespace nv {
namespace {

void lookUpNames(Store& store, ListSetup& setup) {
    // The field must be among the columns. The lambda copies name, because setup does not outlive
    // the constructor.
    for (const NameLookUp& name : setup.names)
        std::ranges::find(setup.columns, name.field, &ListColumn::field)->compute = [&store, name](const Row& row) {
            return store.lookUp(name.list.table, name.list.keyField, row[name.list.keyField], name.field);
        };
}

} // namespace

ListWindow::ListWindow(const Opening& opening, ListSetup setup) : stdforms(opening, setup.caption) {
    const RowList* rows = request().rows;
    PagedRows* paged = nullptr;
    if (!setup.view.isEmpty() && !rows) {
        Values parameters{request().argument(0).text()};
        for (std::size_t further = 3; further < request().arguments.size(); ++further)
            parameters.push_back(request().argument(further));
        // Gives the view one value for each question mark. Arguments A, 5, 10, X yield A and X,
        // since 5 and 10 are the position; with one mark only A remains, and missing values are
        // filled with default ones.
        parameters.resize(store().catalogue().view(setup.view).where.count('?'));
        auto own = std::make_unique<PagedRows>(store(), setup.view, parameters);
        paged = own.get();
        rows = paged;
        ownRows_ = std::move(own);
    }
    if (!rows)
        throw Error("沒有可列出的資料:" + name());
    if (request().arguments.size() >= 3)
        placeAt(request().argument(1).integer(), request().argument(2).integer());
    if (!setup.programName.isEmpty())
        setProgramName(setup.programName);

    // Must come before the columns are moved into the grid.
    lookUpNames(store(), setup);
    showgrid& grid = list(std::move(setup.columns)).setRows(*rows);
    if (paged)
        paged->renumbered([&grid](int places) { grid.followShift(places); });
    const Action choose = [this, &grid, result = setup.result] {
        finish(result ? result(grid.currentRow()) : grid.key());
    };
    body().fill(grid.onChoose(choose));
    if (setup.chooses)
        footer().lineAtRight(okButton(choose), cancelButton());
    else
        footer().lineAtRight(cancelButton("離開"));
}

} // namespace nv
