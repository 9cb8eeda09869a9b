#pragma once

// Other programs are started with a list of arguments, never through a shell. The screen is redrawn while they are
// waited for, but takes no input.

#include <QStringList>

#include <chrono>
#include <optional>

namespace nv::os {

/// The path of a command: on the search path, or where the system keeps its own.
std::optional<QString> findCommand(const QString& name);

/// Runs a command with `input` and answers whether it succeeded. One that outlasts `patience` is ended and has failed.
bool feedCommand(const QString& command, const QStringList& arguments, const QByteArray& input,
                 std::chrono::milliseconds patience);

/// Starts a command and gives its exit status, -1 when it did not start or crashed. One that outlasts `patience` gives
/// nothing and runs on by itself.
std::optional<int> startCommand(const QString& command, const QStringList& arguments,
                                std::chrono::milliseconds patience);

/// Starts to play a wave file and returns at once. Nothing is reported when it cannot be played.
void playSound(const QString& path);

} // namespace nv::os
