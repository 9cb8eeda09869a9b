#pragma once

#include "core/station.h"

#include <QPushButton>

namespace nv::touch {

/// `udfbtn`: a touch runs the site program that is named after the button, `<name>_click`.
class ProgramButton : public QPushButton {
public:
    ProgramButton(Station& station, const QString& name, const QString& caption = "Command1",
                  QWidget* parent = nullptr);

private:
    void run();

    Station& station_;
};

} // namespace nv::touch
