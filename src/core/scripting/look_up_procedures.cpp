#include "core/scripting/program_run.h"
#include "platform/store/view.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

/// A field, or an expression over the fields of a row such as `amount-payamo`.
class RowExpression {
public:
    RowExpression(ScriptHost& host, const QString& text) : host_(host), text_(text.trimmed()) {}

    const QString& text() const { return text_; }

    Value on(const Row& row) {
        if (row.has(text_))
            return row[text_];
        if (!compiled_)
            compiled_ = host_.compile(text_);
        ScriptScope scope{.row = &row};
        return host_.evaluate(*compiled_, scope);
    }

private:
    ScriptHost& host_;
    QString text_;
    std::optional<Expression> compiled_;
};

struct Key {
    RowExpression expression;
    Value value;
};

enum class WhenMissing { EmptyText, EmptyOfItsType };

Value emptyOfKind(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Number:
        return 0;
    case Value::Kind::Date:
        return Date();
    case Value::Kind::Logical:
        return false;
    case Value::Kind::Text:
        break;
    }
    return {};
}

Value emptyValueOf(RowExpression& wanted, const Row& emptyRow) {
    try {
        return emptyOfKind(wanted.on(emptyRow).kind());
    } catch (const ScriptError&) {
        return {}; // Such as a quotient, which has no value on an empty row.
    }
}

/// The stored rows that can match: those that hold the keys which are plain fields.
Cursor candidates(Store& store, const QString& name, const std::vector<Key>& keys) {
    const TableDefinition& table = store.catalogue().table(name);
    QStringList conditions{"1 = 1"};
    Values parameters;
    for (const Key& key : keys) {
        if (table.columns->has(key.expression.text())) {
            conditions << '"' + table.columns->field(key.expression.text()).name + "\" = ?";
            parameters.push_back(key.value);
        }
    }
    return store.select("SELECT * FROM " + table.name + " WHERE " + conditions.join(" AND ") + " ORDER BY rid",
                        parameters);
}

Value findIn(Cursor& rows, std::vector<Key>& keys, RowExpression wanted, WhenMissing missing) {
    const auto found = std::ranges::find_if(rows, [&](const Row& row) {
        return std::ranges::all_of(keys, [&](Key& key) { return key.expression.on(row) == key.value; });
    });
    rows.go(static_cast<int>(found - rows.begin()));
    if (!rows.eof())
        return wanted.on(rows.current());
    return missing == WhenMissing::EmptyText ? Value() : emptyValueOf(wanted, rows.current());
}

/// Searches the cursor open under `alias`, leaving it on the row or at its end. With none open, the stored table of
/// that name is searched, so that a layout need open nothing.
Value lookUp(ProgramRun& run, const QString& alias, std::vector<Key> keys, const QString& wanted, WhenMissing missing) {
    if (CursorObject* open = run.areas().find(alias))
        return findIn(open->cursor(), keys, {run.host(), wanted}, missing);
    Cursor stored = candidates(run.station().store(), alias.trimmed(), keys);
    return findIn(stored, keys, {run.host(), wanted}, missing);
}

/// The arguments are the keys, the alias, as many key expressions, and what is wanted.
Procedure scanning(ProgramRun& run, int keyCount, WhenMissing missing) {
    return [&run, keyCount, missing](Given given) {
        std::vector<Key> keys;
        for (int index = 0; index < keyCount; ++index)
            keys.push_back({{run.host(), given.text(keyCount + 1 + index)}, given[index]});
        return lookUp(run, given.text(keyCount), std::move(keys), given.text(2 * keyCount + 1), missing);
    };
}

/// The key of a tag over several fields is their texts side by side, each at its full width.
std::vector<Key> keysOfTag(ProgramRun& run, const TableDefinition& table, const Tag& tag, const Value& key) {
    constexpr int compactDateWidth = 8;
    std::vector<Key> keys;
    int position = 1;
    for (const QString& name : tag.fields) {
        const Field& field = table.columns->field(name);
        const int width = field.type == FieldType::Date ? compactDateWidth : field.width;
        const Value part = tag.fields.size() == 1 ? key : field.fitted(big5::mid(key.text(), position, width));
        keys.push_back({{run.host(), name}, part});
        position += width;
    }
    return keys;
}

Value getseekname(ProgramRun& run, Given given) {
    const QString alias = given.text(1).trimmed();
    CursorObject* open = run.areas().find(alias);
    const auto* view = open ? dynamic_cast<const View*>(&open->cursor()) : nullptr;
    const TableDefinition& table = run.station().store().catalogue().table(view ? view->definition().table : alias);
    const auto tag = std::ranges::find(table.tags, given.text(4).trimmed().toLower(), &Tag::name);
    if (tag == table.tags.end())
        throw Error("沒有這個索引:" + given.text(4));
    // The lines of a form keep the order in which the clerk sees them.
    if (open && !run.areas().isLent(alias))
        open->cursor().sortBy(tag->fields);
    return lookUp(run, alias, keysOfTag(run, table, *tag, given[0]), given.text(3), WhenMissing::EmptyText);
}

/// The values of up to a number of rows that hold a key, as one list.
Value getbfldname(ProgramRun& run, Given given) {
    if (given.text(0).trimmed().isEmpty())
        return {};
    std::vector<Key> keys{{{run.host(), given.text(2)}, given[0]}};
    CursorObject* open = run.areas().find(given.text(1));
    const Cursor rows = open ? open->cursor() : candidates(run.station().store(), given.text(1).trimmed(), keys);
    RowExpression wanted(run.host(), given.text(3));
    const QString type = given.text(4);
    const int most = given.integer(5);

    Value result;
    int taken = 0;
    for (const Row& row : rows) {
        if (taken >= most || keys[0].expression.on(row) != keys[0].value)
            continue;
        ++taken;
        const Value value = wanted.on(row);
        const QString text = type == "D" ? value.date().toString(run.station().dateFormat()) : value.text();
        result = type == "N" ? Value(value.number()) : Value(result.text() + text + (most > 1 ? "," : ""));
    }
    return result;
}

} // namespace

void defineLookUpProcedures(ProgramRun& run) {
    run.define("getname1", scanning(run, 1, WhenMissing::EmptyText));
    run.define("getname2", scanning(run, 3, WhenMissing::EmptyText));
    run.define("getname", scanning(run, 1, WhenMissing::EmptyOfItsType));
    run.define("getfldname", scanning(run, 1, WhenMissing::EmptyOfItsType));
    run.define("get2fldname", scanning(run, 2, WhenMissing::EmptyOfItsType));
    run.define("get3fldname", scanning(run, 3, WhenMissing::EmptyOfItsType));
    run.define("getseekname", [&](Given given) { return getseekname(run, given); });
    run.define("getbfldname", [&](Given given) { return getbfldname(run, given); });
}

} // namespace nv
