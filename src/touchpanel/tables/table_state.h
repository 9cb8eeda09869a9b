#pragma once

// What a row of `tstable` says of its table.

#include "touchpanel/rules/conventions.h"

namespace nv::touch {

/// The texts of `nowcond`. An empty table has none.
namespace state {
inline const QString reserved = "保留中";
inline const QString dining = "用餐中";
inline const QString paid = "已結帳";
inline const QString diningInEnglish = "Dine In"; ///< Of the simple table button.
} // namespace state

/// `tablebind`
enum class Binding { Independent, Merged, Split };

QString stateOf(const Row& table);
Binding bindingOf(const Row& table);

/// "4人$550": with the surcharge, unless the table has paid, and only when the settings show amounts.
QString guestsAndAmount(const Settings& settings, const Row& table);
/// "3人$450": without surcharge, and whatever the settings say.
QString plainGuestsAndAmount(const Settings& settings, const Row& table);

/// How much of its dining time a table has used.
struct TimeUsed {
    Decimal fraction; ///< Of the dining time, cut to 4 decimals; it goes beyond 1.
    bool firstWarning = false;
    bool secondWarning = false;
};

/// Nothing for a table without an arrival or a dining time.
std::optional<TimeUsed> timeUsed(Station& station, const Row& table);

} // namespace nv::touch
