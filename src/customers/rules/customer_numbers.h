#pragma once

// The serial numbers of customers, members and prospects: `numbering::customers` and `numbering::prospects`.

#include "core/numbering.h"

namespace nv {

/// The counter's next number, as a new record shows it. Nothing is taken, and the save may give a higher one.
/// When none is left it says so and gives empty text.
QString previewCustomerNumber(Station& station, const Numbering& numbering);

/// Takes the counter's next number or, when imports and typed codes have overtaken the counter, the one after the
/// highest stored serial of the prefix. All under the write lock. Past 99999 it throws Refusal.
QString takeCustomerNumber(Station& station, const Numbering& numbering);

} // namespace nv
