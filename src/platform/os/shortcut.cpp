#include "platform/os/shortcut.h"

#include "platform/os/paths.h"
#include "platform/os/replace_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace nv::os {
namespace {

QString line(const char* key, QString value) {
    return value.isEmpty() ? QString()
                           : key + ('=' + value.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r")) + '\n';
}

/// One word of a command line, whatever the path holds.
QString asCommand(QString path) {
    static const QRegularExpression special(R"((["`$\\]))");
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
    replaceFile(path, entry.toUtf8());
    // Desktops start only the entries that may be executed.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace nv::os
