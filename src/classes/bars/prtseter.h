#pragma once

#include "classes/controls/plain_controls.h"
#include "core/reporting/report_runner.h"

namespace nv {

/// What a printer set-up button does.
void setUpPrinter(Station& station);

/// The print bar. Its output buttons print nothing themselves: each calls `runbtn` with a mode and a page range.
class prtseter : public Strip {
public:
    prtseter(stdforms& form, std::function<void(const PrintRun&)> runbtn);

private:
    void printRange();
    void leave();

    std::function<void(const PrintRun&)> runbtn_;
};

} // namespace nv
