/*
 * Lets programs use a cursor by name: fields of the current row are properties, and methods come
 * from one table. Programs count rows and fields from 1 and the cursor from 0, so go, recno and
 * field convert between them. Setting a field or deleting a row goes through currentRow, which
 * throws when there is no row; reading does not.
 */
#include "platform/script/cursor_object.h"

#include "platform/script/script_value.h"
#include "platform/store/cursor.h"
#include "platform/values/error.h"

#include <map>

namespace nv {
namespace {

using Method = Value (*)(Cursor&, const Arguments&);

/// A cursor drops what is written with no current row; a program is told instead.
Row& currentRow(Cursor& cursor) {
    if (cursor.eof())
        throw Error("沒有目前的記錄");
    return cursor.current();
}

Value go(Cursor& cursor, const Arguments& given) {
    const int recno = given.integer(0);
    // Any number outside the rows moves to one past the last: with three rows, go(3) reaches
    // position 2, while go(0) and go(4) end at 3 and answer false.
    cursor.go(recno >= 1 && recno <= cursor.count() ? recno - 1 : cursor.count());
    return !cursor.eof();
}

Value append(Cursor& cursor, const Arguments&) {
    cursor.append();
    return true;
}

Value remove(Cursor& cursor, const Arguments&) {
    // Called only for its error at the end of the rows.
    currentRow(cursor);
    cursor.remove(cursor.position());
    return true;
}

Value fieldName(Cursor& cursor, const Arguments& given) {
    const int number = given.integer(0);
    return number >= 1 && number <= cursor.columns().count() ? cursor.columns().at(number - 1).name : QString();
}

Value set(Cursor& cursor, const Arguments& given) {
    // Answers with the field read back after writing, not with the argument.
    return currentRow(cursor).set(given.text(0), given[1])[given.text(0)];
}

const std::map<QString, Method>& methods() {
    using Given = const Arguments&;
    // Names are matched exactly, in lower case.
    static const std::map<QString, Method> table = {
        {"top", [](Cursor& rows, Given) -> Value { return rows.goTop(); }},
        {"bottom", [](Cursor& rows, Given) -> Value { return rows.goBottom(); }},
        {"skip", [](Cursor& rows, Given given) -> Value { return rows.skip(given.has(0) ? given.integer(0) : 1); }},
        {"go", go},
        {"locate", [](Cursor& rows, Given given) -> Value { return rows.locate(given.text(0), given[1]); }},
        {"eof", [](Cursor& rows, Given) -> Value { return rows.eof(); }},
        {"recno", [](Cursor& rows, Given) -> Value { return rows.position() + 1; }},
        {"count", [](Cursor& rows, Given) -> Value { return rows.count(); }},
        {"alias", [](Cursor& rows, Given) -> Value { return rows.alias(); }},
        {"append", append},
        {"delete", remove},
        {"fcount", [](Cursor& rows, Given) -> Value { return rows.columns().count(); }},
        {"field", fieldName},
        {"get", [](Cursor& rows, Given given) -> Value { return rows.current()[given.text(0)]; }},
        {"set", set},
    };
    return table;
}

} // namespace

std::optional<Value> CursorObject::getProperty(const QString& name) {
    // A method hides a field of the same name: a field called count is read with get("count").
    if (!cursor_.columns().has(name) || hasMethod(name))
        return std::nullopt;
    return cursor_.current()[name];
}

bool CursorObject::putProperty(const QString& name, const Value& value) {
    // Checked before the row, so an unknown name answers false even at the end of the rows. A
    // field named like a method can still be written here.
    if (!cursor_.columns().has(name))
        return false;
    currentRow(cursor_).set(name, value);
    return true;
}

bool CursorObject::hasMethod(const QString& name) {
    return methods().contains(name);
}

Value CursorObject::callMethod(const QString& name, const Values& arguments) {
    // An unknown name makes at() throw, so hasMethod has to be asked first.
    return methods().at(name)(cursor_, ScriptValue(arguments).items());
}

} // namespace nv
