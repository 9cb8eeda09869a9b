#pragma once

#include "classes/forms/stdforms.h"
#include "customers/rules/custom_condition.h"

namespace nv {

/// The block "專屬欄位": five rows of caption, comparison, value and connector, with their caption list `lookudf` and
/// the help window `udfhelp`. The form owns the controls, so a block may be copied freely.
class ConditionBlock {
public:
    /// Lays the block out as a card in `panel`.
    ConditionBlock(stdforms& form, Panel& panel);

    /// The rows as they stand, for CustomCondition.
    std::vector<ConditionRow> rows() const;
    /// Its nineteen boxes and lists, row by row.
    const std::vector<Entry*>& entries() const { return entries_; }

private:
    std::vector<Entry*> entries_;
};

void registerConditionWindows(Registry& registry);

} // namespace nv
