#pragma once

#include "platform/report/cell_options.h"

namespace nv::report {

/// The statements of a layout that can be understood only when all of it is read, because a later statement may
/// give a style or band of a template anew.
struct Drafts {
    struct Band {
        bool repeats = false;
        std::vector<Words> rows;
    };

    Style lettering; ///< The layout's own font and size.
    NamedStyles styles;
    std::vector<Words> columns;
    std::map<QString, Band> bands;
};

/// Gives the layout its columns and bands.
void parseBands(const Drafts& drafts, Layout& layout);

} // namespace nv::report
