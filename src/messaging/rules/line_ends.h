#pragma once

#include <QRegularExpression>
#include <QString>

namespace nv {

/// Every line end, whether CR LF, CR or LF, as CR LF: what mail expects, and never doubled.
inline QString withCrLf(const QString& text) {
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    return QString(text).replace(lineEnd, "\r\n");
}

} // namespace nv
