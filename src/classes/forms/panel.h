#pragma once

#include "classes/controls/control.h"

class QBoxLayout;
class QGridLayout;
class QLayout;
class QStackedWidget;
class QTabBar;

namespace nv {

class stdpage;

/// An area of a window, filled from top to bottom. Rows that follow each other align their labels and boxes.
class Panel {
public:
    Panel(stdforms& form, QBoxLayout* layout);
    Panel(const Panel&) = delete;

    /// One line of labelled fields. The last takes the rest of the line.
    template <class... Controls>
    Panel& row(Controls&... controls) {
        return row({&controls...});
    }
    /// A null leaves its place empty.
    Panel& row(const std::vector<Control*>& controls);

    /// Controls close together from the left, outside the alignment of the rows: a line of buttons, a note.
    template <class... Controls>
    Panel& line(Controls&... controls) {
        return line({&controls...}, {});
    }
    /// The same, against the right edge: totals under a grid.
    template <class... Controls>
    Panel& lineAtRight(Controls&... controls) {
        return line({}, {&controls...});
    }
    Panel& line(const std::vector<Control*>& left, const std::vector<Control*>& right);

    /// A control as wide as the panel, which also takes its spare height: a grid, a long memo, a picture.
    Panel& fill(Control& control);
    /// A heading with a rule after it. The rows below stay aligned with those above.
    Panel& section(const QString& title);
    /// A sheet of lighter paper, with an optional title, for fields that belong together.
    Panel& card(const QString& title = {});
    /// Panels side by side, which share the width by these weights; 0 takes only what it needs.
    std::vector<Panel*> columns(const std::vector<int>& weights);
    stdpage& pages();

    QBoxLayout* layout() const { return layout_; }
    /// Once the form is declared: gives the spare height to what can use it. Answers whether anything can.
    bool finish();

private:
    struct Part {
        int index; ///< In the layout.
        std::vector<Panel*> panels;
    };

    QGridLayout* grid();
    Panel& child(QBoxLayout* layout);
    void addWithFollowers(QBoxLayout* line, Control& control, bool withLabel);

    stdforms& form_;
    QBoxLayout* layout_;
    QGridLayout* grid_ = nullptr;
    std::vector<std::unique_ptr<Panel>> children_;
    std::vector<Part> parts_;
    std::vector<std::pair<QGridLayout*, QLayout*>> rowEnds_;
    bool stretches_ = false;
};

/// A frame of tabbed pages. Ctrl+PageDown and Ctrl+PageUp turn them.
class stdpage : public ControlOf<stdpage> {
public:
    explicit stdpage(stdforms& form);

    Panel& page(const QString& title);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// Pages count from 0.
    int activePage() const;
    /// False when the box being typed in refuses to be left.
    bool turnTo(int page);
    /// Turns to the page that holds `widget`, if one does.
    void reveal(const QWidget* widget);
    /// Panel::finish for every page.
    void finish();

    bool When() override;
    void GotFocus(Arrival arrival) override;
    bool stopsEnter() const override { return false; }
    bool takesClickFocus() const override { return false; }
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;

private:
    void showPage(int page);

    QTabBar* tabs_;
    QStackedWidget* stack_;
    std::vector<std::unique_ptr<Panel>> pages_;
};

} // namespace nv
