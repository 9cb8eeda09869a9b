#pragma once

#include "classes/controls/entry.h"
#include "classes/controls/plain_controls.h"

namespace nv {

/// "從 ... 至 ...": the range pickers `pchoice_x`, for dates and free values, and `pchoice_w`, for codes. Its boxes
/// are `xbeginno` and `xendno`. A right-click on its words or on the second box copies the first value there.
class Range : public Strip {
public:
    Range(stdforms& form, const QString& className, const QString& caption, Entry& from, Entry& to);

    Range& initial(const Value& from, const Value& to);
    /// Starts with the lowest and the highest value that a table's field holds, so that no row is left out.
    Range& covering(const QString& table, const QString& field);

    Entry& fromBox() const { return from_; }
    Entry& toBox() const { return to_; }
    Value from() const { return from_.value(); }
    Value to() const { return to_.value(); }

    bool RightClick() override;
    /// Whether a right-click on `member` is the range's own.
    bool copiesOn(const Control& member) const { return &member != &from_; }

private:
    Entry& from_;
    Entry& to_;
};

} // namespace nv
