/*
 * Lays out a sale for a customer display in fixed-width lines and sends them over a serial port.
 * poleWrites turns the figures into text, picks the Chinese or the plain lines and encodes them as
 * Big5; sendToPole then writes the result. Widths count Big5 bytes, of which a full-width
 * character takes two, so figures that are to be widened are first set in half the width.
 */
#include "touchpanel/display/pole_display.h"

#include "platform/os/serial_ports.h"
#include "platform/values/big5.h"

#include <QSerialPort>

namespace nv::touch {

namespace {

constexpr int quantityWidth = 5;
constexpr int amountWidth = 7;

QString blanks(int count) {
    return QString(std::max(count, 0), ' ');
}

// The printable ASCII signs and their full-width forms lie 0xFEE0 apart: 'A', U+0041, becomes
// U+FF21. The blank is outside that row and needs its own case. The two strings must match
// position by position.
QString fullWidth(QString text) {
    // Big5 has no full-width form of these six, but has signs that read the same.
    static const QString lacking = "\"'[]^`";
    static const QString standIns = "”’〔〕︿‵";
    constexpr int fullWidthOffset = 0xFEE0;
    for (QChar& each : text) {
        if (each == ' ')
            each = u'　';
        else if (const qsizetype index = lacking.indexOf(each); index >= 0)
            each = standIns[index];
        else if (each > ' ' && each <= '~')
            each = QChar(each.unicode() + fullWidthOffset);
    }
    return text;
}

/// The label on the left and the figure on the right of `width` bytes.
QString spread(const QString& label, const QString& figure, int width) {
    // When both together are wider than `width`, the gap is empty and the line comes out longer
    // than `width`.
    return label + blanks(width - big5::width(label + figure)) + figure;
}

QStringList chineseLines(const PoleFormat& format, const QString& name, const QString& quantity, const QString& amount,
                         const QString& total) {
    const int width = format.width;
    const QString times = 'X' + quantity.rightJustified(quantityWidth);
    const QString figure = amount.rightJustified(amountWidth);
    switch (format.layout) {
    case PoleLayout::TwoLines: {
        // The 2 is for the 'X' and the blank before the amount: at width 30 the name gets 30 - 5 -
        // 7 - 2 = 16 bytes.
        const int nameWidth = std::max(width - quantityWidth - amountWidth - 2, 0);
        const QString sold = (big5::padded(name, nameWidth) + times + ' ' + figure).trimmed();
        return {big5::padded(sold, width), big5::padded(spread("小計:", total, width), width)};
    }
    case PoleLayout::FullWidth:
    case PoleLayout::TwoLineName: {
        const int nameWidth = format.layout == PoleLayout::TwoLineName ? 2 * width : width;
        // At width 30 the label "小計：" takes 6 bytes, which leaves 24, or 12 figures once each is
        // widened.
        const int totalWidth = (width - big5::width(format.totalLabel)) / 2;
        return {big5::padded(big5::cut(fullWidth(name), width), nameWidth),
                big5::padded(fullWidth(spread(times, figure, width / 2)), width),
                big5::padded(format.totalLabel + fullWidth(spread({}, total, totalWidth)), width)};
    }
    case PoleLayout::Unknown:
        break;
    }
    return {};
}

QStringList plainLines(const PoleFormat& format, const QString& amount, const QString& total) {
    const int width = format.width;
    const int totalWidth = format.layout == PoleLayout::FullWidth ? width / 2 : width;
    const QString priceLine = spread("PRICE:", amount, width);
    const QString totalLine = spread("TOTAL:", total, totalWidth);
    const bool roomy = format.layout == PoleLayout::TwoLineName;
    // Texts that are sent as built need no layout, so this stands before the check for an unknown
    // one.
    if (!format.fitsPlainTexts)
        return {priceLine, totalLine + blanks(roomy ? 2 * width : 0)};
    if (format.layout == PoleLayout::Unknown)
        return {};
    if (roomy)
        return {big5::padded(priceLine, 2 * width), blanks(width), big5::padded(totalLine, width)};
    return {big5::padded(priceLine, width), big5::padded(totalLine, totalWidth)};
}

} // namespace

PoleLayout poleLayoutOf(const QString& setting) {
    // The place in the list is the enum's value, so both must keep the same order.
    const qsizetype index = QStringList{"0", "1", "2"}.indexOf(setting);
    return index < 0 ? PoleLayout::Unknown : static_cast<PoleLayout>(index);
}

QByteArrayList poleWrites(const PoleFormat& format, const PoleFigures& figures, const Decimals& decimals) {
    const QString amount = figures.amount.toString(decimals.cAmodec);
    const QString total = figures.total.toString(decimals.cAmodec);
    // The display shows only Big5: any other character of a name stands there as a question mark.
    const QString name = big5::withStandIns(figures.name.trimmed(), '?');
    const QStringList lines =
        format.chinese ? chineseLines(format, name, figures.quantity.toString(decimals.cQtydec), amount, total)
                       : plainLines(format, amount, total);
    // Nothing is sent then, not even the form feed, and the display keeps what it shows.
    if (lines.isEmpty())
        return {};
    QByteArrayList writes{"\f"};
    for (const QString& line : lines)
        writes << big5::encode(line);
    return writes;
}

void sendToPole(const SerialLine& line, const QByteArrayList& writes) {
    constexpr int patienceMs = 500;
    if (line.port.isEmpty() || writes.isEmpty())
        return;
    // "3" is looked up as a port number; text that is no number is taken as the device's name.
    bool isNumber = false;
    const int number = line.port.toInt(&isNumber);
    QSerialPort port(isNumber ? os::serialPortName(number) : line.port);
    port.setBaudRate(line.baudRate);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::WriteOnly))
        return;
    // Each write is waited for, up to half a second, because the port closes on return. The first
    // failure drops the rest.
    for (const QByteArray& bytes : writes)
        if (port.write(bytes) < 0 || !port.waitForBytesWritten(patienceMs))
            return;
}

} // namespace nv::touch
