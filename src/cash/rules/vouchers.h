#pragma once

#include "platform/store/store.h"

namespace nv {

/// Puts the sums of the lines' income and expense into the voucher.
void totalVoucher(Row& voucher, const Cursor& lines);

/// Makes a voucher fit to store: lines without a number or an item go, the others take the voucher's date, by which
/// the period reports find them, and the totals are those of what remains.
void completeVoucher(Row& voucher, Cursor& lines);

/// The vouchers of a period, each once for every line, or once when it has none.
Cursor vouchersDated(Store& store, Date from, Date to);

} // namespace nv
