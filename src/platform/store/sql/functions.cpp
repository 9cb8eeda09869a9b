#include "platform/store/sql/functions.h"

#include <QHash>

namespace nv::sql {

// Each store's own function where both give the same, otherwise the one that the store is given: on the files in
// extensions.cpp, on the server in the function schema (definitions.cpp), which the session's search path finds.
const std::vector<Function>& functions() {
    using Result = Function::Result;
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
        {"abs", 1, 1, false, Result::FirstArgument, "abs(%1)", "abs(%1)", false, {"abs(amount)"}},
        {"ifnull",
         2,
         2,
         false,
         Result::FirstKnown,
         "ifnull(%1)",
         "coalesce(%1)",
         false,
         {"ifnull(rem, '')", "ifnull(NULL, amount)"}},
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
         {"instr(name, '公司')", "instr(rem, 'b')"}},
        {"trim", 1, 1, false, Result::Text, "trim(%1)", "btrim(%1)", false, {"trim(rem)"}},
        {"ltrim", 1, 1, false, Result::Text, "ltrim(%1)", "ltrim(%1)", false, {"ltrim(no)"}},
        {"rtrim", 1, 1, false, Result::Text, "rtrim(%1)", "rtrim(%1)", false, {"rtrim(rem)"}},
        {"upper", 1, 1, false, Result::Text, "upper(%1)", "upper(%1)", false, {"upper(no)", "upper(name)"}},
        {"lower", 1, 1, false, Result::Text, "lower(%1)", "lower(%1)", false, {"lower(no)", "lower(name)"}},
        {"replace", 3, 3, false, Result::Text, "replace(%1)", "replace(%1)", false, {"replace(name, '公司', '')"}},
        {"cut", 2, 2, false, Result::Text, "cut(%1)", "cut(%1)", false, {"cut(name, 4)", "cut(name, 3)"}},
        {"undashed_instr",
         2,
         2,
         false,
         Result::Integer,
         "undashed_instr(%1)",
         "undashed_instr(%1)",
         false,
         {"undashed_instr(name, '12')"}},
        {"big5key", 1, 1, false, Result::Key, "big5key(%1)", "big5key(%1)", false, {}},
        {"char", 1, 1, false, Result::Text, "char(%1)", "chr(%1)", false, {}},
        {"glob",
         2,
         2,
         false,
         Result::Logical,
         "glob(%1)",
         "glob(%1)",
         false,
         {"glob('a*', rem)", "glob('*[0-9]*', no)", "glob('?1', no)"}},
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
