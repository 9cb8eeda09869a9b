#include "core/change_log.h"
#include "core/output_guard.h"
#include "core/scripting/file_table.h"
#include "core/scripting/program_run.h"
#include "platform/dbf/dbf.h"
#include "platform/store/view.h"

#include <QDir>
#include <QRegularExpression>

namespace nv {
namespace {

enum class Access { Shared, Exclusive };

bool isTemporaryName(const QString& alias) {
    return QRegularExpression("^_[0-9a-z]{9}$").match(alias).hasMatch();
}

/// The tables that a program opens and makes. One made under a temporary name is a work table, which lives in memory
/// until it is erased or the program ends; under any other name it is a DBF file.
class Tables {
public:
    explicit Tables(ProgramRun& run) : run_(run), station_(run.station()), areas_(run.areas()) {}

    /// False, after one message, when it cannot be opened. No cursor is selected then, so that the program cannot go
    /// on with the wrong one.
    ScriptValue open(const QString& name, Access access) {
        try {
            CursorObject* already = areas_.find(name);
            if (already && access == Access::Exclusive)
                throw Error(station_.text("檔案使用中", "File in use") + '(' + name + ')');
            already ? areas_.select(already) : openAnew(name);
            if (access == Access::Exclusive) {
                areas_.openAlone();
                areas_.lock(LockKind::File);
            }
            return areas_.selected();
        } catch (const Error& error) {
            areas_.select(nullptr);
            run_.requireNoLock(error.message());
            station_.msgbox('W' + error.message());
            return false;
        }
    }

    ScriptValue create(const QString& name, const QStringList& definitions) {
        if (name.isEmpty() || definitions.isEmpty())
            throw Error("createdbf 須有檔名及欄位");
        const auto table = std::make_shared<Cursor>(Cursor::of(definitions));
        table->setAlias(aliasOf(name));
        areas_.close(table->alias());
        if (isTemporaryName(table->alias())) {
            workTables_[stemOf(name)] = table;
            return &areas_.openKeepingSelection(table);
        }
        writeDbf(outputPath(station_, fileOf(name)), *table);
        CursorObject* before = areas_.selected();
        openFile(fileOf(name));
        if (before)
            areas_.select(before);
        return areas_.find(table->alias());
    }

    /// Erases the work table `name` and every file that is `name` with any extension.
    void erase(const QString& name) {
        if (name.isEmpty())
            return;
        workTables_.erase(stemOf(name));
        const QFileInfo stem(station_.path(name));
        for (const QFileInfo& file : stem.dir().entryInfoList(QDir::Files)) {
            if (file.fileName().startsWith(stem.fileName() + '.', Qt::CaseInsensitive))
                QFile::remove(file.filePath());
        }
    }

private:
    QString aliasOf(const QString& name) const { return QFileInfo(station_.path(name)).completeBaseName(); }
    QString stemOf(const QString& name) const {
        return QFileInfo(station_.path(name)).dir().filePath(aliasOf(name)).toLower();
    }

    QString fileOf(const QString& name) const {
        return station_.path(QFileInfo(station_.path(name)).suffix().isEmpty() ? name + ".dbf" : name);
    }

    /// As named, or in one of the folders of `_xsyspath`.
    std::optional<QString> findFile(const QString& name) const {
        QStringList candidates{name};
        for (const QString& folder : station_.settings().variable("_xsyspath").text().split(QRegularExpression("[;,]")))
            candidates << folder.trimmed() + '/' + name;
        for (const QString& candidate : candidates) {
            if (QFileInfo(fileOf(candidate)).isFile())
                return fileOf(candidate);
        }
        return std::nullopt;
    }

    void openAnew(const QString& name) {
        const Catalogue& catalogue = station_.store().catalogue();
        if (const auto work = workTables_.find(stemOf(name)); work != workTables_.end())
            areas_.open(work->second).cursor().goTop();
        else if (const TableDefinition* table = catalogue.findTable(name))
            openView({.name = table->name, .table = table->name});
        else if (const ViewDefinition* view = catalogue.findView(name))
            openView(*view);
        else if (name.compare("sysnvlog", Qt::CaseInsensitive) == 0)
            openChangeLog();
        else if (const std::optional<QString> file = findFile(name))
            openFile(*file);
        else
            throw Error(station_.text("檔案不存在", "File does not exist") + '(' + name + ')');
    }

    /// A view of lines shows those of its parent's current row; any other parameter is blank.
    void openView(const ViewDefinition& definition) {
        const auto view = std::make_shared<View>(station_.store(), definition);
        const CursorObject* parent = areas_.find(definition.parentView);
        const Values parameters(definition.where.count('?'),
                                parent ? parent->cursor().current()[definition.parentField] : Value());
        const auto reread = [view, parameters] { view->requery(parameters); };
        const auto write = [view, &station = station_] {
            if (!view->hasChanges())
                return;
            station.saving([&] {
                Transaction transaction(station.store());
                view->write(transaction);
                transaction.commit();
            });
        };
        reread();
        areas_.open(view, {write, reread, definition.table, [view] { view->markClosed(); }});
    }

    void openFile(const QString& path) {
        areas_.close(aliasOf(path));
        const auto table = std::make_shared<FileTable>(path);
        table->setAlias(aliasOf(path));
        // Stations know a table file by where it lies in the working folder. It is open here for as long as its
        // work area is.
        const QString lockName = "file:" + QDir(station_.folder()).relativeFilePath(path).toLower();
        const std::shared_ptr<void> opened = station_.store().markOpen(lockName, Store::Telling::AtOnce);
        // A file has no transaction: each write holds the locks of what it changes, and waits for them as a save
        // does while another station holds them.
        const auto write = [table, lockName, &station = station_] {
            if (!table->hasChanges())
                return;
            station.saving([&] {
                const std::shared_ptr<void> held = station.store().holdForWrite(lockName, table->changedRecords());
                table->write();
            });
        };
        areas_.open(table, {write, [table, opened] { table->reread(); }, lockName});
    }

    void openChangeLog() {
        const auto copy = std::make_shared<Cursor>(changeLogRows(station_));
        copy->setAlias("sysnvlog");
        areas_.open(copy);
    }

    ProgramRun& run_;
    Station& station_;
    WorkAreas& areas_;
    std::map<QString, std::shared_ptr<Cursor>> workTables_;
};

QString callerText(ProgramRun& run, const QString& variable) {
    return run.host().variable(variable).value_or(Value()).text().trimmed();
}

QString tableName(ProgramRun& run, Given given) {
    return given.has(0) ? given.text(0).trimmed() : callerText(run, "cTablename");
}

/// From the array after the name, or else from the caller's `nFldn` and `cFld1`, `cFld2`, ...
QStringList columnDefinitions(ProgramRun& run, Given given) {
    QStringList definitions;
    for (const Value& definition : given.at(1).values())
        definitions << definition.text();
    for (int number = 1; !given.has(1) && number <= callerText(run, "nFldn").toInt(); ++number)
        definitions << callerText(run, "cFld" + QString::number(number));
    return definitions;
}

void defineAreaProcedures(ProgramRun& run) {
    WorkAreas& areas = run.areas();
    run.define("select", [&](Given given) {
        areas.select(&areas.require(given.text(0)));
        return areas.selected();
    });
    run.define("selected", [&](Given) { return areas.selected(); });
    run.define("used", [&](Given given) { return areas.find(given.text(0)) != nullptr; });

    run.defineCommand("lockfdb", [&](Given) { areas.lock(LockKind::File); });
    run.defineCommand("lockrdb", [&](Given) { areas.lock(LockKind::Record); });
    run.defineCommand("unlockdb", [&](Given) { areas.unlock(); });
    run.defineCommand("appenddb", [&](Given) {
        areas.requireSelected().cursor().append();
        areas.lock(LockKind::Record);
    });

    run.defineCommand("chkline", [&](Given given) {
        Cursor& lines = areas.require(given.text(0)).cursor();
        lines.sortBy({given.text(1)});
        lines.renumber(given.text(1));
    });
}

} // namespace

void defineTableProcedures(ProgramRun& run) {
    defineAreaProcedures(run);
    const auto tables = std::make_shared<Tables>(run);
    run.define("openfile", [&, tables](Given given) { return tables->open(tableName(run, given), Access::Shared); });
    run.define("openonly", [&, tables](Given given) { return tables->open(tableName(run, given), Access::Exclusive); });
    run.define("createdbf", [&, tables](Given given) {
        return tables->create(given.text(0).trimmed(), columnDefinitions(run, given));
    });

    run.define("tempfile", [&](Given given) {
        return given.text(0) == "F" ? run.station().temporaryPathAsSet() : run.station().temporaryName();
    });
    run.defineCommand("erasetemp", [&, tables](Given given) {
        run.areas().close(given.text(0));
        tables->erase(given.text(0).trimmed());
    });
    run.defineCommand("deltemp", [&, tables](Given given) {
        const QString flag = given.text(1);
        run.areas().close(flag == "0" || flag == "1" ? given.text(0) : flag);
        if (flag != "0")
            tables->erase(given.text(0).trimmed());
    });
}

} // namespace nv
