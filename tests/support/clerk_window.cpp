/*
 * Works a form as a user would, by sending mouse, key, context menu and input method events to its
 * widgets. Names and captions are resolved on the test's side, while the events run through
 * Clerk::perform, which returns when the program is idle again. Calls that name a control to be
 * clicked go through reach(), which first turns to its page, and calls on a cell go through
 * scrollTo(). Every lookup starts from form(), which throws once the window has closed.
 */
#include "support/clerk.h"

#include "classes/forms/focus_controller.h"
#include "classes/grids/table_view.h"
#include "classes/look/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest/qtest_widgets.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace nv::test {
namespace {

// The first alternative takes away a whole access key at the end, so "Save(&S)" becomes "Save";
// the second takes away a lone mark, so "&Save" becomes "Save" too. With the second alone,
// "Save(S)" would be left and would not match.
QString bare(QString caption) {
    static const QRegularExpression accessKey(R"(\(&.\)$|&)");
    return theme::tidy(caption.remove(accessKey));
}

/// A check box or an option answers only a click on its mark or its words.
QPoint spotOf(const QWidget* widget) {
    // A check box 300 wide and 20 high is clicked at (8, 10), because its centre may be blank
    // space beside the words.
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->isCheckable() ? QPoint(8, widget->height() / 2) : widget->rect().center();
}

} // namespace

Window::Window(Clerk& clerk, stdforms& form) : clerk_(&clerk), form_(&form) {}

stdforms& Window::form() const {
    if (!isOpen())
        throw Error("The window has closed");
    return *form_;
}

void Window::mouse(QWidget* widget, QPoint where, bool twice) {
    // The widget is held by a QPointer because the press may already destroy it, as when it closes
    // the window; the release is then dropped. Everything is captured by value, since an action
    // that opens a modal window goes on running after perform() and this method have returned.
    const auto send = [this, target = QPointer<QWidget>(widget), where](QEvent::Type type) {
        clerk_->perform([=] {
            if (!target)
                return;
            // Qt states the buttons still held after the event, so a release carries none.
            QMouseEvent event(type, where, target->mapToGlobal(where), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(target, &event);
        });
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (twice) {
        // Qt delivers a double click as press, release, double click, release: the third event
        // stands in place of a second press.
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}

/// The control's widget, once the page that holds it has been turned to.
QWidget* Window::reach(const QString& control) {
    QWidget* widget = form().control(control).widget();
    // Only page controls that contain the widget are turned, and visibility is tested again before
    // each turn. A widget on page 2 of 4 thus sees pages 0, 1 and 2 turned to, and page 3 is left
    // alone.
    for (stdpage* pages : form().controlsOf<stdpage>())
        for (int page = 0; page < pages->pageCount() && !widget->isVisible() && pages->widget()->isAncestorOf(widget);
             ++page)
            clerk_->perform([=] { pages->form().act([=] { pages->turnTo(page); }); });
    if (!widget->isVisible())
        throw Error("The control " + control + " is hidden");
    // A scroll area gets its mouse events through its viewport, so a click sent to the area itself
    // would miss the contents.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    // In a spin box or an editable list the inner line edit takes the click. A list that cannot be
    // edited has none, and is clicked itself.
    auto* edit =
        qobject_cast<QComboBox*>(widget) || qobject_cast<QSpinBox*>(widget) ? widget->findChild<QLineEdit*>() : nullptr;
    return edit ? edit : widget;
}

Window& Window::press(const QString& control) {
    QWidget* widget = reach(control);
    mouse(widget, spotOf(widget));
    return *this;
}

Window& Window::doubleClick(const QString& control) {
    QWidget* widget = reach(control);
    mouse(widget, spotOf(widget), true);
    return *this;
}

Window& Window::rightClick(const QString& control) {
    QWidget* widget = reach(control);
    clerk_->perform([widget] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, spotOf(widget), widget->mapToGlobal(spotOf(widget)));
        QApplication::sendEvent(widget, &event);
    });
    return *this;
}

Window& Window::click(const QString& caption) {
    // Buttons on pages not turned to are passed over, as the same caption may occur there. The
    // first match wins, and tabs are tried only when no button matches.
    for (QAbstractButton* button : form().findChildren<QAbstractButton*>()) {
        if (button->isVisible() && bare(button->text()) == theme::tidy(caption)) {
            mouse(button, spotOf(button));
            return *this;
        }
    }
    for (QTabBar* tabs : form().findChildren<QTabBar*>()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->tabText(tab) == theme::tidy(caption)) {
                mouse(tabs, tabs->tabRect(tab).center());
                return *this;
            }
        }
    }
    throw Error("Nothing to click reads " + caption);
}

Window& Window::choose(const QString& control, const QString& text) {
    QWidget* widget = reach(control);
    for (QAbstractButton* option : widget->findChildren<QAbstractButton*>()) {
        if (bare(option->text()) == theme::tidy(text)) {
            mouse(option, spotOf(option));
            return *this;
        }
    }
    auto* list = dynamic_cast<combo*>(&form().control(control));
    // The text must equal an item exactly here, unlike the tidied comparison for options above. A
    // control that is no list and a list without the item both end as -1.
    const int index = list ? static_cast<int>(list->items().indexOf(text)) : -1;
    if (index < 0)
        throw Error("The control " + control + " does not offer " + text);
    clerk_->perform([list, index] {
        // The focus moves first, as it would under a real click, so that leaving the previous
        // control happens before the value changes.
        list->form().act([&] { list->form().focusOn(*list); });
        list->comboBox()->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is emitted by hand.
        emit list->comboBox()->activated(index);
    });
    return *this;
}

Window& Window::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Keys go to whatever has the focus on the desk. Without this check, a key meant for this
    // window would land in a modal window opened above it.
    if (clerk_->desk().activeWindow() != &form())
        throw Error("The window " + form().name() + " does not have the keyboard");
    clerk_->perform([desk = &clerk_->desk(), key, modifiers] {
        // An open list takes the keyboard, as the system gives it the keys.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, key, modifiers);
        else
            QTest::keyClick(desk->focusWidget() ? desk->focusWidget() : desk, key, modifiers);
    });
    return *this;
}

Window& Window::type(const QString& text) {
    // One character outside printable ASCII sends the whole text as a single commit: "A1" makes
    // two key clicks, "A中" one input method event.
    const bool plain =
        std::ranges::all_of(text, [](QChar character) { return character.unicode() < 127 && character.isPrint(); });
    clerk_->perform([desk = &clerk_->desk(), text, plain] {
        if (plain) {
            // The focus is asked for again at each character, so if a key moves it, the rest of
            // the text follows.
            for (const QChar character : text)
                QTest::keyClick(desk->focusWidget(), character.toLatin1());
            return;
        }
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(desk->focusWidget(), &event);
    });
    return *this;
}

Window& Window::type(const QString& control, const QString& text) {
    press(control);
    // The click may leave the focus elsewhere, for instance when another box refuses to be left.
    // Typing on would then overwrite the wrong box.
    if (form().focus().current() != &form().control(control))
        throw Error("The box " + control +
                    " did not take the focus. Messages: " + clerk_->office().messages().join(" | "));
    // With the old text selected, the first character typed replaces it. An empty text types
    // nothing, hence the Delete key.
    key(Qt::Key_A, Qt::ControlModifier);
    return text.isEmpty() ? key(Qt::Key_Delete) : type(text);
}

Window Window::grid(const QString& name) const {
    Window narrowed = *this;
    narrowed.grid_ = name;
    return narrowed;
}

Control& Window::gridControl() const {
    return form().control(!grid_.isEmpty() ? grid_ : form().findControl("xbrowse1") ? "xbrowse1" : "showgrid1");
}

TableView& Window::view() const {
    auto* lines = dynamic_cast<xbrowse*>(&gridControl());
    // The cast to a reference throws std::bad_cast when the control is neither kind of grid.
    return lines ? lines->view() : dynamic_cast<showgrid&>(gridControl()).view();
}

int Window::columnIndex(const QString& column) const {
    const auto& columns = view().columns();
    const auto found = std::ranges::find_if(columns, [&](const ListColumn& known) {
        // A field name must match exactly, a header only after tidying; the first column that fits
        // either way is taken.
        return known.field == column || theme::tidy(known.caption) == theme::tidy(column);
    });
    if (found == columns.end())
        throw Error("The grid has no column " + column);
    return static_cast<int>(found - columns.begin());
}

QPoint Window::scrollTo(int row, const QString& column) {
    reach(gridControl().name());
    // A row equal to the count asks for a new one, by a click below the viewport's lower edge and
    // so under every row. With 3 rows the click falls 4 line heights below that edge.
    if (row == rowCount())
        mouse(view().viewport(), {4, view().viewport()->height() + theme::lineHeight * (rowCount() + 1)});
    // The count is read afresh: if the click added a row, 3 has become 4 and row 3 passes. If the
    // grid refused, the messages tell why.
    if (row >= rowCount())
        throw Error(QString("The grid has no row %1. Messages: ").arg(row) + clerk_->office().messages().join(" | "));
    // Scrolling comes before cellRect(), since the place of a cell in the viewport changes with
    // it.
    view().scrollTo(view().model()->index(row, columnIndex(column)));
    return view().cellRect(row, columnIndex(column)).center();
}

Window& Window::clickCell(int row, const QString& column) {
    mouse(view().viewport(), scrollTo(row, column));
    return *this;
}

Window& Window::doubleClickCell(int row, const QString& column) {
    mouse(view().viewport(), scrollTo(row, column), true);
    return *this;
}

Window& Window::typeCell(int row, const QString& column, const QString& text) {
    clickCell(row, column);
    const auto& lines = dynamic_cast<xbrowse&>(gridControl());
    // Makes sure that the editor stands in the requested column and row before its text is
    // selected and replaced; otherwise another cell would be overwritten.
    if (!lines.editor() || lines.indexOf(lines.editor()->name()) != columnIndex(column) ||
        lines.rows().position() != row)
        throw Error("The cell " + column +
                    " did not take the focus. Messages: " + clerk_->office().messages().join(" | "));
    key(Qt::Key_A, Qt::ControlModifier);
    return text.isEmpty() ? key(Qt::Key_Delete) : type(text);
}

int Window::rowCount() const {
    return view().rowCount();
}

QStringList Window::column(const QString& column) const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts << view().textAt(row, columnIndex(column));
    return texts;
}

QString Window::text(const QString& control) const {
    const QWidget* widget = form().control(control).widget();
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return memo->toPlainText();
    // Labels, line edits and buttons all have this Qt property; a widget without it gives an empty
    // string.
    return widget->property("text").toString();
}

bool Window::isShown(const QString& control) const {
    const Control& found = form().control(control);
    // isHidden() is false for a widget whose parent alone is hidden, so a control on a page not
    // turned to can still count as shown.
    return !found.widget()->isHidden() && found.isVisible();
}

bool Window::isUsable(const QString& control) const {
    return isShown(control) && form().control(control).When();
}

QString Window::focused() const {
    const Control* control = form().focus().current();
    // While a cell is being edited, the focus controller's current control is the grid, so the
    // name of the cell's editor is given instead.
    if (const auto* lines = dynamic_cast<const xbrowse*>(control); lines && lines->editor())
        control = lines->editor();
    return control ? control->name() : QString();
}

} // namespace nv::test
