#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// The page-range dialog. Its argument is its caption.
class getppage : public stdforms {
public:
    explicit getppage(const Opening& opening);
};

/// Asks which pages to print: "ALL", a range such as "1-100", empty text when the dialog was closed by its title,
/// or nothing when printing was cancelled.
std::optional<QString> askPageScope(stdforms& opener, const QString& caption);

} // namespace nv
