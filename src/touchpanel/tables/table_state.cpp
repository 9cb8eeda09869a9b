/*
 * Derives what a table button shows from a row: state, binding, guests with amount, and time used.
 * The functions store nothing; settings supply the surcharge, the decimals and the warning limits.
 */
#include "touchpanel/tables/table_state.h"

namespace nv::touch {

namespace {

namespace panel = setting::panel;

QString guestsWith(const Settings& settings, const Row& table, std::optional<Decimal> amount) {
    const QString guests = table.number("inpeople").toString(0) + "人";
    return amount && table.flag("tamount") ? guests + '$' + amount->toString(Decimals(settings).cAmodec) : guests;
}

/// An arrival far ahead was yesterday's. One a little ahead comes from a station whose clock is fast.
int minutesSince(const QString& arrival, QTime now) {
    constexpr int secondsPerDay = 24 * 60 * 60;
    const int arrivalMinute =
        Value(arrival.section(':', 0, 0)).integer() * 60 + Value(arrival.section(':', 1, 1)).integer();
    // Arrival 23:50 seen at 00:10 gives -85200 seconds, below minus half a day, so a day is added
    // and 20 minutes result. Arrival 12:05 seen at 12:03 gives 2.
    const int seconds = QTime(0, 0).secsTo(now) - arrivalMinute * 60;
    return std::abs(seconds < -secondsPerDay / 2 ? seconds + secondsPerDay : seconds) / 60;
}

} // namespace

QString stateOf(const Row& table) {
    return table.text("nowcond").trimmed();
}

Binding bindingOf(const Row& table) {
    return static_cast<Binding>(table.integer("tablebind"));
}

QString guestsAndAmount(const Settings& settings, const Row& table) {
    if (!settings.isOn(panel::tablesShowAmount))
        return guestsWith(settings, table, std::nullopt);
    // With a surcharge of 10, an amount of 500 shows as 550 until the table is paid, then as 500.
    const Decimal surcharge =
        stateOf(table) == state::paid ? 0 : Decimal::leading(settings.text(panel::surchargePercent));
    return guestsWith(settings, table, percentOf(table.number("tamount"), 100 + surcharge, Decimals(settings).cAmodec));
}

QString plainGuestsAndAmount(const Settings& settings, const Row& table) {
    return guestsWith(settings, table, table.number("tamount"));
}

std::optional<TimeUsed> timeUsed(Station& station, const Row& table) {
    constexpr int usualFirstWarning = 80;
    // This also keeps a zero dining time out of the division below.
    if (table.isBlank("intime") || table.integer("usetime") <= 0)
        return std::nullopt;
    const int minutes = minutesSince(table.text("intime").trimmed(), station.now().time());
    const Decimal fraction = cutQuotient(minutes, table.number("usetime"), 4);
    const int first = station.settings().number(panel::firstWarningPercent);
    const int second = station.settings().number(panel::secondWarningPercent);
    // 100 of 120 minutes is 83.33 percent and passes the usual 80; exactly 80 does not. A second
    // limit of 0 turns that warning off.
    return TimeUsed{fraction, fraction * 100 > (first == 0 ? usualFirstWarning : first),
                    second != 0 && fraction * 100 > second};
}

} // namespace nv::touch
