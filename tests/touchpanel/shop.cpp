/*
 * Builds a shop whose panel reads either local tables or a server source, and gives tests the
 * means to fill, disturb and inspect it. The server is stood in for by an SQLite file in the
 * shop's folder. The flag psqlquery on the form's sources decides which side rows and tamper work
 * on, so a test that flips it redirects both.
 */
#include "touchpanel/shop.h"

#include "platform/store/pg/definitions.h"
#include "support/programs.h"

#include <QtTest/QTest>

namespace nv::touch {

namespace {

QString serverType(const Field& field) {
    if (field.type == FieldType::Date)
        return "DATETIME";
    return field.isNumber() ? "DOUBLE" : QString("VARCHAR(%1)").arg(field.width);
}

// Every panel names its pair "point1", so the search goes through the panel first. Both widgets
// must exist; a hidden pair is still found.
QWidget& pairOf(const QWidget& window, const QString& panelName) {
    return *window.findChild<QWidget*>(panelName)->findChild<QWidget*>("point1");
}

} // namespace

// The test names are made from this text, so it has to stay within letters, digits and
// underscores.
std::ostream& operator<<(std::ostream& out, Branch branch) {
    return out << (branch == Branch::Local ? "Local" : "Server");
}

// The members are built in the order of their declaration, so the connection exists before the
// server source that uses it, but it is opened only in the body. In the local branch it stays
// closed.
Shop::Shop(Branch branch)
    : local(store()), server(station(), connection), form(station(), {local, &server, branch == Branch::Server}) {
    set(setting::receiptPriceDecimals, "0");
    if (branch == Branch::Local)
        return;
    openServer();
    for (const OrderingTable& table : orderingTables()) {
        QStringList columns;
        for (const Field& field : *table.columns)
            columns << field.name + ' ' + serverType(field);
        // A table without a server name has no counterpart there and is skipped.
        if (!table.serverName.isEmpty())
            connection.execute(QString("CREATE TABLE %1 (%2)").arg(table.serverName, columns.join(", ")));
    }
}

Shop::Shop(Shop& other)
    : Office(other), local(store()), server(station(), connection),
      form(station(), {local, &server, other.form.till.sources.psqlquery}) {
    // This opens the same database without creating tables, since the first shop's constructor has
    // already done so.
    if (form.till.sources.psqlquery)
        openServer();
}

void Shop::openServer() {
    connection.open({.database = test::hostPath(folder()) + "/server.db", .driver = "SQLite3"});
    // SQLite then does not wait for the disk at each commit, which risks data only if the system
    // itself goes down.
    connection.execute("PRAGMA synchronous = OFF");
}

// Columns already present are skipped, so a second call changes nothing. Here test::onServer() is
// about the office's own store and is independent of Branch: that store needs a full column
// definition, while SQLite accepts a bare name.
void Shop::widenOfficeTables() {
    Transaction transaction(store());
    for (const char* table : {"goods", "ctm"})
        for (const Field& field : *orderingTable(table).columns)
            if (!store().catalogue().table(table).columns->has(field.name))
                store().execute(QString("ALTER TABLE %1 ADD COLUMN %2")
                                    .arg(table, test::onServer() ? pg::columnDefinition(field) : field.name));
    transaction.commit();
}

void Shop::switchOn(std::initializer_list<Setting> switches) {
    // The text that means "on" differs by setting, so it is taken from the setting itself.
    for (const Setting& each : switches)
        set(each, QChar(each.on));
}

void Shop::setTime(int hour, int minute, int second, int day) {
    setClock({QDate(2025, 6, day), QTime(hour, minute, second)});
}

void Shop::tamper(const QString& statement, const QString& table) {
    if (form.till.sources.psqlquery)
        connection.execute(statement.arg(orderingTable(table).serverName));
    else
        openOrderingStore(store().folder(), store().server())->execute(statement.arg(table));
}

QStringList Shop::lines(const QString& fields) const {
    return textsOf(order.opitem_v, fields);
}

// Fields are separated by single spaces. An empty field still leaves its place, as in "1|", and no
// rows give an empty list.
QStringList textsOf(const Cursor& rows, const QString& fields) {
    QStringList texts;
    for (const Row& row : rows) {
        QStringList values;
        for (const QString& field : fields.split(' '))
            values << row.text(field);
        texts << values.join('|');
    }
    return texts;
}

QStringList captions(const QWidget& window, const QString& name) {
    QStringList texts;
    for (const CaptionButton* button : shownButtons(*window.findChild<QWidget*>(name)))
        texts << button->face().gname;
    return texts;
}

void turn(const QWidget& window, const QString& panelName, Turn direction) {
    // A failed assertion leaves only this function, and the calling test carries on.
    ASSERT_TRUE(showsPagingPair(window, panelName));
    QTest::mouseClick(pairOf(window, panelName).findChild<QWidget*>(direction == Turn::Back ? "backbtn" : "nextbtn"),
                      Qt::LeftButton);
}

bool showsPagingPair(const QWidget& window, const QString& panelName) {
    // isHidden asks about the pair itself, so it does not depend on whether the window is on
    // screen.
    return !pairOf(window, panelName).isHidden();
}

// These values are appended after the caller's, so a test that wants other hours updates the row
// later instead of passing them in.
FieldValues allJune(FieldValues more) {
    more.insert(more.end(),
                {{"begdate", Date(2025, 6, 1)}, {"enddate", Date(2025, 6, 30)}, {"endhour", 23}, {"endmin", 59}});
    return more;
}

} // namespace nv::touch
