#pragma once

#include "platform/report/composer.h"
#include "platform/script/script_host.h"

#include <map>
#include <tuple>

namespace nv::report {

/// The rows from `begin` up to, and not with, `end`.
struct Span {
    int begin = 0;
    int end = 0;

    int count() const { return end - begin; }
    auto operator<=>(const Span&) const = default;
};

/// Where in the report a band is printed.
struct Context {
    int row = 0;   ///< Past the last row, every field is empty.
    Span band;     ///< What `sum` and `$count` cover.
    Span document; ///< The rows that share their `each` keys.
    const Group* group = nullptr;
    Span pageRows;
    int page = 1;
    int pages = 1;
    int pagesInAll = 1;
    bool isFiller = false; ///< A blank row that fills up a slip.

    auto operator<=>(const Context&) const = default;
};

/// A value as it is printed.
struct Shown {
    QString text;
    Value value;
};

/// Gives contents their values. Failures throw LayoutError.
class Evaluator {
public:
    Evaluator(const Layout& layout, const RowList& rows, const Surroundings& surroundings);

    Value valueOf(const Content& content, const Context& context);
    /// `mask` serves the holes that have none of their own.
    Shown show(const Content& content, const Mask& mask, const Context& context);
    bool holds(const Conditions& conditions, const Context& context);
    /// Whether anything has asked about the page since the last call. That is known only after the pages are broken.
    bool askedAboutPage() { return std::exchange(askedAboutPage_, false); }
    /// How many times anything has asked about the page so far: what did not change it over some setting did not
    /// depend on the page.
    int questionsAboutPage() const { return questionsAboutPage_; }
    /// The kind of value that `content` has in every row, where that is known without reading one: text where it
    /// is not a bare value, the field's own kind where it is a bare field.
    std::optional<Value::Kind> kindOf(const Content& content) const;

private:
    class Names;

    void noteQuestionAboutPage();
    void noteQuestionAboutPlace() { ++questionsAboutPlace_; }

    Value scripted(const Expression& expression, const Context& context);
    Value runScript(const Expression& expression, const Context& context);
    const nv::Expression& compiled(const Expression& expression);
    Value valueOf(const Expression& expression, const Context& context);
    std::optional<Value> lookUp(const QString& name, const Expression& within, const Context& context);
    std::optional<Value> builtIn(const QString& name, const Context& context);
    Value defined(const Content& definition, const Place& place, const Context& context);
    Decimal sumOf(const Sum& sum, const Context& context);
    int countOf(const Context& context);
    QString criteria(const Context& context);
    Shown masked(Value value, const Mask& mask) const;

    const Layout& layout_;
    const RowList& rows_;
    const Surroundings& surroundings_;
    QHash<QString, int> fields_;
    std::map<const Expression*, std::vector<Decimal>> sumsBefore_; ///< For each row, the sum of those before it.
    std::vector<int> countedBefore_; ///< For each row, how many rows of data come before it.
    std::map<const Expression*, nv::Expression> compiled_;
    /// A script's value where it was worked out, and whether it asked about the page: laying out measures a band
    /// several times in the same place, and each pass would otherwise run the script again.
    struct Worked {
        Value value;
        bool askedAboutPage = false;
        bool askedAboutPlace = false;
    };
    /// The script, the place and how deep in definitions it was asked for.
    using ScriptSpot = std::tuple<const Expression*, Context, int>;
    std::map<ScriptSpot, Worked> worked_;
    /// A definition that asked nothing about its place (a field, a group, a sum, the page) means the same
    /// everywhere, as the letterhead's line of the office's contacts does: it is worked out once for the report, not
    /// once for each page that it heads.
    std::map<const Content*, Value> constant_;
    int questionsAboutPlace_ = 0; ///< So far: what did not change it over some working out did not depend on the place.
    bool askedAboutPage_ = false;
    int questionsAboutPage_ = 0;
    int depth_ = 0;
    int steps_ = 0;
};

} // namespace nv::report
