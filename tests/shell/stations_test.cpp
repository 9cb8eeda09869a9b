/*
 * Lets eight worker processes save into one shared folder, kills one of them at random again and
 * again, and starts it anew each time. A file named "stop" then ends them all, and the test opens
 * the office itself to look for damage with SQL. The proof has two sides: the workers' journals
 * name what was reported as saved and must be found, and the tables must agree with one another.
 */
#include "support/office.h"
#include "support/processes.h"
#include "support/programs.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <random>

namespace nv::test {
namespace {

using testing::IsEmpty;

constexpr int stationCount = 8;

/// How many times a station is killed: NV_STATION_KILLS, else a short run.
int killCount() {
    // An unset or unreadable variable gives 0, so 0 and negative numbers fall back to 12.
    const int asked = qEnvironmentVariableIntValue("NV_STATION_KILLS");
    return asked > 0 ? asked : 12;
}

class Stations : public testing::Test {
protected:
    // The Office lives only as long as the constructor runs: the item is stored, and the test has
    // no office open while the workers run.
    Stations() {
        Office office(folder.path());
        office.add("costi", {{"itemno", "A01"}, {"itemname", "常年會費"}});
    }

    // Each start draws a new number from dice, so a restarted station is not given the one it had
    // before. The station's process must have ended first, as a QProcess cannot start while it is
    // running.
    void start(int station) {
        QProcess& process = stations[station];
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(builtProgram("station-worker"),
                      {folder.path(), QString::number(station), QString::number(dice())});
        ASSERT_TRUE(process.waitForStarted());
    }

    void kill(int station) {
        killAtOnce(stations[station].processId());
        // Waits without limit, because start() uses the same QProcess again right after.
        stations[station].waitForFinished(-1);
    }

    void stopAll() {
        // The file must exist before the waiting begins, since it is what makes the workers end.
        // Each must then end by itself with code 0.
        QFile(folder.filePath("stop")).open(QIODevice::WriteOnly);
        for (QProcess& process : stations) {
            ASSERT_TRUE(process.waitForFinished(120'000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0);
        }
    }

    /// What the stations reported as saved, as "ctm A00001" and the like.
    QStringList reported() const {
        QStringList lines;
        for (int station = 0; station < stationCount; ++station) {
            // A station without a journal is passed over and adds no lines.
            QFile journal(folder.filePath(QString("journal-%1.txt").arg(station)));
            if (journal.open(QIODevice::ReadOnly))
                lines += QString::fromUtf8(journal.readAll()).split('\n', Qt::SkipEmptyParts);
        }
        return lines;
    }

    // Declared before the processes and so removed after them: no worker is left running in a
    // deleted folder.
    QTemporaryDir folder;
    // A fixed seed repeats the choice of stations and pauses; how far the workers get in between
    // still varies.
    std::mt19937 dice{20261228};
    std::array<QProcess, stationCount> stations;
};

/// The rows of a query, one line each, for a readable failure.
QStringList linesOf(Store& store, const QString& sql) {
    QStringList lines;
    for (const Row& row : store.select(sql)) {
        QStringList cells;
        for (int index = 0; index < row.columns().count(); ++index)
            cells << row.at(index).text().trimmed();
        lines << cells.join(' ');
    }
    return lines;
}

TEST_F(Stations, EightStationsLoseNothingWhileOneIsKilledAtRandom) {
    for (int station = 0; station < stationCount; ++station)
        start(station);
    for (int kills = killCount(); kills > 0; --kills) {
        // Between 0.3 and 1.5 seconds, so the usual 12 kills take some 4 to 18 seconds.
        QThread::msleep(std::uniform_int_distribution(300, 1500)(dice));
        const int station = std::uniform_int_distribution(0, stationCount - 1)(dice);
        kill(station);
        start(station);
    }
    // Gives the station started last some time to work before all are stopped.
    QThread::msleep(1000);
    stopAll();

    Office office(folder.path());
    Store& store = office.store();
    // A server checks its own files; there the invariants below are the whole test.
    if (!onServer()) {
        // SQLite answers with the single row "ok" for a sound file and with a row for each fault
        // otherwise.
        EXPECT_THAT(linesOf(store, "pragma integrity_check"), testing::Each(testing::Eq("ok")));
    }
    const QStringList saved = reported();
    std::printf("%d kills; reported saved: %lld customers, %lld slips, %lld payments\n", killCount(),
                saved.filter("ctm ").size(), saved.filter("charge ").size(), saved.filter("pay ").size());
    // Without payments the checks below would pass on empty tables.
    EXPECT_GT(saved.filter("pay ").size(), 0) << "the stations did too little to show anything";

    // No number repeats.
    for (const auto& [table, key] :
         {std::pair("ctm", "ctmno"), {"charge", "tradeno"}, {"paycharge", "cashino"}, {"cash", "tradeno"}})
        EXPECT_THAT(linesOf(store, QString("select %2 from %1 group by %2 having count(*) > 1").arg(table, key)),
                    IsEmpty())
            << table;

    // Every save reported as done is there.
    const std::map<QString, std::pair<QString, QString>> tables{
        {"ctm", {"ctm", "ctmno"}}, {"charge", {"charge", "tradeno"}}, {"pay", {"paycharge", "cashino"}}};
    for (const QString& line : saved) {
        // The first word picks table and key column, and the rest is the number: a "pay" line is
        // looked up in paycharge by cashino. An unknown word makes at() throw.
        const auto& [table, key] = tables.at(line.section(' ', 0, 0));
        EXPECT_EQ(
            store.select(QString("select 1 from %1 where %2 = ?").arg(table, key), {line.section(' ', 1)}).count(), 1)
            << line.toStdString();
    }

    // None is half there: a slip or a payment has its lines and its totals agree with them, and a payment's voucher
    // holds what it took.
    EXPECT_THAT(linesOf(store,
                        "select tradeno, tamount from charge where tamount <>"
                        " (select coalesce(sum(amount), -1) from chargei where chargei.tradeno = charge.tradeno)"),
                IsEmpty());
    // The other direction: lines whose slip is missing, which the sum above cannot see.
    EXPECT_THAT(linesOf(store, "select tradeno from chargei where tradeno not in (select tradeno from charge)"),
                IsEmpty());
    // A payment without lines counts as -1, not 0, so it is listed even when its total is 0.
    EXPECT_THAT(linesOf(store,
                        "select cashino, totpay from paycharge where totpay <>"
                        " (select coalesce(sum(tpay), -1) from paychai where paychai.cashino = paycharge.cashino)"),
                IsEmpty());
    EXPECT_THAT(linesOf(store, "select cashino from paychai where cashino not in (select cashino from paycharge)"),
                IsEmpty());
    // A missing voucher counts as -1 here as well. The last check below uses 0 instead, because a
    // line without payments is in order as long as its paid amount is 0.
    EXPECT_THAT(linesOf(store, "select cashino, cashno from paycharge where totpay <>"
                               " (select coalesce(sum(tpricea), -1) from cash where cash.tradeno = paycharge.cashno)"),
                IsEmpty());

    // The paid amounts equal the payment lines.
    EXPECT_THAT(linesOf(store, "select tradeno, itemno, payamo from chargei where payamo <>"
                               " (select coalesce(sum(tpay), 0) from paychai where paychai.tradeno = chargei.tradeno"
                               " and paychai.itemno = chargei.itemno and paychai.exdate = chargei.exdate)"),
                IsEmpty());
}

} // namespace
} // namespace nv::test
