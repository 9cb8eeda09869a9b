/*
 * Ties controls to settings: each setting function makes a control, fills it from the settings in
 * memory and adds a step that writes its value back. save() runs the steps on a copy, stores the
 * copy and only then puts it in place of the settings in memory. The steps hold references to
 * their controls, so the controls must live as long as save() may be called.
 */
#include "classes/forms/settings_form.h"

#include "classes/controls/plain_controls.h"
#include "classes/look/theme.h"
#include "platform/values/big5.h"

#include <QLabel>

namespace nv {
namespace {

QString textField(const QString& name, int width) {
    return QString("%1 C(%2)").arg(name).arg(width);
}

QLabel* head(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    // As high as a box and its caption, so that every head stands on the line of the first.
    label->setFixedHeight(theme::lineHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    theme::setTextColour(label, theme::mutedInk);
    return label;
}

} // namespace

opkey& SettingsForm::optionSetting(const QString& name, const QString& caption, const Setting& setting,
                                   const QStringList& choices) {
    opkey& group = options(name + " N(2)", caption, choices);
    const int stored = settings().number(setting);
    // The group counts from 1 and the setting from 0. With four choices a stored 2 selects option
    // 3, and saving writes 2 again; a stored 4 or -1 selects option 1.
    group.initial(stored >= 0 && stored < choices.size() ? stored + 1 : 1);
    onSave([&group, setting](Settings& changed) { changed.set(setting, QString::number(group.integer() - 1)); });
    return group;
}

spin& SettingsForm::numberSetting(const QString& name, const QString& caption, const Setting& setting, int lowest,
                                  int highest) {
    spin& number = spinner(QString("%1 N(%2)").arg(name).arg(setting.width), caption, lowest, highest);
    // With bounds 1 and 99 a stored 120 opens as 99, and a save then stores 99 even if the box was
    // not touched. `lowest` must not exceed `highest`, or std::clamp is undefined.
    number.initial(std::clamp(settings().number(setting), lowest, highest));
    onSave([&number, setting](Settings& changed) {
        // With a width of 3, the number 7 is stored as "007".
        changed.set(setting, QString::number(number.integer()).rightJustified(setting.width, '0'));
    });
    return number;
}

getkey& SettingsForm::textSetting(const QString& name, const QString& caption, const Setting& setting) {
    getkey& text = box(textField(name, setting.width), caption);
    text.initial(settings().text(setting));
    onSave([&text, setting](Settings& changed) { changed.set(setting, text.text().trimmed()); });
    return text;
}

getkey& SettingsForm::variableSetting(const QString& variable, const QString& caption, int width, Stored stored) {
    getkey& text = box(textField(variable, width), caption);
    text.initial(settings().variable(variable).text());
    onSave([&text, variable, width, stored](Settings& changed) {
        changed.setVariable(variable,
                            stored == Stored::Padded ? big5::padded(text.text(), width) : text.text().trimmed());
    });
    return text;
}

void SettingsForm::numberingHeads(Panel& block, const QString& name) {
    Custom& heads = make<Custom>(name + "heads", head("功能選擇"), "單號名稱");
    theme::setTextColour(heads.label(), theme::mutedInk);
    block.row(heads, make<Custom>(name + "prefixhead", head("起始字元")),
              make<Custom>(name + "counterhead", head("目前編號")));
}

void SettingsForm::save(std::string_view onlyStrings, const QStringList& onlyVariables) {
    Settings changed = settings();
    for (const auto& step : steps_)
        step(changed);
    // `onlyVariables` counts only together with `onlyStrings`.
    if (onlyStrings.empty())
        changed.save();
    else
        changed.saveOnly(onlyStrings, onlyVariables);
    // Reached only when the write did not throw, so a failed save leaves the settings in memory as
    // they were.
    settings() = std::move(changed);
}

} // namespace nv
