/*
 * Runs SQL on a server through Qt's ODBC driver, turning program values into parameters and result
 * sets into cursors. The statements of run, select and execute all go through send, and resultOf
 * then reads every row into memory. Manual commit is a transaction that is begun anew after each
 * commit or rollback; manualCommit_ records the mode, and commitFailed_ blocks further commits
 * until a rollback or close. ServerTransaction borrows that mode for one scope, and
 * ServerConnections finds connections by number.
 */
#include "core/server/server_connection.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <utility>

namespace nv {
namespace {

[[noreturn]] void fail(const QSqlError& error) {
    throw ServerError("資料庫主機錯誤: " + error.text().trimmed());
}

// Braces keep a value with special characters in one piece, and closing braces inside it are
// doubled: a;b}c becomes {a;b}}c}.
QString quoted(const QString& value) {
    static const QRegularExpression special("[;{}=]");
    QString text = value.trimmed();
    return text.contains(special) ? '{' + text.replace('}', "}}") + '}' : text;
}

QVariant parameterOf(Decimal number) {
    constexpr int largest = std::numeric_limits<int>::max();
    // Whole numbers that fit go as int. 2147483648 is one too large and goes on to the double,
    // which holds it exactly.
    if (number.isWhole() && number.abs() <= largest)
        return static_cast<int>(number.toInteger());
    // Digits that a double would lose go as text, which the server converts.
    const double approximate = number.toDouble();
    return Decimal::fromDouble(approximate) == number ? QVariant(approximate) : QVariant(number.toString());
}

QVariant parameterOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Number:
        return parameterOf(value.number());
    case Value::Kind::Date:
        // The null variant still carries the date type, so the parameter is not an untyped NULL.
        return value.isEmpty() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(value.date().toQDate());
    case Value::Kind::Logical:
        return value.flag();
    case Value::Kind::Text:
        break;
    }
    // A null QString would be sent as NULL.
    return value.text().isEmpty() ? QString("") : value.text();
}

FieldType typeOf(const QSqlField& column) {
    switch (column.metaType().id()) {
    case QMetaType::Bool:
        return FieldType::Logical;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return FieldType::Numeric;
    // Date-times end up here too, and valueOf relies on that: it gives them as text, with their
    // time of day.
    default:
        return FieldType::Character;
    }
}

Decimal numberOf(const QVariant& cell) {
    // The cell's digits are tried first, as they are exact; the double serves only when they do
    // not parse.
    if (const auto exact = Decimal::parse(cell.toString()))
        return *exact;
    return Decimal::fromDouble(cell.toDouble());
}

Value valueOf(const QVariant& cell, const Field& field) {
    if (cell.isNull())
        return field.emptyValue();
    if (field.isNumber())
        return numberOf(cell);
    if (field.type == FieldType::Date)
        return Date(cell.toDate());
    if (field.type == FieldType::Logical)
        return cell.toBool();
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    return field.fitted(cell.toString());
}

Cursor resultOf(QSqlQuery& query) {
    const QSqlRecord record = query.record();
    std::vector<Field> fields;
    for (int index = 0; index < record.count(); ++index)
        fields.push_back({record.fieldName(index), typeOf(record.field(index))});
    const auto columns = std::make_shared<const Columns>(std::move(fields));

    std::vector<Row> rows;
    while (query.next()) {
        Values values;
        for (int index = 0; index < columns->count(); ++index)
            values.push_back(valueOf(query.value(index), columns->at(index)));
        rows.emplace_back(columns, std::move(values));
    }
    // next() also answers false when fetching fails, so without this check a result cut short
    // would pass for a complete one.
    if (query.lastError().isValid())
        fail(query.lastError());
    return Cursor(columns, std::move(rows));
}

QSqlQuery send(QSqlDatabase& database, const QString& sql, const Values& parameters) {
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // Qt then fetches high-precision numbers as strings, which lets numberOf see digits that a
    // double would round.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A statement without parameters is not prepared but run directly as text below.
    if (!parameters.empty() && !query.prepare(sql))
        fail(query.lastError());
    for (const Value& parameter : parameters)
        query.addBindValue(parameterOf(parameter));
    if (!(parameters.empty() ? query.exec(sql) : query.exec()))
        fail(query.lastError());
    return query;
}

} // namespace

QString ServerLogin::connectionString() const {
    return "DRIVER=" + quoted(driver) + ";SERVER=" + quoted(server) + ";UID=" + quoted(user) +
           ";PWD=" + quoted(password) + ";DATABASE=" + quoted(database);
}

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() {
    close();
}

void ServerConnection::open(const ServerLogin& login) {
    // Makes a second open() possible: the earlier connection goes first, and its uncommitted work
    // is rolled back.
    close();
    // Qt registers connections by name for the whole process, and adding a name again replaces the
    // earlier one; a new UUID keeps them apart.
    database_ = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase("QODBC", QUuid::createUuid().toString()));
    database_->setDatabaseName(login.connectionString());
    database_->setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=15;SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3");
    if (!database_->open()) {
        // Copied before close() destroys the object that it comes from. After that close, isOpen()
        // is false again.
        const QSqlError error = database_->lastError();
        close();
        fail(error);
    }
}

void ServerConnection::close() {
    if (!database_)
        return;
    commitFailed_ = false;
    if (std::exchange(manualCommit_, false))
        database_->rollback();
    // Qt wants no QSqlDatabase of this name alive when the name is removed, so the name is copied
    // and the object destroyed first.
    const QString name = database_->connectionName();
    database_.reset();
    QSqlDatabase::removeDatabase(name);
}

void ServerConnection::requireOpen() const {
    if (!isOpen())
        throw ServerError("尚未連結資料庫主機");
}

QSqlDatabase& ServerConnection::database() const {
    requireOpen();
    return *database_;
}

std::optional<Cursor> ServerConnection::run(const QString& sql, const Values& parameters) {
    QSqlQuery query = send(database(), sql, parameters);
    if (!query.isSelect())
        return std::nullopt;
    return resultOf(query);
}

Cursor ServerConnection::select(const QString& sql, const Values& parameters) {
    auto result = run(sql, parameters);
    if (!result)
        throw ServerError("資料庫主機沒有傳回查詢結果");
    return std::move(*result);
}

int ServerConnection::execute(const QString& sql, const Values& parameters) {
    // Qt answers -1 when the number of rows cannot be determined, which becomes 0 here.
    return std::max(0, send(database(), sql, parameters).numRowsAffected());
}

void ServerConnection::setManualCommit(bool manual) {
    requireOpen();
    // Asking for the mode that is already set neither commits nor begins anything. The flag below
    // changes last, so a begin or commit that throws leaves the old mode in force and the call can
    // be repeated.
    if (manual != manualCommit_)
        manual ? begin() : commitPending();
    manualCommit_ = manual;
}

void ServerConnection::commit() {
    requireOpen();
    if (!manualCommit_)
        return;
    commitPending();
    begin();
}

void ServerConnection::rollBack() {
    QSqlDatabase& server = database();
    if (!manualCommit_)
        return;
    // If this fails, commitFailed_ keeps its value, so a commit that was refused before stays
    // refused.
    if (!server.rollback())
        fail(server.lastError());
    commitFailed_ = false;
    begin();
}

void ServerConnection::commitPending() {
    if (commitFailed_)
        throw ServerError("資料庫主機未能存檔,請重存");
    // Recorded before the throw, so that the next try stops at the check above and does not reach
    // the server.
    commitFailed_ = !database().commit();
    if (commitFailed_)
        fail(database().lastError());
}

/// Qt goes back to committing each statement whenever a transaction ends.
void ServerConnection::begin() {
    if (!database().transaction())
        fail(database().lastError());
}

// isOurs_ is worked out before the mode changes. If manual commit was already on, the call below
// does nothing, and neither commit() nor the destructor touches the outer transaction.
ServerTransaction::ServerTransaction(ServerConnection& connection)
    : connection_(connection), isOurs_(!connection.isManualCommit()) {
    connection_.setManualCommit(true);
}

ServerTransaction::~ServerTransaction() {
    if (!isOurs_)
        return;
    try {
        // Must come before the mode change, which commits what is pending; by then that is only
        // the empty transaction that rollBack() began.
        connection_.rollBack();
        connection_.setManualCommit(false);
    } catch (const ServerError&) {
        // The server drops the work of a connection that ends.
        connection_.close();
    }
}

void ServerTransaction::commit() {
    // Leaving manual mode is what commits. If it throws, isOurs_ is still true and the destructor
    // rolls back.
    if (isOurs_)
        connection_.setManualCommit(false);
    isOurs_ = false;
}

int ServerConnections::connect(const ServerLogin& login) {
    // Numbers are not used again, even after a failure: if handle 1 could not be opened, the next
    // one is 2.
    const int handle = ++lastHandle_;
    try {
        connections_[handle].open(login);
        return handle;
    } catch (const ServerError&) {
        // Removes the entry that operator[] made before open() failed.
        connections_.erase(handle);
        return noHandle;
    }
}

ServerConnection& ServerConnections::at(int handle) {
    const auto found = connections_.find(handle);
    return found != connections_.end() ? found->second : unopened_;
}

QString checkedSqlName(const QString& name) {
    // Each part between points starts with a letter of any script or an underscore: dbo.item_2
    // passes, while 2item, a..b and "item x" do not.
    static const QRegularExpression form(R"(^[\p{L}_][\p{L}\d_]*(\.[\p{L}_][\p{L}\d_]*)*$)");
    const QString trimmed = name.trimmed();
    if (!form.match(trimmed).hasMatch())
        throw ValueError(QString("「%1」不是資料表或欄位的名稱").arg(name));
    return trimmed;
}

} // namespace nv
