#pragma once

#include "platform/report/composer.h"
#include "platform/report/layout_files.h"
#include "platform/script/script_host.h"
#include "support/printing.h"

namespace nv::report {

/// Lays `rows` out by the layout `text` for an office with a full letterhead. `adjust` changes the surroundings.
inline Document laidOut(const QString& text, const RowList& rows, std::map<QString, Value> variables = {},
                        const std::function<void(Surroundings&)>& adjust = {}) {
    variables.insert({{"_xtitle", "翠嶺同鄉會"},
                      {"_xaddress", "台北市中正區忠孝東路一段 1 號"},
                      {"_xtel", "02-2345-6789"},
                      {"_xfax", ""}});
    ScriptHost scripts;
    Surroundings surroundings{.scripts = scripts,
                              .today = Date(2025, 3, 5),
                              .variables = variables,
                              .picturePath = [](const QString& written) { return written; }};
    if (adjust)
        adjust(surroundings);
    const auto shipped = [](const QString& name) { return findLayout(name, "/nowhere"); };
    return *compose(parseLayout({"test.layout", text}, shipped), rows, surroundings);
}

/// `members` members with `lines` charges each. Line n of a member is for n hundred and ten cents.
inline Cursor charges(int members, int lines) {
    Cursor rows = Cursor::of({"ctmno C(10)", "ctmname C(40)", "exdate D", "amount N(14,2)", "rem M"});
    for (int member = 1; member <= members; ++member)
        for (int line = 1; line <= lines; ++line)
            rows.append()
                .set("ctmno", QString("M%1").arg(member))
                .set("ctmname", QString("許功蓋%1").arg(member))
                .set("exdate", Date(2025, 1, 1).addDays(line - 1))
                .set("amount", Decimal(line * 100) + "0.10"_dec)
                .set("rem", "常年會費用");
    return rows;
}

inline const QString chargesByMember = R"(use grouped-list
title "期間未繳明細表"
criteria "期間:{exdate} 起"
group ctmno caption "{ctmno} {ctmname}"
column "預計收款日" exdate 26mm
column "摘要" rem
column "金額" amount 30mm decimals 2 sum
)";

/// Laid out as a long report is: the rows that its first pass set, and its pages, written to a file.
inline void asALongReport(Surroundings& surroundings) {
    surroundings.setRowsInMemory = 0;
    surroundings.pagesInMemory = 0;
}

} // namespace nv::report
