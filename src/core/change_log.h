#pragma once

#include <QString>

namespace nv {

class Station;

struct LogEntry {
    QString caption; ///< Of the form.
    QString key;     ///< The document on screen, or what was done.
    QString control; ///< The name of the button.
    QString mark;
    QString note;
    QString remark;
};

/// Adds a row to the change log `sysnvlog`, when there is one and it is not switched off.
void insertlog(Station& station, const LogEntry& entry);

} // namespace nv
