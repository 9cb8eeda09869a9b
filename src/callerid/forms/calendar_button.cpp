#include "callerid/forms/calendar_button.h"

#include "classes/forms/stdforms.h"

namespace nv {

Entry& dateWithCalendar(stdforms& form, Entry& box) {
    const auto choose = [&form, &box] {
        if (!form.isEditing())
            return;
        const auto store = [&box](const Value& day) {
            if (box.takesInput())
                box.enter(day);
            else
                box.setValue(day);
        };
        if (box.isBlank())
            store(Date(form.station().now().date()));
        const std::optional<Value> chosen = form.run("nvcalendar", {.arguments = {box.value()}});
        if (chosen && !chosen->isEmpty())
            store(*chosen);
        form.refresh();
    };
    return box.with(
        form.iconButton(box.name() + "_calendar", "calendar", "萬年曆", choose).keepsEdit().enabledWhen([&form] {
            return form.isEditing();
        }));
}

} // namespace nv
