/*
 * Finds and runs other programs and plays sounds. The two ways of running a command share one
 * helper that starts it, feeds it and waits in a local event loop; they differ in what becomes of
 * a command that is still running when patience ends.
 */
#include "platform/os/commands.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <mmsystem.h>
#endif

namespace nv::os {
namespace {

std::optional<int> run(QProcess& process, const QString& command, const QStringList& arguments, const QByteArray& input,
                       std::chrono::milliseconds patience) {
    constexpr int failed = -1;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(command, arguments);
    if (!process.waitForStarted())
        return failed;
    process.write(input);
    // The command sees the end of its input only once this channel closes, which happens after the
    // pending bytes are written.
    process.closeWriteChannel();

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Either the finished signal or the timer ends the loop, so the state tells which. Nothing
    // returned means still running, as distinct from the -1 of a failure.
    if (process.state() != QProcess::NotRunning)
        return std::nullopt;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : failed;
}

} // namespace

std::optional<QString> findCommand(const QString& name) {
    // The empty list makes Qt search PATH; the fixed folders are tried only after that.
    for (const QStringList& folders : {QStringList(), QStringList{"/usr/sbin", "/usr/lib"}}) {
        if (const QString path = QStandardPaths::findExecutable(name, folders); !path.isEmpty())
            return path;
    }
    return std::nullopt;
}

bool feedCommand(const QString& command, const QStringList& arguments, const QByteArray& input,
                 std::chrono::milliseconds patience) {
    QProcess process;
    // An empty optional and -1 both differ from 0, so a timeout counts as failure. Leaving the
    // function then destroys the process object, which kills the command.
    return run(process, command, arguments, input, patience) == 0;
}

std::optional<int> startCommand(const QString& command, const QStringList& arguments,
                                std::chrono::milliseconds patience) {
    auto process = std::make_unique<QProcess>();
    const std::optional<int> status = run(*process, command, arguments, {}, patience);
    if (!status) {
        // Destroying the object would end the command, so it lives as long as the command does.
        QProcess* running = process.release();
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    }
    return status;
}

void playSound(const QString& path) {
#ifdef _WIN32
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    ::PlaySoundW(reinterpret_cast<const wchar_t*>(file.utf16()), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
#else
    // The first player that is found and starts is taken; one that starts but then fails is not
    // followed by the next.
    for (const char* name : {"paplay", "pw-play", "aplay"}) {
        const std::optional<QString> player = findCommand(name);
        if (player && QProcess::startDetached(*player, {QFileInfo(path).absoluteFilePath()}))
            return;
    }
#endif
}

} // namespace nv::os
