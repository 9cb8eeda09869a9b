/*
 * Turns rows of a layout into measured cells. setWidth comes before any row that follows the
 * columns, because widthsOf sums the column widths it settles and remembers the result for each
 * plan. For each cell, set asks the evaluator for the text, picks an alignment, lets fit shrink,
 * clip or wrap the text to the cell's width, and raises the row's height to the tallest cell.
 * Styles and pictures go into the shared document, and cells refer to them by index.
 */
#include "platform/report/row_setter.h"

#include "platform/report/pictures.h"

#include <cmath>
#include <numeric>

namespace nv::report {
namespace {

/// Text shrinks to this share of its size at most; what is still too wide then wraps.
constexpr double smallestShrink = 0.7;
// Room kept for each width without a fixed value when the fixed ones have to be squeezed.
constexpr double leastShareWidth = 8 * pointsPerMm;
constexpr double usualPictureHeight = 25 * pointsPerMm;

/// Fixed widths that leave the others too little are all made narrower, so that nothing runs off the paper.
std::vector<double> shareOut(const std::vector<Width>& widths, double room) {
    double fixed = 0;
    double shares = 0;
    double reserved = 0;
    for (const Width& width : widths) {
        fixed += width.fixed.value_or(0);
        shares += width.fixed ? 0 : width.share;
        reserved += width.fixed ? 0 : leastShareWidth;
    }
    // With 190 mm of room, fixed widths of 150 and 60 and one share, squeeze is 190 / (210 + 8),
    // about 0.87: the fixed ones take 183 mm and the share gets the other 7. Without fixed widths
    // it stays 1, which also avoids 0 / 0 when every width is a fixed 0.
    const double squeeze = fixed > 0 ? std::min(1.0, room / (fixed + reserved)) : 1;
    std::vector<double> result;
    for (const Width& width : widths)
        result.push_back(width.fixed ? *width.fixed * squeeze : (room - fixed * squeeze) * width.share / shares);
    return result;
}

/// Memos come with any kind of line end, and with tabs.
QString tidied(QString text) {
    // Blank lines at the end would otherwise be counted as lines and make the row taller.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (std::ranges::none_of(std::as_const(text), [](QChar character) { return character < ' '; }))
        return text;
    // The pair goes first: were a lone '\r' replaced before it, "a\r\nb" would become two line
    // breaks instead of one.
    text.replace("\r\n", "\n").replace('\r', '\n').replace('\t', "    ");
    return text.removeIf([](QChar character) { return character < ' ' && character != '\n'; });
}

/// A code or a telephone number, which reads badly when broken.
bool isOneWord(const QString& text) {
    // Chinese text fails the test, so fit may wrap it at once, while a code is shrunk first if
    // that is enough.
    return std::ranges::all_of(text, [](QChar character) { return character > ' ' && character.unicode() < 0x80; });
}

} // namespace

// The sum starts from 0.0, since an int 0 would cut the fraction off every partial sum.
double heightOf(const SetRows& rows) {
    return std::accumulate(rows.begin(), rows.end(), 0.0,
                           [](double sum, const SetRow& row) { return sum + row.height; });
}

// All four are kept as references and must outlive the setter.
RowSetter::RowSetter(const Layout& layout, Evaluator& evaluator, const Surroundings& surroundings, Document& document)
    : layout_(layout), evaluator_(evaluator), surroundings_(surroundings), document_(document) {}

// A hidden column stays in the list with a fixed width of 0, so that the spans of cells still
// count the right columns. The remembered plan widths come from the old column widths and have to
// go with them.
void RowSetter::setWidth(double width, const Context& context) {
    std::vector<Width> widths;
    for (const Column& column : layout_.columns)
        widths.push_back(evaluator_.holds(column.conditions, context) ? column.width : Width{.fixed = 0});
    width_ = width;
    columnWidths_ = shareOut(widths, width);
    planWidths_.clear();
}

// The key is the plan's address, so plans must stay where they are while their widths are
// remembered. The returned reference holds until setWidth clears the map; adding other plans does
// not move it.
const std::vector<double>& RowSetter::widthsOf(const RowPlan& plan) {
    auto [known, isNew] = planWidths_.try_emplace(&plan);
    std::vector<double>& widths = known->second;
    if (!isNew)
        return widths;
    if (!plan.followsColumns) {
        std::vector<Width> shares;
        for (const CellPlan& cell : plan.cells)
            shares.push_back(cell.width);
        // A placed row shares out its own rectangle, any other the whole width.
        return widths = shareOut(shares, plan.placed ? plan.placed->width() : width_);
    }
    auto column = columnWidths_.begin();
    for (const CellPlan& cell : plan.cells) {
        // Columns of 50, 0 and 30 with spans of 2 and 1 give cells of 50 and 30. A span that
        // reaches past the last column stops there, and cells after it get a width of 0.
        const auto next = std::ranges::next(column, cell.span, columnWidths_.end());
        widths.push_back(std::accumulate(std::exchange(column, next), next, 0.0));
    }
    return widths;
}

SetRows RowSetter::set(const Band& band, const Context& context, double scale) {
    SetRows rows;
    for (const RowPlan& plan : band.rows)
        if (evaluator_.holds(plan.conditions, context))
            rows.push_back(set(plan, context, scale));
    return rows;
}

SetRow RowSetter::set(const RowPlan& plan, const Context& context, double scale) {
    SetRow row{&plan, context};
    // The answer is dropped here; the one asked for after the cells is what dependsOnPage keeps.
    evaluator_.askedAboutPage();
    const QPointF origin = plan.placed ? plan.placed->topLeft() : QPointF();
    const std::vector<double>& widths = widthsOf(plan);
    double left = origin.x();
    row.cells.reserve(plan.cells.size());
    // `left` moves on in the loop header, so that a skipped cell advances it too.
    for (size_t index = 0; index < plan.cells.size(); left += widths[index++]) {
        const CellPlan& cellPlan = plan.cells[index];
        // No cell is made for a hidden column, so positions in row.cells need not match those in
        // plan.cells.
        if (widths[index] <= 0)
            continue;
        Shown shown = shownIn(cellPlan, context);
        Style style = cellPlan.style;
        style.size *= scale;
        style.align = alignmentOf(cellPlan, shown, context);
        Cell cell{.box = {left, origin.y(), widths[index], 0}};
        double height = cellPlan.leastHeight * scale;
        if (cellPlan.isPicture) {
            cell.picture = pictureOf(shown.text.trimmed());
            if (cell.picture >= 0 && height == 0)
                height = usualPictureHeight * scale;
        } else if (!cellPlan.content.parts.empty()) {
            // Measured before fit can shrink the style, so that a row does not get lower because
            // its text was shrunk.
            const double leastHeight = lineHeightOf(style) + 2 * topPadding;
            cell.text = tidied(std::move(shown.text));
            // fit looks at the cell's value to tell figures from text, so the value has to be in
            // place before it is called.
            cell.value = std::move(shown.value);
            fit(cell, style, cellPlan);
            const int lines = static_cast<int>(cell.text.count('\n')) + 1;
            // Two shrunk lines use up the padding before they make the row taller: a slip keeps its ten rows.
            const bool isTight = lines == 2 && cellPlan.overflow == Overflow::Shrink && !cell.unbroken.isEmpty();
            height = std::max({height, leastHeight, lines * lineHeightOf(style) + (isTight ? 0 : 2 * topPadding)});
            if (lines > 1 && !isTight) {
                row.lines = std::max(row.lines, lines);
                row.lineHeight = std::max(row.lineHeight, lineHeightOf(style));
            }
        }
        // Looked up only now, as fit may have changed the size.
        cell.style = indexOf(style);
        row.height = std::max(row.height, height);
        row.cells.push_back(std::move(cell));
    }
    // The most lines and the tallest line may come from different cells: three lines of 10 beside
    // two of 14 make 3 * 14 plus padding, so that one line height serves the whole row.
    row.height = std::max(row.height, row.lines > 1 ? row.lines * row.lineHeight + 2 * topPadding : 0);
    // Boxes get their height last, when the tallest cell is known.
    for (Cell& cell : row.cells)
        cell.box.setHeight(plan.placed ? plan.placed->height() : row.height);
    // A placed row has its own spot on the page, so it takes no height among the others and is not
    // split.
    if (plan.placed) {
        row.height = 0;
        row.lines = 1;
    }
    row.dependsOnPage = evaluator_.askedAboutPage();
    return row;
}

// An empty result still leaves a cell with its box and style; only its content is missing.
Shown RowSetter::shownIn(const CellPlan& plan, const Context& context) {
    if (context.isFiller || !evaluator_.holds(plan.conditions, context))
        return {};
    Shown shown = evaluator_.show(plan.content, plan.mask, context);
    // Compares with the row just before, as that row would show it: A, A, B, A appears as A,
    // blank, B, A. The first row of the band has nothing to compare with and shows its text.
    if (plan.once && context.row > context.band.begin) {
        Context before = context;
        --before.row;
        if (evaluator_.show(plan.content, plan.mask, before).text == shown.text)
            return {};
    }
    return shown;
}

Align RowSetter::alignmentOf(const CellPlan& plan, const Shown& shown, const Context& context) {
    if (plan.isAligned)
        return plan.style.align;
    if (plan.isPicture)
        return Align::Centre;
    bool isNumber = shown.value.kind() == Value::Kind::Number;
    // A heading is aligned like its column, which a bare field is in every row: the page's row is read only for
    // what is worked out.
    if (plan.alignedLike && plan.alignedLike->isValue()) {
        // The value itself is worked out only when neither mask is for numbers and the kind is
        // unknown.
        const std::optional<Value::Kind> kind = evaluator_.kindOf(*plan.alignedLike);
        isNumber = plan.mask.isForNumbers() || plan.alignedLike->parts[0].mask.isForNumbers() ||
                   kind.value_or(Value::Kind::Text) == Value::Kind::Number ||
                   (!kind && evaluator_.valueOf(*plan.alignedLike, context).kind() == Value::Kind::Number);
    }
    return isNumber ? Align::Right : Align::Left;
}

void RowSetter::fit(Cell& cell, Style& style, const CellPlan& plan) {
    // At least 1, so that a cell narrower than its padding still leaves a positive size to shrink
    // to.
    const double room = std::max(1.0, roomIn(cell.box.width(), style.align));
    const bool isOneLine = !cell.text.contains('\n');
    const double width = isOneLine ? ruler_.widthOf(cell.text, style) : 0;
    if (isOneLine && width <= room)
        return;

    // Numbers, dates and logical values are not clipped: 12345 cut to 123 would read as another
    // number.
    const bool isFigure = cell.value.kind() != Value::Kind::Text;
    if (plan.overflow == Overflow::Clip && !isFigure) {
        cell.text = ruler_.clipped(cell.text, style, room);
        return;
    }
    // At size 10 with 80 of room for a width of 100, the text shrinks to 8 and is done. With 50 of
    // room a figure shrinks to 5, text with Overflow::Shrink goes to 7 and then wraps, and a
    // single word under another overflow keeps 10 and is broken.
    if (isOneLine && (isFigure || plan.overflow == Overflow::Shrink || isOneWord(cell.text))) {
        const bool fitsShrunk = isFigure || room / width >= smallestShrink;
        if (fitsShrunk || plan.overflow == Overflow::Shrink) {
            const double size = style.size * (fitsShrunk ? room / width : smallestShrink);
            // Rounded down to a whole step of 1 / fontMagnification, as rounding up could make the
            // text too wide again; one step is the least.
            style.size = std::max(1.0, std::floor(size * fontMagnification)) / fontMagnification;
        }
        if (fitsShrunk)
            return;
    }
    QString broken = ruler_.linesOf(cell.text, style, room).join('\n');
    if (broken != cell.text)
        cell.unbroken = std::exchange(cell.text, std::move(broken));
}

// Failures are remembered as -1 too, so a missing file is looked for once, however many rows name
// it. The index is the size of the list before the picture is added.
int RowSetter::pictureOf(const QString& written) {
    if (!pictures_.contains(written)) {
        const QByteArray picture =
            written.isEmpty() ? QByteArray() : pictureForPrint(surroundings_.picturePath(written));
        pictures_[written] = picture.isEmpty() ? -1 : static_cast<int>(document_.pictures.size());
        if (!picture.isEmpty())
            document_.pictures.push_back(picture);
    }
    return pictures_[written];
}

// New styles go to the end, which keeps the indexes already given to cells valid.
int RowSetter::indexOf(const Style& style) {
    auto& styles = document_.styles;
    const auto index = std::ranges::find(styles, style) - styles.begin();
    if (index == std::ssize(styles))
        styles.push_back(style);
    return static_cast<int>(index);
}

} // namespace nv::report
