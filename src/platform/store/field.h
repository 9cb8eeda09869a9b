#pragma once

#include "platform/values/value.h"

#include <QAnyStringView>

#include <string>
#include <unordered_map>
#include <vector>

namespace nv {

enum class FieldType {
    Character, ///< C(n): at most n Big5 bytes, kept without trailing blanks.
    Numeric,   ///< N(w,d): at most w characters, sign and point included, with d decimals.
    Integer,   ///< I: 32 bits.
    Date,      ///< D
    Logical,   ///< L
    Memo,      ///< M: text of any length, kept with every blank.
};

struct Field {
    QString name; ///< In lower case.
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;

    /// Reads a definition such as "ctmno C(10)", "amount N(14,2)" or "rem M". Throws Error when it is none.
    static Field parse(const QString& definition);

    bool isNumber() const { return type == FieldType::Numeric || type == FieldType::Integer; }
    bool isText() const { return type == FieldType::Character || type == FieldType::Memo; }
    Value emptyValue() const;
    /// `value` as this field stores it: converted to its kind, text cut to the width, a number rounded to the
    /// decimals. A number too wide for the field throws ValueError.
    Value fitted(const Value& value) const;

    friend bool operator==(const Field&, const Field&) = default;
};

/// The fields of a table or result, in order. Names are found whatever their case.
class Columns {
public:
    explicit Columns(std::vector<Field> fields);

    int count() const { return static_cast<int>(fields_.size()); }
    const Field& at(int index) const { return fields_[index]; }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    /// -1 when there is no such field.
    int indexOf(QAnyStringView name) const;
    bool has(QAnyStringView name) const { return indexOf(name) >= 0; }
    /// Throws Error when there is no such field.
    const Field& field(QAnyStringView name) const;

private:
    std::vector<Field> fields_;
    std::unordered_map<std::string, int> indexes_;
};

} // namespace nv
