/*
 * Turns the compact text notation of the table descriptions into table and view definitions.
 * Describing a table parses its fields and stores it, then hands back a builder whose chained
 * calls add tags, indexes and views to the same stored definitions. The refining calls act on the
 * view added last, so their place in the chain matters. Once the tables are described, a database
 * definition is put together by picking tables and views by name.
 */
#include "schema/dictionary/dictionary.h"

#include <QRegularExpression>

namespace nv::dictionary {
namespace {

QStringList split(Names names) {
    return QString::fromUtf8(names).simplified().split(' ', Qt::SkipEmptyParts);
}

/// "ck01..03" gives ck01, ck02 and ck03; a plain name gives itself.
QStringList family(const QString& name) {
    static const QRegularExpression range(R"(^(\D+)(\d+)\.\.(\d+)$)");
    const auto match = range.match(name);
    if (!match.hasMatch())
        return {name};
    QStringList names;
    // The padding keeps the width of the first number and never cuts a longer one: "udfcap1..20"
    // runs from udfcap1 to udfcap20, without udfcap01. A range that runs backwards gives no names.
    for (int number = match.captured(2).toInt(); number <= match.captured(3).toInt(); ++number)
        names << match.captured(1) + QString::number(number).rightJustified(match.capturedLength(2), '0');
    return names;
}

// An ending that matches none of the three, such as that of "cash_v", gives Edit.
ViewKind kindOf(const QString& view) {
    if (view.endsWith("_sv"))
        return ViewKind::Lookup;
    if (view.endsWith("_uv"))
        return ViewKind::ExtraEdit;
    return view.endsWith("_tv") ? ViewKind::OpenItems : ViewKind::Edit;
}

} // namespace

Table& Table::tag(const QString& name, Names fields) {
    table_.tags.push_back({name, split(fields), false});
    return *this;
}

Table& Table::uniqueTag(const QString& name, Names fields) {
    table_.tags.push_back({name, split(fields), true});
    return *this;
}

Table& Table::index(Names fields) {
    table_.extraIndexes.push_back({"by_" + split(fields).join('_'), split(fields), false});
    return *this;
}

Table& Table::view(const QString& name, Names orderBy) {
    ViewDefinition& view = views_.emplace_back();
    view.name = name;
    view.kind = kindOf(name);
    view.table = table_.name;
    view.orderBy = split(orderBy);
    return *this;
}

Table& Table::lines(const QString& name, const QString& parentView, const QString& field, Names orderBy) {
    // This condition comes first, so the parent's value is the first parameter, ahead of those
    // that later conditions add.
    view(name, orderBy).where(field + " = ?");
    views_.back().parentView = parentView;
    views_.back().parentField = field;
    return *this;
}

Table& Table::lookup(const QString& name, Names orderBy) {
    // The order must name at least one field: "goodno goodname spec" gives "goodno >= ?".
    return view(name, orderBy).where(split(orderBy).first() + " >= ?");
}

Table& Table::showing(Names fields) {
    views_.back().fields = split(fields);
    return *this;
}

Table& Table::showingThrough(const QString& lastField) {
    QStringList& fields = views_.back().fields;
    // Appends, where showing() replaces the list.
    for (int index = 0; index <= table_.columns->indexOf(lastField); ++index)
        fields << table_.columns->at(index).name;
    return *this;
}

// Conditions pile up in call order, which also numbers their parameters: chargei_sv ends as
// "tradeno >= ? AND ctmno = ? AND clsmark <> 1".
Table& Table::where(const QString& condition) {
    QString& where = views_.back().where;
    where += where.isEmpty() ? condition : " AND " + condition;
    return *this;
}

Table& Table::joining(const QString& column, const QString& clause) {
    views_.back().fields << column;
    views_.back().join = clause;
    return *this;
}

Table& Table::presenting(const char* field) {
    views_.back().presented.push_back(Field::parse(field));
    return *this;
}

Table Dictionary::table(const QString& name, std::initializer_list<const char*> fields) {
    std::vector<Field> parsed;
    for (const char* entry : fields) {
        QStringList words = split(entry);
        // The last word is the type, so a type must not contain a blank.
        const QString type = words.takeLast();
        for (const QString& word : words)
            for (const QString& field : family(word))
                parsed.push_back(Field::parse(field + ' ' + type));
    }
    TableDefinition& table = described_.tables.emplace_back();
    table.name = name;
    table.columns = std::make_shared<const Columns>(std::move(parsed));
    // The builder refers to the stored table, so finish its chain before describing the next one.
    return {table, described_.views};
}

DatabaseDefinition Dictionary::database(const QString& name, Names tables, Names views) const {
    const Catalogue all{{described_}};
    DatabaseDefinition database{name, {}, {}};
    for (const QString& table : split(tables))
        database.tables.push_back(all.table(table));
    for (const QString& view : split(views))
        database.views.push_back(all.view(view));
    return database;
}

} // namespace nv::dictionary
