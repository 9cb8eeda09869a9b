#include "platform/os/documents.h"

#include <QDir>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace nv::os {

std::optional<bool> openInItsProgram(const QString& path) {
#ifdef _WIN32
    // The wide call takes the name as it is: the desktop's services log a failure through the ANSI code page, which
    // turns a Chinese folder's name into replacement characters.
    const QString native = QDir::toNativeSeparators(path);
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
        nullptr, L"open", reinterpret_cast<const wchar_t*>(native.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    // Values up to 32 are the errors of the call.
    constexpr INT_PTR highestError = 32;
    if (result > highestError)
        return true;
    qWarning("ShellExecute '%s' failed (error %lld).", qUtf8Printable(native), static_cast<long long>(result));
    return false;
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

} // namespace nv::os
