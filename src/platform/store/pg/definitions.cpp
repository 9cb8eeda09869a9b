#include "platform/store/pg/definitions.h"

#include "platform/store/sql/functions.h"
#include "platform/store/sql/text.h"
#include "platform/values/big5.h"

#include <QCryptographicHash>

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

QString indexName(const TableDefinition& table, const Tag& tag, bool inBig5Order) {
    return table.name + '_' + tag.name + (inBig5Order ? "_big5" : "");
}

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
    const QString name = indexName(table, tag, inBig5Order);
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

/// Whether another index of the table in the server's own order begins with the fields of `tag` and answers what
/// its own index would: an equality or a range of those fields is read from that one's first entries. An index
/// that each row of a batch of charge lines keeps up costs it as much as writing the row; the longest of a run of
/// such indexes stands for all. A unique tag keeps its own, which refuses a key taken.
bool isPrefixOfAnother(const TableDefinition& table, const Tag& tag) {
    if (tag.unique)
        return false;
    bool earlier = true;
    for (const auto* tags : {&table.tags, &table.extraIndexes}) {
        for (const Tag& other : *tags) {
            if (&other == &tag) {
                earlier = false;
                continue;
            }
            const bool begins = other.fields.size() >= tag.fields.size() &&
                                std::equal(tag.fields.begin(), tag.fields.end(), other.fields.begin());
            // Of two with the same fields, the first stands for the second.
            if (begins && (other.fields.size() > tag.fields.size() || earlier))
                return true;
        }
    }
    return false;
}

} // namespace

QString schemaOf(const DatabaseDefinition& database) {
    return database.name.toLower();
}

namespace {

/// Comparisons of texts as the files make them, in place of the server's own, which the session's search path puts
/// after these: characters, memos and texts order by their Big5 keys, and memos and texts are equal without
/// trailing blanks (characters already are). Each is SQL that the planner writes into the query, so that
/// `code >= ?` reads the index on `big5key(code)`. Dates (varchar) keep the server's comparisons and their indexes.
QStringList comparisonCreation(const QString& schema) {
    struct Comparison {
        QString sign, name;
    };
    const std::vector<Comparison> orders{{"<", "less"}, {"<=", "at_most"}, {">", "greater"}, {">=", "at_least"}};
    const std::vector<Comparison> equalities{{"=", "equal"}, {"<>", "unequal"}};
    QStringList statements;
    QStringList operators;
    // The operator `comparison` of a `type` and a `right` (the same type unless named), as `body` of `a` and `b`.
    const auto define = [&](const Comparison& comparison, const QString& type, const QString& body,
                            const QString& right = {}) {
        const QString other = right.isEmpty() ? type : right;
        const QString function = QString("%1.%2_%3").arg(schema, type, comparison.name);
        statements << QString("CREATE OR REPLACE FUNCTION %1(a %2, b %3) RETURNS boolean LANGUAGE sql IMMUTABLE "
                              "PARALLEL SAFE AS 'SELECT %4'")
                          .arg(function, type, other, body.arg(comparison.sign));
        operators << QString("IF to_regoperator('%1.%2(%3,%4)') IS NULL THEN CREATE OPERATOR %1.%2 (LEFTARG = %3, "
                             "RIGHTARG = %4, FUNCTION = %5); END IF;")
                         .arg(schema, comparison.sign, type, other, function);
    };
    const QString keyed = schema + ".big5key(a) OPERATOR(pg_catalog.%1) " + schema + ".big5key(b)";
    for (const Comparison& order : orders) {
        define(order, "bpchar", keyed);
        define(order, "text", keyed);
        define(order, "varchar", "a::text OPERATOR(pg_catalog.%1) b::text");
    }
    for (const Comparison& equality : equalities) {
        define(equality, "text", "rtrim(a, '' '') OPERATOR(pg_catalog.%1) rtrim(b, '' '')");
        define(equality, "varchar", "a::text OPERATOR(pg_catalog.%1) b::text");
    }
    // LIKE as the files take it: the case of ASCII letters does not count, and that of other letters does.
    statements << "CREATE OR REPLACE FUNCTION " + schema +
                      ".ascii_lower(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                      "'SELECT translate(t, ''ABCDEFGHIJKLMNOPQRSTUVWXYZ'', ''abcdefghijklmnopqrstuvwxyz'')'";
    const QString caseless = schema + ".ascii_lower(a::text) OPERATOR(pg_catalog.%1) " + schema + ".ascii_lower(b)";
    for (const Comparison& match : {Comparison{"~~", "like"}, Comparison{"!~~", "not_like"}}) {
        define(match, "bpchar", caseless, "text");
        define(match, "text", caseless, "text");
    }
    statements << "DO $operators$ BEGIN " + operators.join(' ') + " END $operators$";
    // min() and max() of texts by their keys too; of dates, as the server's own, but a date still.
    statements << "CREATE OR REPLACE FUNCTION " + schema +
                      ".as_date(t text) RETURNS varchar LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT t'";
    for (const auto& [name, sign, own] : {std::tuple{"min", "<", "smaller"}, std::tuple{"max", ">", "larger"}}) {
        const QString choice = QString("%1.big5_%2_of").arg(schema, name);
        for (const QString type : {"bpchar", "text"}) {
            statements << QString("CREATE OR REPLACE FUNCTION %1(a %2, b %2) RETURNS %2 LANGUAGE sql IMMUTABLE STRICT "
                                  "PARALLEL SAFE AS 'SELECT CASE WHEN %3.big5key(b) OPERATOR(pg_catalog.%4) "
                                  "%3.big5key(a) THEN b ELSE a END'")
                              .arg(choice, type, schema, sign);
            statements << QString("CREATE OR REPLACE AGGREGATE %1.%2(%3) (SFUNC = %4, STYPE = %3, COMBINEFUNC = %4, "
                                  "PARALLEL = SAFE)")
                              .arg(schema, name, type, choice);
        }
        statements << QString("CREATE OR REPLACE AGGREGATE %1.%2(varchar) (SFUNC = pg_catalog.text_%3, STYPE = text, "
                              "COMBINEFUNC = pg_catalog.text_%3, FINALFUNC = %1.as_date, PARALLEL = SAFE)")
                          .arg(schema, name, own);
    }
    return statements;
}

/// The statements of functionCreation() but the last, which marks the schema with their digest.
QStringList functionStatements() {
    const QString schema = functionSchema;
    QStringList statements{
        "CREATE SCHEMA IF NOT EXISTS " + schema,
        // The program's own Big5 code of each character of the Basic Multilingual Plane, so that the server keys
        // texts as memory does, whatever its own conversion says. Written into the function, it is read once for
        // each plan of a query, and an index built on the keys depends on nothing but the functions.
        "CREATE OR REPLACE FUNCTION " + schema +
            ".big5_codes() RETURNS bytea LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$SELECT '\\x" +
            QString::fromLatin1(big5::keyTable().toHex()) + "'::bytea$$",
        // The Big5 key of a text with a character beyond ASCII, as big5::sortKey() makes it: its Big5 bytes, without
        // trailing blanks, and for a character that Big5 lacks FF and its code point in three bytes. The characters
        // to which the server's own conversion gives the same codes are found once, here, and written into the
        // function as a class of its expressions, so that a text of them alone (most names) is converted whole; a
        // function that caught the conversion's failures instead could not run in a parallel worker.
        R"(DO $install$
DECLARE
    code integer;
    first integer := -1;
    last integer := -1;
    ranges text := '';
    codes bytea := )" +
            schema + R"(.big5_codes();
BEGIN
    FOR code IN 128..65535 LOOP
        CONTINUE WHEN code BETWEEN 55296 AND 57343;
        BEGIN
            CONTINUE WHEN convert_to(chr(code), 'BIG5') OPERATOR(pg_catalog.<>) substring(codes FROM code * 2 + 1 FOR 2);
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
    code integer;
    pair bytea;
BEGIN
    IF trimmed !~ '[^\x01-\x7f]' THEN
        RETURN convert_to(trimmed, 'UTF8');
    END IF;
    IF trimmed !~ '[^\x01-\x7f%1$s]' THEN
        RETURN convert_to(trimmed, 'BIG5');
    END IF;
    FOREACH c IN ARRAY regexp_split_to_array(trimmed, '') LOOP
        code := ascii(c);
        IF code < 128 THEN
            key := key || convert_to(c, 'UTF8');
            CONTINUE;
        END IF;
        pair := CASE WHEN code < 65536 THEN substring()" +
            schema + R"(.big5_codes() FROM code * 2 + 1 FOR 2) ELSE '\x0000' END;
        IF pair OPERATOR(pg_catalog.=) '\x0000'::bytea THEN
            pair := '\xff'::bytea || substring(int4send(code) FROM 2 FOR 3);
        END IF;
        key := key || pair;
    END LOOP;
    RETURN key;
END $body$$create$, ranges);
END $install$)",
        // A text's Big5 sort key. Most keyed texts are codes of ASCII alone (as many bytes as characters in UTF-8),
        // whose key is their own bytes; written in SQL of immutable functions alone, the server writes the function
        // into each index and query in place of a call, so such a key costs it a fraction of a call of the function
        // above.
        "CREATE OR REPLACE FUNCTION " + schema + R"(.big5key(t text) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN octet_length(t) = length(t) THEN decode(replace(rtrim(t, ' '), '\', '\\'), 'escape')
            ELSE )" +
            schema + R"(.wide_big5key(t) END
$$)",
        // A number that a statement works out, as its N(width, decimals) field holds it: rounded to the decimals,
        // halves away from zero, and refused where the whole digits, the point and the sign pass the width.
        "CREATE OR REPLACE FUNCTION " + schema +
            R"(.fitted_number(value numeric, width integer, decimals integer) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    rounded numeric := round(value, decimals);
    digits integer := width - CASE WHEN decimals > 0 THEN decimals + 1 ELSE 0 END
                            - CASE WHEN rounded < 0 THEN 1 ELSE 0 END;
BEGIN
    IF rounded IS NOT NULL AND (digits < 1 OR abs(rounded) >= 10::numeric ^ digits) THEN
        RAISE EXCEPTION 'value % does not fit N(%,%)', value, width, decimals USING ERRCODE = '22003';
    END IF;
    RETURN rounded;
END $$)",
    };
    for (const sql::Function& function : sql::functions())
        statements << function.serverDefinitions;
    statements << comparisonCreation(schema);
    return statements;
}

} // namespace

QStringList functionCreation() {
    QStringList statements = functionStatements();
    statements << QString("COMMENT ON SCHEMA %1 IS '%2'").arg(functionSchema, functionsVersion());
    return statements;
}

QString functionsVersion() {
    static const QString version = [] {
        const QByteArray all = functionStatements().join('\n').toUtf8();
        return "functions " + QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex());
    }();
    return version;
}

QString functionsAreCurrent() {
    // The key function of earlier versions caught failed conversions, and so could not run in a parallel worker;
    // later it was one call for every key. Every other change shows in the digest that marks the schema.
    return QString("EXISTS (SELECT 1 FROM pg_proc WHERE oid = to_regprocedure('%1.big5key(text)') AND "
                   "proparallel = 's' AND prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql')) AND "
                   "coalesce(obj_description(to_regnamespace('%1')::oid, 'pg_namespace') OPERATOR(pg_catalog.=) "
                   "'%2', false)")
        .arg(functionSchema, functionsVersion());
}

QString keyDefinition() {
    return QString("SELECT md5(string_agg(prosrc, '/' ORDER BY proname)) FROM pg_proc WHERE pronamespace = "
                   "to_regnamespace('%1') AND proname IN ('big5key', 'wide_big5key', 'big5_codes')")
        .arg(functionSchema);
}

QString keyedIndexRebuilding() {
    // An index on the keys of an earlier key function would answer with the old keys.
    return QString(R"(DO $rebuild$
DECLARE
    keyed regclass;
BEGIN
    FOR keyed IN SELECT DISTINCT objid::regclass FROM pg_depend
                 WHERE classid = 'pg_class'::regclass AND refclassid = 'pg_proc'::regclass AND
                       refobjid = '%1.big5key(text)'::regprocedure LOOP
        EXECUTE 'REINDEX INDEX ' || keyed;
    END LOOP;
END $rebuild$)")
        .arg(functionSchema);
}

QStringList tableCreation(const QString& schema, const TableDefinition& table) {
    QStringList statements{bareTableCreation(schema, table)};
    for (const ServerIndex& index : indexesOf(schema, table))
        statements << index.creation;
    return statements;
}

QString bareTableCreation(const QString& schema, const TableDefinition& table) {
    QStringList columns{"rid bigserial PRIMARY KEY"};
    for (const Field& field : *table.columns)
        columns << columnDefinition(field);
    return QString("CREATE TABLE %1.%2 (%3)").arg(sql::quoted(schema), sql::quoted(table.name), columns.join(", "));
}

std::vector<ServerIndex> indexesOf(const QString& schema, const TableDefinition& table) {
    std::vector<ServerIndex> indexes;
    const auto add = [&](const Tag& tag, bool inBig5Order) {
        indexes.push_back({indexName(table, tag, inBig5Order), indexCreation(schema, table, tag, inBig5Order)});
    };
    for (const auto* tags : {&table.tags, &table.extraIndexes}) {
        for (const Tag& tag : *tags) {
            if (!isPrefixOfAnother(table, tag))
                add(tag, false);
            if (tags == &table.tags && hasText(table, tag))
                add(tag, true);
        }
    }
    return indexes;
}

QSet<QString> namesOfTagIndexes(const TableDefinition& table) {
    QSet<QString> names;
    for (const auto* tags : {&table.tags, &table.extraIndexes})
        for (const Tag& tag : *tags)
            names << indexName(table, tag, false) << indexName(table, tag, true);
    return names;
}

QString indexDesignOf(const QString& schema, const DatabaseDefinition& database) {
    QStringList statements;
    for (const TableDefinition& table : database.tables)
        for (const ServerIndex& index : indexesOf(schema, table))
            statements << index.creation;
    const QByteArray all = statements.join('\n').toUtf8();
    return "indexes " + QString::fromLatin1(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex());
}

} // namespace nv::pg
