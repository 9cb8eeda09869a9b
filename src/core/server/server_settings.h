#pragma once

// Copies of the parameter strings in the server's table `sysinit`, which has one row for each program.

#include <QString>

namespace nv {

class ServerConnection;
class Settings;

enum class MarkSaving { Saved = 1, QueryFailed = -1, UpdateFailed = -2, InsertFailed = -3, NoSuchColumn = -4 };
enum class MarkLoading { Loaded = 1, QueryFailed = -1, NoRow = -2 };

/// Stores the one string that `column` names: `sysmark`, `sysmark2` and so on.
MarkSaving savesqlmark(ServerConnection& server, const Settings& settings, const QString& program,
                       const QString& column);
/// Takes every string that the row holds, in memory only. One that was never saved there stays as it is.
MarkLoading getsqlmark(ServerConnection& server, Settings& settings, const QString& program);

} // namespace nv
