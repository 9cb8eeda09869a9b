#include "platform/report/kept_rows.h"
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
    /// For each page, where its body begins and how tall it may be, and the piece that it begins with.
    struct Body {
        double top = 0;
        double height = 0;
        int piece = 0;
        /// The heights of its header and footer, and whether either asked about the page, so that a count of the
        /// pages that it did not ask about measures it no more.
        double head = 0;
        double foot = 0;
        bool headAsksPage = false;
        bool footAsksPage = false;
        friend bool operator==(const Body& left, const Body& right) {
            return left.top == right.top && left.height == right.height && left.piece == right.piece;
        }
    };
    std::vector<Body> bodies;
    /// The counts of its pages and of the report's, as they came out, that the page header and footer are measured
    /// for besides the page's own number and the next.
    std::vector<std::pair<int, int>> counts;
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

/// A report is laid out in two passes. The first reads and sets each row, in order, to learn its height, keeps it as
/// set, and breaks the pages; the second takes the kept rows back a page at a time, now that the pages are counted,
/// and hands each page to the document as soon as it is whole. So every row is read and set once, and the pages show
/// the rows as the first pass read them, however another station changes them meanwhile; only what asks about its
/// page (a page header or footer, a "page n of m") is set again on its page.
class Composer {
public:
    Composer(const Layout& layout, const RowList& rows, const Surroundings& surroundings)
        : layout_(layout), all_{0, rows.count()},
          surroundings_(surroundings), document_{.pages = Pages(surroundings.pagesInMemory)},
          evaluator_(layout, rows, surroundings), setter_(layout, evaluator_, surroundings, document_),
          room_(QRectF({}, layout.paper).marginsRemoved(layout.margins)), kept_(surroundings.setRowsInMemory) {}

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

    /// The runs of the group at `level` within `band`, kept to head each page.
    std::vector<Span> groupRuns(Section& section, size_t level, const Context& band) {
        if (section.runs.size() <= level)
            section.runs.resize(level + 1);
        const std::vector<Span> runs = runsOf(layout_.groups[level].keys, band);
        section.runs[level].insert(section.runs[level].end(), runs.begin(), runs.end());
        return runs;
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
        for (Section& section : sections)
            setBody(section);
        countPages(sections);
        pass_ = Pass::Setting;
        for (Section& section : sections) {
            PageBreaker breaker = breakerOf(section);
            breaker_ = &breaker;
            startSetting();
            for (size_t piece = 0; piece < section.pieces.size(); ++piece) {
                if (section.marks[piece].isDetail)
                    tellProgress(section.marks[piece].row);
                takeRow(section, kept_.next());
            }
            emitPages(section, std::ssize(section.pieces));
            section = {};
        }
    }

    /// Only counted now; the second pass breaks the pages again, one at a time, as it sets them. "Page n of m" is
    /// as tall as its count makes it, which is known only once the pages are broken: measured again for that count,
    /// a header or footer that takes room from a page has the pages broken again, until the count stays.
    void countPages(std::vector<Section>& sections) {
        for (;;) {
            int pagesInAll = 0;
            for (Section& section : sections) {
                section.bodies.clear();
                section.pageCount = 0;
                for (PageBreaker breaker = breakerOf(section); breaker.next();)
                    ++section.pageCount;
                pagesInAll += section.pageCount;
            }
            pagesInAll_ = pagesInAll;
            bool settled = true;
            for (Section& section : sections) {
                const std::pair count{section.pageCount, pagesInAll};
                if (std::ranges::find(section.counts, count) != section.counts.end())
                    continue;
                section.counts.push_back(count);
                for (int page = 1; settled && page <= section.pageCount; ++page) {
                    const Section::Body& body = section.bodies[page - 1];
                    settled =
                        !(body.headAsksPage || body.footAsksPage) || bodyOf(section, page, body.piece, &body) == body;
                }
            }
            if (settled)
                return;
        }
    }

    PageBreaker breakerOf(Section& section) {
        // The second time the pages are broken, their rooms are known.
        return {section.pieces,
                [this, &section](int page, int piece) {
                    return page <= std::ssize(section.bodies) ? section.bodies[page - 1].height
                                                              : roomOn(section, page, piece);
                },
                layout_.rowsPerPage};
    }

    void setBody(Section& section) {
        // About a row of the body for each row: a list of a million rows is not copied as it grows.
        const qsizetype expected = section.rows.count() + section.rows.count() / 8 + 16;
        section.pieces.reserve(expected);
        section.marks.reserve(expected);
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
            section.pieces.push_back({row.height, row.lineHeight, row.lines, &row != &rows.back(),
                                      std::exchange(startsPage_, false), isDetail && &row == &rows.front()});
            section.marks.push_back({context.row, static_cast<int>(depth_), isDetail && !context.isFiller});
            kept_.append(std::move(row));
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

    /// Whether this page is the last is not known yet, so there is room for the header and footer of either case,
    /// and of each count that the pages have come to.
    /// A header or footer that does not ask about the page is as tall for every count: it is measured once, and
    /// not again where `known` measured it before.
    Section::Body bodyOf(const Section& section, int page, int piece, const Section::Body* known = nullptr) {
        Context context = contextOf(section.rows);
        context.row = section.marks.empty() ? context.row : section.marks[piece].row;
        context.page = page;
        std::vector<std::pair<int, int>> counts{{page, page}, {page + 1, page + 1}};
        counts.insert(counts.end(), section.counts.begin(), section.counts.end());
        Section::Body body{.piece = piece};
        const bool headKnown = known && !known->headAsksPage;
        const bool footKnown = known && !known->footAsksPage;
        if (headKnown)
            body.head = known->head;
        if (footKnown)
            body.foot = known->foot;
        for (std::size_t at = 0; at < counts.size(); ++at) {
            context.pages = counts[at].first;
            context.pagesInAll = counts[at].second;
            if (!headKnown && (at == 0 || body.headAsksPage)) {
                const int before = evaluator_.questionsAboutPage();
                body.head = std::max(body.head, heightOf(headOf(section, piece, context)));
                body.headAsksPage |= evaluator_.questionsAboutPage() != before;
            }
            if (!footKnown && (at == 0 || body.footAsksPage)) {
                const int before = evaluator_.questionsAboutPage();
                body.foot = std::max(body.foot, heightOf(setter_.set(layout_.pageFooter, context)));
                body.footAsksPage |= evaluator_.questionsAboutPage() != before;
            }
        }
        if (body.head + body.foot >= room_.height() && !section.marks.empty())
            throw LayoutError(layout_.place, "頁首與頁尾已佔滿整頁");
        body.top = room_.top() + body.head;
        body.height = room_.height() - body.head - body.foot;
        return body;
    }

    double roomOn(Section& section, int page, int piece) {
        section.bodies.push_back(bodyOf(section, page, piece));
        return section.bodies.back().height;
    }

    void startSetting() {
        waiting_.clear();
        firstWaiting_ = 0;
        pagesDone_ = 0;
        page_ = breaker_->next();
    }

    /// The rows of the second pass wait until their page is whole.
    void takeRow(Section& section, SetRow&& row) {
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
                cell.box.translate(room_.left(), section.bodies[number - 1].top + slice.top);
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
    KeptRows kept_;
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
