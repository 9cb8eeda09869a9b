#pragma once

#include "touchpanel/rules/conventions.h"

#include <QByteArrayList>

namespace nv::touch {

struct SerialLine {
    QString port; ///< A port number, counted from 1, or a device's name. Empty: there is none.
    int baudRate = 9600;
};

enum class PoleLayout {
    TwoLines,    ///< "0"
    FullWidth,   ///< "1": three lines of double-byte characters.
    TwoLineName, ///< "2": the same, with two lines for the name.
    Unknown,
};

PoleLayout poleLayoutOf(const QString& setting);

struct PoleFormat {
    bool chinese = true; ///< Otherwise the texts "PRICE:" and "TOTAL:".
    int width = 30;      ///< In Big5 bytes.
    PoleLayout layout = PoleLayout::FullWidth;
    bool fitsPlainTexts = false;   ///< "PRICE:" and "TOTAL:" are cut to the layout, not sent as built.
    QString totalLabel = "小計："; ///< Of the full-width layouts.
};

/// What the customer is shown.
struct PoleFigures {
    QString name;
    Decimal quantity;
    Decimal amount;
    Decimal total;
};

/// The writes that clear the display and show `figures`; none for a layout that the format does not know.
/// A character of the name that Big5 lacks is shown as a question mark.
QByteArrayList poleWrites(const PoleFormat& format, const PoleFigures& figures, const Decimals& decimals);

/// Opens the port without handshaking, writes and closes it. A port that is not set or fails only costs the customer
/// his display, without a message.
void sendToPole(const SerialLine& line, const QByteArrayList& writes);

} // namespace nv::touch
