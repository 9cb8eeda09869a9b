/*
 * Works out what a layout's expressions mean at a given row, band and page, and turns the results
 * into printed text. Each hole's expression is answered by lookUp when it is a name known there,
 * and otherwise by a script, whose own names come back through lookUp. Results are cached, and the
 * caches rest on the questions noted about place and page: code that reads the context must note
 * its question, or a value would be reused where it does not hold. Caches are keyed by addresses
 * within the layout, so the layout must outlive the evaluator and stay unchanged.
 */
#include "platform/report/evaluator.h"

#include <QScopedValueRollback>

namespace nv::report {
namespace {

constexpr int deepestDefinition = 20;
// Depth alone does not bound the work: definitions that each name the one before twice could
// double it at each level, about a million steps after 20.
constexpr int mostStepsToAValue = 2000;
constexpr qsizetype longestText = 2'000'000;
/// Scripts reckon in binary fractions; this many decimals keep what they mean and drop the noise.
constexpr int scriptDecimals = 6;
// On reaching this size the cache is emptied whole, not entry by entry.
constexpr size_t mostScriptsKept = 4096;

QString longDate(Date date, DateFormat format) {
    if (date.isEmpty())
        return {};
    const QString era = format == DateFormat::Roc ? "中華民國 " : "";
    return era + QString("%1 年 %2 月 %3 日").arg(date.yearIn(format)).arg(date.month()).arg(date.day());
}

int decimalsOf(const Mask& mask, const Surroundings& surroundings) {
    switch (mask.kind) {
    case Mask::Kind::Money:
        return surroundings.moneyDecimals;
    case Mask::Kind::Price:
        return surroundings.priceDecimals;
    case Mask::Kind::Quantity:
        return surroundings.quantityDecimals;
    case Mask::Kind::Total:
        return surroundings.totalDecimals;
    default:
        return mask.decimals;
    }
}

// The row may lie past the last one, so the running spans stop at the document's end. With row 4
// in a document of rows 2 up to 9, DocumentSoFar is {2, 5}: rows 2, 3 and 4.
Span spanOf(Sum::Over over, const Context& context) {
    const int soFar = std::min(context.row + 1, context.document.end);
    switch (over) {
    case Sum::Over::Document:
        return context.document;
    case Sum::Over::Page:
        return context.pageRows;
    case Sum::Over::DocumentSoFar:
        return {context.document.begin, soFar};
    case Sum::Over::GroupSoFar:
        return {context.band.begin, soFar};
    default:
        return context.band;
    }
}

} // namespace

Evaluator::Evaluator(const Layout& layout, const RowList& rows, const Surroundings& surroundings)
    : layout_(layout), rows_(rows), surroundings_(surroundings) {
    // Where two columns share a name, the later one wins.
    for (int index = 0; index < rows.columns().count(); ++index)
        fields_.insert(rows.columns().at(index).name, index);
}

Value Evaluator::valueOf(const Content& content, const Context& context) {
    // A bare hole without a mask keeps its kind, so a number can still be summed or compared;
    // anything else becomes text.
    if (content.isValue() && content.parts[0].mask.kind == Mask::Kind::None)
        return valueOf(*content.parts[0].hole, context);
    return show(content, {}, context).text;
}

Shown Evaluator::show(const Content& content, const Mask& mask, const Context& context) {
    QString text;
    for (const Content::Part& part : content.parts) {
        text += part.text;
        if (!part.hole)
            continue;
        // The caller's mask reaches only a bare value without one of its own, but its wish to
        // blank zeros is added to whatever mask the value has.
        Mask own = part.mask.kind == Mask::Kind::None && content.isValue() ? mask : part.mask;
        own.blankWhenZero = part.mask.blankWhenZero || (content.isValue() && mask.blankWhenZero);
        Shown shown = masked(valueOf(*part.hole, context), own);
        // Only a bare value hands on its typed value; text mixed with holes returns an empty one.
        if (content.isValue())
            return shown;
        if ((text += shown.text).size() > longestText)
            throw LayoutError(part.hole->place, "文字太長");
    }
    return {text, {}};
}

bool Evaluator::holds(const Conditions& conditions, const Context& context) {
    // An empty list holds, and the first condition that fails ends the search.
    return std::ranges::all_of(conditions, [&](const Condition& condition) {
        return valueOf(condition.content, context).flag() == condition.wanted;
    });
}

Shown Evaluator::masked(Value value, const Mask& mask) const {
    switch (value.kind()) {
    case Value::Kind::Text:
        return {value.text(), {}};
    case Value::Kind::Logical:
        return {value.flag() ? "是" : mask.blankWhenZero ? "" : "否", {}};
    case Value::Kind::Date:
        if (mask.kind == Mask::Kind::LongDate)
            return {longDate(value.date(), surroundings_.dateFormat), {}};
        return {value.date().toString(surroundings_.dateFormat), value};
    case Value::Kind::Number:
        break;
    }
    const int decimals = decimalsOf(mask, surroundings_);
    // Rounding comes before the test for zero, so 0.004 at two decimals counts as zero and can be
    // left blank. The returned value stays unrounded; only the text is rounded.
    const Decimal number = mask.isForNumbers() ? value.number().rounded(decimals) : value.number();
    if (mask.blankWhenZero && number.isZero())
        return {};
    return {mask.isForNumbers() ? number.toGroupedString(decimals) : number.toString(), value};
}

/// Lets a script see what a bare name sees.
class Evaluator::Names : public Scriptable {
public:
    Names(Evaluator& evaluator, const Expression& expression, const Context& context)
        : evaluator_(evaluator), expression_(expression), context_(context) {}

    std::optional<Value> getProperty(const QString& name) override {
        try {
            return evaluator_.lookUp(name, expression_, context_);
        } catch (const LayoutError& error) {
            // Kept as well as thrown: runScript prefers this copy to the error that comes out of
            // the script host, so the place of the inner failure survives.
            fault = error;
            throw;
        }
    }

    std::optional<LayoutError> fault; ///< In a definition or a sum, whose own line is the one to name.

private:
    Evaluator& evaluator_;
    const Expression& expression_;
    const Context& context_;
};

// The page is part of the place, so a definition that asks for it must not be kept as a constant
// either.
void Evaluator::noteQuestionAboutPage() {
    askedAboutPage_ = true;
    ++questionsAboutPage_;
    noteQuestionAboutPlace();
}

std::optional<Value::Kind> Evaluator::kindOf(const Content& content) const {
    if (!content.isValue() || content.parts[0].mask.kind != Mask::Kind::None)
        return Value::Kind::Text;
    const Expression& expression = *content.parts[0].hole;
    // Definitions hide fields of the same name in lookUp, so they are ruled out first here too.
    if (!expression.isName || layout_.definitions.contains(expression.source))
        return std::nullopt;
    if (const int field = fields_.value(expression.source, -1); field >= 0)
        return rows_.columns().at(field).emptyValue().kind();
    return std::nullopt;
}

Value Evaluator::valueOf(const Expression& expression, const Context& context) {
    // A name that lookUp does not know is still tried as a script.
    if (expression.isName)
        if (auto value = lookUp(expression.source, expression, context))
            return *value;
    return scripted(expression, context);
}

Value Evaluator::scripted(const Expression& expression, const Context& context) {
    // A plain expression, as a column's {sex == 1 ? "男" : "女"}, is worked out again at each place.
    if (compiled(expression).isPlain())
        return runScript(expression, context);
    // The key holds the whole context, so the same script on another row or page is worked out
    // afresh.
    const ScriptSpot spot{&expression, context, depth_};
    if (const auto known = worked_.find(spot); known != worked_.end()) {
        // A remembered answer must repeat the questions it once asked, or a definition around it
        // would pass for constant and the layout would miss its dependence on the page.
        if (known->second.askedAboutPlace)
            noteQuestionAboutPlace();
        if (known->second.askedAboutPage)
            noteQuestionAboutPage();
        return known->second.value;
    }
    // The flag is cleared to learn whether this script itself asks about the page. The earlier
    // state is merged back on success and on failure alike, so that askedAboutPage() loses
    // nothing.
    const bool askedBefore = std::exchange(askedAboutPage_, false);
    const int questionsBefore = questionsAboutPlace_;
    try {
        Value value = runScript(expression, context);
        // The places asked for again lie close together, and a report of a million rows would keep every one.
        if (worked_.size() >= mostScriptsKept)
            worked_.clear();
        worked_[spot] = {value, askedAboutPage_, questionsAboutPlace_ != questionsBefore};
        askedAboutPage_ |= askedBefore;
        return value;
    } catch (...) {
        askedAboutPage_ |= askedBefore;
        throw;
    }
}

Value Evaluator::runScript(const Expression& expression, const Context& context) {
    Names names(*this, expression, context);
    try {
        ScriptScope scope{.names = &names};
        const Value value = surroundings_.scripts.evaluate(compiled(expression), scope);
        // For example, 0.1 + 0.2 comes out of binary arithmetic as 0.30000000000000004 and is
        // rounded to 0.3.
        return value.kind() == Value::Kind::Number ? Value(value.number().rounded(scriptDecimals)) : value;
    } catch (const Error& error) {
        throw names.fault.value_or(LayoutError(expression.place, error.message()));
    }
}

// The reference stays good while nested scripts add their own entries, since a std::map does not
// move its elements.
const nv::Expression& Evaluator::compiled(const Expression& expression) {
    try {
        auto compiled = compiled_.find(&expression);
        if (compiled == compiled_.end())
            compiled = compiled_.emplace(&expression, surroundings_.scripts.compile(expression.source)).first;
        return compiled->second;
    } catch (const Error& error) {
        throw LayoutError(expression.place, error.message());
    }
}

// The order decides which meaning wins: a definition, a field, the sums, caption and criteria, a
// variable, then the built-in names. An empty result means that the name is unknown.
std::optional<Value> Evaluator::lookUp(const QString& name, const Expression& within, const Context& context) {
    if (const auto definition = layout_.definitions.find(name); definition != layout_.definitions.end())
        return defined(definition->second, within.place, context);
    if (const int field = fields_.value(name, -1); field >= 0) {
        noteQuestionAboutPlace();
        return context.row < rows_.count() ? rows_.at(context.row).at(field) : rows_.columns().at(field).emptyValue();
    }
    if (name.startsWith(u"$sum") || name == u"$caption" || name == u"$criteria")
        noteQuestionAboutPlace();
    if (name.startsWith(u"$sum")) {
        // The digits index the sums of the expression being worked out, so $sum2 is its third; an
        // index past the end leaves the name unknown.
        const size_t index = name.mid(4).toUInt();
        return index < within.sums.size() ? std::optional<Value>(sumOf(within.sums[index], context)) : std::nullopt;
    }
    if (name == u"$caption")
        return context.group ? defined(context.group->caption, within.place, context) : Value();
    // criteria() raises the depth to 1, so a criterion that names $criteria does not start the
    // list again.
    if (name == u"$criteria" && depth_ == 0)
        return criteria(context);
    if (const auto variable = surroundings_.variables.find(name); variable != surroundings_.variables.end())
        return variable->second;
    return builtIn(name, context);
}

std::optional<Value> Evaluator::builtIn(const QString& name, const Context& context) {
    // $today and $title are the same everywhere and note nothing, so definitions built on them
    // alone can be kept.
    if (name == u"$row" || name == u"$grouprow" || name == u"$count")
        noteQuestionAboutPlace();
    if (name == u"$row")
        return context.row - context.document.begin + 1;
    // Rows count from 1 within their span: row 4 of a band that begins at 2 is number 3.
    if (name == u"$grouprow")
        return context.row - context.band.begin + 1;
    if (name == u"$count")
        return countOf(context);
    if (name == u"$today")
        return surroundings_.today;
    if (name == u"$title")
        return Value();
    if (name != u"$page" && name != u"$pages" && name != u"ntotpage")
        return std::nullopt;
    noteQuestionAboutPage();
    return name == u"$page" ? context.page : name == u"$pages" ? context.pages : context.pagesInAll;
}

Value Evaluator::defined(const Content& definition, const Place& place, const Context& context) {
    if (const auto known = constant_.find(&definition); known != constant_.end())
        return known->second;
    // The steps start again with each outermost definition and are shared by all that it leads to.
    steps_ = depth_ == 0 ? 0 : steps_ + 1;
    if (depth_ > deepestDefinition || steps_ > mostStepsToAValue)
        throw LayoutError(place, "let 的定義互相引用");
    const QScopedValueRollback deeper(depth_, depth_ + 1);
    const int questionsBefore = questionsAboutPlace_;
    Value value = valueOf(definition, context);
    // An unchanged counter proves that nothing on the way read the context, so the value can serve
    // every place.
    if (questionsAboutPlace_ == questionsBefore)
        constant_.emplace(&definition, value);
    return value;
}

// Running totals are built once for each operand, and a span's sum is then one subtraction. Values
// 5, 7 and 3 give 0, 5, 12, 15, so the span {1, 3} is 15 - 5 = 10.
Decimal Evaluator::sumOf(const Sum& sum, const Context& context) {
    if (!sumsBefore_.contains(sum.operand.get())) {
        std::vector<Decimal> sums{0};
        sums.reserve(rows_.count() + 1);
        Context each = context;
        for (each.row = 0; each.row < rows_.count(); ++each.row) {
            // Each row gets the same allowance of steps; otherwise a sum over thousands of rows
            // would use up the limit meant for circular definitions.
            const QScopedValueRollback sameSteps(steps_);
            sums.push_back(sums.back() + valueOf(*sum.operand, each).number());
        }
        // Stored only when complete, so an operand that throws leaves no partial totals behind.
        sumsBefore_[sum.operand.get()] = std::move(sums);
    }
    // Asked on every call, not just when the totals are built, because the page's rows change with
    // the page breaks.
    if (sum.over == Sum::Over::Page)
        noteQuestionAboutPage();
    const Span span = spanOf(sum.over, context);
    const auto& sums = sumsBefore_[sum.operand.get()];
    return sums[span.end] - sums[span.begin];
}

int Evaluator::countOf(const Context& context) {
    if (layout_.counted.empty())
        return context.band.count();
    // Once built, the list holds at least its leading 0, so empty means not yet built.
    if (countedBefore_.empty()) {
        std::vector<int> counts{0};
        counts.reserve(rows_.count() + 1);
        Context each = context;
        for (each.row = 0; each.row < rows_.count(); ++each.row) {
            const QScopedValueRollback sameSteps(steps_);
            counts.push_back(counts.back() + (holds(layout_.counted, each) ? 1 : 0));
        }
        countedBefore_ = std::move(counts);
    }
    return countedBefore_[context.band.end] - countedBefore_[context.band.begin];
}

QString Evaluator::criteria(const Context& context) {
    // At depth 1 the definitions used here do not reset the steps, so all criteria together share
    // the allowance that starts at 0 below.
    const QScopedValueRollback deeper(depth_, 1);
    steps_ = 0;
    QStringList texts;
    for (const Criterion& criterion : layout_.criteria)
        if (holds(criterion.conditions, context))
            texts << show(criterion.content, {}, context).text;
    return texts.join("　　");
}

} // namespace nv::report
