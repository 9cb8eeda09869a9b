/*
 * Passes the current sale to the customer's screen through two DBF files, which are opened,
 * changed and let go within each call. The summary row carries the texts, the totals and
 * `autoexit`, by which start() decides whether the display program has to be launched. Lines go to
 * the second file, where refreshLine finds them again by `pkno`.
 */
#include "touchpanel/display/second_screen.h"

#include "platform/dbf/dbf.h"

#include <QFile>
#include <QProcess>

namespace nv::touch {

namespace {

// What `autoexit` says of the display program.
constexpr int notRunning = -1;
constexpr int running = 1;

DbfTable opened(Station& station, const QString& name, const QStringList& fields) {
    const QString path = station.path(name);
    // An existing file is used as it is, so a changed field list takes effect only once the old
    // file is gone.
    if (!QFile::exists(path))
        writeDbf(path, Cursor::of(fields));
    return DbfTable(path);
}

DbfTable openLines(Station& station) {
    return opened(station, "scr2_datai.dbf",
                  {"goodname2 C(62)", "okind C(20)", "gnote2 C(60)", "rem C(254)", "tradeqty N(13,3)",
                   "saleprice N(14,4)", "prtmark N(1,0)", "pkno N(10,0)", "bpkno N(10,0)"});
}

/// The summary has one row, which is made when it is missing.
void changeSummary(Station& station, const std::function<void(Row&)>& change) {
    DbfTable table = opened(station, "scr2_data.dbf",
                            {"datadate D", "scr_line1 C(100)", "scr_line2 C(100)", "scr_line3 C(100)", "itemcount I",
                             "tamount N(14,4)", "cashpay N(14,4)", "retcash N(14,4)", "autoexit I"});
    // The new row is appended first and then read back by the loop below, so `change` meets a row
    // even in a new file.
    if (Cursor rows = table.read(); rows.isEmpty())
        table.append(rows.append().set("autoexit", notRunning));
    for (Row& row : table.read()) {
        change(row);
        table.rewrite(row);
    }
}

// `autoexit` is left alone, so that a new summary does not disturb the mark of a running program.
void show(Row& summary, const QString& heading, const QString& figures, int lineCount, Decimal total) {
    summary.set("scr_line1", heading).set("scr_line2", figures).set("scr_line3", "");
    summary.set("itemcount", lineCount).set("tamount", total).set("cashpay", 0).set("retcash", 0);
}

} // namespace

void SecondScreen::start() {
    bool wanted = false;
    changeSummary(station_, [&](Row& summary) {
        // Only a negative mark asks for a start. The mark is changed before the launch, so the
        // program does not find itself marked as not running.
        wanted = wanted || summary.integer("autoexit") < 0;
        if (wanted)
            show(summary.set("autoexit", running), {}, {}, 0, 0);
    });
    const QString program = "tsscreen2.Exe";
    if (!wanted || QProcess::startDetached(station_.path(program), {}, station_.folder()))
        return;
    // Left as running, it would never be started again.
    changeSummary(station_, [](Row& summary) { summary.set("autoexit", notRunning); });
    throw Error(QString("無法啟動客顯程式 %1").arg(program));
}

void SecondScreen::writeSummary(const QString& heading, const Row& line, int lineCount, Decimal total) {
    const Decimals decimals(station_.settings());
    // A quantity of 2, a price of 45 and an amount of 90 read "2 X 45=90" when no decimals are
    // set.
    const QString figures = QString("%1 X %2=%3")
                                .arg(line.number("tradeqty").toString(decimals.cQtydec),
                                     line.number("saleprice").toString(decimals.cPridec),
                                     decimals.amountOf(line).toString(decimals.cAmodec));
    changeSummary(station_,
                  [&](Row& summary) { show(summary, heading, figures, lineCount, total.rounded(decimals.cAmodec)); });
}

void SecondScreen::addLine(const Row& line) {
    openLines(station_).append(line);
}

void SecondScreen::refreshLine(const Row& line) {
    DbfTable table = openLines(station_);
    if (Cursor rows = table.read(); rows.locate("pkno", line["pkno"]))
        table.rewrite(rows.current().assign(line));
    else
        table.append(line);
}

} // namespace nv::touch
