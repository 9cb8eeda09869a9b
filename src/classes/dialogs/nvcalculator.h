#pragma once

#include "classes/dialogs/calculator.h"
#include "classes/forms/stdforms.h"

namespace nv {

/// The calculator. It floats over the other windows, so that the clerk can go on typing in them.
class nvcalculator : public stdforms {
public:
    explicit nvcalculator(const Opening& opening);

    bool KeyPress(const QKeyEvent& key) override;

private:
    /// No button takes the focus, so that Enter means "=".
    void opened() override {}
    void declareKeys();

    Calculator calculator_;
};

} // namespace nv
