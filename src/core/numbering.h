#pragma once

#include "core/setting.h"

#include <QString>

namespace nv {

class Station;

/// How one kind of document gets its serial numbers. The kinds stand in `namespace numbering`.
struct Numbering {
    Setting serial; ///< On: the system numbers the documents. Off: the user types the number.
    Setting prefix;
    const char* counterTable;
    const char* counterField;
    const char* table;    ///< Where the documents are stored,
    const char* keyField; ///< and under which field.
};

/// The number that the next document would get. Nothing is taken.
QString previewNumber(Station& station, const Numbering& numbering);
/// Takes the next number that no stored document has, under the write lock. Throws Refusal when none is left.
QString takeNumber(Station& station, const Numbering& numbering);

} // namespace nv
