#pragma once

#include "platform/store/catalogue.h"

namespace nv {

/// Every table, tag and view of the office: first the main database `ZV`, then the message database `CR`.
const Catalogue& officeCatalogue();

} // namespace nv
