#pragma once

#include "touchpanel/data/queries.h"
#include "touchpanel/rules/conventions.h"

namespace nv::touch {

struct ChosenOption {
    QString group;
    Decimal key;
    int quantity = 0; ///< Of a set item.

    /// Whether this is the option in a row of seasonings or set items.
    bool is(const Row& option) const;
    /// The option code: the group filled to 20 characters and the key right-aligned in 10.
    QString code() const;
};
using ChosenOptions = std::vector<ChosenOption>;

/// Null when the option is not chosen.
const ChosenOption* findChosen(const ChosenOptions& chosen, const Row& option);

/// What an option window hands back to the item's touch.
struct Choices {
    std::optional<Decimal> size; ///< Its key.
    QString lcSmemon;            ///< The size's name.
    Decimal lnSizeprice;         ///< The item's price in that size; 0 keeps the base price.
    ChosenOptions seasonings;    ///< In the order of choosing.
    QString lcOmemon;            ///< The seasonings' names with their add prices.
    Decimal lnOaddprice;         ///< The sum of those.
    ChosenOptions setItems;      ///< In the order of choosing.
    QString lcPmemon;            ///< The set items' names with their add prices.
    Decimal lnPaddprice;         ///< The set meal's add price.

    // The choices as an order line stores them.
    QString lcSmemo() const; ///< The size's key in 10 characters.
    QString lcOmemo() const; ///< A comma and the code of each seasoning.
    QString lcPmemo() const; ///< A comma, the code and the quantity in 5 characters of each set item.
};

/// Which option window is asked for, and for what.
struct OptionRequest {
    ItemKey item;
    bool setMeal = false; ///< `tsbomadd2`, with set items; otherwise `tsbomadd1`, with sizes and seasonings.
    SeasoningSource podatatype = SeasoningSource::Item; ///< Whose seasoning groups it offers.
    bool mobile = false;                                ///< The windows of a hand-held station.
};

/// The choice rules of one option window. A touch chooses an option or, when it is chosen, takes it off. The limits
/// of a group count every option of it that is chosen, whichever page shows it; taking one off is never refused.
/// A touch that throws changes nothing.
class OptionChooser {
public:
    OptionChooser(Station& station, Source& source, OptionRequest request);

    const Choices& choices() const { return choices_; }

    void touchSize(const Row& size);
    void touchSeasoning(const Row& seasoning);
    /// `askQuantity` is called for a set item that wants a quantity.
    void touchSetItem(const Row& setItem, const std::function<int()>& askQuantity);

private:
    void sumUpSeasonings(Choices& choices);
    void sumUpSetItems(Choices& choices, const QString& shownGroup);

    Station& station_;
    Source& source_;
    OptionRequest request_;
    Choices choices_;
};

} // namespace nv::touch
