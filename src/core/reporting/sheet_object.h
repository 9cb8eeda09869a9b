#pragma once

#include "platform/report/exports/sheet.h"
#include "platform/script/scriptable.h"

namespace nv {

/// `oMyexcel`: the workbook that is being filled. Its members are its cells, `oMyexcel.B3` or `oMyexcel["B" + nrow]`,
/// with the properties value, font, size, bold, italic, wrap, border and format. Its methods are put(row, column,
/// value) and width(column, characters).
class SheetObject : public Scriptable {
public:
    report::Sheet sheet;

    Scriptable* member(const QString& name) override;
    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

private:
    std::map<report::Sheet::Address, std::unique_ptr<Scriptable>> cells_;
};

} // namespace nv
