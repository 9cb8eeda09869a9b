#include "callerid/forms/clock_boxes.h"

#include "classes/forms/stdforms.h"

namespace nv {

Date clockDate(const stdforms& form) {
    return Date(form.station().now().date());
}

QString clockTime(const stdforms& form) {
    return form.station().now().time().toString("HH:mm:ss");
}

Entry& datedWhenEntered(stdforms& form, Entry& box) {
    return box.onGotFocus([&form, &box] {
        if (box.isBlank())
            box.enter(clockDate(form));
    });
}

Entry& timedWhenEntered(stdforms& form, Entry& box) {
    return box.timeOfDay().onGotFocus([&form, &box] {
        if (box.isBlank())
            box.enter(clockTime(form));
    });
}

} // namespace nv
