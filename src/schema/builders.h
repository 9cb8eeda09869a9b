#pragma once

// The builders make a database anew, with every table empty. It is built aside and takes the old one's place only
// when it is whole; any failure throws Error and leaves the old one. No store may have the folder open meanwhile:
// call them within Store::whileClosed.

#include <QString>

#include <functional>

namespace nv {

class StagedDatabases;

/// Is told each step of a build, as a text for the wait window.
using BuildStatus = std::function<void(const QString& text)>;

/// Builds the main database `ZV`.
void _indexzv(const QString& dataFolder, const BuildStatus& status = {});
/// Builds the message database `CR`.
void _indexcr(const QString& dataFolder, const BuildStatus& status = {});
/// Builds both, and replaces both or neither.
void _index(const QString& dataFolder, const BuildStatus& status = {});

/// Builds both in `staged`, for a caller that fills them before they are swapped in.
void buildInto(StagedDatabases& staged, const BuildStatus& status = {});

/// For start-up, also of several stations at once: makes the folder and the databases that it lacks, after finishing
/// a swap that was cut short. A file that is there is never touched, however damaged.
void buildAbsentDatabases(const QString& dataFolder);

} // namespace nv
