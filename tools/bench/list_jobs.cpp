#include "bench/bench.h"
#include "cash/rules/fee_reports.h"
#include "contacts/rules/contact_history.h"
#include "customers/rules/customer_lists.h"
#include "customers/rules/where.h"
#include "members/rules/ceremonies.h"
#include "members/rules/membership_reports.h"
#include "messaging/rules/batch_customers.h"
#include "messaging/rules/customer_import.h"
#include "messaging/rules/dunning.h"
#include "messaging/rules/transfer_set.h"
#include "platform/os/replace_file.h"
#include "support/office.h"

#include <QTemporaryDir>

namespace nv::bench {
namespace {

constexpr int million = 1'000'000;
constexpr int importedLines = 100'000;
/// The most round trips of an import of that many lines.
constexpr int importTrips = 300;
/// The most that a step over every customer may add to the process's peak.
constexpr double stepMegabytes = 300;

/// Every row, in order, as a send or a print goes through them.
void readEvery(const RowList& rows) {
    for (int index = 0; index < rows.count(); ++index)
        rows.at(index);
}

/// Every open line of every member and item, in the layout by item.
DunningQuery everyOpenLine() {
    return {.firstDue = Date(),
            .lastDue = Date(2199, 12, 31),
            .firstMember = "",
            .lastMember = "~~~~~~~~~~",
            .firstItem = "",
            .lastItem = "~~~~~~~~~~",
            .prefix = "#ctmname#您好"};
}

/// The same lines and members read the simplest way: each table once, by a scan in code order.
void scanDebtors(Store& store) {
    const DunningQuery query = everyOpenLine();
    store.scan("select i.ctmno, i.itemno, i.exdate, i.amount, i.payamo from chargei i where i.exdate >= ? and "
               "i.exdate <= ? and i.ctmno >= ? and i.ctmno <= ? and i.itemno >= ? and i.itemno <= ? and i.clsmark <> 1 "
               "and i.amount > i.payamo order by i.ctmno, i.exdate, i.rid",
               {query.firstDue, query.lastDue, query.firstMember, query.lastMember, query.firstItem, query.lastItem},
               [](const Row&) { return true; });
    store.scan("select * from ctm order by ctmno", {}, [](const Row&) { return true; });
}

const TransferSelection everyCustomer{Date(), Date(2199, 12, 31), "", "~~~~~~~~~~"};

void transferOut(Store& store) {
    const QTemporaryDir folder;
    writeTransferSet(store, TransferKind::Customers, everyCustomer, folder.path(), Date(2025, 6, 16));
}

/// The rows of the transfer read the simplest way: a scan of each table.
void scanTransfer(Store& store) {
    for (const char* table : {"ctm", "ctmitem"})
        store.scan(QString("select * from %1 order by ctmno, rid").arg(table), {}, [](const Row&) { return true; });
}

/// A step of the office's station, or of its store alone.
using Step = std::function<void(test::Office&)>;

Step onStore(const std::function<void(Store&)>& step) {
    return [step](test::Office& office) { step(office.store()); };
}

/// The peak that the step adds, against its limit.
Result megabytesOf(int customers, const Step& step) {
    const SharedOffice shared = sharedSampleOffice(customers);
    test::Office office(shared.folder, shared.database);
    forgetPeakMemory();
    const double before = peakMegabytes();
    step(office);
    return Result{peakMegabytes() - before, stepMegabytes};
}

/// The SMS file of every customer, the fields that it writes read a chunk at a time.
Result smsFileMegabytes(int customers) {
    const SharedOffice shared = sharedSampleOffice(customers);
    test::Office office(shared.folder, shared.database);
    forgetPeakMemory();
    const double before = peakMegabytes();
    const ListCriteria everybody{
        .firstCode = "", .lastCode = "~~~~~~~~~~", .bornUntil = Date(2199, 12, 31), .createdUntil = Date(2199, 12, 31)};
    const auto rows = listedCustomers(office.store(), everybody, {"ctmname", "motel2"});
    writeSmsFile(office.station(), *rows, 10, Date(2025, 6, 16));
    if (rows->count() < customers)
        throw Error(QString("the file has %1 lines").arg(rows->count()));
    return Result{peakMegabytes() - before, stepMegabytes};
}

/// Ours against the simplest way, once each, as a step over every customer takes its time.
Result againstFloor(int customers, const Step& ours, const std::function<void(Store&)>& floor) {
    const SharedOffice shared = sharedSampleOffice(customers);
    test::Office office(shared.folder, shared.database);
    double milliseconds = 0;
    const qulonglong trips = roundTripsOf([&] { milliseconds = fastest([&] { ours(office); }, 1); });
    return Result{milliseconds, fastest([&] { floor(office.store()); }, 1), RoundTrips{trips, {}}};
}

void dunning(Store& store) {
    readEvery(*dunningList(store, everyOpenLine()));
}

void batchList(Store& store) {
    readEvery(*batchCustomers(store, {.firstCode = "", .lastCode = "~~~~~~~~~~"}));
}

void memberships(Store& store) {
    readEvery(*selectMemberships(store, {.dateField = "indate"}));
}

/// What every member was charged in a year and what of it is settled, the totals that `ppaidt` prints.
const ChargeChoice everyMemberOfTheYear{"", "~~~~~~~~~~", {Date(2025, 1, 1), Date(2025, 12, 31)}, "", "~~~~~~~~~~"};

void chargeTotalsOfTheYear(test::Office& office) {
    // The fields that the print form reads: those that the shipped layout names.
    ChargeChoice choice = everyMemberOfTheYear;
    choice.printed = fieldsNamedBy(office.station(), "rppaidt", "ex_ppaidt", chargeFieldNames(office.store()));
    readEvery(chargeTotals(office.station(), choice).printed());
}

/// The same totals the simplest way: the year's lines in code order, one scan, summed as they come, with the
/// members' names by a scan of the customers.
void scanChargeTotals(Store& store) {
    QString member;
    Decimal amount;
    store.scan("select ctmno, amount, payamo from chargei where exdate between ? and ? order by ctmno, exdate, rid",
               {everyMemberOfTheYear.due.first, everyMemberOfTheYear.due.last}, [&](const Row& line) {
                   if (line.text("ctmno") != member)
                       member = line.text("ctmno"), amount = {};
                   amount += line.number("amount");
                   return true;
               });
    store.scan("select ctmno, ctmname, ckindno from ctm order by ctmno", {}, [](const Row&) { return true; });
}

/// Every case received and every ceremony, as their period lists print them.
void everyCase(test::Office& office) {
    readEvery(casesReceived(office.station(), {.from = Date(), .to = Date(2199, 12, 31)}).printed());
}

void everyCeremony(Store& store) {
    readEvery(*listCeremonies(store, {}));
}

/// The same rows the simplest way, each list by one scan: the cases joined to their steps, and the ceremonies, each
/// with its customer's name.
void scanCases(Store& store) {
    store.scan("select serve.*, " + customerField("serve", "ctmname") +
                   ", servitem.line_no, servitem.statdate, servitem.stative from serve left join servitem on "
                   "servitem.serveno = serve.serveno order by serve.incedate, serve.serveno, servitem.line_no",
               {}, [](const Row&) { return true; });
}

void scanCeremonies(Store& store) {
    store.scan("select mpack.*, " + customerField("mpack", "ctmname") + " from mpack order by tradeno, rid", {},
               [](const Row&) { return true; });
}

/// The steps at a million customers on files, and at 100,000 for a server, which holds a million only where the
/// machine has the room.
struct Sized {
    explicit Sized(int customers, const QString& size)
        : dunningTime("dunning-" + size + "-vs-scan",
                      [customers] { return againstFloor(customers, onStore(dunning), scanDebtors); }),
          dunningMemory(
              "dunning-" + size + "-megabytes", [customers] { return megabytesOf(customers, onStore(dunning)); },
              Job::Process::Own),
          batchMemory(
              "batch-list-" + size + "-megabytes", [customers] { return megabytesOf(customers, onStore(batchList)); },
              Job::Process::Own),
          transferTime("transfer-out-" + size + "-vs-scan",
                       [customers] { return againstFloor(customers, onStore(transferOut), scanTransfer); }),
          transferMemory(
              "transfer-out-" + size + "-megabytes",
              [customers] { return megabytesOf(customers, onStore(transferOut)); }, Job::Process::Own),
          membershipMemory(
              "memberships-" + size + "-megabytes",
              [customers] { return megabytesOf(customers, onStore(memberships)); }, Job::Process::Own),
          smsFileMemory(
              "sms-file-" + size + "-megabytes", [customers] { return smsFileMegabytes(customers); },
              Job::Process::Own),
          casesTime("cases-" + size + "-vs-scan",
                    [customers] { return againstFloor(customers, everyCase, scanCases); }),
          casesMemory(
              "cases-" + size + "-megabytes", [customers] { return megabytesOf(customers, everyCase); },
              Job::Process::Own),
          ceremoniesTime("ceremonies-" + size + "-vs-scan",
                         [customers] { return againstFloor(customers, onStore(everyCeremony), scanCeremonies); }),
          chargeTotalsTime("ppaidt-" + size + "-vs-scan",
                           [customers] { return againstFloor(customers, chargeTotalsOfTheYear, scanChargeTotals); }),
          chargeTotalsMemory(
              "ppaidt-" + size + "-megabytes", [customers] { return megabytesOf(customers, chargeTotalsOfTheYear); },
              Job::Process::Own),
          ceremoniesMemory(
              "ceremonies-" + size + "-megabytes",
              [customers] { return megabytesOf(customers, onStore(everyCeremony)); }, Job::Process::Own) {}

    const Job dunningTime, dunningMemory, batchMemory, transferTime, transferMemory, membershipMemory, smsFileMemory,
        casesTime, casesMemory, ceremoniesTime, chargeTotalsTime, chargeTotalsMemory, ceremoniesMemory;
};

const Sized atMillion(million, "1m");
const Sized atHundredThousand(100'000, "100k");

/// 100,000 new customers in a CSV file, against the same rows inserted bare in one transaction.
const Job import("import-100k-lines-vs-inserts", [] {
    test::Office ours(sampleOffice(1000));
    test::Office bare(sampleOffice(1000));
    QByteArray text = "代號,名稱\n";
    for (int line = 1; line <= importedLines; ++line)
        text += QString("N%1,新客戶%1\n").arg(line, 6, 10, QChar('0')).toUtf8();
    const QString path = ours.station().path("new.csv");
    os::replaceFile(path, text);
    const Columns& ctm = *ours.store().catalogue().table("ctm").columns;
    const std::vector<Field> columns{ctm.field("ctmno"), ctm.field("ctmname")};
    double milliseconds = 0;
    const qulonglong trips = roundTripsOf([&] {
        milliseconds =
            fastest([&] { importCustomers(ours.store(), path, ImportKind::Csv, columns, OnExisting::Replace); }, 1);
    });
    const double inserts = fastest(
        [&] {
            std::vector<Row> rows;
            rows.reserve(importedLines);
            for (int line = 1; line <= importedLines; ++line) {
                Row& row = rows.emplace_back(bare.store().newRow("ctm"));
                row.set("ctmno", QString("N%1").arg(line, 6, 10, QChar('0')));
                row.set("ctmname", QString("新客戶%1").arg(line));
            }
            Transaction transaction(bare.store());
            bare.store().insertAll("ctm", rows);
            transaction.commit();
        },
        1);
    return Result{milliseconds, inserts, RoundTrips{trips, importTrips}};
});

} // namespace
} // namespace nv::bench
