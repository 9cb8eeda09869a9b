#pragma once

#include "touchpanel/widgets/caption_button.h"
#include "touchpanel/widgets/paging_pair.h"

namespace nv::touch {

/// The grid of a panel. The last of its positions, of which there are at least two, holds the paging pair.
struct PanelShape {
    int columns;
    int rows;

    int pageSize() const { return columns * rows - 1; }
};

/// What a panel lists and what its buttons do.
struct PanelContent {
    std::function<Cursor()> rows; ///< All of them, read afresh for each page.
    std::function<Face(const Row&)> face;
    std::function<void(const Row&)> touch;
    std::function<void(Row&)> complete; ///< Optional: the look-ups that only the rows on the page need.
    bool followsEnglishMode = false;
};

/// Numbered buttons that show a list page by page.
class PagedPanel : public QWidget {
public:
    /// The buttons are named `prefix` and their number, from 1.
    PagedPanel(Station& station, const QString& name, const QString& prefix, PanelShape shape, PanelContent content);

    /// Counts the pages and shows the first. After a failure, which is thrown, the panel stays cleared.
    void fill();
    /// Hides every button and the paging pair.
    void clear();
    /// Draws the buttons again from the rows they have.
    void refresh();

    const std::vector<Row>& shown() const { return shown_; }

private:
    /// Stays within the pages counted at the fill.
    void turn(Turn direction);
    void place(const Cursor& rows);

    Station& station_;
    const PanelContent content_;
    std::vector<CaptionButton*> buttons_;
    PagingPair* point1_;
    std::vector<Row> shown_;
    int page_ = 1;
    int pageCount_ = 0;
};

/// Gives `parent` a layout with the panels one below the other, each as high as its rows ask.
void stackPanels(QWidget& parent, const std::vector<PagedPanel*>& panels);

} // namespace nv::touch
