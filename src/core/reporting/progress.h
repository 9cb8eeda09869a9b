#pragma once

#include "core/station.h"

namespace nv {

/// Shows the progress of long work for as long as it lives.
class Progress {
public:
    Progress(Station& station, QString text) : dialogs_(station.ports().dialogs), text_(std::move(text)) {}
    ~Progress() { dialogs_.showProgress(text_, 1, 1); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// False once the user has cancelled.
    bool operator()(int done, int total) const { return dialogs_.showProgress(text_, done, total); }

private:
    Dialogs& dialogs_;
    QString text_;
};

} // namespace nv
