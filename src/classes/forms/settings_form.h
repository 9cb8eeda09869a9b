#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// A window whose controls stand for settings. Each shows its setting as it is in memory when the window opens, and
/// none changes anything before save(). `name` is the control's name.
class SettingsForm : public stdforms {
public:
    using stdforms::stdforms;

protected:
    /// Stored as one digit, counted from 0 in the order of the options. What names no option shows the first.
    opkey& optionSetting(const QString& name, const QString& caption, const Setting& setting,
                         const QStringList& choices);
    /// Stored as digits, filled with zeros to the setting's width. A number out of range shows the nearest bound.
    spin& numberSetting(const QString& name, const QString& caption, const Setting& setting, int lowest, int highest);
    /// As wide as its setting, and stored trimmed.
    getkey& textSetting(const QString& name, const QString& caption, const Setting& setting);
    /// How the text of a variable's box is stored.
    enum class Stored {
        Trimmed, ///< As a folder or a drive letter is read.
        Padded,  ///< Blank-padded to the box's width, leading blanks kept: a letterhead's lines keep their places.
    };
    /// A text variable such as "_xtitle", after which the box is named.
    getkey& variableSetting(const QString& variable, const QString& caption, int width,
                            Stored stored = Stored::Trimmed);

    /// The heads over rows of document numbers: "單號名稱" where the rows have their captions, then "功能選擇",
    /// "起始字元" and "目前編號" over the numbering's mode, first character and counter. `name` tells apart the heads
    /// of several blocks.
    void numberingHeads(Panel& block, const QString& name = {});

    /// For what is stored in a way of its own. The steps run in the order of their declaration, so a step may also
    /// amend what a control declared before it has stored.
    void onSave(std::function<void(Settings&)> step) { steps_.push_back(std::move(step)); }

    /// Stores every control, shown or hidden, and writes the whole settings file; with `onlyStrings` ("45"), only those
    /// parameter strings of it and the public variables named in `onlyVariables`. When the file cannot be written it
    /// throws, and nothing has changed in memory either.
    void save(std::string_view onlyStrings = {}, const QStringList& onlyVariables = {});

private:
    std::vector<std::function<void(Settings&)>> steps_;
};

} // namespace nv
