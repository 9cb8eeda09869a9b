#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// Shows a picture and lets the clerk choose another. It takes the file's path and hands back the chosen one.
class nvphoto : public stdforms {
public:
    explicit nvphoto(const Opening& opening);
};

} // namespace nv
