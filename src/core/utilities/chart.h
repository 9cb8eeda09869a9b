#pragma once

#include "platform/store/cursor.h"

class QImage;

namespace nv {

/// The numbers are those by which site programs choose.
enum class ChartKind { Bars = 1, Lines = 2 };

/// Series of whole numbers over a row of labels.
struct Chart {
    /// Throws Error when `labelField` is not text or one of `valueFields` is not a number.
    Chart(const RowList& rows, const QString& header, const QString& labelField, const QStringList& valueFields);

    /// A line with the header, then one for each label with its values, separated by tabs.
    QString text() const;
    QImage picture(ChartKind kind) const;

    QString header; ///< The names of the series, separated by tabs.
    QStringList labels;
    std::vector<std::vector<Decimal>> series;
};

} // namespace nv
