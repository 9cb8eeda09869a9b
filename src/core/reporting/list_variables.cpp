/*
 * Resolves the names by which scripts reach the spreadsheet list. Plain variables are kept in a
 * map by name, while array names lead to small adapter objects that read and write one member of
 * the columns directly, so a script's change shows at once in the export. Names are compared in
 * lower case only and have to arrive that way. The descriptor text of each column is also taken
 * apart here.
 */
#include "core/reporting/list_variables.h"

#include <QRegularExpression>

namespace nv {
namespace {

using Member = Value ListColumn::*;

/// One member of every column.
class ColumnArray : public Scriptable {
public:
    // Refers to the vector itself and not to its elements, so the array stays usable when the
    // columns are cleared or replaced.
    ColumnArray(std::vector<ListColumn>& columns, Member member) : columns_(columns), member_(member) {}

    std::optional<Value> getProperty(const QString& index) override {
        const Value* element = at(index);
        return element ? std::optional(*element) : std::nullopt;
    }

    bool putProperty(const QString& index, const Value& value) override {
        Value* element = at(index);
        if (element)
            *element = value;
        return element != nullptr;
    }

private:
    Value* at(const QString& index) const {
        // Text that is no number converts to 0 and is refused together with a real 0; "3" reaches
        // the element at position 2. The pointer is good only until the vector changes.
        const size_t number = index.toUInt();
        return number >= 1 && number <= columns_.size() ? &(columns_[number - 1].*member_) : nullptr;
    }

    std::vector<ListColumn>& columns_;
    Member member_;
};

/// `cFldtype[3]` is `cFldtype3`, for a program that makes its columns in a loop.
class Descriptors : public Scriptable {
public:
    explicit Descriptors(ListVariables& variables) : variables_(variables) {}

    std::optional<Value> getProperty(const QString& index) override {
        // An index that is not all digits makes a name that `isListVariable` rejects, so it ends
        // as an unknown property.
        return variables_.getProperty("cfldtype" + index);
    }
    bool putProperty(const QString& index, const Value& value) override {
        return variables_.putProperty("cfldtype" + index, value);
    }

private:
    ListVariables& variables_;
};

// The pattern is anchored at both ends, so `cside3` or `nrows` is not taken for a list variable.
// Descriptors and head lines may carry any number.
bool isListVariable(const QString& name) {
    static const QRegularExpression names(
        "^(n(fieldn|linetype|midcol|headline|contentline|row|pgrow|page|counter|subcounter|subno|ejectrow)|lcdatastr|"
        "c(fldtype[0-9]+|head[0-9]+|submark|function|(title|func|head|content|plist|list|subtot|end|below)prg|"
        "endstatus|exitmark|savedata|content|side[12]?))$");
    return names.match(name).hasMatch();
}

} // namespace

// The fields up to the spacing are cut at fixed positions, so each has to be padded to its full
// width; in "S,2,12  ,11,10,00,金額,amount" the caption starts at index 18. The expression is
// everything after the seventh comma and may hold commas itself, as in "round(a,2)", but the
// caption may not.
std::optional<ListColumn> ListColumn::parse(const QString& descriptor, int number) {
    constexpr int captionStart = 18;
    if (descriptor.count(',') < 7)
        return std::nullopt;
    const QString beforeExpression = descriptor.section(',', 0, 6);
    const Decimal width = Decimal::leading(descriptor.mid(4, 4).trimmed());
    // A width that reads as zero becomes 8.38. Style and size are stored twice, so that a script
    // can change the captions' lettering without touching that of the data.
    return ListColumn{.kind = descriptor.left(1),
                      .decimals = descriptor.mid(2, 1).toInt(),
                      .width = width.isZero() ? "8.38"_dec : width,
                      .style = descriptor.mid(9, 2),
                      .size = descriptor.mid(12, 2),
                      .spacing = descriptor.mid(15, 2),
                      .caption = beforeExpression.mid(captionStart),
                      .expression = descriptor.section(',', 7),
                      .captionStyle = descriptor.mid(9, 2),
                      .captionSize = descriptor.mid(12, 2),
                      .number = number};
}

Scriptable* ListVariables::member(const QString& name) {
    static const std::map<QString, Member> members{
        {"afname", &ListColumn::expression},     {"aftype", &ListColumn::kind},
        {"afdec", &ListColumn::decimals},        {"afstyle", &ListColumn::style},
        {"afsize", &ListColumn::size},           {"afspace", &ListColumn::spacing},
        {"afcap", &ListColumn::caption},         {"afcolwidth", &ListColumn::width},
        {"afcapsize", &ListColumn::captionSize}, {"afcapstyle", &ListColumn::captionStyle},
        {"afcol", &ListColumn::number},          {"asubsum", &ListColumn::groupSum},
        {"atotsum", &ListColumn::totalSum}};
    // Null before `excelon` and after `exceloff`, when there is no workbook.
    if (name == "omyexcel")
        return oMyexcel.get();
    if (name == "cfldtype")
        return arrays_.try_emplace(name, std::make_unique<Descriptors>(*this)).first->second.get();
    const auto member = members.find(name);
    // The column arrays are unknown names as long as there are no columns.
    if (member == members.end() || columns.empty())
        return nullptr;
    // Adapters are made on first use and kept. They refer back into this object, which therefore
    // has to stay at its address.
    auto& array = arrays_[name];
    if (!array)
        array = std::make_unique<ColumnArray>(columns, member->second);
    return array.get();
}

std::optional<Value> ListVariables::getProperty(const QString& name) {
    if (!isListVariable(name))
        return std::nullopt;
    // Reading a known name that was never set stores and returns a default: 0 for names that start
    // with 'n', an empty value for the others.
    return values_.try_emplace(name, name.startsWith('n') ? Value(0) : Value()).first->second;
}

bool ListVariables::putProperty(const QString& name, const Value& value) {
    if (!isListVariable(name))
        return false;
    values_[name] = value;
    return true;
}

} // namespace nv
