/*
 * Compares the numbered parameter strings, position by position, with shadow copies held in the
 * station's run variables. noteSettings takes the copies and has to run before
 * reportSettingChanges. Reporting does not renew them, so a second report lists the same changes
 * again.
 */
#include "core/setting_changes.h"

#include "core/station.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// One item for each position. A Chinese character stands in the first of its two.
QStringList positionsOf(const QString& text) {
    QStringList positions;
    // Goes by code point, so that a surrogate pair stays one item. "A中B" gives "A", "中", an empty
    // item and "B", which puts "B" at position 4, as in Big5.
    for (const char32_t code : text.toUcs4()) {
        positions << QString::fromUcs4(&code, 1);
        if (big5::width(positions.last()) > 1)
            positions << QString();
    }
    return positions;
}

bool isPasswordPlace(char string, int position) {
    return std::ranges::any_of(setting::passwordPlaces, [&](const Setting& place) {
        // The end is exclusive: position 345 with width 15 covers 345 to 359.
        return place.string == string && position >= place.position && position < place.position + place.width;
    });
}

QString changesOf(Station& station, char string) {
    const QStringList before = positionsOf(station.runVariables()[shadowVariableOf(string)].text());
    const QStringList after = positionsOf(station.settings().variable(Settings::variableOf(string)).text());
    QString changes;
    if (before.size() != after.size())
        changes =
            station.text("原長:%1新長:%2,", "Original length:%1New length:%2,").arg(before.size()).arg(after.size());
    for (int position = 1; position <= std::max(before.size(), after.size()); ++position) {
        // "^" marks a position past the end of the shorter list. The empty second half of a
        // Chinese character is a real item and stays empty.
        const QString was = before.value(position - 1, "^");
        const QString is = after.value(position - 1, "^");
        if (was != is && !isPasswordPlace(string, position))
            changes += QString::number(position).rightJustified(4) + ':' + was + '/' + is + ',';
    }
    return changes;
}

QString tagOf(const Station& station, char string) {
    // Strings '1' to '3' keep the Chinese tag in either language. '0' needs its own test because
    // its character code lies below that of '1'.
    const bool translated = string == '0' || string > '3';
    return (translated ? station.text("<參", "<Parameter") : "<參") + QLatin1Char(string == '1' ? ' ' : string) + '>';
}

} // namespace

QString shadowVariableOf(char string) {
    return Settings::variableOf(string).replace("_x", "_y");
}

void noteSettings(Station& station) {
    for (const char string : Settings::numberedStrings)
        station.runVariables()[shadowVariableOf(string)] = station.settings().variable(Settings::variableOf(string));
}

QString reportSettingChanges(Station& station) {
    QString report;
    for (const char string : Settings::numberedStrings) {
        if (const QString changes = changesOf(station, string); !changes.isEmpty())
            report += tagOf(station, string) + changes;
    }
    // With this setting on, the caller also receives the "no change" text; with it off, an empty
    // result means that nothing changed.
    if (station.settings().isOn(setting::settingChangesShown)) {
        if (report.isEmpty())
            report = station.text("參數無異動", "Parameter no change");
        station.msgbox('S' + report);
    }
    return report;
}

} // namespace nv
