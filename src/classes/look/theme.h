#pragma once

#include <QColor>
#include <QIcon>

namespace nv::theme {

inline const QColor accent(0x1e, 0x6b, 0x5a);
inline const QColor accentDark(0x14, 0x4a, 0x3e);
inline const QColor accentTint(0xe0, 0xf0, 0xea);
inline const QColor ink(0x22, 0x2a, 0x28);
inline const QColor mutedInk(0x62, 0x6c, 0x68);
inline const QColor line(0xc3, 0xc7, 0xc0);
inline const QColor faintLine(0xe2, 0xe4, 0xde);
inline const QColor paper(0xfc, 0xfc, 0xf9);
inline const QColor lockedBox(0xf2, 0xf3, 0xef);
inline const QColor workspace(0xdd, 0xe5, 0xe1);
inline const QColor warning(0xb3, 0x3a, 0x2a);

/// The height of a box, and of a grid's row.
inline constexpr int lineHeight = 26;

/// Gives the application its style, colours, font and Chinese dialog texts. A second call does nothing.
void apply();

/// A picture of resources/icons, by its base name.
QIcon icon(const QString& name);

/// The width of a box that shows `bytes` Big5 bytes.
int widthOf(int bytes);

/// A caption as it is shown. Blanks that only spread a word out ("備    註") go, since the layouts align the labels.
QString tidy(const QString& caption);

void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
void setBold(QWidget* widget, bool bold = true);

/// Colours are stored as red + 256 × green + 65536 × blue.
QColor colourOf(qint64 number);
qint64 numberOf(const QColor& colour);

} // namespace nv::theme
