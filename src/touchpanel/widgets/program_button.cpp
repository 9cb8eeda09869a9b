#include "touchpanel/widgets/program_button.h"

#include "core/site_programs.h"

namespace nv::touch {

ProgramButton::ProgramButton(Station& station, const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), station_(station) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] { run(); });
}

/// A program that fails is reported like one that is missing.
void ProgramButton::run() {
    const QString program = objectName().trimmed() + "_click";
    try {
        const std::optional<QString> path = findProgram(station_, program);
        if (!path)
            throw Error(program);
        runProgram(station_, *path, {});
    } catch (const Error&) {
        station_.msgbox(QString("W程式檔%1未建立,請先建立!").arg(program));
    }
}

} // namespace nv::touch
