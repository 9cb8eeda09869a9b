#include "messaging/rules/transfer_set.h"

#include "platform/dbf/dbf.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "platform/store/chunked_rows.h"

#include <QDir>
#include <QFileInfo>

namespace nv {
namespace {

const QStringList customerTables{"ctm", "ctmitem"};
const QStringList visitTables{"ctmrec", "ctmcitem", "ctmritem", "ctmsitem", "ctmaitem", "ctmgitem"};

/// The rows of a table that the selection takes, read a chunk at a time as the file is written. `ctm` and `ctmrec` go
/// by their own creation date; the lines go by that of their customer, and a line whose customer is gone is left out.
/// A line asks for its own customer: a list of every customer's code would be made again for each chunk.
ChunkedRows selectedRows(Store& store, const QString& table, const TransferSelection& selection) {
    const bool isOwn = table == "ctm" || table == "ctmrec";
    const QString created = isOwn ? "datadate >= ? and datadate <= ?"
                                  : "exists (select 1 from ctm c where c.ctmno = " + table +
                                        ".ctmno and c.datadate >= ? and c.datadate <= ?)";
    return ChunkedRows(
        store, {.table = table,
                .fields = {"*"},
                .where = created + " and ctmno >= ? and ctmno <= ?",
                .parameters = {selection.firstDate, selection.lastDate, selection.firstCode, selection.lastCode},
                .orderBy = "ctmno"});
}

QStringList keyOf(const QString& table) {
    return table == "ctm" || table == "ctmrec" ? QStringList{"ctmno"} : QStringList{"ctmno", "line_no"};
}

} // namespace

QStringList transferTables(TransferKind kind) {
    switch (kind) {
    case TransferKind::Customers:
        return customerTables;
    case TransferKind::Visits:
        return visitTables;
    case TransferKind::Everything:
        return customerTables + visitTables;
    }
    return {};
}

QString transferFileName(Date workingDate, const QString& table) {
    return workingDate.toQDate().toString("yyyyMMdd") + '_' + table + ".dbf";
}

void writeTransferSet(Store& store, TransferKind kind, const TransferSelection& selection, const QString& folder,
                      Date workingDate) {
    os::Replacement replacement;
    for (const QString& table : transferTables(kind)) {
        const ChunkedRows rows = selectedRows(store, table, selection);
        const QString path = QDir(folder).filePath(transferFileName(workingDate, table));
        writeDbf(replacement, path, rows);
    }
    replacement.commit();
}

std::optional<QStringList> transferSetFiles(const QString& designated, TransferKind kind) {
    std::optional<qsizetype> prefixEnd;
    const QStringList tables = transferTables(kind);
    for (const QString& table : tables) {
        const qsizetype found = designated.lastIndexOf(table + ".dbf", -1, Qt::CaseInsensitive);
        if (found >= 0)
            prefixEnd = found;
    }
    if (!prefixEnd)
        return std::nullopt;
    QStringList files;
    for (const QString& table : tables)
        files << designated.left(*prefixEnd) + table + ".dbf";
    return files;
}

void readTransferSet(Store& store, TransferKind kind, const QStringList& files, OnExisting onExisting) {
    const QStringList tables = transferTables(kind);
    std::vector<Incoming> incoming;
    for (int index = 0; index < tables.size(); ++index) {
        const QFileInfo written(files.at(index));
        const std::optional<QString> file = os::existingPath(written.fileName(), written.absolutePath());
        if (!file)
            throw FileError("找不到傳入檔案", os::shownPath(files.at(index)));
        incoming.push_back({{tables.at(index), keyOf(tables.at(index))}, readDbf(*file)});
    }
    merge(store, incoming, {.onExisting = onExisting, .addsMissingCustomers = true});
}

} // namespace nv
