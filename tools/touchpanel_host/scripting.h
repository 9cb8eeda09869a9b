#pragma once

// For the scripts that play a restaurant and its cashier.

#include "touchpanel/data/source.h"
#include "touchpanel/widgets/caption_button.h"

namespace nv::touch {

/// Stores rows that give the values of `fields`, which are separated by blanks. `shared` goes into each of them.
void addRows(Source& source, const QString& table, const QString& fields, const std::vector<Values>& rows,
             const FieldValues& shared = {});

/// The panel buttons on show below `parent`, in their order.
std::vector<CaptionButton*> shownButtons(const QWidget& parent);
/// Throws Error when no such button is on show.
CaptionButton& buttonCaptioned(const QWidget& parent, const QString& caption);
/// Touches the buttons with these captions, one after the other.
void touchButtons(const QWidget& parent, const QStringList& captions);

} // namespace nv::touch
