#include "platform/store/catalogue.h"

#include "platform/values/error.h"

namespace nv {
namespace {

template <typename Definition>
const Definition* findNamed(const Catalogue& catalogue, std::vector<Definition> DatabaseDefinition::*list,
                            const QString& name) {
    for (const DatabaseDefinition& database : catalogue.databases)
        for (const Definition& definition : database.*list)
            if (definition.name.size() == name.size() && definition.name.compare(name, Qt::CaseInsensitive) == 0)
                return &definition;
    return nullptr;
}

} // namespace

const TableDefinition* Catalogue::findTable(const QString& name) const {
    return findNamed(*this, &DatabaseDefinition::tables, name);
}

const ViewDefinition* Catalogue::findView(const QString& name) const {
    return findNamed(*this, &DatabaseDefinition::views, name);
}

const TableDefinition& Catalogue::table(const QString& name) const {
    if (const auto* found = findTable(name))
        return *found;
    throw Error(QString("找不到資料表 %1").arg(name));
}

const ViewDefinition& Catalogue::view(const QString& name) const {
    if (const auto* found = findView(name))
        return *found;
    throw Error(QString("找不到資料檢視 %1").arg(name));
}

} // namespace nv
