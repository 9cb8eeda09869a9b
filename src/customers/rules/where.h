#pragma once

#include "platform/values/value.h"

#include <QStringList>

namespace nv {

/// The conditions of a selection, all of which must hold. What the clerk typed reaches SQL as parameters only.
/// A text is taken without its surrounding blanks, and a blank one sets no condition. The bounds of a range lose their
/// trailing blanks only, since leading ones count in the order of codes.
class Where {
public:
    Where& between(const QString& field, const Value& from, const Value& to);
    /// A range whose empty end leaves it open on that side.
    Where& within(const QString& field, const Value& from, const Value& until);
    Where& equals(const QString& field, const QString& text);
    Where& beginsWith(const QString& field, const QString& text);
    Where& contains(const QString& field, const QString& text);

    /// In a pattern "%" stands for any run of characters and "_" for any one. Case counts.
    Where& containsPattern(const QString& field, const QString& pattern);
    Where& anyBeginsWithPattern(const QStringList& fields, const QString& pattern);

    Where& add(const QString& sql, const Values& parameters);

    bool isEmpty() const { return conditions_.isEmpty(); }
    /// What follows the word "where".
    QString sql() const { return conditions_.isEmpty() ? "1 = 1" : conditions_.join(" and "); }
    const Values& parameters() const { return parameters_; }

private:
    Where& addText(const QString& sql, const QString& text);

    QStringList conditions_;
    Values parameters_;
};

/// The column `field` of the customer whose code a row of `table` holds in `ctmno`, from the customer's first record,
/// empty where there is none: "coalesce((select ckindno from ctm ...), '') as ckindno". A row read so comes once,
/// whatever the customer's records.
QString customerField(const QString& table, const QString& field);

/// The same customer's first record joined to the rows of `table`, for several of its fields read at once by
/// `joinedCustomerField`: one look-up of the customer for each row, where each subquery would look it up again.
QString customerJoin(const QString& table);
QString joinedCustomerField(const QString& field);

} // namespace nv
