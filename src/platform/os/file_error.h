#pragma once

#include "platform/os/paths.h"
#include "platform/values/error.h"

namespace nv {

/// A file cannot be opened, read, written or locked, or does not hold what it should.
class FileError : public Error {
public:
    /// `FileError("無法寫入檔案", path, file.errorString())`
    FileError(const QString& failure, const QString& path, const QString& reason = {})
        : Error(failure + ' ' + os::shownPath(path) + (reason.isEmpty() ? QString() : " (" + reason + ')')) {}
};

} // namespace nv
