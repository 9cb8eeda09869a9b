/*
 * Stores rows written in shorthand and presses panel buttons by their captions. touchButtons finds
 * each button through buttonCaptioned, which searches what shownButtons returns.
 */
#include "touchpanel_host/scripting.h"

namespace nv::touch {

void addRows(Source& source, const QString& table, const QString& fields, const std::vector<Values>& rows,
             const FieldValues& shared) {
    const QStringList names = fields.split(' ');
    for (const Values& row : rows) {
        FieldValues values = shared;
        // A row may have fewer values than there are names, but not more. Shared values come
        // first.
        for (std::size_t index = 0; index < row.size(); ++index)
            values.push_back({names.at(static_cast<qsizetype>(index)), row[index]});
        source.insert(table, values);
    }
}

std::vector<CaptionButton*> shownButtons(const QWidget& parent) {
    std::vector<CaptionButton*> shown;
    // Visibility is judged relative to the parent, so this also works in a window that has not
    // been shown yet.
    for (QAbstractButton* each : parent.findChildren<QAbstractButton*>())
        if (auto* button = dynamic_cast<CaptionButton*>(each); button && button->isVisibleTo(&parent))
            shown.push_back(button);
    return shown;
}

CaptionButton& buttonCaptioned(const QWidget& parent, const QString& caption) {
    // With equal captions the first button wins.
    for (CaptionButton* button : shownButtons(parent))
        if (button->face().gname == caption)
            return *button;
    throw Error("No button on show says " + caption);
}

void touchButtons(const QWidget& parent, const QStringList& captions) {
    // Each caption is looked up when its turn comes, since the click before may have changed the
    // buttons on show.
    for (const QString& caption : captions)
        buttonCaptioned(parent, caption).click();
}

} // namespace nv::touch
