/*
 * Turns rows into labels with series of whole numbers, and gives them out as tab-separated text or
 * as a picture of fixed size. The constructor checks the fields and copies the numbers, so neither
 * output needs the rows again. For a picture, one Axis is worked out from all series; it and the
 * pitch, the width given to one label, are shared by the drawing steps so that grid, labels and
 * bars line up.
 */
#include "core/utilities/chart.h"

#include "platform/values/error.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace nv {
namespace {

constexpr QSize pictureSize{1200, 800};
constexpr QRectF plot{150, 80, 1010, 640};
constexpr int textHeight = 22;

QColor colourOf(std::size_t series) {
    constexpr QRgb colours[] = {0x2E7D6B, 0xE08A2C, 0x3B6FB6, 0xB8464B, 0x7A5AA6, 0x7F8C3A};
    // A seventh series gets the first colour again.
    return colours[series % std::size(colours)];
}

/// The value axis: from a round number to a round number, with zero on it.
struct Axis {
    explicit Axis(const Chart& chart) {
        for (const auto& values : chart.series)
            for (const Decimal value : values) {
                lowest = std::min(lowest, value.toDouble());
                highest = std::max(highest, value.toDouble());
            }
        // The step runs through 1, 2, 5, 10, 20, 50 and so on until at most eight cover the range.
        // Values from 0 to 730 stop at 100, and the axis then ends at 800.
        for (int turn = 0; (highest - lowest) / step > 8; ++turn)
            step *= turn % 3 == 1 ? 2.5 : 2;
        lowest = std::floor(lowest / step) * step;
        highest = std::ceil(highest / step) * step;
    }

    // Pictures count y downwards: on an axis from 0 to 800, the value 200 lies at 720 - 200 / 800
    // * 640 = 560.
    double y(double value) const { return plot.bottom() - (value - lowest) / (highest - lowest) * plot.height(); }

    // Starting from 0 and 1 keeps zero on the axis and the range above nothing, even without
    // values, so y() does not divide by zero.
    double lowest = 0;
    double highest = 1;
    double step = 1;
};

void drawAxis(QPainter& painter, const Axis& axis) {
    for (double value = axis.lowest; value <= axis.highest; value += axis.step) {
        const double y = axis.y(value);
        painter.setPen(value == 0 ? Qt::black : Qt::lightGray);
        painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - textHeight, plot.left() - 10, 2 * textHeight), Qt::AlignRight | Qt::AlignVCenter,
                         Decimal::fromDouble(value).toGroupedString(0));
    }
}

void drawLegend(QPainter& painter, const Chart& chart) {
    const QStringList names = chart.header.split('\t');
    double x = plot.left();
    // Names beyond the series are left out, and series beyond the names are drawn without a
    // legend.
    for (qsizetype index = 0; index < std::min<qsizetype>(names.size(), std::ssize(chart.series)); ++index) {
        painter.fillRect(QRectF(x, 30, textHeight, textHeight), colourOf(index));
        painter.drawText(QPointF(x + 30, 28 + textHeight), names[index]);
        x += 60 + painter.fontMetrics().horizontalAdvance(names[index]);
    }
}

/// Where the labels would run into each other, only every so many are written.
void drawLabels(QPainter& painter, const QStringList& labels, double pitch) {
    int widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, painter.fontMetrics().horizontalAdvance(label));
    // With a pitch of 20 and a widest label of 60 pixels, ceil(70 / 20) writes every fourth label.
    // The 10 added keeps the result at 1 or more, so the loop moves on.
    const auto every = static_cast<qsizetype>(std::ceil((widest + 10) / pitch));
    for (qsizetype index = 0; index < labels.size(); index += every)
        painter.drawText(QRectF(plot.left() + index * pitch, plot.bottom() + 10, pitch, 2 * textHeight),
                         Qt::AlignHCenter | Qt::TextDontClip, labels[index]);
}

void drawSeries(QPainter& painter, const Chart& chart, ChartKind kind, const Axis& axis, double pitch) {
    const double barWidth = pitch * 0.7 / chart.series.size();
    for (std::size_t index = 0; index < chart.series.size(); ++index) {
        QPolygonF points;
        for (const Decimal value : chart.series[index])
            points << QPointF(plot.left() + (points.size() + 0.5) * pitch, axis.y(value.toDouble()));
        painter.setPen(QPen(colourOf(index), 4));
        painter.setBrush(colourOf(index));
        if (kind == ChartKind::Lines)
            painter.drawPolyline(points);
        for (const QPointF point : points) {
            // The bars of one label fill the middle 70% of its pitch: at pitch 100 with two
            // series, they span 15 to 50 and 50 to 85. Below zero the rectangle's height is
            // negative, which normalized() turns round.
            const double left = point.x() - pitch * 0.35 + index * barWidth;
            if (kind == ChartKind::Lines)
                painter.drawEllipse(point, 4, 4);
            else
                painter.fillRect(QRectF(left, point.y(), barWidth, axis.y(0) - point.y()).normalized(),
                                 colourOf(index));
        }
    }
}

} // namespace

Chart::Chart(const RowList& rows, const QString& header, const QString& labelField, const QStringList& valueFields)
    : header(header) {
    if (!rows.columns().field(labelField).isText())
        throw Error(QString("圖表的欄位 %1 須為文字").arg(labelField));
    for (int position = 0; position < rows.count(); ++position)
        labels << rows.at(position).text(labelField);
    for (const QString& field : valueFields) {
        if (!rows.columns().field(field).isNumber())
            throw Error(QString("圖表的欄位 %1 須為數字").arg(field));
        // Each series gets one value per row, as the labels do; text() relies on that when it
        // indexes them together.
        auto& values = series.emplace_back();
        for (int position = 0; position < rows.count(); ++position)
            values.push_back(rows.at(position).number(field).rounded(0));
    }
}

QString Chart::text() const {
    QString text = " \t" + header + "\r\n";
    for (qsizetype index = 0; index < labels.size(); ++index) {
        text += labels[index];
        for (const auto& values : series)
            text += '\t' + values[index].toString(0);
        text += "\r\n";
    }
    return text;
}

QImage Chart::picture(ChartKind kind) const {
    QImage image(pictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(textHeight);
    painter.setFont(font);

    const Axis axis(*this);
    const double pitch = plot.width() / std::max<qsizetype>(1, labels.size());
    drawAxis(painter, axis);
    drawLegend(painter, *this);
    drawLabels(painter, labels, pitch);
    // Comes last, to cover the grid lines and because it leaves a coloured pen, in which the
    // legend and labels would be written.
    drawSeries(painter, *this, kind, axis, pitch);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace nv
