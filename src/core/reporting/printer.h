#pragma once

#include "platform/report/document.h"

#include <QMarginsF>

#include <optional>

namespace nv {

class Station;

/// The current printer and how it is set up. Lengths are millimetres.
struct PrinterSetup {
    QString name;
    QString driver;
    QString port;
    bool isDefault = false;
    QString paperName;
    int paperCode = 0; ///< The usual number of the paper size: 9 is A4, 11 is A5, 256 the user's own.
    QSizeF paper;      ///< As it lies in the tray, whatever the orientation.
    bool landscape = false;
    QMarginsF margins;
    QMarginsF smallestMargins;
    int copies = 1;
    int paperSource = 0;
    int resolution = 0; ///< Dots per inch.
};

/// The port through which pages leave the program: the printer with its dialogs, and the two previews.
class Printer {
public:
    virtual ~Printer() = default;

    /// Prints the pages of `range` on the current printer, with no dialog. Throws Error when that fails.
    virtual void print(Station& station, const QString& layout, const report::Document& document,
                       report::PageRange range) = 0;
    /// The plain preview. Both previews are modal.
    virtual void preview(Station& station, const QString& layout, const report::Document& document) = 0;
    /// The preview window `nvpreview`, whose toolbar prints and converts.
    virtual void convert(Station& station, const QString& layout, const report::Document& document) = 0;

    /// The window of `getpageno`, which asks for the first and last of `total` pages. Nothing when it is cancelled.
    virtual std::optional<report::PageRange> askPages(Station& station, int total) = 0;
    /// The page set-up dialog; false when it is cancelled.
    virtual bool setUpPage() = 0;
    /// The printer-choice dialog; the chosen printer becomes the current one. False when it is cancelled.
    virtual bool choosePrinter() = 0;
    virtual PrinterSetup setup() const = 0;
};

/// Throws Error when the station has no such port.
Printer& printerOf(const Station& station);

} // namespace nv
