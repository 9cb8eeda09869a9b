/*
 * Gives the whole application its look once, and offers small helpers that colour, measure and
 * name things to match. apply() needs an existing QApplication, on which it sets the style,
 * palette, font, window icon, locale and translator. The helpers keep no state of their own, but
 * widthOf() measures with the application's font, so widths asked for before apply() may not fit
 * the text shown later.
 */
#include "classes/look/theme.h"

#include "classes/look/house_style.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace nv::theme {
namespace {

QPalette housePalette() {
    QPalette palette(paper, paper);
    // The first call sets the ink for every colour group and the second then greys the disabled
    // one; in the other order the grey would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, ink);
        palette.setColor(QPalette::Disabled, role, QColor(0xa2, 0xa8, 0xa4));
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, lockedBox);
    palette.setColor(QPalette::AlternateBase, QColor(0xf8, 0xf9, 0xf6));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::PlaceholderText, QColor(0xa2, 0xa8, 0xa4));
    return palette;
}

// The disabled group is left alone, so a widget with a colour of its own still turns grey when it
// is disabled.
void setColour(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour) {
    QPalette palette = widget->palette();
    for (const auto role : roles) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    }
    widget->setPalette(palette);
}

} // namespace

void apply() {
    // The installed style itself is the mark that the work is done, so no separate flag is kept.
    if (dynamic_cast<HouseStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new HouseStyle);
    QApplication::setPalette(housePalette());

    // A font that the installer put beside the program serves where the system has no Chinese font.
    const QDir shippedFonts(QCoreApplication::applicationDirPath() + "/fonts");
    // A folder that does not exist gives an empty list, and the loop does nothing.
    for (const QString& file : shippedFonts.entryList({"*.ttf", "*.ttc", "*.otf"}, QDir::Files))
        QFontDatabase::addApplicationFont(shippedFonts.filePath(file));
    // The families are tried in this order, so the second serves only where the first is not
    // found.
    QFont font(QStringList{"Microsoft JhengHei UI", "WenQuanYi Micro Hei"});
    font.setPixelSize(14);
    // Unhinted Chinese letters look the same at these sizes, and the many that the first screen shows load in
    // a fraction of the time that hinting each one takes.
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    QApplication::setWindowIcon(icon("norvane"));

    const QLocale taiwan(QLocale::Chinese, QLocale::Taiwan);
    QLocale::setDefault(taiwan);
    // Qt's own Traditional Chinese, for its dialogs: beside the program, where the installer puts it on Windows, or
    // where the system keeps Qt's.
    auto* translator = new QTranslator(qApp);
    // The first folder that holds a matching file wins. If neither does, Qt's dialogs keep their
    // built-in texts.
    for (const QString& folder : {QCoreApplication::applicationDirPath() + "/translations",
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(taiwan, "qtbase", "_", folder)) {
            QApplication::installTranslator(translator);
            break;
        }
    }
}

QIcon icon(const QString& name) {
    return QIcon(":/icons/" + name + ".svg");
}

// Each byte takes the width of one digit, and 16 pixels are added for the edges: with digits 8
// wide, 10 bytes give 96.
int widthOf(int bytes) {
    return bytes * QFontMetrics(QApplication::font()).horizontalAdvance('0') + 16;
}

QString tidy(const QString& caption) {
    // Only blanks with a Chinese character on both sides go, whether ordinary or full-width, so "A
    // 註" keeps its blank. So does a caption where 從 follows the blank.
    static const QRegularExpression spreading("(?<=\\p{Han})[ \u3000]+(?=\\p{Han})(?!從)");
    return caption.trimmed().remove(spreading);
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without automatic filling, a plain child widget would let its parent show through and the
    // colour would not be seen.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    setColour(widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, colour);
}

void setBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

// Red sits in the lowest byte, so 5925662 gives 30, 107 and 90. Bits above the lowest 24 are
// ignored.
QColor colourOf(qint64 number) {
    return {int(number & 0xff), int(number >> 8 & 0xff), int(number >> 16 & 0xff)};
}

qint64 numberOf(const QColor& colour) {
    return colour.red() + (colour.green() << 8) + (colour.blue() << 16);
}

} // namespace nv::theme
