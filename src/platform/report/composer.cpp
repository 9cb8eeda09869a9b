#include "platform/report/page_breaking.h"
#include "platform/report/row_setter.h"

namespace nv::report {
namespace {

constexpr int rowsBetweenProgress = 200;
constexpr double smallestLabelScale = 0.5;

struct Cancelled {};

/// A row of the body, with the groups that it lies in and whose headers are already printed.
struct BodyRow {
    SetRow row;
    std::vector<Context> openGroups;
    bool isDetail = false;
};

/// What one `each` key makes, or else the whole report. Its pages are numbered by themselves.
struct Section {
    Span rows;
    std::vector<BodyRow> body;
    std::vector<Piece> pieces;
    std::vector<Slices> pages;
    std::vector<double> bodyTops;
};

/// The lines of a cell that fall on one page.
void keepLines(Cell& cell, const Slice& slice) {
    cell.text = cell.text.section('\n', slice.firstLine, slice.firstLine + slice.lines - 1);
    cell.unbroken.clear();
    if (slice.firstLine > 0) {
        cell.value = {};
        cell.picture = -1;
    }
}

void put(Page& page, SetRows rows, QPointF at) {
    for (SetRow& row : rows) {
        for (Cell& cell : row.cells) {
            cell.box.translate(at);
            page.cells.push_back(std::move(cell));
        }
        at.ry() += row.height;
    }
}

class Composer {
public:
    Composer(const Layout& layout, const RowList& rows, const Surroundings& surroundings)
        : layout_(layout), all_{0, rows.count()}, surroundings_(surroundings), evaluator_(layout, rows, surroundings),
          setter_(layout, evaluator_, surroundings, document_),
          room_(QRectF({}, layout.paper).marginsRemoved(layout.margins)) {}

    Document run() {
        document_.paper = layout_.paper;
        document_.printer = layout_.printer;
        document_.dateFormat = surroundings_.dateFormat;
        if (const auto title = layout_.definitions.find("$title"); title != layout_.definitions.end())
            document_.title = evaluator_.show(title->second, {}, contextOf(all_)).text;
        setter_.setWidth(layout_.labels ? layout_.labels->size.width() : room_.width(), contextOf(all_));
        if (layout_.labels)
            composeLabels(*layout_.labels);
        else
            composeSections();
        return std::move(document_);
    }

private:
    static Context contextOf(Span document) { return {.row = document.begin, .band = document, .document = document}; }

    static Context atLastRow(Context context) {
        context.row = std::max(context.band.begin, context.band.end - 1);
        return context;
    }

    void tellProgress(int row) const {
        if (row % rowsBetweenProgress == 0 && surroundings_.progress && !surroundings_.progress(row, all_.end))
            throw Cancelled();
    }

    /// The runs of neighbouring rows that agree in `keys`.
    std::vector<Span> runsOf(const std::vector<Content>& keys, Context context) {
        std::vector<Span> runs;
        Values current;
        for (context.row = context.band.begin; context.row < context.band.end; ++context.row) {
            Values values;
            for (const Content& key : keys)
                values.push_back(evaluator_.valueOf(key, context));
            if (runs.empty() || values != current)
                runs.push_back({context.row});
            runs.back().end = context.row + 1;
            current = std::move(values);
        }
        return runs;
    }

    void composeLabels(const Labels& labels) {
        const int perPage = labels.across * labels.down;
        const QSizeF pitch = labels.size + labels.gap;
        Context context = contextOf(all_);
        context.pages = context.pagesInAll = std::max(1, (all_.end + perPage - 1) / perPage);
        document_.pages.resize(context.pages);
        for (; context.row < all_.end; ++context.row) {
            tellProgress(context.row);
            context.page = context.row / perPage + 1;
            // A label cannot grow, so a long address makes all its letters smaller.
            SetRows rows = setter_.set(layout_.detail, context);
            for (double scale = 0.95; heightOf(rows) > labels.size.height() && scale >= smallestLabelScale;
                 scale -= 0.05)
                rows = setter_.set(layout_.detail, context, scale);
            const int index = context.row % perPage;
            const int across = labels.downwards ? index / labels.down : index % labels.across;
            const int down = labels.downwards ? index % labels.down : index / labels.across;
            put(document_.pages[context.page - 1], std::move(rows),
                room_.topLeft() + QPointF(across * pitch.width(), down * pitch.height()));
        }
        for (Page& page : document_.pages)
            page.cells.shrink_to_fit();
    }

    void composeSections() {
        std::vector<Section> sections;
        for (const Span rows : all_.count() > 0 ? runsOf(layout_.documentKeys, contextOf(all_)) : std::vector{all_})
            sections.push_back({rows});
        int pagesInAll = 0;
        for (Section& section : sections) {
            setBody(section);
            section.pages = breakPages(
                section.pieces, [&](int page, int piece) { return roomOn(section, page, piece); }, layout_.rowsPerPage);
            pagesInAll += static_cast<int>(section.pages.size());
        }
        for (Section& section : sections)
            for (int page = 1; page <= std::ssize(section.pages); ++page)
                document_.pages.push_back(pageOf(section, page, pagesInAll));
    }

    void setBody(Section& section) {
        const Context context = contextOf(section.rows);
        detailsOnSlip_ = 0;
        addHeader(section, layout_.reportHeader, context);
        addLevel(section, context);
        fillSlip(section, context);
        addFooter(section, layout_.summary, atLastRow(context));
    }

    /// The groups of the next level within the rows of `context`; below the last level, the rows themselves.
    void addLevel(Section& section, Context context) {
        if (openGroups_.size() == layout_.groups.size()) {
            for (context.row = context.band.begin; context.row < context.band.end; ++context.row) {
                tellProgress(context.row);
                addDetail(section, context);
            }
            return;
        }
        const Group& group = layout_.groups[openGroups_.size()];
        for (const Span rows : runsOf(group.keys, context)) {
            const Context inner{.row = rows.begin, .band = rows, .document = section.rows, .group = &group};
            startsPage_ |= group.startsPage && rows.begin != context.band.begin;
            addHeader(section, group.header, inner);
            openGroups_.push_back(inner);
            addLevel(section, inner);
            if (group.startsPage)
                fillSlip(section, inner);
            addFooter(section, group.footer, atLastRow(inner));
            openGroups_.pop_back();
        }
    }

    /// The rows of a band keep together. False when it has none to print.
    bool add(Section& section, const Band& band, const Context& context, bool isDetail = false) {
        SetRows rows = setter_.set(band, context);
        for (SetRow& row : rows) {
            section.pieces.push_back({row.height, row.lines, row.lineHeight, &row != &rows.back(),
                                      std::exchange(startsPage_, false), isDetail && &row == &rows.front()});
            section.body.push_back({std::move(row), openGroups_, isDetail && !context.isFiller});
        }
        return !rows.empty();
    }

    void addDetail(Section& section, const Context& context) {
        if (add(section, layout_.detail, context, true))
            ++detailsOnSlip_;
    }

    void addHeader(Section& section, const Band& band, const Context& context) {
        if (add(section, band, context))
            section.pieces.back().keepsWithNext = true;
    }

    /// A total never stands alone at the top of a page.
    void addFooter(Section& section, const Band& band, const Context& context) {
        const size_t before = section.pieces.size();
        if (add(section, band, context) && before > 0)
            section.pieces[before - 1].keepsWithNext = true;
    }

    void fillSlip(Section& section, const Context& context) {
        Context filler = atLastRow(context);
        filler.isFiller = true;
        for (int count = std::exchange(detailsOnSlip_, 0); layout_.fillsPages && count % layout_.rowsPerPage != 0;
             ++count)
            add(section, layout_.detail, filler, true);
    }

    /// The page header, then the headers of the groups that go on from the page before.
    SetRows headOf(const Section& section, int piece, Context context) {
        if (section.body.empty())
            return setter_.set(layout_.pageHeader, context);
        context.row = section.body[piece].row.context.row;
        SetRows rows = setter_.set(layout_.pageHeader, context);
        for (const Context& open : section.body[piece].openGroups)
            if (open.group->header.repeats && context.page > 1)
                std::ranges::move(setter_.set(open.group->header, onPage(open, context)), std::back_inserter(rows));
        return rows;
    }

    static Context onPage(Context context, const Context& page) {
        context.pageRows = page.pageRows;
        context.page = page.page;
        context.pages = page.pages;
        context.pagesInAll = page.pagesInAll;
        return context;
    }

    /// Whether this page is the last is not known yet, so there is room for the header and footer of either case.
    double roomOn(Section& section, int page, int piece) {
        Context context = contextOf(section.rows);
        context.row = section.body.empty() ? context.row : section.body[piece].row.context.row;
        context.page = page;
        double head = 0;
        double foot = 0;
        for (const int pages : {page, page + 1}) {
            context.pages = context.pagesInAll = pages;
            head = std::max(head, heightOf(headOf(section, piece, context)));
            foot = std::max(foot, heightOf(setter_.set(layout_.pageFooter, context)));
        }
        if (head + foot >= room_.height() && !section.body.empty())
            throw LayoutError(layout_.place, "頁首與頁尾已佔滿整頁");
        section.bodyTops.push_back(room_.top() + head);
        return room_.height() - head - foot;
    }

    /// A row counts on the page where it begins.
    static Span detailRowsOn(const Section& section, const Slices& slices) {
        std::optional<Span> rows;
        for (const Slice& slice : slices) {
            const BodyRow& body = section.body[slice.piece];
            if (body.isDetail && section.pieces[slice.piece].counts && slice.firstLine == 0)
                rows = Span{rows ? rows->begin : body.row.context.row, body.row.context.row + 1};
        }
        return rows.value_or(Span());
    }

    Page pageOf(Section& section, int number, int pagesInAll) {
        const Slices& slices = section.pages[number - 1];
        Context context = contextOf(section.rows);
        context.pageRows = detailRowsOn(section, slices);
        context.page = number;
        context.pages = static_cast<int>(section.pages.size());
        context.pagesInAll = pagesInAll;

        Page page;
        put(page, headOf(section, slices.empty() ? 0 : slices.front().piece, context), room_.topLeft());
        for (const Slice& slice : slices) {
            SetRow& row = section.body[slice.piece].row;
            const bool isSplit = slice.lines < row.lines;
            std::vector<Cell> cells = isSplit             ? row.cells
                                      : row.dependsOnPage ? setter_.set(*row.plan, onPage(row.context, context)).cells
                                                          : std::move(row.cells);
            for (Cell& cell : cells) {
                if (isSplit)
                    keepLines(cell, slice);
                if (!row.plan->placed)
                    cell.box.setHeight(slice.height);
                cell.box.translate(room_.left(), section.bodyTops[number - 1] + slice.top);
                page.cells.push_back(std::move(cell));
            }
            context.row = row.context.row;
        }
        SetRows foot = setter_.set(layout_.pageFooter, context);
        const double footTop = room_.bottom() - heightOf(foot);
        put(page, std::move(foot), {room_.left(), footTop});
        // A page is kept until the last one is shown, so it holds no room to grow.
        page.cells.shrink_to_fit();
        return page;
    }

    const Layout& layout_;
    const Span all_;
    const Surroundings& surroundings_;
    Document document_;
    Evaluator evaluator_;
    RowSetter setter_;
    const QRectF room_;
    std::vector<Context> openGroups_;
    bool startsPage_ = false; ///< The next row of the body begins a page.
    int detailsOnSlip_ = 0;
};

} // namespace

std::optional<Document> compose(const Layout& layout, const RowList& rows, const Surroundings& surroundings) {
    try {
        return Composer(layout, rows, surroundings).run();
    } catch (const Cancelled&) {
        return std::nullopt;
    }
}

} // namespace nv::report
