/*
 * Finds one set of column edges for the cells of many rows, then fits each row into those columns.
 * Rows are first reduced to patterns of rounded edges and ranked, the constructor gathers edges
 * from the patterns, and slotsOf snaps cells to the nearest ones. Both sides must round alike, or
 * an exact grid would not find its own edges.
 */
#include "platform/report/exports/grid.h"

#include <cmath>

namespace nv::report {
namespace {

bool showsSomething(const Cell& cell) {
    return !cell.text.isEmpty() || cell.picture >= 0;
}

} // namespace

Grid::Patterns Grid::patternsOf(const auto& pages) {
    std::map<Pattern, size_t> weights;
    qsizetype rows = 0;
    for (const Page& page : pages) {
        for (const auto& row : page.rows()) {
            ++rows;
            Pattern pattern;
            for (const Cell* cell : row)
                pattern.emplace_back(std::round(cell->box.left()), std::round(cell->box.right()));
            // A row weighs the square of its cells: one row of 8 gives 64, ten rows of 2 give only
            // 40.
            weights[pattern] += row.size() * row.size();
        }
    }
    std::vector<Pattern> patterns;
    for (const auto& [pattern, weight] : weights)
        patterns.push_back(pattern);
    // Equal weights keep the map's order, so the same pages give the same columns.
    std::ranges::stable_sort(patterns, std::greater(), [&](const Pattern& pattern) { return weights[pattern]; });
    return {patterns, rows};
}

Grid::Grid(const Pages& pages, Fit fit) : Grid(patternsOf(pages), fit) {}

Grid::Grid(const Page& page, Fit fit) : Grid(patternsOf(std::span(&page, 1)), fit) {}

Grid::Grid(const Patterns& found, Fit fit) : rows_(found.rows) {
    const std::vector<Pattern>& patterns = found.patterns;
    // A new edge can draw both ends of an earlier cell to itself, so this goes on until all have room.
    for (size_t known = SIZE_MAX; std::exchange(known, edges_.size()) != edges_.size();) {
        for (const Pattern& pattern : patterns) {
            // Cramped means that both ends snap to one edge. With edges 0, 100 and 200, a cell
            // from 90 to 110 has no width until its own edges are added. The test for no edges
            // comes first because nearestEdge needs at least one.
            const bool isCramped = edges_.empty() || std::ranges::any_of(pattern, [&](const auto& cell) {
                                       return nearestEdge(cell.first) == nearestEdge(cell.second);
                                   });
            if (fit == Fit::FewestColumns && !isCramped)
                continue;
            for (const auto& [left, right] : pattern) {
                addEdge(left);
                addEdge(right);
            }
        }
    }
}

void Grid::addEdge(double x) {
    const auto place = std::ranges::lower_bound(edges_, x);
    if (place == edges_.end() || *place != x)
        edges_.insert(place, x);
}

int Grid::nearestEdge(double x) const {
    auto edge = std::ranges::lower_bound(edges_, x);
    // A tie goes to the right: between 100 and 110, 105 becomes 110.
    if (edge == edges_.end() || (edge != edges_.begin() && x - edge[-1] < *edge - x))
        --edge;
    return static_cast<int>(edge - edges_.begin());
}

std::vector<Grid::Slot> Grid::slotsOf(const std::vector<const Cell*>& row) const {
    std::vector<Slot> placed;
    int free = 0;
    for (const Cell* cell : row) {
        // A cell begins no further left than the end of the one before, which may leave it no
        // width; one with text or a picture still gets a column.
        const int first = std::max(free, nearestEdge(std::round(cell->box.left())));
        const int span = nearestEdge(std::round(cell->box.right())) - first;
        if (span < 1 && !showsSomething(*cell))
            continue;
        placed.push_back({cell, first, std::max(1, span)});
        free = first + placed.back().span;
    }
    return placed;
}

} // namespace nv::report
