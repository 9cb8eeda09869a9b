/*
 * Lays out the areas of a window and its tabbed pages. Rows and headings share a grid until a
 * line, a filling control, a card or a set of columns closes it, and the next row opens a new one
 * below. While the form is declared, a panel notes its row ends and its parts; finish then uses
 * these to widen the last cells and hand out the spare height, child panels before their parent. A
 * stdpage holds one panel per page and turns only after the focus controller has settled the
 * current control.
 */
#include "classes/forms/panel.h"

#include "classes/forms/focus_controller.h"
#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>

namespace nv {
namespace {

constexpr int gap = 6;
constexpr int rowGap = 5;

class Paper : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(theme::line);
        painter.setBrush(theme::paper);
        // An outline one pixel wide is drawn one pixel beyond the rectangle's width and height, so
        // without the adjustment its right and bottom edges would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QVBoxLayout* paperLayout(QWidget* paper) {
    auto* layout = new QVBoxLayout(paper);
    layout->setContentsMargins(12, 10, 12, 10);
    return layout;
}

bool expands(const QWidget* widget, Qt::Orientation direction) {
    // A widget with equal minimum and maximum cannot grow, whatever its size policy says.
    const bool fixed = direction == Qt::Horizontal ? widget->minimumWidth() == widget->maximumWidth()
                                                   : widget->minimumHeight() == widget->maximumHeight();
    return !fixed && widget->sizePolicy().expandingDirections() & direction;
}

bool fillsWidth(const Control& control) {
    const auto& followers = control.followers();
    return expands(control.widget(), Qt::Horizontal) ||
           std::ranges::any_of(followers, [](const Control* follower) { return fillsWidth(*follower); });
}

} // namespace

Panel::Panel(stdforms& form, QBoxLayout* layout) : form_(form), layout_(layout) {
    layout->setSpacing(8);
}

// Rows align only within one grid, so this hands out the same one until grid_ is reset.
QGridLayout* Panel::grid() {
    if (!grid_) {
        grid_ = new QGridLayout;
        grid_->setHorizontalSpacing(gap);
        grid_->setVerticalSpacing(rowGap);
        layout_->addLayout(grid_);
    }
    return grid_;
}

void Panel::addWithFollowers(QBoxLayout* line, Control& control, bool withLabel) {
    control.place();
    if (withLabel && control.label()) {
        if (line->count() > 0 && !control.caption().isEmpty())
            line->addSpacing(gap);
        // Followers always bring their label along; in a row the first control's label has a grid
        // column of its own.
        line->addWidget(control.label());
    }
    // A button beside a box is as high as the box, so that it does not spread the rows.
    if (dynamic_cast<scmdbtn*>(&control) && line->property("inRow").toBool())
        control.widget()->setFixedHeight(theme::lineHeight);
    line->addWidget(control.widget());
    for (Control* follower : control.followers())
        addWithFollowers(line, *follower, true);
}

Panel& Panel::row(const std::vector<Control*>& controls) {
    QGridLayout* rows = grid();
    // An empty QGridLayout already reports one row, so rowCount would leave the first row blank.
    const int row = rows->count() == 0 ? 0 : rows->rowCount();
    int column = 0;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        Control* control = controls[index];
        // Each place is a pair of grid columns, label and cell. A control of two places that
        // starts at column 0 has its label there and its cell across columns 1 to 3; the next
        // label goes to column 4.
        const int places = control ? control->columnSpan() : 1;
        if (control) {
            if (QLabel* label = control->label()) {
                label->setContentsMargins(column == 0 ? 0 : 10, 0, 0, 0);
                rows->addWidget(label, row, column, Qt::AlignTop);
            }
            auto* cell = new QHBoxLayout;
            cell->setSpacing(gap);
            cell->setProperty("inRow", true);
            addWithFollowers(cell, *control, false);
            // The stretch keeps narrow boxes at the left of their cell. A wide box of one place
            // makes its column grow, unless it comes last: finish sees to the last cell.
            if (!fillsWidth(*control))
                cell->addStretch();
            else if (places == 1 && index + 1 < controls.size())
                rows->setColumnStretch(column + 1, 1);
            // A box beside a tall memo stays on the line of its label.
            Qt::Alignment alignment = Qt::AlignTop;
            // A control that can grow in height needs the stretch at both levels, its row in the
            // grid and the grid in the panel. Without an alignment its cell fills the row instead
            // of keeping its preferred height.
            if (expands(control->widget(), Qt::Vertical)) {
                rows->setRowStretch(row, 1);
                layout_->setStretchFactor(rows, 1);
                stretches_ = true;
                alignment = {};
            }
            rows->addLayout(cell, row, column + 1, 1, 2 * places - 1, alignment);
            // If the last place is null, no cell is noted and the field before it keeps its width.
            if (index + 1 == controls.size())
                rowEnds_.emplace_back(rows, cell);
        }
        column += 2 * places;
    }
    return *this;
}

Panel& Panel::line(const std::vector<Control*>& left, const std::vector<Control*>& right) {
    grid_ = nullptr;
    auto* line = new QHBoxLayout;
    line->setSpacing(gap);
    for (Control* control : left)
        addWithFollowers(line, *control, true);
    // Also true when left is empty, and then the stretch pushes the right-hand controls to the
    // edge.
    if (std::ranges::none_of(left, [](const Control* control) { return fillsWidth(*control); }))
        line->addStretch();
    for (Control* control : right)
        addWithFollowers(line, *control, true);
    layout_->addLayout(line);
    return *this;
}

Panel& Panel::fill(Control& control) {
    grid_ = nullptr;
    control.place();
    if (QLabel* label = control.label()) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setFixedHeight(label->fontMetrics().height());
        layout_->addWidget(label);
    }
    layout_->addWidget(control.widget(), 1);
    stretches_ = true;
    return *this;
}

Panel& Panel::section(const QString& title) {
    QGridLayout* rows = grid();
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, rows->count() == 0 ? 0 : 4, 0, 0);
    addWithFollowers(line, form_.make<slabel>(title).heading(), false);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    theme::setBackground(rule, theme::faintLine);
    line->addWidget(rule, 1);
    // The heading starts in the first column only; finish spreads it over the full width of the
    // grid.
    rows->addLayout(line, rows->count() == 0 ? 0 : rows->rowCount(), 0);
    rowEnds_.emplace_back(rows, line);
    return *this;
}

Panel& Panel::child(QBoxLayout* layout) {
    // Panels are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    return *children_.emplace_back(std::make_unique<Panel>(form_, layout));
}

Panel& Panel::card(const QString& title) {
    grid_ = nullptr;
    auto* paper = new Paper;
    layout_->addWidget(paper);
    Panel& card = child(paperLayout(paper));
    // The index stays right because later items are only appended to the layout.
    parts_.push_back({layout_->count() - 1, {&card}});
    return title.isEmpty() ? card : card.section(title);
}

std::vector<Panel*> Panel::columns(const std::vector<int>& weights) {
    grid_ = nullptr;
    auto* sideBySide = new QHBoxLayout;
    layout_->addLayout(sideBySide);
    sideBySide->setSpacing(10);
    std::vector<Panel*> panels;
    for (const int weight : weights) {
        auto* column = new QVBoxLayout;
        sideBySide->addLayout(column, weight);
        panels.push_back(&child(column));
    }
    parts_.push_back({layout_->count() - 1, panels});
    return panels;
}

stdpage& Panel::pages() {
    stdpage& pages = form_.make<stdpage>();
    fill(pages);
    return pages;
}

bool Panel::finish() {
    // Only now is the widest row known, to whose end the last field of every other row reaches.
    for (const auto& [rows, cell] : rowEnds_) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        rows->getItemPosition(rows->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
        // With six grid columns last is 5, so a cell at column 1 gets a span of 5 and a heading at
        // column 0 a span of 6. A grid of headings alone has one column and is treated as having
        // two.
        const int last = std::max(rows->columnCount(), 2) - 1;
        if (column == last && cell->expandingDirections() & Qt::Horizontal)
            rows->setColumnStretch(last, 1);
        // removeItem does not delete the cell, and addLayout refuses a layout that still has a
        // parent, so the parent must be cleared in between.
        rows->removeItem(cell);
        cell->setParent(nullptr);
        rows->addLayout(cell, row, column, 1, last + 1 - column);
    }
    for (const Part& part : parts_) {
        bool stretches = false;
        // Each child must finish even when an earlier one already stretches, so the loop does not
        // stop early.
        for (Panel* panel : part.panels)
            stretches |= panel->finish();
        layout_->setStretch(part.index, stretches ? 1 : 0);
        stretches_ |= stretches;
    }
    // Cards side by side end at one line; anything else stays at the top.
    const bool endsInCard = !parts_.empty() && parts_.back().index == layout_->count() - 1 &&
                            layout_->itemAt(parts_.back().index)->widget();
    // The card gets the height, but stretches_ stays false, so the parent panel does not count
    // this one among those that can use more.
    if (!stretches_ && endsInCard)
        layout_->setStretch(parts_.back().index, 1);
    else if (!stretches_ && layout_->count() > 0)
        layout_->addStretch();
    return stretches_;
}

stdpage::stdpage(stdforms& form) : ControlOf(form, "stdpage", {}), tabs_(new QTabBar), stack_(new QStackedWidget) {
    setWidget(new QWidget);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    tabs_->setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this](int page) {
        // Only a tab chosen by the user differs from the stack here. When showPage moves the tabs,
        // the stack has already turned and the signal has no effect.
        if (page != activePage())
            this->form().act([&] { turnTo(page); });
    });
}

Panel& stdpage::page(const QString& title) {
    auto* paper = new Paper;
    // The stack comes before the tab: the first tab becomes current as soon as it is added, and
    // the stack must already stand at page 0.
    stack_->addWidget(paper);
    tabs_->addTab(theme::tidy(title));
    return *pages_.emplace_back(std::make_unique<Panel>(form(), paperLayout(paper)));
}

int stdpage::activePage() const {
    return stack_->currentIndex();
}

void stdpage::showPage(int page) {
    // The stack must turn first, or the tab bar's signal would start another turnTo.
    stack_->setCurrentIndex(page);
    tabs_->setCurrentIndex(page);
}

bool stdpage::turnTo(int page) {
    FocusController& focus = form().focus();
    // The range is tested first, so turning past either end does not run Valid.
    const bool turns = page >= 0 && page < pageCount() && focus.settle();
    // After a refusal this puts the tab bar back, as a click has already moved it to the other
    // tab.
    showPage(turns ? page : activePage());
    // While editing, the focus goes to the tabs and from there to the next control on the new page
    // at which Enter stops. Otherwise the tabs take it only if the current control has just been
    // hidden.
    if (turns && focus.current() != this && form().isEditing() && focus.moveTo(*this))
        focus.moveOn();
    else if (turns && focus.current() && !focus.current()->widget()->isVisibleTo(&form()))
        focus.moveTo(*this);
    return turns;
}

void stdpage::reveal(const QWidget* widget) {
    for (int page = 0; page < pageCount(); ++page)
        if (stack_->widget(page)->isAncestorOf(widget))
            showPage(page);
}

void stdpage::finish() {
    for (const auto& page : pages_)
        page->finish();
}

bool stdpage::When() {
    return isVisible() && isEnabled();
}

void stdpage::GotFocus(Arrival) {
    tabs_->setFocus(Qt::TabFocusReason);
}

std::optional<Value> stdpage::getProperty(const QString& name) {
    return name == "activepage" ? Value(activePage() + 1) : Control::getProperty(name);
}

bool stdpage::putProperty(const QString& name, const Value& value) {
    if (name != "activepage")
        return Control::putProperty(name, value);
    // The property counts pages from 1, so 3 turns to page 2. The result true tells that the
    // property is known, not that the page has turned.
    turnTo(value.integer() - 1);
    return true;
}

} // namespace nv
