#pragma once

// Decides what goes on which page. It knows only heights.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace nv::report {

/// One row of the body.
struct Piece {
    double height = 0;
    double lineHeight = 0; ///< What the lines leave of the height is padding, which each part of a split piece gets.
    int lines = 1;         ///< With more than one, the piece can be split between two of them.
    bool keepsWithNext = false;
    bool startsPage = false;
    bool counts = false; ///< Towards the limit of rows to a page.
};

/// A piece on a page, or some of its lines.
struct Slice {
    int piece = 0;
    double top = 0; ///< From the top of the page's room.
    double height = 0;
    int firstLine = 0;
    int lines = 1;
};

using Slices = std::vector<Slice>;
/// The height that the page `page`, counted from 1, has for its body when `piece` is the first on it.
using RoomOnPage = std::function<double(int page, int piece)>;

/// Gives at least one page. Pieces that keep together move to the next page as one, unless no page would hold them.
/// A long memo is split where the page ends; a short one only when no page would hold it.
std::vector<Slices> breakPages(const std::vector<Piece>& pieces, const RoomOnPage& room, int countedPerPage = 0);

/// Gives the pages of breakPages() one at a time, so that a long report need not hold them all. The room of a page
/// is asked for when the page before it is done.
class PageBreaker {
public:
    PageBreaker(const std::vector<Piece>& pieces, RoomOnPage room, int countedPerPage = 0);

    /// Nothing after the last page.
    std::optional<Slices> next();

private:
    struct Need;

    Need needOf(int index) const;
    bool needsNewPage(int index) const;
    void place(int index);
    bool fits(double height) const;
    void startPage(int piece);

    const std::vector<Piece>& pieces_;
    const RoomOnPage room_;
    const int countedPerPage_;
    int index_ = 0;
    int pageCount_ = 0;
    std::deque<Slices> done_; ///< The pages that are whole, and the one being filled last.
    double height_ = 0;
    double used_ = 0;
    int counted_ = 0;
};

} // namespace nv::report
