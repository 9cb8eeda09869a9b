#pragma once

#include <QLibrary>

#include <memory>

namespace nv {

class Settings;

/// The caller-ID box, through its device library `AD101Device`, which is looked for in the working folder, then
/// beside the program, then where the system keeps libraries. Its four lines count from 0.
///
/// The library is loaded once for the program's run, as the device expects: each desktop panel that opens sets the
/// device up for its own window, and the device is freed only when the program ends.
class CallerIdBox {
public:
    explicit CallerIdBox(const QString& workingFolder);
    /// Frees the device when it was set up.
    ~CallerIdBox();
    CallerIdBox(const CallerIdBox&) = delete;
    CallerIdBox& operator=(const CallerIdBox&) = delete;

    /// The box loaded for this run of the program; null outside the display edition or before start-up.
    static CallerIdBox* installed();

    /// Sets the device up for the window; false when the library is missing or the box does not answer.
    bool start(qintptr window);
    /// The number that waits on the line, trimmed; empty when none does.
    QString callerId(int line);
    /// Forgets the line's number, so that one call is reported once.
    void clear(int line);

private:
    using InitDevice = int (*)(long);
    using NoArguments = int (*)();
    using GetCallerId = int (*)(int, char*, char*, char*);
    using ClearCallerId = int (*)(int);

    QLibrary library_;
    InitDevice init_ = nullptr;
    NoArguments getDevice_ = nullptr;
    GetCallerId getCallerId_ = nullptr;
    ClearCallerId clear_ = nullptr;
    NoArguments free_ = nullptr;
    bool started_ = false;
};

/// Loads the caller-ID box for the program's run when the settings choose the display edition, and frees it when
/// it goes. Start-up holds one until the program ends.
class CallerIdBoxInstallation {
public:
    CallerIdBoxInstallation(const Settings& settings, const QString& workingFolder);
    ~CallerIdBoxInstallation();
    CallerIdBoxInstallation(const CallerIdBoxInstallation&) = delete;
    CallerIdBoxInstallation& operator=(const CallerIdBoxInstallation&) = delete;

private:
    std::unique_ptr<CallerIdBox> box_;
};

} // namespace nv
