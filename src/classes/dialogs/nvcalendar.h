#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// The perpetual calendar. It opens at the date that it is given, or today, and hands back the chosen day.
class nvcalendar : public stdforms {
public:
    explicit nvcalendar(const Opening& opening);
};

} // namespace nv
