#pragma once

#include <QLibrary>

namespace nv {

/// The caller-ID box, through its device library `AD101Device`, which is looked for in the working folder, then
/// beside the program, then where the system keeps libraries. Its four lines count from 0.
class CallerIdBox {
public:
    explicit CallerIdBox(const QString& workingFolder);
    /// Frees the device when it was set up.
    ~CallerIdBox();
    CallerIdBox(const CallerIdBox&) = delete;
    CallerIdBox& operator=(const CallerIdBox&) = delete;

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

} // namespace nv
