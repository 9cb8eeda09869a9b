#pragma once

#include "platform/report/layout.h"

namespace nv::report {

/// The options that `style NAME ...` stands for.
using NamedStyles = std::map<QString, Words>;

/// Takes the next option when it is `if x` or `unless x`.
bool takeCondition(Words& words, Conditions& conditions);
/// Takes the next option of a cell: its looks, mask, width or condition, or the name of a style.
void takeCellOption(Words& words, CellPlan& cell, const NamedStyles& styles);

} // namespace nv::report
