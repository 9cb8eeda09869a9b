/*
 * Lets a script fill a spreadsheet through cell names and two methods. Asking for a member turns
 * its name into an address and gives a wrapper that writes straight into the sheet's entry. Both
 * ways of writing change the same public `sheet`, so nothing has to be copied back at the end.
 */
#include "core/reporting/sheet_object.h"

#include "platform/values/error.h"

namespace nv {
namespace {

// Holds references into the sheet, so the entry must keep its place in memory as long as this
// object is used.
class CellObject : public Scriptable {
public:
    explicit CellObject(report::Sheet::Entry& entry) : entry_(entry), style_(entry.look.style) {}

    std::optional<Value> getProperty(const QString& name) override {
        if (const bool* flag = flagNamed(name))
            return *flag;
        if (const QString* text = textNamed(name))
            return *text;
        if (name == "size")
            return Decimal::fromDouble(style_.size);
        // True as soon as the borders differ from the default in any way, not only for the set
        // that `putProperty` draws.
        if (name == "border")
            return style_.borders != report::Borders();
        return name == "value" ? std::optional(entry_.value) : std::nullopt;
    }

    // False means an unknown property. Sizes are forced into 1 to 409: 0 becomes 1 and 500 becomes
    // 409. A border is set or cleared on all four sides together.
    bool putProperty(const QString& name, const Value& value) override {
        if (bool* flag = flagNamed(name))
            *flag = value.flag();
        else if (QString* text = textNamed(name))
            *text = value.text();
        else if (name == "size")
            style_.size = std::clamp(value.number().toDouble(), 1.0, 409.0);
        else if (name == "border")
            style_.borders = value.flag() ? report::Borders{0.5, 0.5, 0.5, 0.5} : report::Borders();
        else if (name == "value")
            entry_.value = value;
        else
            return false;
        return true;
    }

private:
    // Gives the place of the flag, so that reading and writing share one table of names; null
    // passes the name on to the next test.
    bool* flagNamed(const QString& name) {
        return name == "bold"     ? &style_.bold
               : name == "italic" ? &style_.italic
               : name == "wrap"   ? &entry_.look.wraps
                                  : nullptr;
    }

    QString* textNamed(const QString& name) {
        return name == "font" ? &style_.font : name == "format" ? &entry_.look.numberFormat : nullptr;
    }

    report::Sheet::Entry& entry_;
    report::Style& style_;
};

} // namespace

Scriptable* SheetObject::member(const QString& name) {
    const auto address = report::Sheet::addressOf(name);
    if (!address)
        return nullptr;
    // The first use of an address makes an empty slot, filled below; later uses get the same
    // object.
    auto& cell = cells_[*address];
    if (!cell)
        cell = std::make_unique<CellObject>(sheet.at(address->first, address->second));
    return cell.get();
}

bool SheetObject::hasMethod(const QString& name) {
    return name == "put" || name == "width";
}

// Any name but `put` is handled as `width`, so callers must ask `hasMethod` first.
Value SheetObject::callMethod(const QString& name, const Values& arguments) {
    if (arguments.size() != (name == "put" ? 3u : 2u))
        throw Error("oMyexcel." + name + " 的參數個數不對");
    // The row comes first: `put(3, 2, x)` fills the cell `B3` and leaves its look alone. For
    // `width`, a column of 0 is taken as 1.
    if (name == "put")
        sheet.at(arguments[0].integer(), arguments[1].integer()).value = arguments[2];
    else
        sheet.columnWidths[std::clamp(arguments[0].integer(), 1, report::Sheet::lastColumn)] =
            arguments[1].number().toDouble();
    return {};
}

} // namespace nv
