/*
 * Lets site programs run the printer dialogs, read the chosen setup as rows of `csResult`, and
 * carry that setup over into a layout file. `setprinter` packs the lengths into a byte buffer and
 * reads them back with the same code that serves a buffer handed in by a program. The separate
 * save commands add to the open `csResult`, so a program can build the result step by step.
 */
#include "core/reporting/printer_setup.h"

#include "core/reporting/printer.h"
#include "core/reporting/report_runner.h"
#include "core/scripting/program_run.h"
#include "platform/os/replace_file.h"
#include "platform/report/layout_files.h"

#include <QRegularExpression>

namespace nv {
namespace {

// To a site program a buffer is text with one byte in each character, and its numbers are little-endian.
constexpr int setupBufferSize = 84;
// Ten lengths of four bytes each start here and fill offsets 20 to 59 of the 84.
constexpr int firstLengthInBuffer = 20;
constexpr int deviceModeSize = 156;

// The lowest byte comes first: 21000 is 0x5208 and gives the bytes 08 52 00 00. Bits above the
// 32nd are dropped.
QString num2dword(qint64 number) {
    QString bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += QChar(static_cast<uchar>(number >> shift));
    return bytes;
}

// The result is unsigned for the two or four bytes that callers pass, so four bytes of FF give
// 4294967295 and not -1. Missing bytes count as 0. Input has to stay within eight bytes, as the
// shift would otherwise exceed the number's width.
qint64 numberIn(const QString& bytes) {
    qint64 number = 0;
    for (qsizetype index = 0; index < bytes.size(); ++index)
        number |= qint64(bytes[index].cell()) << 8 * index;
    return number;
}

QString GetSetupBuffer() {
    // The first four bytes hold the buffer's own size and the rest are zero.
    return num2dword(setupBufferSize).leftJustified(setupBufferSize, QChar(0));
}

/// The buffer as the dialog fills it, in hundredths of a millimetre.
QString filledBuffer(const PrinterSetup& setup) {
    // The setup gives the paper as it lies in the tray, so landscape swaps its sides: A4 is packed
    // as 29700 by 21000.
    const QSizeF paper = setup.landscape ? setup.paper.transposed() : setup.paper;
    const QMarginsF least = setup.smallestMargins;
    const QMarginsF margins = setup.margins;
    QString lengths;
    for (const double length : {paper.width(), paper.height(), least.left(), least.top(), least.right(), least.bottom(),
                                margins.left(), margins.top(), margins.right(), margins.bottom()})
        lengths += num2dword(qRound(length * 100));
    // Replaces exactly as many characters as it inserts, so the buffer keeps its length.
    return GetSetupBuffer().replace(firstLengthInBuffer, lengths.size(), lengths);
}

Cursor emptyResult() {
    Cursor result = Cursor::of({"src C(20)", "name C(40)", "value C(80)"});
    result.setAlias("csResult");
    return result;
}

/// Adds rows to `csResult`.
class SetupRows {
public:
    SetupRows(const Station& station, Cursor& result) : station_(station), result_(result) {}

    // The names have to stay in the order in which `filledBuffer` packs the lengths, since only
    // the position links them. A buffer that is too short gives 0 for what is missing.
    void SavePageSetupDlg(const QString& buffer) {
        static constexpr std::pair<const char*, const char*> names[] = {
            {"紙張寬", "Paper width"},       {"紙張高", "Paper height"},        {"最小左邊界", "MinMargin left"},
            {"最小上邊界", "MinMargin top"}, {"最小右邊界", "MinMargin right"}, {"最小下邊界", "MinMargin bottom"},
            {"左邊界", "Margin left"},       {"上編界", "Margin top"},          {"右編界", "Margin right"},
            {"下編界", "Margin bottom"}};
        source_ = "PAGESETUPDLG";
        int offset = firstLengthInBuffer;
        for (const auto& [chinese, english] : names)
            add(chinese, english, numberIn(buffer.mid(std::exchange(offset, offset + 4), 4)));
    }

    /// What no printer here tells is 0.
    void SaveDevmode(const PrinterSetup& setup) {
        source_ = "DEVMODE";
        add("印表機名稱", "Device name", setup.name.left(32));
        add("紙張名稱", "Form name", setup.paperName.left(32));
        add("驅動程式版本", "Driver version", 0);
        save("DEVMODE structure size", deviceModeSize);
        add("方向性", "Orientation", setup.landscape ? 2 : 1);
        add("頁號", "Paper size", setup.paperCode);
        // Lengths are tenths of a millimetre here, not hundredths, and the sides are not swapped,
        // as the orientation has a row of its own.
        add("紙張長", "Paper length", qRound(setup.paper.height() * 10));
        add("紙張寬", "Paper width", qRound(setup.paper.width() * 10));
        add("度量", "Scale", 100);
        add("列印份數", "Copies", setup.copies);
        add("預設來源", "Default source", setup.paperSource);
        add("列印品質", "Print quality", setup.resolution);
        add("Y解析度", "Y resolution", setup.resolution);
        add("媒體", "Media type", 0);
        save("Ditherting type", 0);
    }

    void SaveDevnames(const PrinterSetup& setup) {
        source_ = "DEVNAMES";
        add("驅動程式", "Device driver name", setup.driver);
        add("印表機名稱", "Device name", setup.name);
        add("輸出埠", "Output port", setup.port);
        add("預設印表機", "The printer is default", setup.isDefault ? 1 : 0);
    }

    /// The paper's width and height are recorded as a tenth of what is given.
    void save(const QString& name, const Value& value) {
        static const QStringList paperSides{"紙張寬(Paper width)", "紙張高(Paper height)", "Paper width",
                                            "Paper height"};
        QString text = value.kind() == Value::Kind::Number ? value.number().toString(2) : value.text();
        // The match is on the finished name in either language, so the texts given to `add` and
        // this list have to change together. A paper width of 21000 from the buffer is recorded as
        // 2100.
        if (paperSides.contains(name))
            text = value.number().dividedBy(10, 2).toString(2);
        result_.append().set("src", source_).set("name", name).set("value", text);
    }

private:
    void add(const QString& chinese, const QString& english, const Value& value) {
        save(station_.text(chinese + '(' + english + ')', english), value);
    }

    const Station& station_;
    Cursor& result_;
    // Each command makes a new `SetupRows`, so `_save` carries on with the source of the last row
    // already there. This member reads `result_` and has to be declared after it.
    QString source_ = result_.isEmpty() ? QString() : result_.at(result_.count() - 1).text("src");
};

/// Gives every statement `keyword` of a layout the new words, or adds one at its end.
void setStatement(QString& text, const QString& keyword, const QString& words) {
    // Words stop at '#', so a comment at the end of the line survives, and the first group keeps
    // the indentation. With new words "148mm 210mm", the line "  paper 210mm 297mm # note" becomes
    // "  paper 148mm 210mm # note".
    const QRegularExpression statement("^([ \\t]*)" + keyword + "(?:[ \\t]+[^#\\s]+)+",
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    if (text.contains(statement))
        text.replace(statement, "\\1" + keyword + ' ' + words);
    else
        text += (text.endsWith('\n') ? "" : "\n") + keyword + ' ' + words + '\n';
}

} // namespace

std::optional<Cursor> setprinter(Station& station) {
    if (!printerOf(station).setUpPage())
        return std::nullopt;
    // Read only after the dialog has closed, so that it holds what the user chose there.
    const PrinterSetup setup = printerOf(station).setup();
    Cursor result = emptyResult();
    SetupRows rows(station, result);
    rows.SavePageSetupDlg(filledBuffer(setup));
    rows.SaveDevmode(setup);
    rows.SaveDevnames(setup);
    return result;
}

void getPrn(Station& station) {
    if (station.settings().isOn(setting::printerChosenInSetup))
        printerOf(station).setUpPage();
    else
        printerOf(station).choosePrinter();
}

void set92pzno(Station& station, const QString& name) {
    if (station.settings().isOn(setting::layoutKeepsItsPaper))
        return;
    const auto find = [&](const QString& used) { return report::findLayout(used, station.path("rpt")); };
    report::LayoutSource source = find(name);
    const QSizeF before = report::parseLayout(source, find).paper;
    const PrinterSetup setup = printerOf(station).setup();
    // A layout that was wider than tall stays so on upright paper: a 297 by 210 layout on A4 gets
    // "paper 210mm 297mm landscape". Paper that is itself wider than tall needs no such word.
    const bool turns = before.width() > before.height() && setup.paper.width() < setup.paper.height();
    setStatement(source.text, "paper",
                 QString("%1mm %2mm").arg(setup.paper.width()).arg(setup.paper.height()) + (turns ? " landscape" : ""));
    setStatement(source.text, "tray", QString::number(setup.paperSource));
    setStatement(source.text, "copies", QString::number(std::max(1, setup.copies)));
    // Paper that the layout does not fit on is refused here, rather than at the next print.
    report::parseLayout(source, find);
    // Written last, so a layout that the second parse refuses leaves the file as it was.
    os::replaceFile(siteLayoutPath(station, name), source.text.toUtf8());
}

void definePrinterProcedures(ProgramRun& run) {
    Station& station = run.station();
    // Uses the `csResult` that is already open, or opens an empty one, so that successive commands
    // add to the same cursor.
    const auto rows = [&] {
        CursorObject* result = run.areas().find("csResult");
        return SetupRows(station,
                         (result ? *result : run.areas().open(std::make_shared<Cursor>(emptyResult()))).cursor());
    };
    run.defineCommand("setprinter", [&](Given) {
        run.requireNoLock("setprinter");
        // A cancelled dialog opens nothing, and an earlier `csResult` is left alone.
        if (auto result = setprinter(station))
            run.areas().open(std::make_shared<Cursor>(std::move(*result)));
    });
    run.defineCommand("getPrn", [&](Given) {
        run.requireNoLock("getPrn");
        getPrn(station);
    });
    run.defineCommand("set92pzno", [&](Given given) { set92pzno(station, given.text(0)); });
    run.define("GetSetupBuffer", [](Given) { return GetSetupBuffer(); });
    // The commands copy `rows`, which is a local of this function; `run` and `station`, to which
    // it refers, have to outlive them.
    run.defineCommand("SavePageSetupDlg", [=](Given given) { rows().SavePageSetupDlg(given.text(0)); });
    run.defineCommand("SaveDevmode", [=, &station](Given) { rows().SaveDevmode(printerOf(station).setup()); });
    run.defineCommand("SaveDevnames", [=, &station](Given) { rows().SaveDevnames(printerOf(station).setup()); });
    run.defineCommand("_save", [=](Given given) { rows().save(given.text(0), given[1]); });
    // Only the first four bytes count, or two for `buf2word`, so a program can pass the rest of
    // its buffer from an offset on.
    run.define("buf2dword", [](Given given) { return numberIn(given.text(0).left(4)); });
    run.define("buf2word", [](Given given) { return numberIn(given.text(0).left(2)); });
    run.define("num2dword", [](Given given) { return num2dword(given.number(0).toInteger()); });
}

} // namespace nv
