/*
 * Asks for a page range, starting from the whole report, and finishes with it as text.
 */
#include "classes/preview/getpageno.h"

namespace nv {

getpageno::getpageno(const Opening& opening)
    : stdforms(opening, opening.desk.station().text("列印頁數選擇視窗", "Print pages to select")) {
    constexpr int mostPages = 9999;
    // A count below 1 is taken as 1.
    const int total = std::max(1, request().argument(0).integer());
    Entry& first = box("lnbegpageno N(4)", station().text("列印頁數:從", "Print page:From")).initial(1);
    // The box holds four digits, so for 12000 pages it starts at 9999.
    Entry& last = box("lnendpageno N(4)", station().text(" 至", " to")).initial(std::min(total, mostPages));
    body().card().line(label(station().text("總頁數:", "Total pages:") + QString::number(total))).line(first, last);
    footer().lineAtRight(
        okButton(
            [&, this] { finish(QString("%1-%2").arg(std::max(0, first.integer())).arg(std::max(0, last.integer()))); }),
        cancelButton());
}

} // namespace nv
