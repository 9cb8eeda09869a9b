#pragma once

#include "touchpanel/rules/till.h"

namespace nv::touch {

inline const QString refusedByTimedSale = "S 此商品為限時銷售";
inline const QString refusedByTimedPromotion = "S 此商品為限時促銷";

/// The promotions of what a touch has just put into the order. Each works on the price that the last one left.
class Promotions {
public:
    /// Of a menu item, on the line with `lineKey`.
    Promotions(Till& till, Source& source, const ItemKey& item, int lineKey);
    /// Of a tile's goods, whose rules know neither sizes nor holidays. `discounted`: the line was raised and its
    /// price already carries the discount, which is not taken twice.
    Promotions(Till& till, Source& source, const QString& goodno, int lineKey, bool discounted);

    /// False when the item may not be sold now.
    [[nodiscard]] bool applyTimedSale();
    [[nodiscard]] bool applyTimedPromotion();
    void offerAddOn();
    void applyFullAmount();
    void offerBundle();

private:
    enum class Day { Holds, Idle, Refused };

    Row& line();
    bool isOpen(const Row& rule) const;
    Cursor openRules(const QString& table);
    Day dayOf(const Row& rule);
    /// The first rule inside its dates and hours, when today is one of its days.
    std::optional<Row> ruleOfToday(const Cursor& rules);
    void reprice(const Row& rule);
    void repriceBySize(const Cursor& rules);

    bool isOfSameThing(const Row& line) const;
    Decimal countedQuantity() const;
    /// The rule of today, when the order holds the quantity that it requires.
    std::optional<Row> earnedRule(const QString& table);
    void markUsed();
    AddOnOffer addOnOffer(const Row& rule, const Row& addOnItem);
    Row& appendPromotionLine(const QString& goodno, Decimal quantity, Decimal price, Decimal cost);
    void placeInMenu(Row& line, const Row& rule, const Row& item, const QString& name);
    Cursor bundleRows(const Row& rule);

    Till& till_;
    Source& source_;
    const Decimals decimals_;
    const QDateTime now_;
    const bool ofMenuItem_;
    const FieldValues ruleKey_;   ///< Selects the rules,
    const FieldValues sameThing_; ///< and the order's lines of the same item or goods.
    const int lineKey_;
    const bool discounted_ = false;
};

} // namespace nv::touch
