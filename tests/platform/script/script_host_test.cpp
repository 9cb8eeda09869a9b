/*
 * Small programs are run through a ScriptHost, and their values, errors and effects on C++
 * variables, objects and cursors are checked. The Script fixture gives each test a fresh host and
 * scope, with one function that returns its argument and one that throws. run gives a program's
 * value, and failureOf turns the expected ScriptError into something to compare. Expressions go
 * another way: they are compiled once and then evaluated against the scope's current row and
 * variables.
 */
#include "platform/script/cursor_object.h"
#include "platform/script/script_host.h"
#include "platform/store/cursor.h"
#include "support/printing.h"

#include <thread>

namespace nv {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

class Control : public Scriptable {
public:
    // Names are compared in lower case only, though the programs below write Label1 and CAPTION,
    // so this relies on the host to hand names over in lower case.
    Scriptable* member(const QString& name) override { return name == "label1" ? child.get() : nullptr; }
    std::optional<Value> getProperty(const QString& name) override {
        return name == "caption" ? std::optional(caption) : std::nullopt;
    }
    bool putProperty(const QString& name, const Value& value) override {
        if (name == "caption")
            caption = value;
        return name == "caption";
    }
    bool hasMethod(const QString& name) override { return name == "release"; }
    Value callMethod(const QString&, const Values& arguments) override {
        // The child is destroyed while a program may still hold a reference to it, which is what
        // the test of ended objects needs.
        child.reset();
        return static_cast<int>(arguments.size());
    }

    Value caption;
    std::unique_ptr<Control> child;
};

class Script : public testing::Test {
protected:
    Script() {
        host.define("same", [](const Arguments& given) { return given.at(0); });
        host.define("refuse", [](const Arguments&) -> ScriptValue { throw Error("不可以"); });
    }
    Value run(const QString& source) { return host.run(source, "Scr_ctm.js", scope).value(); }
    ScriptError failureOf(const QString& source) {
        try {
            run(source);
        } catch (const ScriptError& error) {
            return error;
        }
        ADD_FAILURE() << "no error from " << source.toStdString();
        // Reached only when nothing was thrown. The blank error lets the caller go on to its own
        // comparisons after the failure has been recorded.
        return {"", 0, ""};
    }

    ScriptHost host;
    ScriptScope scope;
};

TEST_F(Script, ValuesCrossBothWays) {
    // Binary arithmetic gives 0.30000000000000004 for 0.1 + 0.2, and the decimal must come out as
    // 0.3. Months in JavaScript count from 0, so month 1 is February, and the time of day is
    // dropped. Both null and an invalid date become the empty Date.
    const std::pair<const char*, Value> cases[] = {
        {"'許功蓋 堃'", "許功蓋 堃"},
        {"0.1 + 0.2", "0.3"_dec},
        {"1234567.89 - 1234567", "0.89"_dec},
        {"-99999999999.9999", "-99999999999.9999"_dec},
        {"9007199254740991", 9007199254740991LL},
        {"1 < 2", true},
        {"new Date(2005, 1, 22, 23, 59)", Date(2005, 2, 22)},
        {"new Date(1950, 4, 1, 12)", Date(1950, 5, 1)},
        {"null", Date()},
        {"new Date('x')", Date()},
        {"same([1, [2, 'a']])[1][1]", "a"},
    };
    // Nesting the call sends each value into C++ and back twice before it is returned, so a loss
    // in either direction shows.
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(run(QString("return same(same(%1))").arg(source)), expected) << source;
    // Infinity, a plain object and an array that contains itself have no Value to become. The last
    // would also never end if its elements were simply followed.
    for (const char* source : {"same(1 / 0)", "same({})", "var a = []; a[0] = a; same(a)"})
        EXPECT_EQ(failureOf(source).line, 1) << source;
}

TEST_F(Script, NamesAreFoundInAnyCaseAndAssignmentsReachTheirOwner) {
    Value title = "翠嶺";
    host.defineVariable(
        "_xTitle", [&] { return title; }, [&](const Value& value) { title = value; });
    // Without a function for setting it, the variable can be read but not assigned, which the last
    // check relies on.
    host.defineVariable("_xprogram", [] { return "NV"; });
    host.define("date", [](const Arguments&) { return Date(2005, 2, 22); });
    scope.variables["nChoice"] = 0;

    // The two dates are the same day, so nchoice becomes 0 + 6. "var same" is hoisted and takes
    // the lower-case name for this whole program, but SAME in capitals still reaches the function.
    // The next run finds both declared names as they were.
    run("_XTITLE += SAME('商行'); nchoice = DATE() - new Date(2005, 1, 22) + 6; var same = 1; let _xprogram = 2");
    EXPECT_EQ(title, Value("翠嶺商行"));
    EXPECT_EQ(scope.variables["nChoice"], Value(6));
    EXPECT_EQ(run("return same(_xprogram)"), Value("NV")) << "a program's declarations end with it";
    EXPECT_EQ(failureOf("_xprogram = 'x'").reason, "無法設定 _xprogram");
}

TEST_F(Script, ObjectsAreReachedInAnyCaseAndSafelyAfterTheirEnd) {
    Control form;
    form.child = std::make_unique<Control>();
    scope.objects["ooKey"] = &form;
    host.define("isform", [&](const Arguments& given) { return given.at(0).object() == &form; });

    EXPECT_EQ(run("ookey.Label1.CAPTION = '姓名'; return isform(ooKey) && ooKey.label1 === ooKey.LABEL1"), Value(true));
    EXPECT_EQ(form.child->caption, Value("姓名"));
    EXPECT_EQ(failureOf("ooKey.captoin = 1").reason, "無法設定 captoin");

    // "kept" is assigned without a declaration and so outlives the run. Release then destroys the
    // child it refers to.
    EXPECT_EQ(run("kept = ooKey.label1; return ooKey.Release(1, 2)"), Value(2));
    form.child = std::make_unique<Control>();
    // The new child answers under the old name, while the reference kept from before must fail,
    // even if the new child should lie at the same address as the old one.
    EXPECT_EQ(failureOf("ooKey.label1.caption; kept.caption").reason, "此物件已不存在");
}

TEST_F(Script, ErrorsNameTheFileAndTheLine) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"var a = 1\nvar b = (;\n", 2, "SyntaxError"}, {"if (true) {\n  same(1)\n", 2, "SyntaxError"},
        {"\n\nnothing()\n\n", 3, "nothing"},           {"function f() {\n  refuse()\n}\nf()", 2, "不可以"},
        {"same(1)\nthrow '停'\n\n", 2, "停"},          {"function f() { f(); f() }\nf()", 1, "RangeError"},
    };
    for (const auto& [source, line, reason] : cases) {
        const ScriptError error = failureOf(source);
        EXPECT_THAT(error.what(), HasSubstr("Scr_ctm.js 第 " + std::to_string(line) + " 行")) << source;
        EXPECT_THAT(error.what(), HasSubstr(reason));
    }
    EXPECT_EQ(run("try { refuse() } catch (e) { return e.message }"), Value("不可以"));
}

TEST_F(Script, CheckingRunsNothing) {
    int calls = 0;
    host.define("touch", [&](const Arguments&) { return ++calls; });
    EXPECT_FALSE(host.check("touch()\nreturn unknown", "a.js"));
    // This text would close a function wrapped around it and put a call outside. Whatever the
    // check answers, the count below must stay at 0.
    host.check("}); __names.touch(); (function () {", "a.js");
    EXPECT_EQ(host.check("touch()\n\nif (", "a.js").value().line, 3);
    EXPECT_EQ(calls, 0);
}

TEST_F(Script, RunsNestAndSeeTheirCallersVariables) {
    host.define("open", [&](const Arguments& given) {
        // The inner run has a "name" of its own but no nChoice, so nChoice comes from the caller,
        // where setVariable has just made it 6. Once the inner run ends, "name" means the outer
        // one again.
        ScriptScope inner{.variables = {{"name", "inner"}}};
        host.setVariable("NCHOICE", 6);
        return host.run(given.text(0), "inner.js", inner);
    });
    scope.variables = {{"name", "outer"}, {"nChoice", 0}};
    EXPECT_EQ(run("'use strict'; return open('return name + nChoice') + name"), Value("inner6outer"));
    EXPECT_EQ(failureOf("\nopen('refuse()')").message(), "Scr_ctm.js 第 2 行: inner.js 第 1 行: 不可以");
    EXPECT_EQ(host.runCommand("name + '!';", scope).value(), Value("outer!"));
    // nChoice is still 6 from the first run, so the condition holds and the assignment reaches the
    // scope that was passed.
    host.runCommand("if (nChoice) name = 'set'", scope);
    EXPECT_EQ(scope.variables["name"], Value("set"));
}

TEST_F(Script, AnEndlessProgramIsStoppedButAWaitingOneIsNot) {
    host.setTimeLimit(200ms);
    host.define("wait", [](const Arguments&) {
        // The wait is longer than the limit of 200ms but is spent in C++, so it must not count
        // against the program: 6 and nine steps make 15.
        std::this_thread::sleep_for(500ms);
        return 6;
    });
    // The second program catches what is thrown inside its loop, so the stop must be one that a
    // catch cannot swallow.
    for (const char* source : {"for (;;) {}", "while (true) try { for (;;) same(1) } catch (e) {}"})
        EXPECT_EQ(failureOf(source).reason, "執行時間過久,已停止") << source;
    EXPECT_THROW(host.evaluate(host.compile("(() => { for (;;); })()"), scope), ScriptError);
    EXPECT_EQ(run("var n = wait(); for (var i = 0; i < 9; ++i) ++n; return n"), Value(15));
}

TEST_F(Script, NothingOutsideIsInReach) {
    for (const char* name : {"Qt", "XMLHttpRequest", "require", "console", "print", "host"})
        EXPECT_EQ(run(QString("return typeof ") + name), Value("undefined")) << name;
}

TEST_F(Script, ExpressionsFollowTheRowAndTheVariables) {
    Cursor rows = Cursor::of({"amount N(20,4)", "payamo N(14,2)"});
    rows.append().set("amount", "100.1"_dec).set("payamo", 100);
    rows.append().set("amount", "123456789012345.6789"_dec);
    scope.variables["nRate"] = 2;
    // The comment at the end must not swallow anything that is put after the text when it is
    // compiled. The expression is compiled once and reads the row afresh each time: (100.1 - 100)
    // * 2 is 0.2, and with payamo at 0 it is 200.2.
    const Expression open = host.compile("(AMOUNT - payamo) * nrate // 未繳");

    scope.row = &rows.at(0);
    EXPECT_EQ(host.evaluate(open, scope), Value("0.2"_dec));
    rows.at(0).set("payamo", 0);
    EXPECT_EQ(host.evaluate(open, scope), Value("200.2"_dec));
    scope.row = &rows.at(1);
    // The 19 digits are more than a double can hold, so a field standing alone must come through
    // as the decimal it is.
    EXPECT_EQ(host.evaluate(host.compile("Amount"), scope), Value("123456789012345.6789"_dec));
    EXPECT_EQ(host.evaluate(host.compile("true"), scope), Value(true));

    // "1) + (2" would be valid if it were simply put between brackets, so the text has to be
    // judged by itself.
    for (const char* text : {"1 +", "1) + (2", ""})
        EXPECT_THROW(host.compile(text), ScriptError) << text;
    // payamo was not set in this row and counts as 0, so the last one divides by zero. An
    // assignment is refused as well, so evaluating cannot change the row.
    for (const char* text : {"unknown", "refuse()", "amount = 1", "[1]", "1 / payamo"})
        EXPECT_THROW(host.evaluate(host.compile(text), scope), ScriptError) << text;
}

/// The plain forms that layouts use most are worked out without the engine, as the engine works them out; where
/// JavaScript would make something less plain of the values, a text against a number or a fraction, it still does.
TEST_F(Script, PlainExpressionsNeedNoEngineAndComeOutAsItMakesThem) {
    Cursor rows = Cursor::of({"sex N(1)", "ctmname C(20)", "clsdate D", "amount N(14,2)", "paid L"});
    rows.append().set("sex", 1).set("ctmname", "王小明").set("clsdate", Date(2025, 6, 1)).set("amount", "10.5"_dec);
    rows.append().set("sex", 2).set("paid", true).set("amount", 3);
    const QStringList plain{R"(sex == 1 ? "男" : "女")",
                            "clsdate ? '結案:' : '未結案'",
                            R"(ctmname || "無名")",
                            "!paid && sex != 2",
                            "amount >= 10.5 && amount < 11",
                            "sex === 1 || sex !== 2 ? 1 : 20",
                            "(ctmname <= 'B') ? paid : !paid",
                            "sex || 0",
                            "paid == false"};
    const QStringList engine{"sex == '1'", "amount || 0", "amount && 0.5", "clsdate || 0",
                             "Math.max(sex, 1) == 1 ? 'a' : 'b'"};
    std::vector<std::vector<Value>> found(rows.count());
    for (int row = 0; row < rows.count(); ++row) {
        scope.row = &rows.at(row);
        for (const QString& text : plain)
            found[row].push_back(host.evaluate(host.compile(text), scope));
    }
    // This has to be asked before the comparison below, which starts the engine.
    EXPECT_FALSE(host.hasStarted());
    for (int row = 0; row < rows.count(); ++row) {
        scope.row = &rows.at(row);
        for (qsizetype at = 0; at < plain.size(); ++at)
            EXPECT_EQ(found[row][at], host.evaluate(host.compile('[' + plain[at] + "][0]"), scope))
                << plain[at].toStdString() << " in row " << row;
        for (const QString& text : engine)
            EXPECT_EQ(host.evaluate(host.compile(text), scope), host.evaluate(host.compile('[' + text + "][0]"), scope))
                << text.toStdString() << " in row " << row;
    }
    EXPECT_TRUE(host.hasStarted());
}

TEST_F(Script, AProgramWalksAndChangesACursor) {
    auto rows = std::make_shared<Cursor>(Cursor::of({"ctmno C(4)", "amount N(6,2)", "count N(3,0)"}));
    for (const char* number : {"A", "B", "C"})
        rows->append().set("ctmno", number).set("amount", "1.1"_dec);
    host.define("rows", [&](const Arguments&) { return std::make_shared<CursorObject>(rows); });

    // B is deleted, so C becomes record 2 and the new row record 3. Its name is cut to 王大 by the
    // width of 4, and 2.005 is stored as 2.01, hence 1.1 + 1.1 + 2.01 = 4.21. The column "count"
    // shares its name with a method and is reached through get and set. field counts from 1.
    EXPECT_EQ(run(R"(var c = rows(), seen = '', total = 0
        if (c.locate('CTMNO', 'B')) c.delete()
        c.append(); c.CtmNo = '王大明'; c.amount = 2.005; c.set('count', 7)
        for (c.top(); !c.eof(); c.skip()) { seen += c.recno() + c.ctmno; total += c.amount }
        c.bottom()
        return [seen, same(total), c.count(), c.get('count'), c.go(9), c.field(2)].join())"),
              Value("1A2C3王大,4.21,3,7,false,amount"));
    EXPECT_EQ(rows.use_count(), 1) << "the object ended with the run";
    EXPECT_EQ(failureOf("rows().amount = 1").reason, "沒有目前的記錄");
    // The amount has room for six places, two of them decimals, so a million does not fit, and the
    // error names the line of the assignment.
    EXPECT_EQ(failureOf("var c = rows(); c.top()\nc.amount = 1e6").line, 2);
}

} // namespace
} // namespace nv
