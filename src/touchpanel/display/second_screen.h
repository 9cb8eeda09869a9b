#pragma once

#include "touchpanel/rules/conventions.h"

namespace nv::touch {

/// The two DBF files in the working folder from which a separate program draws the customer's screen: `scr2_data`
/// with the summary and `scr2_datai` with the lines. Each is made on first use and is open only while it is written.
class SecondScreen {
public:
    explicit SecondScreen(Station& station) : station_(station) {}

    /// Blanks the summary and starts the display program, unless the summary says that it is running.
    void start();
    void writeSummary(const QString& heading, const Row& line, int lineCount, Decimal total);
    void addLine(const Row& line);
    /// Rewrites the row with the line's key, or adds one when there is none.
    void refreshLine(const Row& line);

private:
    Station& station_;
};

} // namespace nv::touch
