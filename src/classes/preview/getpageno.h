#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// Asks for the first and last page. Its argument is the page count, and its result a range such as "2-9".
class getpageno : public stdforms {
public:
    explicit getpageno(const Opening& opening);
};

} // namespace nv
