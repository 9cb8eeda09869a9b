#pragma once

#include "platform/store/store.h"

namespace nv {

/// The income voucher that a payment or a rental puts into the journal.
class IncomeVoucher {
public:
    /// A new number is taken before the transaction, so that it stays spent when that fails.
    IncomeVoucher(Transaction& transaction, QString number, Date date);

    /// A further line of `cashi`, numbered and dated, for the caller to complete. The line holds the income rounded
    /// to cents.
    Row& addLine(const QString& itemno, Decimal income, const QString& ctmno, const QString& rem);

    /// Stores it in place of whatever the journal holds under its number. Its total is the sum of the incomes as
    /// given, rounded once, so it may differ from the sum of the rounded lines by a cent;
    void post() { post(income_.rounded(2)); }
    /// or else the one given.
    void post(Decimal total);

private:
    Store& store_;
    QString number_;
    Date date_;
    Cursor lines_;
    Decimal income_;
};

} // namespace nv
