#include "platform/report/band_parser.h"

#include <set>

namespace nv::report {
namespace {

constexpr int mostCells = 20000;
constexpr int deepestInsert = 8;

class BandParser {
public:
    explicit BandParser(const Drafts& drafts) : drafts_(drafts) {}

    std::vector<Column> columns() const {
        std::vector<Column> columns;
        for (const Words& words : drafts_.columns) {
            const CellPlan cell = columnOf(words, plainCell(words)).value;
            columns.push_back({cell.width, cell.conditions});
        }
        return columns;
    }

    /// The first of the bands `names` that the layout has; empty when it has none.
    Band band(const QStringList& names) {
        Band band;
        used_.insert(names.begin(), names.end());
        for (const QString& name : names) {
            if (const auto draft = drafts_.bands.find(name); draft != drafts_.bands.end()) {
                band.repeats = draft->second.repeats;
                appendRows(band, name, {}, 0);
                break;
            }
        }
        return band;
    }

    /// A band that nothing prints is most likely misspelt.
    void refuseUnusedBands(const QString& file) const {
        for (const auto& [name, draft] : drafts_.bands)
            if (!used_.contains(name) && !name.startsWith("group-") && !draft.rows.empty() &&
                draft.rows.front().place().file == file)
                draft.rows.front().fail("區段 " + name + " 不會被印出:名稱有誤,或沒有 insert 用到它");
    }

private:
    struct ColumnCells {
        Content heading;
        CellPlan value;
        std::optional<Content> foot;
    };

    CellPlan plainCell(const Words& words) const { return {.style = drafts_.lettering, .place = words.place()}; }

    ColumnCells columnOf(Words words, const CellPlan& looks) const {
        ColumnCells column{Content::parse(words.take()), looks};
        column.value.content = Content::parse(words.take());
        column.value.place = words.place();
        while (!words.isEmpty()) {
            if (words.takes("sum"))
                column.foot = Content::sumOf(column.value.content, words.place());
            else if (words.takes("foot"))
                column.foot = Content::parse(words.take());
            else
                takeCellOption(words, column.value, drafts_.styles);
        }
        return column;
    }

    void appendRows(Band& band, const QString& name, const Conditions& conditions, int depth) {
        used_.insert(name);
        const auto draft = drafts_.bands.find(name);
        if (draft == drafts_.bands.end())
            return;
        for (Words words : draft->second.rows) {
            if (++cellCount_ > mostCells || depth > deepestInsert)
                words.fail("區段太多,或互相 insert");
            if (words.takes("insert")) {
                const QString inserted = words.takeName();
                Conditions all = conditions;
                while (takeCondition(words, all)) {
                }
                words.expectEnd();
                appendRows(band, inserted, all, depth + 1);
            } else {
                band.rows.push_back(rowOf(words, conditions));
                cellCount_ += static_cast<int>(band.rows.back().cells.size());
            }
        }
    }

    RowPlan rowOf(Words& words, const Conditions& conditions) const {
        const QString kind = words.takeName();
        RowPlan row{.conditions = conditions};
        CellPlan looks = plainCell(words);
        const Content label = kind == "totals" ? Content::parse(words.take()) : Content();
        if (kind == "at")
            row.placed = takeRectangle(words);
        if (kind == "line")
            looks.style.borders.top = 0.5;
        takeRowOptions(words, row, looks);

        if (kind == "row" || kind == "at")
            takeCells(words, row, looks);
        else if (kind == "line" || kind == "space")
            row.cells = {looks};
        else
            addColumnCells(kind, label, row, looks);
        words.expectEnd();
        return row;
    }

    static QRectF takeRectangle(Words& words) {
        const double left = words.takeLength();
        const double top = words.takeLength();
        const double width = words.takeLength();
        return {left, top, width, words.takeLength()};
    }

    /// What is not the row's own is what its cells start from.
    void takeRowOptions(Words& words, RowPlan& row, CellPlan& looks) const {
        while (!words.atCellEnd()) {
            if (const auto height = words.takeLengthIfAny())
                looks.leastHeight = *height;
            else if (words.takes("columns"))
                row.followsColumns = true;
            else if (!takeCondition(words, row.conditions))
                takeCellOption(words, looks, drafts_.styles);
        }
    }

    /// An empty cell may leave out its "" before a width.
    static bool beginsWithOption(const Words& words) {
        return words.next().kind == Word::Kind::Plain && words.next().text.front().isDigit();
    }

    void takeCells(Words& words, RowPlan& row, const CellPlan& looks) const {
        size_t spanned = 0;
        while (!words.isEmpty()) {
            words.take();
            CellPlan& cell = row.cells.emplace_back(looks);
            if (!words.atCellEnd() && !beginsWithOption(words))
                cell.content = Content::parse(words.take());
            cell.place = words.place();
            while (!words.atCellEnd())
                takeCellOption(words, cell, drafts_.styles);
            spanned += cell.span;
        }
        if (row.cells.empty())
            row.cells = {looks};
        if (row.followsColumns && spanned > drafts_.columns.size())
            words.fail("這一列的格數多於 column 的個數");
    }

    void addColumnCells(const QString& kind, const Content& label, RowPlan& row, const CellPlan& looks) const {
        row.followsColumns = true;
        bool labelGoesOn = true;
        for (const Words& words : drafts_.columns) {
            ColumnCells column = columnOf(words, looks);
            // A column that is left out has no width, so its cells need no condition.
            column.value.conditions.clear();
            if (kind == "values") {
                row.cells.push_back(column.value);
                continue;
            }
            CellPlan cell = looks;
            cell.place = column.value.place;
            cell.mask = column.value.mask;
            if (column.value.isAligned && !looks.isAligned && (kind == "headings" || column.foot)) {
                cell.style.align = column.value.style.align;
                cell.isAligned = true;
            }
            if (kind == "headings") {
                cell.content = column.heading;
                cell.alignedLike = column.value.content;
            } else if (column.foot) {
                cell.content = *column.foot;
                labelGoesOn = false;
            } else if (row.cells.empty()) {
                cell.content = label;
            } else if (labelGoesOn) {
                ++row.cells.front().span;
                continue;
            }
            row.cells.push_back(cell);
        }
    }

    const Drafts& drafts_;
    std::set<QString> used_;
    int cellCount_ = 0;
};

} // namespace

void parseBands(const Drafts& drafts, Layout& layout) {
    BandParser parser(drafts);
    layout.columns = parser.columns();
    layout.pageHeader = parser.band({"page-header"});
    layout.reportHeader = parser.band({"report-header"});
    layout.detail = parser.band({"detail"});
    layout.summary = parser.band({"summary"});
    layout.pageFooter = parser.band({"page-footer"});
    int level = 0;
    for (Group& group : layout.groups) {
        const QString suffix = '-' + QString::number(++level);
        group.header = parser.band({"group-header" + suffix, "group-header"});
        group.footer = parser.band({"group-footer" + suffix, "group-footer"});
    }
    parser.refuseUnusedBands(layout.place.file);
}

} // namespace nv::report
