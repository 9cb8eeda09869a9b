#pragma once

// The boxes of the message and to-do forms that take the clock's date or time.

#include "platform/values/date.h"

namespace nv {

class Entry;
class stdforms;

Date clockDate(const stdforms& form);
/// The time of day as hh:mm:ss on the 24-hour clock.
QString clockTime(const stdforms& form);

/// A date box that takes the clock's date when it is entered empty, also after midnight.
Entry& datedWhenEntered(stdforms& form, Entry& box);
/// A time box that takes the time of day when it is entered blank.
Entry& timedWhenEntered(stdforms& form, Entry& box);

} // namespace nv
