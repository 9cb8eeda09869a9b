/*
 * Fills pages with slices of the pieces, from top to bottom. next() places pieces until a second
 * page is started, which shows that the first is whole, and gives that first one. One long piece
 * may start several pages, which wait in done_ for later calls. The pieces are held by reference
 * and must outlive the breaker.
 */
#include "platform/report/page_breaking.h"

#include <algorithm>

namespace nv::report {
namespace {

constexpr int linesOfLongMemo = 8;
constexpr int leastLinesBeforeSplit = 2;
constexpr double rounding = 0.001;

// Takes away only lines, so the padding stays: of 5 lines of 10 in a height of 54, 2 lines need
// 24.
double heightOf(const Piece& piece, int lines) {
    return piece.height - (piece.lines - lines) * piece.lineHeight;
}

} // namespace

/// What must fit on the page for a piece to begin there.
struct PageBreaker::Need {
    double height = 0;
    bool counts = false;
};

PageBreaker::PageBreaker(const std::vector<Piece>& pieces, RoomOnPage room, int countedPerPage)
    : pieces_(pieces), room_(std::move(room)), countedPerPage_(countedPerPage) {}

std::optional<Slices> PageBreaker::next() {
    if (pageCount_ == 0)
        startPage(0);
    for (; done_.size() < 2 && index_ < std::ssize(pieces_); ++index_) {
        if (!done_.back().empty() && needsNewPage(index_))
            startPage(index_);
        place(index_);
    }
    if (done_.empty())
        return std::nullopt;
    Slices page = std::move(done_.front());
    done_.pop_front();
    page.shrink_to_fit();
    return page;
}

PageBreaker::Need PageBreaker::needOf(int index) const {
    // Within pieces that keep together the first has asked for all; where that failed, each goes by itself.
    const bool leads = index == 0 || !pieces_[index - 1].keepsWithNext;
    Need need;
    for (;; ++index) {
        const Piece& piece = pieces_[index];
        const bool isLong = piece.lines >= linesOfLongMemo;
        // A memo of 8 lines asks only for its first 2, since place() can split it; one of 7 asks
        // for its whole height.
        need.height += isLong ? heightOf(piece, leastLinesBeforeSplit) : piece.height;
        need.counts |= piece.counts;
        if (!leads || isLong || !piece.keepsWithNext || index + 1 == std::ssize(pieces_) ||
            pieces_[index + 1].startsPage)
            return need;
    }
}

bool PageBreaker::needsNewPage(int index) const {
    const Need need = needOf(index);
    return pieces_[index].startsPage || !fits(need.height) ||
           (need.counts && countedPerPage_ > 0 && counted_ >= countedPerPage_);
}

void PageBreaker::place(int index) {
    const Piece& piece = pieces_[index];
    // Counted once, on the page where the piece begins: startPage() sets the count back to zero
    // for the page that takes the rest.
    counted_ += piece.counts;
    for (int first = 0;;) {
        int lines = piece.lines - first;
        // With 60 left on the page, 4 of padding and lines of 10, 5 lines go here and the rest to
        // the next page. At least one line is placed even where none fits, or the loop would never
        // end.
        if (lines > 1 && !fits(heightOf(piece, lines)))
            lines = std::max(1, static_cast<int>((height_ - used_ - heightOf(piece, 0) + rounding) / piece.lineHeight));
        done_.back().push_back({index, used_, heightOf(piece, lines), first, lines});
        used_ += heightOf(piece, lines);
        if ((first += lines) == piece.lines)
            return;
        startPage(index);
    }
}

bool PageBreaker::fits(double height) const {
    return used_ + height <= height_ + rounding;
}

void PageBreaker::startPage(int piece) {
    done_.emplace_back();
    height_ = room_(++pageCount_, piece);
    used_ = 0;
    counted_ = 0;
}

std::vector<Slices> breakPages(const std::vector<Piece>& pieces, const RoomOnPage& room, int countedPerPage) {
    std::vector<Slices> pages;
    PageBreaker breaker(pieces, room, countedPerPage);
    while (auto page = breaker.next())
        pages.push_back(std::move(*page));
    return pages;
}

} // namespace nv::report
