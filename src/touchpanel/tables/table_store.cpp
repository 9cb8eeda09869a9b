#include "touchpanel/tables/table_store.h"

namespace nv::touch {

namespace {

QString column(const char* prefix, int key) {
    return prefix + QString::number(key);
}

} // namespace

TableStore::TableStore(Station& station, Source& source, QString area)
    : station_(station), source_(source), area_(area.trimmed()) {}

FieldValues TableStore::inArea(FieldValues more) const {
    more.push_back({"areano", area_});
    return more;
}

void TableStore::exclusively(const std::function<void()>& work) {
    source_.exclusively("tstable", inArea(), work);
}

QString TableStore::openOrderOf(const QString& tableno) {
    return source_.firstOrEmpty("toutp", {{"deskno", tableno}}).text("tradeno").trimmed();
}

void TableStore::move(const TableMove& from, int key, const QString& tableno) {
    const FieldValues order{{"tradeno", from.poldtradeno}, {"deskno", from.poldtableno}};
    exclusively([&] {
        if (!source_.first("toutp", order))
            throw Refusal(text(nothingToMove));
        const std::optional<Row> target = read(key, tableno);
        // A table that is in use at another station is being seated there.
        if (!target || !stateOf(*target).isEmpty() || target->integer("opmark") == 1)
            throw Refusal(text(targetNotEmpty));
        if (bindingOf(*target) == Binding::Merged)
            throw Refusal(targetMerged);
        source_.update("toutp", {{"tradeno", from.poldtradeno}}, {{"deskno", tableno}});
        moveGuests(from.poldpkno, key);
    });
}

std::optional<Row> AreaRowStore::read(int key, const QString& tableno) {
    const std::optional<Row> area = source_.first("tstable", inArea());
    if (!area)
        return std::nullopt;
    Row table(orderingTable("tstable").columns);
    table.set("pkno", key).set("tableno", tableno).set("usetime", (*area)["usetime"]);
    table.set("intime", (*area)[column("ttime", key)]).set("inpeople", (*area)[column("tmqty", key)]);
    table.set("tamount", (*area)[column("tamo", key)]).set("tbcolor", (*area)[column("tabcolor", key)]);
    return table.isBlank("intime") ? table : table.set("nowcond", station_.text(state::dining, state::diningInEnglish));
}

void AreaRowStore::moveGuests(int sourceKey, int targetKey) {
    const Row area = source_.firstOrEmpty("tstable", inArea());
    FieldValues emptied;
    FieldValues seated;
    for (const char* prefix : {"ttime", "tmqty", "tamo"}) {
        const QString from = column(prefix, sourceKey);
        emptied.push_back({from, area.columns().field(from).emptyValue()});
        seated.push_back({column(prefix, targetKey), area[from]});
    }
    source_.update("tstable", inArea(), emptied);
    source_.update("tstable", inArea(), seated);
}

} // namespace nv::touch
