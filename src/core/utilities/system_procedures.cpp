// What site programs can ask of the computer, and two helpers for their windows and reports.

#include "core/output_guard.h"
#include "core/scripting/file_table.h"
#include "core/scripting/program_run.h"
#include "core/utilities/chart.h"
#include "core/utilities/registry.h"
#include "platform/dbf/dbf.h"
#include "platform/os/replace_file.h"
#include "platform/os/shortcut.h"
#include "platform/os/workstation.h"
#include "platform/store/view.h"

#include <QFileInfo>
#include <QImage>

namespace nv {
namespace {

void genlnk(Station& station, Given given) {
    const auto pathAt = [&](int index) { return given[index].isEmpty() ? QString() : station.path(given.text(index)); };
    os::putOnDesktop({.name = given.text(0).trimmed(),
                      .program = pathAt(1),
                      .icon = pathAt(2),
                      .workingFolder = pathAt(3),
                      .description = station.text("翠嶺ERP執行捷徑 2005.05.10", "Norvane ERP run path 2005.05.10"),
                      .hotKey = "Ctrl+Shift+F"});
}

void put(Scriptable* object, const QString& property, const Value& value) {
    if (!object || !object->putProperty(property, value))
        throw Error("此視窗無法設定 " + property);
}

/// Places the calling window and lists the customers from a key on.
void showinit(ProgramRun& run, Given given) {
    Scriptable* formSet = run.host().object("ooKey");
    put(formSet, "pkeyvalue", given[0]);
    put(formSet->member("form1"), "top", given[1]);
    put(formSet->member("form1"), "left", given[2]);

    CursorObject* open = run.areas().find("ctm_sv");
    if (!open)
        open = &run.areas().openKeepingSelection(std::make_shared<View>(run.station().store(), "ctm_sv"));
    if (auto* customers = dynamic_cast<View*>(&open->cursor()))
        customers->requery({given[0]});
}

QStringList seriesFields(const QString& list, int count) {
    QStringList fields;
    for (int index = 0; index < std::max(count, 1); ++index)
        fields << list.section(',', index, index + 1 < count ? index : -1).trimmed();
    return fields;
}

/// The chart templates: the site's own table `graphxy` in the working folder where it has one, otherwise one row that
/// draws bars and one that draws lines.
Cursor chartTemplates(Station& station) {
    if (const QString site = station.path("graphxy.dbf"); QFileInfo(site).isFile())
        return readDbf(site);
    Cursor templates = Cursor::of({"charttype N(1,0)"});
    templates.append().set("charttype", static_cast<int>(ChartKind::Bars));
    templates.append().set("charttype", static_cast<int>(ChartKind::Lines));
    return templates;
}

/// A template's `charttype` chooses the drawing, or else its place: 2 draws lines, any other bars.
ChartKind kindOf(const Cursor& templates, int record) {
    const int type = templates.columns().has("charttype") ? templates.at(record - 1).integer("charttype") : record;
    return type == static_cast<int>(ChartKind::Lines) ? ChartKind::Lines : ChartKind::Bars;
}

/// The output table holds a row for each template. With a chart type, the rows of other record numbers are marked
/// deleted, so that only that template's chart is drawn. The pictures are named after the table, so that they are
/// erased with it.
void gengraph(ProgramRun& run, Given given) {
    Station& station = run.station();
    const Chart chart(run.areas().require(given.text(0)).cursor(), given.text(2), given.text(3).trimmed(),
                      seriesFields(given.text(4), given.integer(1)));
    if (given[5].isEmpty())
        throw Error("Gengraph 須有輸出檔名");
    const QFileInfo table(outputPath(station, given.text(5)));
    const QString file = table.suffix().isEmpty() ? table.filePath() + ".dbf" : table.filePath();
    const Cursor templates = chartTemplates(station);
    const int wanted = given.integer(7);

    station.msgbox(station.text("C圖表整理中,請稍後", "CChart finishing, please wait.."));
    Cursor rows = Cursor::of({"charttype N(1,0)", "chartdata M", "olegraph M"});
    os::Replacement files;
    for (int record = 1; record <= templates.count(); ++record) {
        const ChartKind kind = kindOf(templates, record);
        Row& row = rows.append().set("charttype", static_cast<int>(kind));
        if (wanted != 0 && wanted != record)
            continue;
        const QString picture = table.filePath() + '.' + QString::number(record) + ".png";
        if (!chart.picture(kind).save(files.aside(picture)))
            throw FileError("無法寫入檔案", picture);
        row.set("chartdata", chart.text()).set("olegraph", picture);
    }
    writeDbf(files, file, rows);
    files.commit();
    if (wanted != 0) {
        DbfTable written(file);
        for (const Row& row : written.read())
            if (row.id() != wanted)
                written.remove(row);
    }

    const auto output = std::make_shared<FileTable>(file);
    output->setAlias(given[6].isEmpty() ? table.completeBaseName() : given.text(6).trimmed());
    run.areas().close(output->alias());
    run.areas().open(output, {[output] { output->write(); }, [output] { output->reread(); }}).cursor().goTop();
    station.msgbox(station.text("C圖表整理完成         ", "CChart finishing is completed     "));
}

} // namespace

void defineSystemProcedures(ProgramRun& run) {
    run.define("SysReg", [](Given given) -> ScriptValue {
        if (given.text(1).trimmed().isEmpty())
            return {};
        return sysReg(given.text(0), given.text(1), given.text(2));
    });
    run.define("ISTS", [](Given) { return os::isRemoteDesktop(); });
    run.define("GetLoIp", [](Given) { return os::localAddress().value_or("!!!!"); });
    run.defineCommand("genlnk", [&](Given given) { genlnk(run.station(), given); });
    run.defineCommand("Showinit", [&](Given given) { showinit(run, given); });
    run.defineCommand("Gengraph", [&](Given given) { gengraph(run, given); });
}

} // namespace nv
