#pragma once

#include "core/site_programs.h"
#include "support/office.h"
#include "support/programs.h"

namespace nv::test {

/// An office with a layout "rptest" of three rows to a page, and seven rows for it in two groups.
class Reporting : public testing::Test {
protected:
    Reporting() {
        office.settings().setVariable("_xtitle", "翠嶺同鄉會");
        office.write("rpt/RPTEST.layout", R"(use list
title "{cTitle} {nTotpage}"
rows 3
column "會員" ctmname
column "金額" amount money sum
band end
  row | {capprice(sum(amount))})");
        for (int line = 1; line <= 7; ++line)
            report.rows.append()
                .set("ctmno", line <= 2 ? "A" : "B")
                .set("ctmname", line == 1 ? "=1+1" : "許功蓋")
                .set("amount", Decimal(line * 100) + "0.25"_dec)
                .set("exdate", Date(2025, 1, line));
        report.rows.setAlias("work");
        report.rows.goTop();
    }

    /// Runs a site program with the rows selected.
    void run(const QString& program) {
        report.rows.goTop();
        runProgram(office.station(), office.write("prg/test.js", program), {{}, report.variables, {&report.rows}});
    }

    /// What Python's `expression` says of the sheet `s` of the one workbook that was opened.
    QString inOpenedSheet(const QString& expression) {
        const QStringList opened = office.openedDocuments();
        EXPECT_EQ(opened.size(), 1);
        return python("import sys, openpyxl\ns = openpyxl.load_workbook(sys.argv[1]).active\nprint(" + expression + ")",
                      opened)
            .trimmed();
    }

    QStringList rowsOfOpenedSheet() {
        return inOpenedSheet(
                   R"('\n'.join('|'.join(str(v) for v in (c.value or '' for c in r)).rstrip('| ') for r in s.rows))")
            .split('\n');
    }

    Office office;
    Report report{
        "rptest", Cursor::of({"ctmno C(10)", "ctmname C(40)", "amount N(14,2)", "exdate D"}), {{"cTitle", "名冊"}}};
};

} // namespace nv::test
