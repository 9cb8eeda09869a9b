#pragma once

#include "classes/forms/print_form.h"

namespace nv {

/// The print form of a list of customers or members, `pctm` or `pmeb`: criteria, the tick list, three layouts.
struct ListPrint {
    QString noun;   ///< "客戶" or "會員", with which the window's caption and those of its boxes begin.
    QString layout; ///< That of "一 般"; with "1" after it that of "地 址", and with "3" that of "電話加傳真".
    bool filtersByRemarks = false;
    bool writesSmsFile = false;
};

/// `registerListPrint(registry, "pmeb", {"會員", "rpmeb"})`. The layouts get whole rows of `ctm`, by code.
void registerListPrint(Registry& registry, const QString& name, const ListPrint& list);

/// "名稱長度": how many bytes of each name go into an SMS file.
Entry& smsNameLengthBox(stdforms& form);
/// Writes the SMS file of `rows`, named by `day`, and tells the clerk where it is.
void deliverSmsFile(Station& station, const RowList& rows, int nameBytes, Date day);

} // namespace nv
