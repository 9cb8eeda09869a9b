#pragma once

#include <QString>

namespace nv {

class Entry;
class stdforms;

/// A date box of the message and to-do forms, with its "萬年曆" button beside it. In add or edit mode a click first
/// puts the clock's date into an empty box, so that the calendar opens on today and the box is never left empty by
/// a calendar that is closed unchosen; the day chosen there becomes the box's value. In browse mode it does nothing.
/// The box itself may be read-only: then the button is the only way to change it.
Entry& dateWithCalendar(stdforms& form, Entry& box);

} // namespace nv
