#pragma once

#include "messaging/rules/customer_merge.h"
#include "platform/values/date.h"

#include <QString>
#include <QStringList>

namespace nv {

class Store;

/// The kinds of customer transfer set, as both windows offer them.
enum class TransferKind { Customers = 1, Visits = 2, Everything = 3 };

/// The tables of a kind, in the order in which their files are written and read.
QStringList transferTables(TransferKind kind);

/// "20250616_ctm.dbf": the working date, an underscore, the table.
QString transferFileName(Date workingDate, const QString& table);

/// What a set holds: customers whose creation date and code lie within the bounds, both included.
struct TransferSelection {
    Date firstDate;
    Date lastDate;
    QString firstCode;
    QString lastCode;
};

/// Writes every file of the kind into `folder`, each with the rows that the selection takes, in code order: all of
/// them or, when one cannot be written, none. Throws FileError, or Error for a text that Big5 cannot carry.
void writeTransferSet(Store& store, TransferKind kind, const TransferSelection& selection, const QString& folder,
                      Date workingDate);

/// The paths of every file of the kind's set to which `designated`, one file of it, belongs: the part of the path
/// before the last table name of the kind that it holds, followed by each table's name. Nothing when it holds none.
std::optional<QStringList> transferSetFiles(const QString& designated, TransferKind kind);

/// Adds the rows of a set to the local tables in one transaction, wholly or not at all: "忽略" keeps the local rows,
/// "取代" puts the file's rows in their place. Every customer code that a row names and `ctm` lacks gets a customer
/// row holding only the code. Reads every file first; throws FileError naming one that is missing or damaged.
/// `onExisting` is Ignore or Replace.
void readTransferSet(Store& store, TransferKind kind, const QStringList& files, OnExisting onExisting);

} // namespace nv
