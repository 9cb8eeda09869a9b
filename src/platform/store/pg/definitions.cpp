#include "platform/store/pg/definitions.h"

#include "platform/store/sql/text.h"

namespace nv::pg {

QString columnDefinition(const Field& field) {
    const QString name = sql::quoted(field.name);
    switch (field.type) {
    case FieldType::Character:
        return name + (field.width > 0 ? QString(" char(%1)").arg(field.width) : QString(" bpchar")) +
               " COLLATE \"C\" NOT NULL DEFAULT ''";
    case FieldType::Memo:
        return name + " text COLLATE \"C\" NOT NULL DEFAULT ''";
    case FieldType::Date:
        return name + " varchar(10) COLLATE \"C\" NOT NULL DEFAULT ''";
    case FieldType::Logical:
        return name + " smallint NOT NULL DEFAULT 0";
    case FieldType::Integer:
        return name + " integer NOT NULL DEFAULT 0";
    case FieldType::Numeric:
        break;
    }
    const QString type = field.width > 0 ? QString("numeric(%1,%2)").arg(field.width).arg(field.decimals) : "numeric";
    return name + ' ' + type + " NOT NULL DEFAULT 0";
}

namespace {

QString indexCreation(const QString& schema, const TableDefinition& table, const Tag& tag, bool inBig5Order) {
    QStringList terms;
    QStringList texts;
    for (const QString& name : tag.fields) {
        const Field& field = table.columns->field(name);
        const QString column = sql::quoted(field.name);
        terms << (inBig5Order && field.isText() ? QString("%1.big5key(%2)").arg(functionSchema, column) : column);
        if (field.isText())
            texts << column;
    }
    const QString name = table.name + '_' + tag.name + (inBig5Order ? "_big5" : "");
    // A list in Big5 order is read as its keys and then the row id, and the server works a key out again from the
    // text unless the index holds the text too: with both in the index, the list is read from the index alone.
    const QString covering = inBig5Order ? QString(", rid) INCLUDE (%1").arg(texts.join(", ")) : QString();
    return QString("CREATE %1INDEX %2 ON %3.%4 (%5%6)")
        .arg(tag.unique && !inBig5Order ? "UNIQUE " : "", sql::quoted(name), sql::quoted(schema),
             sql::quoted(table.name), terms.join(", "), covering);
}

bool hasText(const TableDefinition& table, const Tag& tag) {
    return std::ranges::any_of(tag.fields, [&](const QString& name) { return table.columns->field(name).isText(); });
}

} // namespace

QString schemaOf(const DatabaseDefinition& database) {
    return database.name.toLower();
}

QStringList functionCreation() {
    const QString schema = functionSchema;
    return {
        "CREATE SCHEMA IF NOT EXISTS " + schema,
        // The Big5 key of a text with a character beyond ASCII: its Big5 bytes, without trailing blanks; a character
        // that Big5 lacks sorts after all of them, as FF FF. The characters that the server's own conversion takes are
        // found once, here, and written into the function as a class of its expressions: a function that caught the
        // conversion's failures instead could not run in a parallel worker, and the keys are the same either way, so
        // the indexes built on them stay right.
        R"(DO $install$
DECLARE
    code integer;
    first integer := -1;
    last integer := -1;
    ranges text := '';
BEGIN
    FOR code IN 128..65535 LOOP
        CONTINUE WHEN code BETWEEN 55296 AND 57343;
        BEGIN
            PERFORM convert_to(chr(code), 'BIG5');
        EXCEPTION WHEN untranslatable_character OR character_not_in_repertoire THEN
            CONTINUE;
        END;
        IF code <> last + 1 THEN
            IF first >= 0 THEN
                ranges := ranges || chr(first) || CASE WHEN last > first THEN '-' || chr(last) ELSE '' END;
            END IF;
            first := code;
        END IF;
        last := code;
    END LOOP;
    IF first >= 0 THEN
        ranges := ranges || chr(first) || CASE WHEN last > first THEN '-' || chr(last) ELSE '' END;
    END IF;
    EXECUTE format($create$CREATE OR REPLACE FUNCTION )" +
            schema + R"(.wide_big5key(t text) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $body$
DECLARE
    trimmed text := rtrim(t, ' ');
    key bytea := '';
    c text;
BEGIN
    IF trimmed !~ '[^\x01-\x7f]' THEN
        RETURN convert_to(trimmed, 'UTF8');
    END IF;
    IF trimmed !~ '[^\x01-\x7f%1$s]' THEN
        RETURN convert_to(trimmed, 'BIG5');
    END IF;
    FOREACH c IN ARRAY regexp_split_to_array(trimmed, '') LOOP
        key := key || CASE WHEN c ~ '[\x01-\x7f%1$s]' THEN convert_to(c, 'BIG5') ELSE '\xffff'::bytea END;
    END LOOP;
    RETURN key;
END $body$$create$, ranges);
END $install$)",
        // A text's Big5 sort key. Most keyed texts are codes of ASCII alone (as many bytes as characters in UTF-8),
        // whose key is their own bytes; written in SQL of immutable functions alone, the server writes the function
        // into each index and query in place of a call, so such a key costs it a fraction of a call of the function
        // above. The keys are those of earlier versions, whose indexes stay right.
        "CREATE OR REPLACE FUNCTION " + schema + R"(.big5key(t text) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN octet_length(t) = length(t) THEN decode(replace(rtrim(t, ' '), '\', '\\'), 'escape')
            ELSE )" +
            schema + R"(.wide_big5key(t) END
$$)",
        // At most `bytes` Big5 bytes, never half a character, without trailing blanks.
        "CREATE OR REPLACE FUNCTION " + schema + R"(.cut(t text, bytes integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    width integer := 0;
    kept integer := 0;
    c text;
BEGIN
    IF t !~ '[^\x01-\x7f]' THEN
        RETURN rtrim(left(t, greatest(bytes, 0)), ' ');
    END IF;
    FOREACH c IN ARRAY regexp_split_to_array(t, '') LOOP
        width := width + CASE WHEN ascii(c) < 128 THEN 1 ELSE 2 END;
        EXIT WHEN width > bytes;
        kept := kept + 1;
    END LOOP;
    RETURN rtrim(left(t, kept), ' ');
END $$)",
        "CREATE OR REPLACE FUNCTION " + schema +
            ".instr(t text, part text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
            "'SELECT strpos(t, part)'",
        // Whether the text, with every '-' left out, contains the part: telephone numbers as written and dialled.
        // Built of strict functions alone, so that the server writes it into the query in place of a call.
        "CREATE OR REPLACE FUNCTION " + schema +
            ".undashed_instr(t text, part text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
            "'SELECT (strpos(replace(t, ''-'', ''''), part) > 0)::integer'",
        // SQLite's glob(pattern, text): * for any run, ? for any one character, [...] for one of a set; case counts.
        "CREATE OR REPLACE FUNCTION " + schema + R"(.glob(pattern text, t text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    expression text := '';
    c text;
    inSet boolean := false;
BEGIN
    FOREACH c IN ARRAY regexp_split_to_array(pattern, '') LOOP
        IF inSet THEN
            expression := expression || CASE WHEN c = '' THEN '\' ELSE c END;
            inSet := c <> ']';
        ELSIF c = '*' THEN
            expression := expression || '.*';
        ELSIF c = '?' THEN
            expression := expression || '.';
        ELSIF c = '[' THEN
            expression := expression || '[';
            inSet := true;
        ELSE
            expression := expression || regexp_replace(c, '([.^$+(){}|\\[\]*?])', '\');
        END IF;
    END LOOP;
    RETURN t ~ ('^' || expression || '$');
END $$)",
        "CREATE OR REPLACE FUNCTION " + schema +
            ".ifnull(value anycompatible, otherwise anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE "
            "PARALLEL SAFE AS 'SELECT coalesce(value, otherwise)'",
    };
}

QString functionsAreCurrent() {
    // The key function of earlier versions caught failed conversions, and so could not run in a parallel worker;
    // later it was one call for every key.
    return QString("EXISTS (SELECT 1 FROM pg_proc WHERE oid = to_regprocedure('%1.big5key(text)') AND "
                   "proparallel = 's' AND prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql')) AND "
                   "to_regprocedure('%1.glob(text, text)') IS NOT NULL")
        .arg(functionSchema);
}

QStringList tableCreation(const QString& schema, const TableDefinition& table) {
    QStringList columns{"rid bigserial PRIMARY KEY"};
    for (const Field& field : *table.columns)
        columns << columnDefinition(field);
    QStringList statements{
        QString("CREATE TABLE %1.%2 (%3)").arg(sql::quoted(schema), sql::quoted(table.name), columns.join(", "))};
    for (const auto* tags : {&table.tags, &table.extraIndexes}) {
        for (const Tag& tag : *tags) {
            statements << indexCreation(schema, table, tag, false);
            if (tags == &table.tags && hasText(table, tag))
                statements << indexCreation(schema, table, tag, true);
        }
    }
    return statements;
}

} // namespace nv::pg
