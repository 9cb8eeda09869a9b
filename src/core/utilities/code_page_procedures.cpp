// Traditional and simplified Chinese. Text is Unicode whichever it is, so only the characters are exchanged.

#include "core/scripting/program_run.h"
#include "platform/os/paths.h"

#include <opencc/SimpleConverter.hpp>

namespace nv {
namespace {

/// Its dictionaries are read at the first use.
class Converter {
public:
    explicit Converter(const char* configuration) : configuration_(configuration) {}

    // The text passes through OpenCC as UTF-8. When loading fails, converter_ stays empty and the
    // next call tries again; a std::runtime_error on the way comes out as Error.
    QString operator()(const QString& text) {
        try {
            if (!converter_)
                converter_.emplace(os::shippedDataFile("opencc", configuration_).toStdString());
            return QString::fromStdString(converter_->Convert(text.toStdString()));
        } catch (const std::runtime_error& error) {
            throw Error(QString("無法轉換繁簡字體 (%1)").arg(error.what()));
        }
    }

private:
    // Only the pointer is kept: the text must outlive the converter, as the literals in Converters
    // do.
    const char* configuration_;
    std::optional<opencc::SimpleConverter> converter_;
};

struct Converters {
    Converter simplify{"tw2s.json"};
    Converter makeTraditional{"s2tw.json"};
};

void convertTexts(Cursor& rows, Converter& convert) {
    for (Row& row : rows)
        for (int index = 0; index < rows.columns().count(); ++index)
            if (rows.columns().at(index).isText() && !row.at(index).isEmpty())
                row.setAt(index, convert(row.at(index).text()));
}

/// Without a converter the table is only opened and closed.
void convertTable(ProgramRun& run, const QString& table, Converter* convert) {
    WorkAreas& areas = run.areas();
    // The code relies on openonly selecting the table it opens, so the area selected before is
    // kept and selected again at the end, whether or not the table opened.
    CursorObject* before = areas.selected();
    if (run.host().call("openonly", ScriptValue::List(1, table)).object()) {
        Cursor& rows = areas.selected()->cursor();
        if (convert)
            convertTexts(rows, *convert);
        areas.close(rows.alias());
    }
    areas.select(before);
}

} // namespace

// The procedures share one pair of converters, so dictionaries loaded by one serve the others, and
// the captured pointer keeps the pair alive. setdb_code also holds a reference to the run and must
// not be called after it is gone.
void defineCodePageProcedures(ProgramRun& run) {
    const auto converters = std::make_shared<Converters>();
    run.define("big2gb", [converters](Given given) {
        return given.flag(1) ? converters->simplify(given.text(0)) : given.text(0);
    });
    run.define("gb2big", [converters](Given given) { return converters->makeTraditional(given.text(0)); });
    run.defineCommand("setdb_code", [&run, converters](Given given) {
        // Upper case lets "gb" stand for GB. A page that is neither name gives no converter, and
        // the texts stay as they are.
        const QString page = given.text(1).toUpper();
        convertTable(run, given.text(0),
                     page == "BIG"  ? &converters->makeTraditional
                     : page == "GB" ? &converters->simplify
                                    : nullptr);
    });
}

} // namespace nv
