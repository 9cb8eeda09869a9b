#include "platform/report/page_breaking.h"

#include <algorithm>

namespace nv::report {
namespace {

constexpr int linesOfLongMemo = 8;
constexpr int leastLinesBeforeSplit = 2;
constexpr double rounding = 0.001;

double heightOf(const Piece& piece, int lines) {
    return piece.height - (piece.lines - lines) * piece.lineHeight;
}

/// What must fit on the page for a piece to begin there.
struct Need {
    double height = 0;
    bool counts = false;
};

class Breaker {
public:
    Breaker(const std::vector<Piece>& pieces, const RoomOnPage& room, int countedPerPage)
        : pieces_(pieces), room_(room), countedPerPage_(countedPerPage) {}

    std::vector<Slices> run() {
        startPage(0);
        for (int index = 0; index < std::ssize(pieces_); ++index) {
            if (!pages_.back().empty() && needsNewPage(index))
                startPage(index);
            place(index);
        }
        return std::move(pages_);
    }

private:
    Need needOf(int index) const {
        // Within pieces that keep together the first has asked for all; where that failed, each goes by itself.
        const bool leads = index == 0 || !pieces_[index - 1].keepsWithNext;
        Need need;
        for (;; ++index) {
            const Piece& piece = pieces_[index];
            const bool isLong = piece.lines >= linesOfLongMemo;
            need.height += isLong ? heightOf(piece, leastLinesBeforeSplit) : piece.height;
            need.counts |= piece.counts;
            if (!leads || isLong || !piece.keepsWithNext || index + 1 == std::ssize(pieces_) ||
                pieces_[index + 1].startsPage)
                return need;
        }
    }

    bool needsNewPage(int index) const {
        const Need need = needOf(index);
        return pieces_[index].startsPage || !fits(need.height) ||
               (need.counts && countedPerPage_ > 0 && counted_ >= countedPerPage_);
    }

    void place(int index) {
        const Piece& piece = pieces_[index];
        counted_ += piece.counts;
        for (int first = 0;;) {
            int lines = piece.lines - first;
            if (lines > 1 && !fits(heightOf(piece, lines)))
                lines =
                    std::max(1, static_cast<int>((height_ - used_ - heightOf(piece, 0) + rounding) / piece.lineHeight));
            pages_.back().push_back({index, used_, heightOf(piece, lines), first, lines});
            used_ += heightOf(piece, lines);
            if ((first += lines) == piece.lines)
                return;
            startPage(index);
        }
    }

    bool fits(double height) const { return used_ + height <= height_ + rounding; }

    void startPage(int piece) {
        pages_.emplace_back();
        height_ = room_(static_cast<int>(pages_.size()), piece);
        used_ = 0;
        counted_ = 0;
    }

    const std::vector<Piece>& pieces_;
    const RoomOnPage& room_;
    const int countedPerPage_;
    std::vector<Slices> pages_;
    double height_ = 0;
    double used_ = 0;
    int counted_ = 0;
};

} // namespace

std::vector<Slices> breakPages(const std::vector<Piece>& pieces, const RoomOnPage& room, int countedPerPage) {
    return Breaker(pieces, room, countedPerPage).run();
}

} // namespace nv::report
