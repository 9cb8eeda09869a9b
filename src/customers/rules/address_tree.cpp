/*
 * Edits the address tree one level at a time, replaces it whole from a table file, and builds such
 * a file from a postal list. Serials are texts of six digits, so sorting them as text also sorts
 * them as numbers; finding the highest sibling depends on that. Saving and importing each run in
 * one transaction, while the conversion uses no store: it builds the tree in memory and writes it
 * last. Its output has the six fields that the import demands and a `city` of its own, which the
 * import passes over.
 */
#include "customers/rules/address_tree.h"

#include "platform/dbf/dbf.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <QFileInfo>

#include <map>

namespace nv {
namespace {

constexpr int serialDigits = 6;
// What an import file must have, and all that is copied from it; further columns are ignored.
const QStringList treeFields{"serno", "fatherno", "name", "areano", "type", "scoop"};

// Pads with zeros: 42 becomes "000042". Without them "99" would sort after "100".
QString serialText(qint64 serial) {
    return QString::number(serial).rightJustified(serialDigits, '0');
}

/// The next serial after `after` that the tree does not hold; the levels are numbered through the whole table, so the
/// one after the highest sibling may belong to a child of another parent.
QString unusedSerial(Store& store, qint64& after) {
    const qint64 highest = QString(serialDigits, '9').toLongLong();
    // `after` belongs to the caller and moves on past each number tried, so the next call resumes
    // there. It is raised before the test: after 200005, with 200006 held under another county,
    // the result is "200007".
    while (++after <= highest)
        if (!store.contains("addr", "serno", serialText(after)))
            return serialText(after);
    throw Refusal("W地址序號已編至上限,無法再新增");
}

/// Where the children of a parent without any begin: the counties at 100001, each lower level a hundred thousand on.
qint64 firstSerialUnder(const QString& parent) {
    constexpr qint64 levelStep = 100000;
    constexpr int lowestLevel = 9;
    // The first digit of a serial tells its level: under "200001" the result is 300000, and a
    // blank parent gives 100000. The clamp lifts the -1 of a character that is no digit to 0, and
    // holds 9 down to 8, so the result never passes 900000. unusedSerial() steps on before it
    // tests, so the number returned here is itself never given out.
    const int level = parent.isEmpty() ? 0 : std::clamp(parent.front().digitValue(), 0, lowestLevel - 1);
    return (level + 1) * levelStep;
}

void requireFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw Refusal("W找不到檔案");
}

} // namespace

Cursor addressLevel(Store& store, const QString& parent) {
    // The query itself supplies `tranmk` as 0; saveAddressRows() skips each row in which it is
    // still unset.
    Cursor level = store.select("select serno, fatherno, name, areano, type, scoop, 0 as tranmk from addr "
                                "where fatherno = ? order by serno, rid",
                                {parent.trimmed()});
    return level;
}

void saveAddressRows(Store& store, const QString& parent, const RowList& rows) {
    Transaction transaction(store);
    const std::optional<Row> highest = store.selectFirst(
        "select serno, type from addr where fatherno = ? order by serno desc limit 1", {parent.trimmed()});
    // Shared by all new rows of this call: with 100022 as the highest sibling, two new ones get
    // 100023 and 100024 if those are free.
    qint64 serial = highest ? highest->text("serno").toLongLong() : firstSerialUnder(parent.trimmed());
    for (int index = 0; index < rows.count(); ++index) {
        const Row& typed = rows.at(index);
        if (!typed.flag("tranmk"))
            continue;
        // A serial that is typed but not found also leads to a new row, which gets a fresh serial
        // and not the typed one.
        std::optional<Row> stored = typed.isBlank("serno") ? std::nullopt : store.find("addr", "serno", typed["serno"]);
        if (!stored) {
            stored = store.newRow("addr");
            stored->set("serno", unusedSerial(store, serial)).set("fatherno", parent.trimmed());
            // The first child of a parent has no sibling to take the type from, and its type is
            // left blank.
            stored->set("type", highest ? highest->text("type") : QString());
        }
        // Only these three are taken from the clerk's row. A stored row keeps its own `fatherno`,
        // whatever `parent` is.
        for (const char* field : {"name", "areano", "scoop"})
            stored->set(field, typed[field]);
        if (stored->isStored())
            store.update("addr", *stored);
        else
            store.insert("addr", *stored);
    }
    transaction.commit();
}

void importAddressTree(Store& store, const QString& path) {
    requireFile(path);
    const Cursor rows = readDbf(path);
    // All six fields are checked before anything is deleted, so a file of the wrong form never
    // reaches the transaction.
    for (const QString& field : treeFields)
        if (!rows.columns().has(field) || rows.columns().field(field).type != FieldType::Character)
            throw Refusal("W所選擇的匯入檔格式不正確，請確認");
    // Emptied and filled in one transaction, so that a failure half way leaves the tree that was.
    Transaction transaction(store);
    store.execute("delete from addr");
    for (const Row& row : rows) {
        Row stored = store.newRow("addr");
        // The file's columns may be wider than those of `addr`, so each text is cut to the stored
        // width in Big5 bytes.
        for (const QString& field : treeFields)
            stored.set(field, big5::cut(row.text(field), stored.columns().field(field).width));
        store.insert("addr", stored);
    }
    transaction.commit();
}

void convertPostalList(const QString& path, const QString& output) {
    requireFile(path);
    Cursor list = readDbf(path);
    Cursor tree = Cursor::of(
        {"serno C(6)", "fatherno C(6)", "name C(16)", "areano C(5)", "type C(4)", "scoop C(100)", "city C(6)"});
    // Appends one node and returns its serial. The new row stays current in `tree`, and the
    // callers read from it the names as they were stored after cutting.
    const auto add = [&tree](qint64 serial, const QString& parent, const QString& name, const QString& code,
                             const char* type, const QString& remark, const QString& city) {
        Row& row = tree.append();
        const auto cut = [&row](const char* field, const QString& text) {
            row.set(field, big5::cut(text, row.columns().field(field).width));
        };
        cut("serno", serialText(serial));
        cut("fatherno", parent);
        cut("name", name);
        cut("areano", code);
        row.set("type", type);
        cut("scoop", remark);
        cut("city", city);
        return row.text("serno");
    };
    const auto text = [](const Row& row, const char* field) { return big5::trimmedRight(row.text(field)); };

    // The counties, each as its first row of the list, ordered by postal code.
    std::vector<const Row*> counties;
    std::map<QString, bool> seen;
    // A city's entry starts as false and exchange() returns the old value, so only the first row
    // of each city is taken. The pointers lead into `list`, which must not change while they are
    // used.
    for (const Row& row : list)
        if (!std::exchange(seen[text(row, "city")], true))
            counties.push_back(&row);
    std::ranges::stable_sort(counties, big5::Less(), [&](const Row* row) { return text(*row, "zipcode"); });
    std::map<QString, QString> countySerials;
    qint64 serial = 100000;
    for (const Row* row : counties) {
        const QString added = add(++serial, {}, text(*row, "city"), text(*row, "zip3a"), "0", {}, text(*row, "city"));
        countySerials.emplace(tree.current().text("name"), added);
    }

    // The districts, each as the first row of its county and name, in the order of those two texts.
    std::map<std::pair<QString, QString>, const Row*, std::less<>> districts;
    // emplace() leaves an existing key alone, which keeps the first row of each district.
    for (const Row& row : list)
        districts.emplace(std::pair(text(row, "city"), text(row, "area")), &row);
    // The map is ordered by Unicode values, so its entries are copied out and sorted again by
    // their Big5 bytes before serials are given.
    std::vector<std::pair<std::pair<QString, QString>, const Row*>> ordered(districts.begin(), districts.end());
    std::ranges::stable_sort(ordered, [](const auto& left, const auto& right) {
        const auto byBytes = big5::Less();
        if (left.first.first != right.first.first)
            return byBytes(left.first.first, right.first.first);
        return byBytes(left.first.second, right.first.second);
    });
    std::map<std::pair<QString, QString>, QString> districtSerials;
    serial = 200000;
    for (const auto& [key, row] : ordered) {
        // Names are matched as they are stored, so one too long for its field finds no parent.
        const auto county = countySerials.find(key.first);
        if (county == countySerials.end())
            throw Refusal("D錯誤");
        const QString added = add(++serial, county->second, key.second, text(*row, "zip3a"), "0", {}, key.first);
        // Keyed by the cut texts. `city` holds 6 bytes, three Chinese characters, so the roads of
        // a city with a longer name find no district and the list is refused.
        districtSerials.emplace(std::pair(tree.current().text("city"), tree.current().text("name")), added);
    }

    serial = 300000;
    for (const Row& row : list) {
        const auto district = districtSerials.find({text(row, "city"), text(row, "area")});
        if (district == districtSerials.end())
            throw Refusal("D錯誤");
        // A copy, because remove() changes it in place. Full-width spaces go wherever they stand,
        // other blanks only at the two ends.
        QString remark = row.text("scoop");
        add(++serial, district->second, text(row, "road"), text(row, "zipcode"), "1", remark.remove(u'　').trimmed(),
            text(row, "city"));
    }
    writeDbf(output, tree);
}

} // namespace nv
