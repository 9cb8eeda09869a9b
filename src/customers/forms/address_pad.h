#pragma once

// The address pad `getaddr`, whose result is the address composed, and `seekcity1`, its list of one level of the tree.

#include "classes/forms/stdforms.h"

namespace nv {

/// Opens the pad and appends its address to what `address` holds, a box or a grid's column, which then takes the
/// focus. Gives what was appended; empty when the pad was cancelled.
QString appendFromAddressPad(Entry& address);

/// The small button that does so: `address.with(addressPadButton(address))`. `composed` is told what was appended.
scmdbtn& addressPadButton(Entry& address, std::function<void(const QString&)> composed = {});

/// One row of the address tree.
struct Place {
    QString name;
    QString serial;
    QString postalCode; ///< Five characters, filled with blanks.
};

/// Lets the clerk choose among the children of `parentSerial`; a blank one offers the counties and cities.
std::optional<Place> pickPlace(stdforms& form, const QString& parentSerial);

void registerAddressPad(Registry& registry);

} // namespace nv
