#pragma once

// A layout as it is read from its text. The language is told in docs/customising.md.

#include "platform/report/content.h"
#include "platform/report/document.h"

#include <QMarginsF>

#include <functional>
#include <map>

namespace nv::report {

/// `if x` or `unless x`.
struct Condition {
    Content content;
    bool wanted = true;
};
using Conditions = std::vector<Condition>;

/// A fixed width, or else a share of the width that the fixed ones leave.
struct Width {
    std::optional<double> fixed;
    double share = 1;
};

/// What becomes of text that is too wide for its cell. Figures always shrink.
enum class Overflow { Wrap, Shrink, Clip };

struct CellPlan {
    Content content;
    Mask mask;
    Style style;
    bool isAligned = false;             ///< Otherwise numbers stand at the right and the rest at the left.
    std::optional<Content> alignedLike; ///< For a heading: what its column shows.
    Overflow overflow = Overflow::Wrap;
    Width width;
    int span = 1; ///< In a row that follows the columns.
    double leastHeight = 0;
    bool isPicture = false; ///< The content names a picture file.
    bool once = false;      ///< Left blank while it repeats the row before.
    Conditions conditions;
    Place place;
};

struct RowPlan {
    std::vector<CellPlan> cells;
    bool followsColumns = false;
    /// For `at`: where its cells lie, seen from where the next row begins. Such a row takes no room.
    std::optional<QRectF> placed;
    Conditions conditions;
};

struct Band {
    std::vector<RowPlan> rows;
    bool repeats = false; ///< A group header that is printed again on each further page of its group.
};

struct Column {
    Width width;
    Conditions conditions;
};

struct Group {
    std::vector<Content> keys;
    Content caption;
    bool startsPage = false;
    Band header;
    Band footer;
};

struct Labels {
    int across = 1;
    int down = 1;
    QSizeF size;
    QSizeF gap{0, 0};
    bool downwards = false; ///< Fill each column of the sheet before the next.
};

struct Criterion {
    Content content;
    Conditions conditions;
};

struct Layout {
    Place place; ///< The layout's first line, for faults that no one line causes.
    QSizeF paper{210 * pointsPerMm, 297 * pointsPerMm};
    QMarginsF margins;
    PrinterWishes printer;
    std::optional<Labels> labels;
    int rowsPerPage = 0; ///< 0 for as many as fit.
    bool fillsPages = false;

    std::map<QString, Content> definitions; ///< By `let`; the title is "$title".
    std::vector<Criterion> criteria;
    /// By `count`: the rows of data, which `$count` counts; every row when it has none. A line that a list prints
    /// among its rows without being one of them, such as a balance brought forward, is left out so.
    Conditions counted;
    std::vector<Column> columns;
    std::vector<Content> documentKeys; ///< By `each`.
    std::vector<Group> groups;

    Band pageHeader;
    Band reportHeader;
    Band detail;
    Band summary;
    Band pageFooter;
};

struct LayoutSource {
    QString file; ///< As messages name it.
    QString text;
};

/// Gives the layout that `use` names; throws Error when there is none.
using LayoutFinder = std::function<LayoutSource(const QString& name)>;

/// Throws LayoutError. The text is not trusted: its size and its figures are bounded, and it cannot loop.
Layout parseLayout(const LayoutSource& source, const LayoutFinder& find);

} // namespace nv::report
