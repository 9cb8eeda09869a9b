#include "shell/rules/database_upkeep.h"

#include "core/passwords.h"
#include "core/station.h"
#include "platform/os/paths.h"
#include "platform/store/presence.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/store_copy.h"
#include "schema/builders.h"
#include "schema/copy_back.h"
#include "schema/staged_databases.h"
#include "shell/rules/data_copies.h"

#include <QDir>

namespace nv {
namespace {

/// "#CTM@statement": the table and the statement; nothing when the field is not of that form.
std::optional<std::pair<QString, QString>> tableCommandOf(const UpkeepField& field) {
    const qsizetype at = field.text.indexOf('@');
    if (!field.text.startsWith('#') || at < 0)
        return std::nullopt;
    return std::pair(field.text.mid(1, at - 1), field.text.mid(at + 1).trimmed());
}

/// Keeps every other station out for the whole run. Throws Refusal when one is in.
class AloneInData {
public:
    AloneInData(Station& station, const UpkeepHooks& hooks) {
        if (hooks.status)
            hooks.status("資料庫離線檢查中,請稍後!");
        try {
            alone_.emplace(station.store());
        } catch (const StoreError&) {
            throw Refusal("W資料庫:ZV使用中,請離線後,確認無使用者正在使用");
        }
    }

private:
    std::optional<ExclusiveUse> alone_;
};

void tell(const UpkeepHooks& hooks, const QString& text) {
    if (hooks.status)
        hooks.status(text);
}

} // namespace

const QStringList& tablesWithPasswords() {
    static const QStringList tables{"usermark", "useritem"};
    return tables;
}

void hashClearPassword(const QString& table, Row& row) {
    if (table == "usermark") {
        const QString kept = row.text("logid").trimmed();
        if (!kept.isEmpty() && !isPasswordHash(kept))
            row.set("logid", hashPassword(kept));
    } else if (table == "useritem") {
        row.set("logid", QString());
    }
}

namespace {

/// Hashes the passwords of rows that came back without passing hashClearPassword(), each table in a transaction.
void hashClearPasswordsIn(Store& store) {
    for (const QString& table : tablesWithPasswords()) {
        Transaction transaction(store);
        for (Row row : store.select("SELECT * FROM " + store.catalogue().table(table).name)) {
            hashClearPassword(table, row);
            if (row.isChanged("logid"))
                store.update(table, row);
        }
        transaction.commit();
    }
}

/// The source folder of a refill.
QString sourceOf(Station& station, const UpkeepField& field) {
    if (field.isBackupFolder())
        return station.path("bak");
    if (field.isSampleFolder())
        return station.path("SMP");
    // A relative folder is taken from the data folder, as the field has always been read.
    return QDir::cleanPath(os::realPath(field.text, station.store().folder()));
}

/// The copy of the data that a structure update reads, from `bak`, is made in `bak` itself, where the clerk keeps
/// the latest one.
void copyIntoBak(Station& station, const UpkeepField& field, const UpkeepHooks& hooks) {
    if (field.isBackupFolder()) {
        tell(hooks, "資料備份中(1)......,請稍後!");
        station.store().snapshot(station.path("bak"));
    }
}

} // namespace

// clang-format off
const QStringList& maintainedTables() {
    static const QStringList tables{
        "CASH", "CASHI", "CKIND", "COSTI", "CTM", "CTMAREA", "CTMITEM", "DOCNOTE", "IDTYPE", "JOB", "PHRASE", "POSIN",
        "SEQNO", "USERITEM", "USERMARK", "ADDR", "CTMAITEM", "CTMCITEM", "CTMGITEM", "CTMREC", "CTMRITEM", "CTMSITEM",
        "CURRENCY", "DEVENT", "FAXBOOK", "FSEQNO", "GOODS", "INCEPTYP", "SERVE", "SERVITEM", "QUOT", "QITEM", "KIND",
        "BORROW", "BRITEM", "CAP", "CHARGE", "CHARGEI", "COMEIN", "CPITEM", "CTMP", "GOODSCAP", "MARKET", "MEBENUI",
        "MEBPLANI", "MPACK", "PAYCHAI", "PAYCHARGE", "RETBOR", "RETITEM", "SALES", "CTMGRADE",
        "CRSEQNO", "SVESEQNO", "SVEVENT", "WKMSG", "CRWKSEQNO"};
    return tables;
}
// clang-format on

bool UpkeepField::isPlainPass() const {
    return !isCommand() && !isZap() && !tableCommandOf(*this);
}

int runUpkeepCommand(Station& station, const QString& statement) {
    // A statement typed here is one that both stores take alike, or refused before anything changes.
    sql::parse(statement);
    Transaction transaction(station.store());
    const int changed = station.store().execute(statement);
    transaction.commit();
    return changed;
}

void maintainDatabases(Station& station, const UpkeepField& field, const UpkeepHooks& hooks) {
    if (const auto command = tableCommandOf(field))
        sql::parse(command->second);
    const AloneInData alone(station, hooks);
    Store& store = station.store();
    store.pack();
    const auto command = tableCommandOf(field);
    const QStringList& tables = maintainedTables();
    for (int done = 0; done < tables.size(); ++done) {
        const QString& table = tables[done];
        Transaction transaction(store);
        if (field.isZap())
            store.execute("DELETE FROM " + store.catalogue().table(table).name);
        if (command && command->first == table)
            store.execute(command->second);
        transaction.commit();
        if (hooks.progress)
            hooks.progress(done + 1, tables.size());
    }
    store.reindex();
}

bool updateStructure(Station& station, const UpkeepField& field, const UpkeepHooks& hooks) {
    const AloneInData alone(station, hooks);
    const QString source = field.isNew() ? QString() : sourceOf(station, field);
    // On a server the data folder itself stands for the server's tables, which are there.
    const bool fromServer = station.store().server() && os::isSamePlace(source, station.store().folder());
    // The copy in `bak` is made below; any other source must hold tables before anything is rebuilt, and the clerk
    // is told which tables it lacks, since they will be empty.
    if (!source.isEmpty() && !field.isBackupFolder() && !fromServer) {
        requireOldTables(source);
        if (const QStringList lacking = tablesLackingIn(source); !lacking.isEmpty()) {
            const QString question = QString("Y資料夾 %1 中沒有下列資料表,結構更新後這些資料表將是空的:\r%2\r"
                                             "原有資料會保留在 bak 中。是否繼續結構更新?")
                                         .arg(QDir::toNativeSeparators(source), lacking.join(", "));
            if (!station.confirms(question))
                return false;
        }
    }
    copyIntoBak(station, field, hooks);
    // The databases that the update replaces are kept under a dated name, which is never erased, so that no update
    // loses rows that its source did not hold. They go there as they are when the new ones take their place, which
    // on the files' disk costs no copy, and on a server they are the copy of its tables that the update works on.
    const QString dated = datedBackupFolder(station);
    tell(hooks, "資料備份中(2)......,請稍後!");
    Store& store = station.store();
    if (store.server() && (fromServer || field.isBackupFolder())) {
        // A copy of the server's own tables is made in this version's structure, so the server takes its rows back
        // into tables made anew by field name, as a copy into new databases would, and no copy of every row is made
        // on the station between. The rows keep their ids.
        if (field.isBackupFolder())
            replaceDatabaseFiles(store.catalogue(), station.path("bak"), dated);
        else
            store.snapshot(dated);
        tell(hooks, "資料回覆中請稍後!");
        store.replaceWithFiles(dated, hooks.progress);
        hashClearPasswordsIn(store);
        return true;
    }
    const QString ownData = store.folder();
    store.whileClosed([&](const QString& data) {
        if (field.isNew()) {
            StagedDatabases staged(data);
            buildInto(staged, hooks.status);
            staged.commit(dated);
            return;
        }
        tell(hooks, "資料回覆中請稍後!");
        // On a server the data folder holds no databases: they stand in `data` while closed.
        const QString from = os::isSamePlace(source, ownData) ? data : source;
        copyBack(data, from,
                 {.status = hooks.status,
                  .progress = hooks.progress,
                  .adjustRow = hashClearPassword,
                  .adjustedTables = tablesWithPasswords()},
                 dated);
    });
    return true;
}

} // namespace nv
