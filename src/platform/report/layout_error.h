#pragma once

#include "platform/values/error.h"

namespace nv::report {

/// A line of a layout file, counted from 1.
struct Place {
    QString file;
    int line = 0;
};

/// A layout cannot be read, or one of its expressions fails.
class LayoutError : public Error {
public:
    LayoutError(const Place& place, const QString& fault)
        : Error(QString("報表格式 %1 第 %2 行:%3").arg(place.file, QString::number(place.line), fault)), place_(place) {
    }
    const Place& place() const { return place_; }

private:
    Place place_;
};

} // namespace nv::report
