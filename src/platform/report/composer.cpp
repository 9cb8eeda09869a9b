#include "platform/report/page_breaking.h"
#include "platform/report/row_setter.h"

#include <deque>

namespace nv::report {
namespace {

constexpr int rowsBetweenProgress = 200;
constexpr double smallestLabelScale = 0.5;

struct Cancelled {};

/// What the first pass keeps of a row of the body: enough to break the pages and to head each of them.
struct Mark {
    int row = 0;
    int depth = 0; ///< How many levels of groups are open around it.
    bool isDetail = false;
};

/// What one `each` key makes, or else the whole report. Its pages are numbered by themselves.
struct Section {
    Span rows;
    std::vector<Piece> pieces;
    std::vector<Mark> marks;
    /// For each level of groups, its runs in order.
    std::vector<std::vector<Span>> runs;
    int pageCount = 0;
    /// For each page, where its body begins and how tall it may be.
    std::vector<std::pair<double, double>> bodies;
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

/// A report is laid out twice over its rows, both times in order. The first pass sets each row only to learn its
/// height, and breaks the pages; the second sets the rows again a page at a time, now that the pages are counted, and
/// hands each page to the document as soon as it is whole. A short report keeps its rows from the first pass instead.
class Composer {
public:
    Composer(const Layout& layout, const RowList& rows, const Surroundings& surroundings)
        : layout_(layout), all_{0, rows.count()},
          surroundings_(surroundings), document_{.pages = Pages(surroundings.pagesInMemory)},
          evaluator_(layout, rows, surroundings), setter_(layout, evaluator_, surroundings, document_),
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
    enum class Pass { Measuring, Setting };

    static Context contextOf(Span document) { return {.row = document.begin, .band = document, .document = document}; }

    static Context atLastRow(Context context) {
        context.row = std::max(context.band.begin, context.band.end - 1);
        return context;
    }

    /// Both passes count, when there are two: the rows of the first, then those of the second after them.
    void tellProgress(int row) const {
        if (row % rowsBetweenProgress != 0 || !surroundings_.progress)
            return;
        const int passes = layout_.labels ? 1 : 2;
        if (!surroundings_.progress(row + (pass_ == Pass::Setting ? all_.end : 0), passes * all_.end))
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

    /// The runs of the group at `level` within `band`: the first pass finds them, the second takes them again.
    std::vector<Span> groupRuns(Section& section, size_t level, const Context& band) {
        if (section.runs.size() <= level)
            section.runs.resize(level + 1);
        std::vector<Span>& found = section.runs[level];
        if (pass_ == Pass::Measuring) {
            const std::vector<Span> runs = runsOf(layout_.groups[level].keys, band);
            found.insert(found.end(), runs.begin(), runs.end());
            return runs;
        }
        const auto first = std::ranges::lower_bound(found, band.band.begin, {}, &Span::begin);
        const auto last = std::ranges::lower_bound(first, found.end(), band.band.end, {}, &Span::begin);
        return {first, last};
    }

    void composeLabels(const Labels& labels) {
        const int perPage = labels.across * labels.down;
        const QSizeF pitch = labels.size + labels.gap;
        Context context = contextOf(all_);
        context.pages = context.pagesInAll = std::max(1, (all_.end + perPage - 1) / perPage);
        Page page;
        for (; context.row < all_.end; ++context.row) {
            tellProgress(context.row);
            context.page = context.row / perPage + 1;
            if (context.page > document_.pageCount() + 1)
                document_.pages.append(std::exchange(page, {}));
            // A label cannot grow, so a long address makes all its letters smaller.
            SetRows rows = setter_.set(layout_.detail, context);
            for (double scale = 0.95; heightOf(rows) > labels.size.height() && scale >= smallestLabelScale;
                 scale -= 0.05)
                rows = setter_.set(layout_.detail, context, scale);
            const int index = context.row % perPage;
            const int across = labels.downwards ? index / labels.down : index % labels.across;
            const int down = labels.downwards ? index % labels.down : index / labels.across;
            put(page, std::move(rows), room_.topLeft() + QPointF(across * pitch.width(), down * pitch.height()));
        }
        while (document_.pageCount() < context.pages)
            document_.pages.append(std::exchange(page, {}));
    }

    void composeSections() {
        std::vector<Section> sections;
        for (const Span rows : all_.count() > 0 ? runsOf(layout_.documentKeys, contextOf(all_)) : std::vector{all_})
            sections.push_back({rows});
        int pagesInAll = 0;
        for (Section& section : sections) {
            setBody(section);
            // Only counted now; the second pass breaks the pages again, one at a time, as it sets them.
            for (PageBreaker breaker = breakerOf(section); breaker.next();)
                ++section.pageCount;
            pagesInAll += section.pageCount;
        }
        pagesInAll_ = pagesInAll;
        pass_ = Pass::Setting;
        auto kept = kept_.begin();
        for (Section& section : sections) {
            PageBreaker breaker = breakerOf(section);
            breaker_ = &breaker;
            startSetting();
            if (keepsRows_)
                for (size_t piece = 0; piece < section.pieces.size(); ++piece)
                    takeRow(section, std::move(*kept++));
            else
                setBody(section);
            if (firstWaiting_ + std::ssize(waiting_) < std::ssize(section.pieces))
                throw LayoutError(layout_.place, "版面的程式兩次排版結果不同");
            emitPages(section, std::ssize(section.pieces));
            section = {};
        }
    }

    PageBreaker breakerOf(Section& section) {
        // The second time the pages are broken, their rooms are known.
        return {section.pieces,
                [this, &section](int page, int piece) {
                    return page <= std::ssize(section.bodies) ? section.bodies[page - 1].second
                                                              : roomOn(section, page, piece);
                },
                layout_.rowsPerPage};
    }

    void setBody(Section& section) {
        if (pass_ == Pass::Measuring) {
            // About a row of the body for each row: a list of a million rows is not copied as it grows.
            const qsizetype expected = section.rows.count() + section.rows.count() / 8 + 16;
            section.pieces.reserve(expected);
            section.marks.reserve(expected);
        }
        const Context context = contextOf(section.rows);
        detailsOnSlip_ = 0;
        addHeader(section, layout_.reportHeader, context);
        addLevel(section, context);
        fillSlip(section, context);
        addFooter(section, layout_.summary, atLastRow(context));
    }

    /// The groups of the next level within the rows of `context`; below the last level, the rows themselves.
    void addLevel(Section& section, Context context) {
        if (depth_ == layout_.groups.size()) {
            for (context.row = context.band.begin; context.row < context.band.end; ++context.row) {
                tellProgress(context.row);
                addDetail(section, context);
            }
            return;
        }
        const Group& group = layout_.groups[depth_];
        for (const Span rows : groupRuns(section, depth_, context)) {
            const Context inner{.row = rows.begin, .band = rows, .document = section.rows, .group = &group};
            startsPage_ |= group.startsPage && rows.begin != context.band.begin;
            addHeader(section, group.header, inner);
            ++depth_;
            addLevel(section, inner);
            if (group.startsPage)
                fillSlip(section, inner);
            addFooter(section, group.footer, atLastRow(inner));
            --depth_;
        }
    }

    /// The rows of a band keep together. False when it has none to print.
    bool add(Section& section, const Band& band, const Context& context, bool isDetail = false) {
        SetRows rows = setter_.set(band, context);
        for (SetRow& row : rows) {
            if (pass_ == Pass::Setting) {
                takeRow(section, std::move(row));
                continue;
            }
            section.pieces.push_back({row.height, row.lineHeight, row.lines, &row != &rows.back(),
                                      std::exchange(startsPage_, false), isDetail && &row == &rows.front()});
            section.marks.push_back({context.row, static_cast<int>(depth_), isDetail && !context.isFiller});
            keep(std::move(row));
        }
        return !rows.empty();
    }

    /// Rows of the first pass are kept while there are few of them.
    void keep(SetRow&& row) {
        if (!keepsRows_)
            return;
        keptCells_ += std::ssize(row.cells);
        if (keptCells_ > surroundings_.cellsKeptBetweenPasses) {
            keepsRows_ = false;
            kept_ = {};
        } else {
            kept_.push_back(std::move(row));
        }
    }

    void addDetail(Section& section, const Context& context) {
        if (add(section, layout_.detail, context, true))
            ++detailsOnSlip_;
    }

    void addHeader(Section& section, const Band& band, const Context& context) {
        if (add(section, band, context) && pass_ == Pass::Measuring)
            section.pieces.back().keepsWithNext = true;
    }

    /// A total never stands alone at the top of a page.
    void addFooter(Section& section, const Band& band, const Context& context) {
        const size_t before = section.pieces.size();
        if (add(section, band, context) && before > 0 && pass_ == Pass::Measuring)
            section.pieces[before - 1].keepsWithNext = true;
    }

    void fillSlip(Section& section, const Context& context) {
        Context filler = atLastRow(context);
        filler.isFiller = true;
        for (int count = std::exchange(detailsOnSlip_, 0); layout_.fillsPages && count % layout_.rowsPerPage != 0;
             ++count)
            add(section, layout_.detail, filler, true);
    }

    /// The groups that `piece` lies in and whose headers are already printed.
    std::vector<Context> openGroupsAt(const Section& section, int piece) const {
        const Mark& mark = section.marks[piece];
        std::vector<Context> open;
        for (int level = 0; level < mark.depth; ++level) {
            const std::vector<Span>& runs = section.runs[level];
            const Span rows = *std::prev(std::ranges::upper_bound(runs, mark.row, {}, &Span::begin));
            open.push_back(
                {.row = rows.begin, .band = rows, .document = section.rows, .group = &layout_.groups[level]});
        }
        return open;
    }

    /// The page header, then the headers of the groups that go on from the page before.
    SetRows headOf(const Section& section, int piece, Context context) {
        if (section.marks.empty())
            return setter_.set(layout_.pageHeader, context);
        context.row = section.marks[piece].row;
        SetRows rows = setter_.set(layout_.pageHeader, context);
        if (context.page > 1)
            for (const Context& open : openGroupsAt(section, piece))
                if (open.group->header.repeats)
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
        context.row = section.marks.empty() ? context.row : section.marks[piece].row;
        context.page = page;
        double head = 0;
        double foot = 0;
        for (const int pages : {page, page + 1}) {
            context.pages = context.pagesInAll = pages;
            head = std::max(head, heightOf(headOf(section, piece, context)));
            foot = std::max(foot, heightOf(setter_.set(layout_.pageFooter, context)));
        }
        if (head + foot >= room_.height() && !section.marks.empty())
            throw LayoutError(layout_.place, "頁首與頁尾已佔滿整頁");
        section.bodies.emplace_back(room_.top() + head, room_.height() - head - foot);
        return section.bodies.back().second;
    }

    void startSetting() {
        waiting_.clear();
        firstWaiting_ = 0;
        pagesDone_ = 0;
        page_ = breaker_->next();
    }

    /// The rows of the second pass wait until their page is whole.
    void takeRow(Section& section, SetRow&& row) {
        // A program in the layout that answers otherwise the second time would put rows where others were measured.
        const qsizetype piece = firstWaiting_ + std::ssize(waiting_);
        if (piece >= std::ssize(section.pieces) || section.marks[piece].row != row.context.row ||
            section.pieces[piece].height != row.height)
            throw LayoutError(layout_.place, "版面的程式兩次排版結果不同");
        waiting_.push_back(std::move(row));
        emitPages(section, firstWaiting_ + std::ssize(waiting_));
    }

    /// Hands on the pages whose pieces are all set, those before `setPieces`, and lets their rows go.
    void emitPages(Section& section, qsizetype setPieces) {
        while (page_ && (page_->empty() || page_->back().piece < setPieces)) {
            document_.pages.append(pageOf(section, *page_, ++pagesDone_));
            page_ = breaker_->next();
            const qsizetype next = page_ && !page_->empty() ? page_->front().piece : setPieces;
            for (; firstWaiting_ < next; ++firstWaiting_)
                waiting_.pop_front();
        }
    }

    /// A row counts on the page where it begins.
    static Span detailRowsOn(const Section& section, const Slices& slices) {
        std::optional<Span> rows;
        for (const Slice& slice : slices) {
            const Mark& mark = section.marks[slice.piece];
            if (mark.isDetail && section.pieces[slice.piece].counts && slice.firstLine == 0)
                rows = Span{rows ? rows->begin : mark.row, mark.row + 1};
        }
        return rows.value_or(Span());
    }

    Page pageOf(Section& section, const Slices& slices, int number) {
        Context context = contextOf(section.rows);
        context.pageRows = detailRowsOn(section, slices);
        context.page = number;
        context.pages = section.pageCount;
        context.pagesInAll = pagesInAll_;

        Page page;
        put(page, headOf(section, slices.empty() ? 0 : slices.front().piece, context), room_.topLeft());
        for (const Slice& slice : slices) {
            SetRow& row = waiting_[slice.piece - firstWaiting_];
            const bool isSplit = slice.lines < row.lines;
            std::vector<Cell> cells = isSplit             ? row.cells
                                      : row.dependsOnPage ? setter_.set(*row.plan, onPage(row.context, context)).cells
                                                          : std::move(row.cells);
            for (Cell& cell : cells) {
                if (isSplit)
                    keepLines(cell, slice);
                if (!row.plan->placed)
                    cell.box.setHeight(slice.height);
                cell.box.translate(room_.left(), section.bodies[number - 1].first + slice.top);
                page.cells.push_back(std::move(cell));
            }
            context.row = row.context.row;
        }
        SetRows foot = setter_.set(layout_.pageFooter, context);
        const double footTop = room_.bottom() - heightOf(foot);
        put(page, std::move(foot), {room_.left(), footTop});
        return page;
    }

    const Layout& layout_;
    const Span all_;
    const Surroundings& surroundings_;
    Document document_;
    Evaluator evaluator_;
    RowSetter setter_;
    const QRectF room_;
    Pass pass_ = Pass::Measuring;
    size_t depth_ = 0;        ///< The levels of groups open around the row being set.
    bool startsPage_ = false; ///< The next row of the body begins a page.
    int detailsOnSlip_ = 0;
    int pagesInAll_ = 0;
    bool keepsRows_ = true;
    qsizetype keptCells_ = 0;
    std::vector<SetRow> kept_;
    PageBreaker* breaker_ = nullptr;
    std::optional<Slices> page_; ///< The next page to be made.
    std::deque<SetRow> waiting_; ///< The rows of the second pass from the first piece of the page being made.
    qsizetype firstWaiting_ = 0;
    int pagesDone_ = 0;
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
