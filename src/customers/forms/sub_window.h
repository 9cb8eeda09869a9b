#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// A window that edits more of its opener's record or lines, in its opener's mode. What it changes is saved or undone
/// by the opener. Its controls are bound to the opener's record unless it sets another.
class SubWindow : public stdforms {
public:
    /// Throws Error when no window with a record opens it.
    SubWindow(const Opening& opening, const QString& caption, const std::function<void(SubWindow&)>& declare);

    /// Puts a control at the left of the line of the close button.
    void besideClose(Control& control) { besideClose_.push_back(&control); }

private:
    std::vector<Control*> besideClose_;
};

} // namespace nv
