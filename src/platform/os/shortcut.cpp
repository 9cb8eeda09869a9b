/*
 * Puts a launcher for a program on the desktop: a shell link made through COM on Windows, a text
 * entry elsewhere. Both forms of putOnDesktop() first refuse an empty program or a name that could
 * lead out of the desktop folder. The launcher is then written aside and swapped in, so one
 * already there under that name stays until its successor is complete.
 */
#include "platform/os/shortcut.h"

#include "platform/os/paths.h"
#include "platform/os/replace_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they build on.
#include <objbase.h>
#include <shlobj.h>
#endif

namespace nv::os {
#ifdef _WIN32

namespace {

// The pointer holds only while `text` lives unchanged; a temporary passed here lasts until the
// call around it returns.
const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

/// "Ctrl+Shift+F" as the shell's hot key: the key in the low byte, the modifiers above it.
WORD hotKeyOf(const QString& written) {
    WORD modifiers = 0;
    WORD key = 0;
    // Unknown parts are skipped and the last key wins. A lone "f" is the letter, as single
    // characters are tested before F1 to F12.
    for (const QString& part : written.split('+', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (name == "ctrl")
            modifiers |= HOTKEYF_CONTROL;
        else if (name == "shift")
            modifiers |= HOTKEYF_SHIFT;
        else if (name == "alt")
            modifiers |= HOTKEYF_ALT;
        else if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 0x80)
            key = name[0].toUpper().unicode();
        else if (name.startsWith('f') && name.mid(1).toInt() >= 1 && name.mid(1).toInt() <= 12)
            key = static_cast<WORD>(VK_F1 + name.mid(1).toInt() - 1);
    }
    // "Ctrl+Shift+F" gives 3 << 8 | 0x46 = 0x0346; modifiers without a key give 0, no hot key.
    return key == 0 ? 0 : static_cast<WORD>(modifiers << 8 | key);
}

template <typename Interface>
struct Released {
    ~Released() {
        if (pointer)
            pointer->Release();
    }
    Interface* pointer = nullptr;
};

// Both interfaces are released on return, which has to come before writeLink() closes COM.
HRESULT saveLink(const Shortcut& shortcut, const QString& path) {
    Released<IShellLinkW> link;
    Released<IPersistFile> file;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                        reinterpret_cast<void**>(&link.pointer));
    if (FAILED(result))
        return result;
    link.pointer->SetPath(wide(QDir::toNativeSeparators(shortcut.program)));
    link.pointer->SetWorkingDirectory(wide(QDir::toNativeSeparators(shortcut.workingFolder)));
    link.pointer->SetDescription(wide(shortcut.description));
    // Left unset, the link shows the program's own icon.
    if (!shortcut.icon.isEmpty())
        link.pointer->SetIconLocation(wide(QDir::toNativeSeparators(shortcut.icon)), 0);
    link.pointer->SetHotkey(hotKeyOf(shortcut.hotKey));
    result = link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer));
    return FAILED(result) ? result : file.pointer->Save(wide(QDir::toNativeSeparators(path)), TRUE);
}

void writeLink(const Shortcut& shortcut, const QString& path) {
    // S_FALSE, for COM already open on this thread, counts as success and needs its own
    // CoUninitialize. A thread in another mode gives a failure, which must not be balanced.
    const bool ownsCom = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const HRESULT result = saveLink(shortcut, path);
    if (ownsCom)
        ::CoUninitialize();
    if (FAILED(result))
        throw FileError("無法建立捷徑", path, qt_error_string(static_cast<int>(result)));
}

} // namespace

void putOnDesktop(const Shortcut& shortcut) {
    if (!isPlainFileName(shortcut.name) || shortcut.program.isEmpty())
        throw FileError("無法建立捷徑", shortcut.name, "名稱或目標不正確");
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + '/' + shortcut.name + ".lnk";
    Replacement replacement;
    writeLink(shortcut, replacement.aside(path));
    replacement.commit();
}

#else

namespace {

// Backslashes are doubled first; done last, that would also double those written for line breaks.
// An empty value drops its whole line.
QString line(const char* key, QString value) {
    return value.isEmpty() ? QString()
                           : key + ('=' + value.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r")) + '\n';
}

/// One word of a command line, whatever the path holds.
QString asCommand(QString path) {
    static const QRegularExpression special(R"((["`$\\]))");
    // A program a$b% becomes "a\$b%%" here, and line() then doubles the backslash: the entry's
    // reader undoes both layers.
    return '"' + path.replace(special, R"(\\1)").replace('%', "%%") + '"';
}

} // namespace

void putOnDesktop(const Shortcut& shortcut) {
    if (!isPlainFileName(shortcut.name) || shortcut.program.isEmpty())
        throw FileError("無法建立捷徑", shortcut.name, "名稱或目標不正確");
    const QString entry = "[Desktop Entry]\nType=Application\n" + line("Name", shortcut.name) +
                          line("Comment", shortcut.description) + line("Exec", asCommand(shortcut.program)) +
                          line("Path", shortcut.workingFolder) + line("Icon", shortcut.icon) +
                          line("X-KDE-Shortcuts", shortcut.hotKey);
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + '/' + shortcut.name + ".desktop";
    // The swap may bring in a new file, so the right to execute is added after it.
    replaceFile(path, entry.toUtf8());
    // Desktops start only the entries that may be executed.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

#endif

} // namespace nv::os
