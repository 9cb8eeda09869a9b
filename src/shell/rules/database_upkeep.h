#pragma once

#include <QStringList>

#include <functional>

namespace nv {

class Row;
class Station;

/// The tables of both databases in the order of the maintenance pass, spelt as the pass compares them.
const QStringList& maintainedTables();

/// What the window shows of a run on the way. Each is optional.
struct UpkeepHooks {
    std::function<void(const QString& text)> status;
    std::function<void(int tablesDone, int tables)> progress;
};

/// What the folder field asks for.
struct UpkeepField {
    explicit UpkeepField(const QString& typed) : text(typed.trimmed()) {}

    bool isCommand() const { return text.startsWith('@'); }
    bool isQuit() const { return text.mid(1).trimmed().compare("QUIT", Qt::CaseInsensitive) == 0; }
    bool isZap() const { return text == "ZAP"; }
    bool isNew() const { return text == "NEW"; }
    bool isBackupFolder() const {
        return text.compare("BAK\\", Qt::CaseInsensitive) == 0 || text.compare("BAK/", Qt::CaseInsensitive) == 0;
    }
    bool isSampleFolder() const { return text == "SMP\\" || text == "SMP/"; }
    /// The maintenance pass without command or emptying: all that is open to a station before its login.
    bool isPlainPass() const;

    QString text;
};

/// Hashes what an older program kept as the typed password, in a row of `table` on its way into this version's
/// structure; the rights rows keep none.
void hashClearPassword(const QString& table, Row& row);
/// The tables whose rows hashClearPassword() changes.
const QStringList& tablesWithPasswords();

/// Runs the one SQL statement that follows the "@" of the field, and answers how many rows it changed.
int runUpkeepCommand(Station& station, const QString& statement);

/// Packs and re-indexes both databases; "ZAP" first empties every table, and "#TABLE@statement" runs the statement when
/// the pass reaches that table. Throws Refusal while another station works in the data folder, having changed
/// nothing; a failing statement throws Error and leaves its table as it was.
void maintainDatabases(Station& station, const UpkeepField& field, const UpkeepHooks& hooks = {});

/// Rebuilds both databases with this version's structure and fills them again from the folder that the field names:
/// "BAK\" first copies the data into `bak`, "NEW" leaves every table empty. Every update first keeps the data as they
/// were in a dated folder in `bak`. A source that lacks some tables names them and asks whether to go on, since they
/// will be empty: false when the clerk says no, and nothing has changed. A source without tables, a station at work
/// elsewhere or any failure leaves the old data, with a Refusal or an Error. Passwords that a source holds in the
/// clear are stored hashed.
bool updateStructure(Station& station, const UpkeepField& field, const UpkeepHooks& hooks = {});

} // namespace nv
