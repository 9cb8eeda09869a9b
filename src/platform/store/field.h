#pragma once

#include "platform/values/value.h"

#include <QAnyStringView>

#include <memory>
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
    int width = 0; ///< Of C and N. With 0 they hold any text or number as it is.
    int decimals = 0;

    /// Reads a definition such as "ctmno C(10)", "amount N(14,2)" or "rem M". Throws Error when it is none.
    static Field parse(const QString& definition);
    /// The type as a definition writes it: "C(10)", "N(14,2)", "M".
    QString typeNotation() const;

    bool isNumber() const { return type == FieldType::Numeric || type == FieldType::Integer; }
    bool isText() const { return type == FieldType::Character || type == FieldType::Memo; }
    Value emptyValue() const;
    /// `value` as this field stores it: converted to its kind, text cut to the width, a number rounded to the
    /// decimals. A number too wide for the field throws ValueError.
    Value fitted(const Value& value) const;
    /// The same for a key, which must come through whole: text that the width would cut, or a number that the
    /// decimals would round, throws ValueError, since the key would then name another record or merge two.
    Value fittedWhole(const Value& value) const;
    /// A value that a backup or another store brings, as this field stores it, only when it comes whole: a text that
    /// the width would cut or that holds a NUL, a text that is no number in a number field or no date in a date field,
    /// and a number too wide all throw ValueError naming the field. Rows that the program did not save are stored so
    /// alike on both stores, and no row is stored that a later save or move would refuse.
    Value carriedWhole(const Value& value) const;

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
    const Field& field(QAnyStringView name) const { return at(requiredIndex(name)); }
    int requiredIndex(QAnyStringView name) const;

    /// The values of an empty row, which all new rows share.
    const std::shared_ptr<const Values>& emptyValues() const { return emptyValues_; }

private:
    std::vector<Field> fields_;
    std::vector<int> indexByHash_; ///< Open addressing, so that a name in any encoding is found without a copy.
    std::shared_ptr<const Values> emptyValues_;
};

} // namespace nv
