/*
 * Builds a month calendar under a year and month bar of its own, and finishes with the selected
 * day on OK or on the calendar's activated signal. The QCalendarWidget holds the only copy of both
 * the page shown and the selected day. The bar turns its pages and follows its page changes, while
 * the footer and the accept step read its selection when they need it.
 */
#include "classes/dialogs/nvcalendar.h"

#include "classes/look/theme.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QSpinBox>
#include <QToolButton>

namespace nv {
namespace {

/// The calendar's own bar counts years as Gregorian ones; this one counts them as the date boxes show them.
class MonthBar : public QWidget {
public:
    MonthBar(QCalendarWidget& calendar, Station& station) : calendar_(calendar) {
        // Subtracted for display and added back in turn(). For ROC dates the year 2024 appears as
        // 113; otherwise the offset is 0.
        offset_ = station.dateFormat() == DateFormat::Roc ? rocYearOffset : 0;
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 4);
        layout->addWidget(arrow("previous", [this] { calendar_.showPreviousMonth(); }));
        layout->addStretch();
        year_ = new QSpinBox;
        year_->setObjectName("year");
        // The limits are read once, in displayed years, so the calendar's date range has to be set
        // before the bar is built.
        year_->setRange(calendar.minimumDate().year() - offset_, calendar.maximumDate().year() - offset_);
        year_->setSuffix(station.text(" 年", ""));
        layout->addWidget(year_);
        month_ = new QComboBox;
        month_->setObjectName("month");
        // Items go in by month order, because follow() and turn() take the index as month - 1.
        for (int month = 1; month <= 12; ++month)
            month_->addItem(station.text(QString("%1 月").arg(month), QLocale::c().standaloneMonthName(month)));
        layout->addWidget(month_);
        layout->addStretch();
        layout->addWidget(arrow("next", [this] { calendar_.showNextMonth(); }));

        // The calendar's signal covers page changes from the arrows as well as from the day grid.
        // The month box uses activated, which only a user's choice emits, so follow() can set its
        // index without calling turn().
        connect(&calendar, &QCalendarWidget::currentPageChanged, this, [this] { follow(); });
        connect(year_, &QSpinBox::valueChanged, this, [this] { turn(); });
        connect(month_, &QComboBox::activated, this, [this] { turn(); });
        follow();
    }

private:
    QToolButton* arrow(const QString& icon, const std::function<void()>& action) {
        auto* button = new QToolButton;
        button->setIcon(theme::icon(icon));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, action);
        return button;
    }

    void follow() {
        // valueChanged fires for setValue() too. Going from December 2024 to January 2025, the
        // year would change while the month box still said December, and turn() would jump to
        // December 2025.
        const QSignalBlocker quiet(year_);
        year_->setValue(calendar_.yearShown() - offset_);
        month_->setCurrentIndex(calendar_.monthShown() - 1);
    }

    void turn() { calendar_.setCurrentPage(year_->value() + offset_, month_->currentIndex() + 1); }

    QCalendarWidget& calendar_;
    int offset_ = 0;
    QSpinBox* year_;
    QComboBox* month_;
};

} // namespace

nvcalendar::nvcalendar(const Opening& opening) : stdforms(opening, opening.desk.station().text("萬年曆", "Calendar")) {
    showCloseBox();
    auto* calendar = new QCalendarWidget;
    calendar->setNavigationBarVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setFixedSize(300, 192);
    calendar->setFocusPolicy(Qt::StrongFocus);
    const Date given = request().argument(0).date();
    // Selecting the day also turns to its page. It is done before the bar is built, whose first
    // follow() reads that page, and before selectionChanged is connected.
    calendar->setSelectedDate((given.isEmpty() ? station().today() : given).toQDate());

    auto* face = new QWidget;
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new MonthBar(*calendar, station()));
    layout->addWidget(calendar, 1);
    // Focus given to the wrapper goes on to the calendar, so the arrow keys move the day.
    face->setFocusProxy(calendar);

    const auto chosen = [calendar] { return Date(calendar->selectedDate()); };
    const auto accept = [this, chosen] { finish(chosen()); };
    // The footer's date is computed from the selection, so it needs a refresh whenever that
    // changes.
    connect(calendar, &QCalendarWidget::selectionChanged, this, [this] { refresh(); });
    connect(calendar, &QCalendarWidget::activated, this, [this, accept] { act(accept); });

    body().fill(make<Custom>("calendar", face));
    footer().line({&note({}).showing([this, chosen] { return chosen().toString(station().dateFormat()); })},
                  {&okButton(accept), &cancelButton()});
}

} // namespace nv
