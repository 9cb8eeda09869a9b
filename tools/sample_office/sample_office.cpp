/*
 * Builds a working folder step by step: databases, settings, rows, then pictures. The settings are
 * described before the rows because Office reads number prefixes from them. The pictures come
 * after the rows are committed, as they are drawn for the goods found in the store and open a
 * transaction of their own. The settings are saved last, once the other steps have gone through
 * without an Error.
 */
#include "sample_office/sample_office.h"

#include "sample_office/goods_pictures.h"
#include "sample_office/office.h"
#include "schema/builders.h"
#include "schema/schema.h"

#include <QDir>

namespace nv {
namespace {

void describeOffice(Settings& settings) {
    settings.turn(setting::firstRun, false);
    settings.set(setting::rentalVoucherAccount, sample::rentalIncome.code);
    settings.setVariable("_xtitle", "青嵐社區發展協會");
    settings.setVariable("_xaddress", "台北市大安區和平街18號3樓");
    settings.setVariable("_xtel", "02-2700-0100");
    settings.setVariable("_xfax", "02-2700-0101");
    settings.setVariable("_xmail", "office@example.com");
}

void fillTables(Store& store, const Settings& settings, int customers) {
    using namespace sample;
    // 256 MB, so that the indexes of a large office are not read again and again while they grow.
    store.execute("PRAGMA cache_size = -262144");
    Transaction transaction(store);
    Office office(store, settings, customers);
    // Customers come early because later subjects draw from them. The counters follow when no more
    // numbers will be taken.
    for (auto add : {addCodeLists, addCustomers, addVisitFiles, addContacts, addOffers, addAccounts, addMessages})
        add(office);
    office.storeCounters();
    transaction.commit();
}

} // namespace

void makeSampleOffice(const QString& folder, int customers) {
    const QDir working(folder);
    // Both checks come before anything is written to the folder.
    if (customers < 1)
        throw Error("範例資料至少要有一位客戶");
    if (working.exists("data") || working.exists(Settings::fileName))
        throw Error(QString("資料夾 %1 已有資料,請另選空的資料夾").arg(folder));

    buildAbsentDatabases(working.filePath("data"));
    Store store(officeCatalogue(), working.filePath("data"));
    Settings settings(folder);
    describeOffice(settings);
    fillTables(store, settings, customers);
    sample::drawGoodsPictures(store, folder);
    settings.save();
}

} // namespace nv
