#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace nv {

/// One layout that a print form offers for design, with the caption of its option.
struct OfferedLayout {
    QString caption; ///< Empty where the form has only one layout.
    QString layout;  ///< "rpctm1" stands for rpt/rpctm1.layout.
    QString note;    ///< Printed beside the option: the label papers say what they fit.
};

/// What differs between the adjustment windows of the family: the form that each serves.
struct AdjustedForm {
    enum class Kind {
        Entry, ///< Only its adjustment program.
        Print, ///< Its layouts, its adjustment program and its export program.
    };

    QString host; ///< The window whose programs are adjusted: `scr_<host>` adjusts them.
    Kind kind = Kind::Entry;
    std::vector<OfferedLayout> layouts;
    QString layoutHeading = "報表格式";
    bool offersScreen = true; ///< The password list has nothing on its screen to adjust.
    /// The open-messages list also adjusts the program of the message edit window, which it opens.
    std::optional<QString> otherProgram;
    /// False for the forms that the common window serves.
    bool ownWindow = true;
};

/// The forms that have an adjustment window of their own.
const std::vector<AdjustedForm>& adjustedForms();
/// The one for `host`, found in any case; nothing when it has no window of its own.
std::optional<AdjustedForm> adjustedForm(const QString& host);

} // namespace nv
