#pragma once

// Work on an office done by a child process that dies at a chosen moment, as a power cut or the task manager would
// end it, for the tests of what a kill at any moment leaves; and the station of the next start after it.

#include "support/office.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace nv::test {

/// Work that a child process does on its station of the office.
using OfficeWork = std::function<void(Office& office)>;

/// Does `work` whole on the office in `folder` in a child process, and gives the milliseconds that it took there, at
/// least 20. No station of this process may hold the office meanwhile.
qint64 millisecondsInAChild(const QString& folder, const std::shared_ptr<ServerDatabase>& database,
                            const OfficeWork& work);

/// Does `work` on the office in a child process that dies after `delay`, or once it has finished where none is given,
/// and gives the station of the next start, once a server has seen that the killed one is gone. No station of this
/// process may hold the office meanwhile.
std::unique_ptr<Office> startAfterAKilledChild(const QString& folder, const std::shared_ptr<ServerDatabase>& database,
                                               const OfficeWork& work, std::optional<std::chrono::microseconds> delay);

} // namespace nv::test
