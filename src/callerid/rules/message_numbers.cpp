#include "callerid/rules/message_numbers.h"

#include "core/station.h"

namespace nv {
namespace {

Counter counterOf(Station& station, const ItemNumbering& numbering, const QString& table, const QString& field,
                  const QString& prefix) {
    // A number that a row already has is passed over, so that a typed or imported one is never given twice.
    return {table, field, prefix, [&station, &numbering](const QString& number) {
                return station.store().contains(numbering.table, "tradeno", number);
            }};
}

} // namespace

Scheme schemeOf(const Station& station, const ItemNumbering& numbering) {
    const QString digit = station.settings().mark(numbering.scheme);
    if (digit.isEmpty() || digit < "0")
        return Scheme::None;
    if (digit == "0")
        return Scheme::Serial;
    if (digit == "1")
        return Scheme::Typed;
    return digit == "2" ? Scheme::ByDay : Scheme::ByMonth;
}

bool isDrawn(Scheme scheme) {
    return scheme == Scheme::Serial || scheme == Scheme::ByDay || scheme == Scheme::ByMonth;
}

QString drawItemNumber(Station& station, const ItemNumbering& numbering, Date date, Draw draw) {
    const Scheme scheme = schemeOf(station, numbering);
    // The prefix is one character, which may be a blank, and so is read as it stands.
    const QString prefix = station.settings().mark(numbering.prefix).left(1);
    switch (scheme) {
    case Scheme::None:
    case Scheme::Typed:
        return {};
    case Scheme::Serial:
        return getbotno(station, counterOf(station, numbering, "crseqno", numbering.serialField, prefix), draw);
    case Scheme::ByDay:
    case Scheme::ByMonth:
        break;
    }
    if (date.isEmpty())
        throw Refusal(numbering.dateMissing);
    const bool byDay = scheme == Scheme::ByDay;
    const Period period = byDay ? Period::day(date, station.dateFormat()) : Period::month(date, station.dateFormat());
    return getbotn(station, counterOf(station, numbering, numbering.periodTable, "seqno", byDay ? QString() : prefix),
                   period, draw);
}

} // namespace nv
