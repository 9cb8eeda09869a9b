/*
 * Defines the fields and keys of the tables used for ordering, and creates, opens and copies the
 * database that holds them. The definitions are written as text, parsed once into a shared list,
 * and turned into a catalogue that leaves out the tables of the office's main database.
 * openOrderingStore builds the local file from that catalogue when it is absent, whereas
 * copyOrderingStore carries existing contents to another place. Both count on the catalogue
 * holding exactly one database.
 */
#include "touchpanel/data/ordering_tables.h"

#include "platform/os/file_lock.h"
#include "platform/os/replace_file.h"
#include "platform/store/store_copy.h"

#include <QFile>
#include <QTemporaryDir>

namespace nv::touch {

namespace {

/// "day%1 N(1,0)" for each number from 1 to `last`.
QString numbered(const QString& definition, int last) {
    // arg() replaces every %1 of the definition, so one definition may hold several fields:
    // "maxqty%1 N(13,3); mprice%1 N(14,4)" gives maxqty1, mprice1, maxqty2, mprice2 and so on. The
    // result ends with "; ", so more fields can be appended directly.
    QString fields;
    for (int number = 1; number <= last; ++number)
        fields += definition.arg(number) + "; ";
    return fields;
}

OrderingTable table(const QString& localName, const QString& serverName, const QStringList& key,
                    const QString& definitions, bool inMainDatabase = false) {
    // The separator is a semicolon with a blank; without the blank two fields would stay one part.
    // Empty parts are skipped because a definition that ends with numbered() has a separator at
    // its end.
    std::vector<Field> fields;
    for (const QString& definition : definitions.split("; ", Qt::SkipEmptyParts))
        fields.push_back(Field::parse(definition));
    // The columns are held by a shared pointer, so copies of the table and its entry in the
    // catalogue refer to the same ones.
    return {localName, serverName, std::make_shared<Columns>(std::move(fields)), key, inMainDatabase};
}

std::vector<OrderingTable> menuTables() {
    // These shared beginnings must keep their closing "; ", or the last field would run into the
    // first one appended to it.
    const QString ofItem = "tsmno C(10); kpkno N(10,0); gpkno N(10,0); line_no N(7,1); ";
    const QString option = "gtstno C(20); pkno N(10,0); line_no N(7,1); addprice N(14,4); dflag N(1,0); "
                           "oneflag N(1,0); maxflag N(10,0); bbackcolor N(10,0); gfontname C(60); gfontcolor N(10,0); ";
    return {
        table("tsmenu", "ts_tsmenu", {"tsmno"},
              "tsmno C(10); tsmname C(60); tsmcolor N(10,0); tsmbcolor N(10,0); tsmfont C(60); showmk N(1,0)"),
        table("tsmmk", "ts_tsmmk", {"tsmno"},
              "tsmno C(10); pkno N(10,0); mkdname C(60); line_no N(7,1); tskcolor N(10,0); tskbcolor N(10,0); "
              "tskfont C(60); tstqty N(10,0)"),
        table("tsmmg", "ts_tsmmg", {"tsmno", "kpkno"},
              "tsmno C(10); kpkno N(10,0); pkno N(10,0); goodno C(20); goodname2 C(60); mkdname C(60); "
              "line_no N(7,1); listprice N(14,4); cost N(14,4); notdis N(1,0); pakmark N(1,0); pakqty N(10,0); "
              "sizeqty N(10,0); tstqty N(10,0); stopmark N(1,0); kbmark N(1,0); tsgcolor N(10,0); "
              "tsgbcolor N(10,0); tsgfont C(60)"),
        table("tsmmgs", "ts_tsmmgs", {"tsmno", "gpkno"}, ofItem + "pkno N(10,0); sizename C(60); listprice N(14,4)"),
        table("tsmmgt", "ts_tsmmgt", {"tsmno", "gpkno"}, ofItem + "gtstno C(20)"),
        table("tsmmkt", "ts_tsmmkt", {"tsmno", "kpkno"}, "tsmno C(10); kpkno N(10,0); gtstno C(20); line_no N(7,1)"),
        table("tstst", "ts_tstst", {"gtstno"}, "gtstno C(20); gtstname C(60)"),
        table("tststm", "ts_tststm", {"gtstno"}, option + "tstname C(60)"),
        table("tsmmgp", "ts_tsmmgp", {"tsmno", "gpkno"}, ofItem + "gtstno C(20); pkname C(60)"),
        // The set-meal groups of the menu, and the components of the short menu's set meals.
        table("tststg", "ts_tststg", {"gtstno"},
              "gtstno C(20); addmark N(1,0); taddpri N(14,4); "
              "tsmno C(10); pkno N(10,0); goodname C(60); saleprice N(14,4)"),
        table("tststgi", "ts_tststgi", {"gtstno"},
              option + "pkgoodname C(60); minflag N(10,0); pkqty N(10,0); qtyflag N(1,0); goodno C(20)"),
        table("tsmenui", "", {"tsmno"},
              "tsmno C(10); pkno N(10,0); goodno C(20); goodname C(58); saleprice N(14,4); cost N(14,4); "
              "goodtype N(1,0); probdate D; proedate D; proprice N(14,4); nodismk N(1,0)"),
        table("taste", "", {"tasteno"}, "tasteno C(10); taname C(60); taprice N(14,4)"),
    };
}

std::vector<OrderingTable> promotionTables() {
    const QString rule = "tsmno C(10); gpkno N(10,0); begdate D; enddate D; beghour N(2,0); begmin N(2,0); "
                         "endhour N(2,0); endmin N(2,0); promprice N(14,4); promdis N(10,4); ";
    // Gives day1 to day8. promotion1 adds day9 and day10 itself, and promotion3 takes no day
    // fields.
    const QString days = numbered("day%1 N(1,0)", 8);
    const QString offer = "tsmno2 C(10); gpkno2 N(10,0); tradeqty N(13,3); tradeqty2 N(13,3); ";
    const QStringList item{"tsmno", "gpkno"};
    return {
        table("promotion1", "ts_promotion1", item,
              rule + days + "day9 N(1,0); day10 N(1,0); gsize C(60); goodno C(20)"),
        table("promotion2", "ts_promotion2", item, rule + days + offer + "goodno C(20); goodno2 C(20)"),
        table("promotion3", "ts_promotion3", item, rule + "gsize C(60)"),
        table("promotion4", "ts_promotion4", item, rule + days + "dstype N(1,0); setamo N(14,2)"),
        table("promotion5", "ts_promotion5", item,
              rule + days + offer + "promno C(20); line_no N(7,1); goodname2 C(60); mkdname C(60); saleprice N(14,4)"),
        table("holitem", "kw_holitem", {"holdate"}, "holdate D"),
    };
}

// Only `goods` and `ctm` are marked as lying in the main database. Their fields are described
// here, but makeCatalogue passes them over and LocalSource sends their statements to the office's
// store.
std::vector<OrderingTable> goodsTables() {
    return {
        table("goods", "vq_goods", {"goodno"},
              "goodno C(20); gbarcode C(25); goodname C(60); listprice N(14,4); discrate N(10,4); kindno C(10); "
              "cost N(14,4); scost N(14,4); cobmk N(1,0); stax N(14,4); notaxmk N(1,0); staxmk N(1,0); "
              "shmark N(1,0); zmark N(1,0); photopath C(250); quantity N(13,3); safeqty N(13,3); pgmark N(1,0); " +
                  numbered("listprice%1 N(14,4)", 9) + numbered("maxqty%1 N(13,3); mprice%1 N(14,4)", 10),
              true),
        table("ctm", "vq_ctm", {"ctmno"}, "ctmno C(10); outside N(1,0); discrate N(10,4)", true),
        table("cgitem", "vq_cgitem", {"goodno", "ctmno"}, "goodno C(20); ctmno C(10); saleprice N(14,4); edate D"),
        table("endsales", "vq_endsales", {"goodno"}, "goodno C(20); gmark N(1,0); besdate D; eesdate D"),
        table("bom", "vq_bom", {"prodno"}, "prodno C(20)"),
        table("bitem", "vq_bitem", {"prodno"}, "prodno C(20); goodno C(20); bomqty N(13,3); line_no N(7,1)"),
    };
}

std::vector<OrderingTable> mapTables() {
    return {
        // One row for each table; for the simple table button, one row for each area with numbered columns.
        table("tstable", "vq_tstable", {"areano", "pkno"},
              "areano C(10); pkno N(10,0); tableno C(20); tablename C(40); line_no N(7,1); tbtype N(3,0); "
              "tbcolor N(10,0); tbfont C(60); tbtop N(5,0); tbleft N(5,0); tbwidth N(5,0); tbheight N(5,0); "
              "acttop N(5,0); actleft N(5,0); actwidth N(5,0); actheight N(5,0); tbpamt N(5,0); usetime N(5,0); "
              "nowcond C(20); intime C(5); inpeople N(5,0); tamount N(14,4); prncond N(1,0); tablebind N(1,0); "
              "btableno C(20); nvmark N(1,0); sonmark N(1,0); mpkno N(10,0); mtableno C(20); opmark N(1,0); "
              "opuser C(64); savemark N(1,0); " +
                  numbered("ttime%1 C(5); tmqty%1 N(5,0); tamo%1 N(14,4); tabcolor%1 N(10,0)", highestAreaColumn)),
        table("tsarea", "vq_tsarea", {"areano"}, "areano C(10); imaxno N(10,0)"),
        table("toutp", "vq_toutp", {"deskno"}, "deskno C(20); tradeno C(20)"),
        table("rbusermark", "ts_usermark", {"logno"}, "logno C(20); salesno C(20)"),
    };
}

// The key of each table goes in under the local name with an "n" added: `tsmenu` has "tsmenun"
// over `tsmno`.
Catalogue makeCatalogue() {
    DatabaseDefinition database{"TS"};
    for (const OrderingTable& table : orderingTables())
        if (!table.inMainDatabase)
            database.tables.push_back({table.localName, table.columns, {{table.localName + "n", table.key}}});
    return {{database}};
}

/// Several stations may come to it at once: one builds the file, aside, and the others find it there.
void buildOnce(const DatabaseDefinition& database, const QString& path) {
    // The caller looked for the file without holding this lock. Two stations may both have missed
    // it: the first builds it, and the second, once it gets the lock, finds it below and returns.
    // A station that waits thirty seconds in vain gives up with an error.
    os::FileLock lock(path + ".lock");
    if (!lock.acquire(os::LockMode::Exclusive, std::chrono::seconds(30)))
        throw Error("其他工作站正在建立點餐資料庫,請稍後再試");
    if (QFile::exists(path))
        return;
    // The existence of the file is the only sign that it is finished, so it must not appear under
    // its own name half built. If create() throws, the commit is not reached.
    os::Replacement replacement;
    Store::create(database, replacement.aside(path));
    replacement.commit();
}

} // namespace

// The list is put together at the first call and kept until the program ends, so references to its
// entries, such as those orderingTable gives, stay valid.
const std::vector<OrderingTable>& orderingTables() {
    static const std::vector<OrderingTable> tables = [] {
        std::vector<OrderingTable> all;
        for (const auto& group : {menuTables(), promotionTables(), goodsTables(), mapTables()})
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return tables;
}

// The name must match in case as well. An unknown name throws, so callers need no check for a
// missing table.
const OrderingTable& orderingTable(const QString& localName) {
    const auto found = std::ranges::find(orderingTables(), localName, &OrderingTable::localName);
    if (found == orderingTables().end())
        throw Error(QString("沒有點餐資料表 %1").arg(localName));
    return *found;
}

namespace {

const Catalogue& orderingCatalogue() {
    static const Catalogue catalogue = makeCatalogue();
    return catalogue;
}

} // namespace

std::unique_ptr<Store> openOrderingStore(const QString& folder, const std::optional<ServerAddress>& server) {
    const Catalogue& catalogue = orderingCatalogue();
    // makeCatalogue puts exactly one database in the catalogue, so front() is always there.
    const DatabaseDefinition& database = catalogue.databases.front();
    // A server makes the schema that it lacks itself.
    if (const QString path = Store::fileOf(database, folder); !server && !QFile::exists(path))
        buildOnce(database, path);
    return std::make_unique<Store>(catalogue, folder, server);
}

void copyOrderingStore(const QString& folder, const std::optional<ServerAddress>& from,
                       const std::optional<ServerAddress>& to) {
    // With `from` set, the source is a server and `to` may be a server or, when empty, the local
    // file. Without `from`, the local file is the source, and nothing happens when it is absent or
    // `to` is empty too.
    const Catalogue& catalogue = orderingCatalogue();
    if (from) {
        Store source(catalogue, folder, from);
        return copyStore(source, folder, to);
    }
    const QString file = Store::fileOf(catalogue.databases.front(), folder);
    if (!QFile::exists(file) || !to)
        return;
    // The move holds the data folder alone, so no station, this one included, may open the file as a store; it is
    // copied as it lies, with the journal of a save that a crash cut short, which the copy's first opening plays back.
    const QTemporaryDir copies;
    // The copy takes the name that fileOf gives for the temporary folder, because replaceOnServer
    // receives only that folder. The journal must likewise be named after the copy to be found
    // when it is opened.
    const QString copy = Store::fileOf(catalogue.databases.front(), copies.path());
    if (!copies.isValid() || !QFile::copy(file, copy) ||
        (QFile::exists(file + "-journal") && !QFile::copy(file + "-journal", copy + "-journal")))
        throw StoreError("無法複製點餐資料庫 " + os::shownPath(file));
    // `copies` deletes its folder when it goes out of scope, so the transfer has to be finished
    // before this function returns.
    replaceOnServer(catalogue, copies.path(), folder, *to);
}

} // namespace nv::touch
