// What site programs can ask of the computer, and two helpers for their windows and reports.

#include "core/scripting/program_run.h"
#include "core/utilities/chart.h"
#include "core/utilities/registry.h"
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

/// The pictures are named after the output table, so that they are erased with it.
void gengraph(ProgramRun& run, Given given) {
    Station& station = run.station();
    const Chart chart(run.areas().require(given.text(0)).cursor(), given.text(2), given.text(3).trimmed(),
                      seriesFields(given.text(4), given.integer(1)));
    if (given[5].isEmpty())
        throw Error("Gengraph 須有輸出檔名");
    const QFileInfo table(station.path(given.text(5)));
    const auto output = std::make_shared<Cursor>(Cursor::of({"charttype I", "chartdata M", "olegraph M"}));
    output->setAlias(given[6].isEmpty() ? table.completeBaseName() : given.text(6).trimmed());

    station.msgbox(station.text("C圖表整理中,請稍後", "CChart finishing, please wait.."));
    os::Replacement pictures;
    for (const ChartKind kind : {ChartKind::Bars, ChartKind::Lines}) {
        const int number = static_cast<int>(kind);
        if (given.integer(7) != 0 && given.integer(7) != number)
            continue;
        const QString path = table.filePath() + '.' + QString::number(number) + ".png";
        if (!chart.picture(kind).save(pictures.aside(path)))
            throw FileError("無法寫入檔案", path);
        output->append().set("charttype", number).set("chartdata", chart.text()).set("olegraph", path);
    }
    pictures.commit();
    run.areas().open(output).cursor().goTop();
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
