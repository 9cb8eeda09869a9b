#pragma once

#include "platform/report/document.h"

#include <span>
#include <utility>

namespace nv::report {

/// Lays the cells of pages into the columns of one table.
class Grid {
public:
    enum class Fit {
        Exact,        ///< Every edge of a cell is the edge of a column.
        FewestColumns ///< The columns of the commonest row, and only such others as a value needs.
    };

    struct Slot {
        const Cell* cell;
        int column; ///< From 0.
        int span;
    };

    Grid(const Pages& pages, Fit fit);
    Grid(const Page& page, Fit fit);

    /// The rows of cells that the pages hold.
    qsizetype rowCount() const { return rows_; }
    int columnCount() const { return std::max(0, static_cast<int>(edges_.size()) - 1); }
    double widthOf(int column) const { return edges_[column + 1] - edges_[column]; }
    /// Where the cells of a row go. No two overlap; an empty cell that finds no room is left out.
    std::vector<Slot> slotsOf(const std::vector<const Cell*>& row) const;

private:
    using Pattern = std::vector<std::pair<double, double>>;
    struct Patterns {
        std::vector<Pattern> patterns;
        qsizetype rows = 0;
    };

    /// Rows of many cells that come often go first. The pages are read one at a time.
    static Patterns patternsOf(const auto& pages);

    Grid(const Patterns& found, Fit fit);
    int nearestEdge(double x) const;
    void addEdge(double x);

    std::vector<double> edges_;
    qsizetype rows_;
};

} // namespace nv::report
