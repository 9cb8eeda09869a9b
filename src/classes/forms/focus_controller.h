#pragma once

#include "classes/controls/control.h"

class QEvent;
class QMouseEvent;

namespace nv {

/// Decides where a window's focus is. Qt moves the focus first and tells afterwards; here a control's `When` and
/// `Valid` are asked first, and may refuse.
class FocusController {
public:
    explicit FocusController(stdforms& form) : form_(form) {}

    /// The control that has the focus, or null.
    Control* current() const { return current_; }

    /// False when the target refuses the focus or the current control keeps it.
    bool moveTo(Control& target, Arrival arrival = Arrival::Forwards);
    /// To the next control in reading order that takes the focus.
    void moveOn(Arrival direction = Arrival::Forwards, bool byEnter = true);
    /// To the first field that takes input; with none, to the first control that takes the focus.
    void moveToFirst();
    /// Checks and stores what is being typed, as leaving the control would.
    bool settle();
    /// The current control holds something else now, which must be checked in its turn.
    void unsettle() { settled_ = false; }
    void dropEdit();
    /// Lets go of the current control without asking it: its record is gone, or its mode over.
    void release();
    /// Puts Qt's focus where ours is.
    void resume();

    /// Sees every key and click of the window first; true when it has dealt with it.
    bool filter(QWidget* target, QEvent* event);

private:
    std::vector<Control*> readingOrder() const;
    bool accepts(Control& control) const;
    bool keyPressed(const QKeyEvent& key);
    bool windowKey(const QKeyEvent& key);
    bool mousePressed(QWidget* target, const QMouseEvent& event);
    bool rightClicked(QWidget* target);

    stdforms& form_;
    Control* current_ = nullptr;
    bool settled_ = false; ///< The current control has passed `Valid`, and the clerk has done nothing since.
};

} // namespace nv
