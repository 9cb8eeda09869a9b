/*
 * Names the numbered pairs of caption and value that customers and templates share, and copies,
 * searches and sums them up. Pairs count from 1, so pair 1 is `udfcap1` with `udffld1`, and the
 * loops here run up to `customFieldCount` inclusive.
 */
#include "customers/rules/custom_fields.h"

#include "customers/rules/where.h"
#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <set>

namespace nv {

QString captionField(int pair) {
    return "udfcap" + QString::number(pair);
}

QString valueField(int pair) {
    return "udffld" + QString::number(pair);
}

void applyTemplate(Store& store, const QString& templateTable, const QString& code, Row& target) {
    const auto found = store.find(templateTable, "exno", code);
    // Without a template of that code `target` stays untouched. With one, all pairs are
    // overwritten, also by those that are blank in the template.
    for (int pair = 1; found && pair <= customFieldCount; ++pair)
        for (const QString& field : {captionField(pair), valueField(pair)})
            target.set(field, (*found)[field]);
}

namespace {

void requireInAnyPair(Where& where, QString (*fieldOf)(int), const QString& text) {
    QStringList tests;
    // Finds the text anywhere in a field, whereas CustomCondition wants a caption to begin with
    // it.
    for (int pair = 1; pair <= customFieldCount; ++pair)
        tests << "instr(" + fieldOf(pair) + ", ?) > 0";
    where.add(tests.join(" or "), Values(customFieldCount, text.trimmed()));
}

} // namespace

Cursor templatesFound(Store& store, const QString& table, const QString& classField, const QString& templateClass,
                      const QString& caption, const QString& value) {
    // Only the first criterion filled in counts, in the order class, caption, value; with all
    // three blank nothing narrows the list.
    Where where;
    if (!templateClass.trimmed().isEmpty())
        where.equals(classField, templateClass);
    else if (!caption.trimmed().isEmpty())
        requireInAnyPair(where, captionField, caption);
    else if (!value.trimmed().isEmpty())
        requireInAnyPair(where, valueField, value);
    return store.select("select * from " + table + " where " + where.sql() + " order by exno", where.parameters());
}

QString getudf(const Row& row) {
    constexpr int summaryBytes = 100;
    QStringList pairs;
    // Gives a text such as "顏色=紅／尺寸=L". A pair without a caption is left out, one without a value
    // ends in "=", and the cut may fall inside a pair.
    for (int pair = 1; pair <= customFieldCount; ++pair)
        if (!row.isBlank(captionField(pair)))
            pairs << row.text(captionField(pair)).trimmed() + '=' + row.text(valueField(pair)).trimmed();
    return big5::cut(pairs.join("／"), summaryBytes);
}

Cursor captionsInUse(Store& store) {
    QStringList fields;
    for (int pair = 1; pair <= customFieldCount; ++pair)
        fields << captionField(pair);
    // `distinct` works on whole rows, so one caption can still come back from several rows or
    // pairs; the set drops the repeats and sorts by Big5.
    std::set<QString, big5::Less> captions;
    for (const Row& row : store.select("select distinct " + fields.join(", ") + " from ctm"))
        for (const QString& field : fields)
            if (!row.isBlank(field))
                captions.insert(row.text(field));

    Cursor rows = Cursor::of({"udfcap C(24)"});
    for (const QString& caption : captions)
        rows.append().set("udfcap", caption);
    rows.goTop();
    return rows;
}

} // namespace nv
