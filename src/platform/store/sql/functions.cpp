#include "platform/store/sql/functions.h"

#include "platform/store/pg/definitions.h"
#include "platform/store/sql/extensions.h"

#include <QHash>

namespace nv::sql {

// Each store's own function where both give the same; otherwise the one given here: on the files a function of
// extensions.cpp registered on each connection, on the server one of the function schema, which the session's search
// path finds, made by definitions.cpp from the statements here.
const std::vector<Function>& functions() {
    using Result = Function::Result;
    const QString schema = pg::functionSchema;
    static const std::vector<Function> all{
        {"count", 1, 1, true, Result::Integer, "count(%1)", "count(%1)", false, {"count(*)", "count(rem)"}},
        {"sum", 1, 1, true, Result::Sum, "sum(%1)", "sum(%1)", false, {"sum(amount)", "sum(paid)"}},
        {"min",
         1,
         1,
         true,
         Result::FirstArgument,
         "min(%1)",
         "min(%1)",
         false,
         {"min(name)", "min(amount)", "min(day)", "min(rem)"}},
        {"max",
         1,
         1,
         true,
         Result::FirstArgument,
         "max(%1)",
         "max(%1)",
         false,
         {"max(name)", "max(amount)", "max(day)", "max(rem)"}},
        {"abs", 1, 1, false, Result::FirstArgument, "abs(%1)", "abs(%1)", false, {"abs(amount)"}, {}, files::magnitude},
        // The server's ifnull() stands for statements that the grammar does not hold.
        {"ifnull",
         2,
         2,
         false,
         Result::FirstKnown,
         "ifnull(%1)",
         "coalesce(%1)",
         false,
         {"ifnull(rem, '')", "ifnull(NULL, amount)"},
         {"CREATE OR REPLACE FUNCTION " + schema +
          ".ifnull(value anycompatible, otherwise anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE "
          "PARALLEL SAFE AS 'SELECT coalesce(value, otherwise)'"}},
        {"coalesce",
         2,
         -1,
         false,
         Result::FirstKnown,
         "coalesce(%1)",
         "coalesce(%1)",
         false,
         {"coalesce(NULL, name, 'x')"}},
        {"substr",
         2,
         3,
         false,
         Result::Text,
         "substr(%1)",
         "substr(%1)",
         false,
         {"substr(name, 1, 1)", "substr(rem, 2)", "substr(no, 1, 3)"}},
        {"length", 1, 1, false, Result::Integer, "length(%1)", "length(%1)", false, {"length(name)", "length(no)"}},
        {"instr",
         2,
         2,
         false,
         Result::Integer,
         "instr(%1)",
         "instr(%1)",
         false,
         {"instr(name, '公司')", "instr(rem, 'b')"},
         {"CREATE OR REPLACE FUNCTION " + schema +
          ".instr(t text, part text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
          "'SELECT strpos(t, part)'"}},
        {"trim", 1, 1, false, Result::Text, "trim(%1)", "btrim(%1)", false, {"trim(rem)"}},
        {"ltrim", 1, 1, false, Result::Text, "ltrim(%1)", "ltrim(%1)", false, {"ltrim(no)"}},
        {"rtrim", 1, 1, false, Result::Text, "rtrim(%1)", "rtrim(%1)", false, {"rtrim(rem)"}},
        {"upper", 1, 1, false, Result::Text, "upper(%1)", "upper(%1)", false, {"upper(no)", "upper(name)"}},
        {"lower", 1, 1, false, Result::Text, "lower(%1)", "lower(%1)", false, {"lower(no)", "lower(name)"}},
        {"replace", 3, 3, false, Result::Text, "replace(%1)", "replace(%1)", false, {"replace(name, '公司', '')"}},
        {"cut",
         2,
         2,
         false,
         Result::Text,
         "cut(%1)",
         "cut(%1)",
         false,
         {"cut(name, 4)", "cut(name, 3)"},
         {// At most `bytes` Big5 bytes, never half a character, without trailing blanks.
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
END $$)"},
         files::cut},
        {"undashed_instr",
         2,
         2,
         false,
         Result::Integer,
         "undashed_instr(%1)",
         "undashed_instr(%1)",
         false,
         {"undashed_instr(name, '12')"},
         {// Whether the text, with every '-' left out, contains the part: telephone numbers as written and dialled.
          // Built of strict functions alone, so that the server writes it into the query in place of a call.
          "CREATE OR REPLACE FUNCTION " + schema +
          ".undashed_instr(t text, part text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
          "'SELECT (strpos(replace(t, ''-'', ''''), part) > 0)::integer'"},
         files::containsUndashed},
        // The server's key is made with the indexes on it: definitions.cpp.
        {"big5key", 1, 1, false, Result::Key, "big5key(%1)", "big5key(%1)", false, {}, {}, files::sortKey},
        {"char", 1, 1, false, Result::Text, "char(%1)", "chr(%1)", false, {}},
        {"glob",
         2,
         2,
         false,
         Result::Logical,
         "glob(%1)",
         "glob(%1)",
         false,
         {"glob('a*', rem)", "glob('*[0-9]*', no)", "glob('?1', no)", "glob('[[]*', name)"},
         {// SQLite's glob(pattern, text): * for any run, ? for any one character, [...] for one of a set, and every
          // other sign, the backslash too, stands for itself; case counts. This one builds an expression of the
          // pattern for each text, and is called for a pattern with a set alone: glob() below.
          "CREATE OR REPLACE FUNCTION " + schema + R"(.glob_matches(pattern text, t text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    expression text := '';
    c text;
    inSet boolean := false;
BEGIN
    FOREACH c IN ARRAY regexp_split_to_array(pattern, '') LOOP
        IF inSet THEN
            expression := expression || CASE WHEN c OPERATOR(pg_catalog.=) '\' THEN '\\' ELSE c END;
            inSet := c OPERATOR(pg_catalog.<>) ']';
        ELSIF c OPERATOR(pg_catalog.=) '*' THEN
            expression := expression || '.*';
        ELSIF c OPERATOR(pg_catalog.=) '?' THEN
            expression := expression || '.';
        ELSIF c OPERATOR(pg_catalog.=) '[' THEN
            expression := expression || '[';
            inSet := true;
        ELSE
            expression := expression || regexp_replace(c, '([.^$+(){}|\\[\]*?])', '\\\1');
        END IF;
    END LOOP;
    RETURN t ~ ('^' || expression || '$');
END $$)",
          // The pattern with the sets that stand for one sign ([[], [*] and [?], as a search writes them) marked by
          // the control characters 1 to 3, and the signs of LIKE made its own.
          "CREATE OR REPLACE FUNCTION " + schema + R"(.glob_marked(pattern text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT replace(replace(replace(replace(replace(replace(pattern, '\', '\\'), '%', '\%'), '_', '\_'),
       '[[]', chr(1)), '[*]', chr(2)), '[?]', chr(3))
$$)",
          // The glob pattern as one of LIKE, or NULL where it has another set.
          "CREATE OR REPLACE FUNCTION " + schema + R"(.glob_as_like(pattern text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN strpos()" +
              schema + R"(.glob_marked(pattern), '[') > 0 THEN NULL
            ELSE translate(translate()" +
              schema + R"(.glob_marked(pattern), '*?', '%_'), chr(1) || chr(2) || chr(3), '[*?')
       END
$$)",
          // Written in SQL, the server writes it into the query in place of a call: a pattern given once for a
          // search is made a LIKE pattern once, and a search of a beginning reads the texts as a LIKE scan does.
          "CREATE OR REPLACE FUNCTION " + schema + R"(.glob(pattern text, t text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN )" +
              schema + R"(.glob_as_like(pattern) IS NULL THEN )" + schema + R"(.glob_matches(pattern, t)
            ELSE t OPERATOR(pg_catalog.~~) )" +
              schema + R"(.glob_as_like(pattern) END
$$)"}},
    };
    return all;
}

const Function* functionNamed(const QString& name) {
    static const QHash<QString, const Function*> byName = [] {
        QHash<QString, const Function*> made;
        for (const Function& function : functions())
            made.insert(function.name, &function);
        return made;
    }();
    return byName.value(name, nullptr);
}

} // namespace nv::sql
