#pragma once

// The drop-down lists and remark boxes by which customers are classed, and found again. `field` is a field of the
// form's record, or a definition for a filter of its own.

#include "classes/forms/stdforms.h"
#include "customers/rules/customer_record.h"

#include <array>

namespace nv {

combo& classChoice(stdforms& form, const QString& field, const QString& caption);
combo& jobChoice(stdforms& form, const QString& field);
combo& titleChoice(stdforms& form, const QString& field);
/// Both offer the areas: the first stores the name, the second the code.
combo& districtChoice(stdforms& form, const QString& field);
combo& postalCodeChoice(stdforms& form, const QString& field);

/// A box for each of the four remark fields, under the office's captions. The form owns them.
class RemarkFilters {
public:
    /// The boxes are also named `getkey` with these numbers.
    RemarkFilters(stdforms& form, const std::array<int, remarkCount>& numbers);

    /// Two rows of two.
    void layOut(Panel& panel) const;
    /// One to a row, for a narrow column.
    void layOutStacked(Panel& panel) const;
    std::array<QString, remarkCount> texts() const;

private:
    std::array<Entry*, remarkCount> boxes_;
};

} // namespace nv
