#pragma once

#include "core/reporting/sheet_object.h"

namespace nv {

/// A column of the spreadsheet list, from its descriptor "S,2,12  ,11,10,00,金額,amount": kind, decimals, width, font
/// and style digits, size, spacing, caption and expression.
struct ListColumn {
    Value kind; ///< S and T are summed, X is hidden.
    Value decimals;
    Value width;
    Value style;
    Value size;
    Value spacing;
    Value caption;
    Value expression;
    Value captionStyle;
    Value captionSize;
    Value number;
    Value groupSum = 0;
    Value totalSum = 0;

    /// Nothing when the descriptor is malformed.
    static std::optional<ListColumn> parse(const QString& descriptor, int number);
    bool isSummed() const { return kind == "S" || kind == "T"; }
    bool isHidden() const { return kind == "X"; }
};

/// The names through which a site program steers the spreadsheet list and its hooks watch it. They need no
/// declaration, and the arrays, such as `asubsum[3]`, count from 1.
class ListVariables : public Scriptable {
public:
    std::vector<ListColumn> columns;
    std::unique_ptr<SheetObject> oMyexcel;

    Scriptable* member(const QString& name) override;
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;

private:
    std::map<QString, Value> values_;
    std::map<QString, std::unique_ptr<Scriptable>> arrays_;
};

} // namespace nv
