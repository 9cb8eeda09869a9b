#pragma once

#include "classes/forms/stdforms.h"
#include "support/office.h"

namespace nv::test {

class Clerk;
class Fiber;

/// An open window, worked with real key and mouse events. Controls go by name or path; asking for one that is not
/// there, or working a window that has closed, throws and so fails the test. Every action returns when the program
/// is idle again, which may be inside a modal window that the action opened.
class Window {
public:
    Window(Clerk& clerk, stdforms& form);

    /// Clicks into a box and types over its text. The text stays pending until the box is left.
    Window& type(const QString& control, const QString& text);
    /// Types where the focus is. Chinese comes as from an input method.
    Window& type(const QString& text);
    Window& key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    /// Clicks a button, a check box or any other control. Throws when it is hidden.
    Window& press(const QString& control);
    /// Clicks the button, check box, option or tab with that caption, without its access key.
    Window& click(const QString& caption);
    Window& doubleClick(const QString& control);
    Window& rightClick(const QString& control);
    /// Picks the item of a drop-down list, or the option of a group, with that text.
    Window& choose(const QString& control, const QString& text);

    /// The same window, with the calls below meaning that grid in place of its first one.
    Window grid(const QString& name) const;
    /// Clicks a cell: by its column's name or header, and its row from 0. One row past the last begins a new row.
    Window& clickCell(int row, const QString& column);
    Window& doubleClickCell(int row, const QString& column);
    Window& typeCell(int row, const QString& column, const QString& text);
    /// What a column shows in every row.
    QStringList column(const QString& column) const;
    QString cell(int row, const QString& column) const { return this->column(column).value(row); }
    int rowCount() const;

    /// What a box or label shows.
    QString text(const QString& control) const;
    Value value(const QString& control) const { return form().entry(control).value(); }
    bool isShown(const QString& control) const;
    /// Whether it can be typed in or pressed now.
    bool isUsable(const QString& control) const;
    /// The name of the control, or the grid's column, that has the focus; empty when none has.
    QString focused() const;

    bool isOpen() const { return form_ && !form_->isClosed(); }
    stdforms& form() const;

private:
    Control& gridControl() const;
    TableView& view() const;
    int columnIndex(const QString& column) const;
    QWidget* reach(const QString& control);
    void mouse(QWidget* widget, QPoint where, bool twice = false);
    QPoint scrollTo(int row, const QString& column);

    Clerk* clerk_;
    QPointer<stdforms> form_;
    QString grid_;
};

/// Someone at the desk of a workstation, with every window of the system at hand.
class Clerk {
public:
    explicit Clerk(Office& office);
    /// Cancels the windows that are still open.
    ~Clerk();

    Office& office() const { return office_; }
    Desk& desk() const { return *desk_; }
    /// A test may add windows of its own.
    Registry& registry() { return registry_; }

    /// Opens a window as the menu does.
    Window open(const QString& name, Request request = {});
    /// Opens a window as another window does, waiting for its result.
    Window ask(const QString& name, Request request = {});
    /// The result of the window that ask() opened; nothing when it was cancelled. Throws while it is still open.
    std::optional<Value> result() const;
    /// A window that is open; throws when it is not.
    Window window(const QString& name);
    bool isOpen(const QString& name) const { return desk_->isOpen(name); }

    /// Runs `action` as the program's own code, where it may open modal windows.
    void perform(std::function<void()> action);

private:
    void serve(const std::function<bool()>& done);

    Office& office_;
    Registry registry_;
    std::unique_ptr<Desk> desk_;
    std::unique_ptr<Fiber> program_;
    std::function<void()> next_;
    std::exception_ptr failure_;
    std::optional<std::optional<Value>> result_;
    bool leaving_ = false;
};

/// Presses `button` of `form`, expects the window `window` to open, and leaves that window with Escape.
void expectOpens(Clerk& clerk, Window& form, const QString& button, const QString& window);

} // namespace nv::test
