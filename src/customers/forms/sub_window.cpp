/*
 * Adopts the opener's mode and record before the declaring function runs, and lays out the footer
 * last, once besideClose() has collected its controls.
 */
#include "customers/forms/sub_window.h"

namespace nv {

SubWindow::SubWindow(const Opening& opening, const QString& caption, const std::function<void(SubWindow&)>& declare)
    : stdforms(opening, caption) {
    if (!opener() || !opener()->record())
        throw Error("此視窗須由主檔視窗開啟:" + name());
    setMode(opener()->mode());
    setRecord(*opener()->record());
    declare(*this);
    footer().line(besideClose_, {&closeButton()});
}

} // namespace nv
