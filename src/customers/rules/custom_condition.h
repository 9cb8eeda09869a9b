#pragma once

#include "customers/rules/where.h"
#include "platform/store/cursor.h"

namespace nv {

class Store;

/// One row of the block "專屬欄位", as the clerk filled it in.
struct ConditionRow {
    QString caption;
    QString comparison; ///< One of CustomCondition::comparisons().
    QString value;
    QString connector; ///< "and", "or", or blank to end the rows.
};

/// A test of customers by the values of named custom fields, in whichever of the twenty pairs each customer has them.
class CustomCondition {
public:
    static QStringList comparisons() { return {">", ">=", "=", "<=", "<", "<>", "like"}; }

    /// Every customer meets this one.
    CustomCondition() = default;
    /// The rows end at the first without a connector, or whose caption no customer has. "and" binds tighter than
    /// "or". Throws Refusal when a row up to there has a caption but no comparison or value.
    CustomCondition(Store& store, const std::vector<ConditionRow>& rows);

    bool holds(const Row& customer) const;
    /// The fields that holds() reads.
    QStringList fields() const;

private:
    struct Pair {
        QString captionField;
        QString valueField;
    };
    struct Test {
        ConditionRow row;
        std::vector<Pair> pairs; ///< Those in which some customer has the caption.
    };

    std::vector<std::vector<Test>> alternatives_; ///< All tests of one of them must pass.
};

/// The rows of `ctm` that meet both. `fields` is a select list; stored order breaks the ties of `orderBy`.
Cursor selectCustomers(Store& store, QStringList fields, const Where& where, const CustomCondition& condition,
                       const QString& orderBy = "rid");

} // namespace nv
