#pragma once

#include "platform/report/evaluator.h"
#include "platform/report/lettering.h"

namespace nv::report {

/// A row with its text set, lying at the top left corner of its room.
struct SetRow {
    const RowPlan* plan = nullptr;
    Context context;
    std::vector<Cell> cells;
    double height = 0;
    int lines = 1; ///< Of its tallest cell, when the row can be split between them.
    double lineHeight = 0;
    bool dependsOnPage = false;
};

using SetRows = std::vector<SetRow>;
double heightOf(const SetRows& rows);

/// Turns rows of a layout into cells, whose styles and pictures it adds to the document.
class RowSetter {
public:
    RowSetter(const Layout& layout, Evaluator& evaluator, const Surroundings& surroundings, Document& document);

    /// Shares out `width` among the columns that are shown in `context`.
    void setWidth(double width, const Context& context);
    /// The rows whose conditions hold. `scale` makes letters and heights smaller.
    SetRows set(const Band& band, const Context& context, double scale = 1);
    SetRow set(const RowPlan& plan, const Context& context, double scale = 1);

private:
    /// Shared out once for each plan, until the width changes.
    const std::vector<double>& widthsOf(const RowPlan& plan);
    Shown shownIn(const CellPlan& plan, const Context& context);
    Align alignmentOf(const CellPlan& plan, const Shown& shown, const Context& context);
    void fit(Cell& cell, Style& style, const CellPlan& plan);
    int pictureOf(const QString& written);
    int indexOf(const Style& style);

    const Layout& layout_;
    Evaluator& evaluator_;
    const Surroundings& surroundings_;
    Document& document_;
    Ruler ruler_;
    double width_ = 0;
    std::vector<double> columnWidths_;
    std::map<const RowPlan*, std::vector<double>> planWidths_;
    QHash<QString, int> pictures_;
};

} // namespace nv::report
