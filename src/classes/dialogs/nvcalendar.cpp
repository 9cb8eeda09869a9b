#include "classes/dialogs/nvcalendar.h"

#include "classes/look/theme.h"

#include <QCalendarWidget>
#include <QToolButton>

namespace nv {

nvcalendar::nvcalendar(const Opening& opening) : stdforms(opening, opening.desk.station().text("萬年曆", "Calendar")) {
    showCloseBox();
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setMinimumSize(300, 220);
    calendar->setFocusPolicy(Qt::StrongFocus);
    calendar->findChild<QToolButton*>("qt_calendar_prevmonth")->setIcon(theme::icon("previous_light"));
    calendar->findChild<QToolButton*>("qt_calendar_nextmonth")->setIcon(theme::icon("next_light"));
    const Date given = request().argument(0).date();
    calendar->setSelectedDate((given.isEmpty() ? station().today() : given).toQDate());

    const auto chosen = [calendar] { return Date(calendar->selectedDate()); };
    const auto accept = [this, chosen] { finish(chosen()); };
    connect(calendar, &QCalendarWidget::selectionChanged, this, [this] { refresh(); });
    connect(calendar, &QCalendarWidget::activated, this, [this, accept] { act(accept); });

    body().fill(make<Custom>("calendar", calendar));
    footer().line({&note({}).showing([this, chosen] { return chosen().toString(station().dateFormat()); })},
                  {&okButton(accept), &cancelButton()});
}

} // namespace nv
