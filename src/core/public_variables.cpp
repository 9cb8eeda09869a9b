/*
 * Lets public variables be read and written by name, whatever holds their value. Both directions
 * look in the same order: today's date, typed members of the station, variables of the run, then
 * the settings. For a member, memberNamed() gives a typed pointer, and Read or Write converts
 * between it and a Value.
 */
#include "core/server/server_connection.h"
#include "core/station.h"

namespace nv {
namespace {

using Member = std::variant<QString*, bool*, int*, double*>;

/// The typed member of the station that a public variable stands for.
std::optional<Member> memberNamed(Station& station, const QString& name) {
    CallerState& caller = station.caller();
    if (name == "_xnowuser")
        return &station.login().user;
    if (name == "_xconnectionid")
        return &station.servers().currentHandle;
    if (name == "_xtelidno")
        return &caller.extension;
    if (name == "_xtelstatus")
        return &caller.callFormOpen;

    // Splits off one final digit: "_xtop3" gives "_xtop" and 3. A name without a digit there gives
    // 0, which fits none of the ranges below, as the numbers count from 1.
    const QString stem = name.left(name.size() - 1);
    const int number = name.right(1).toInt();
    if (stem == "_xcallids" && number >= 1 && number <= std::ssize(caller.lineBusy))
        return &caller.lineBusy[number - 1];
    if ((stem == "_xtop" || stem == "_xleft") && number >= 1 && number <= anchorCount)
        return stem == "_xtop" ? &station.anchor(number).top : &station.anchor(number).left;
    return std::nullopt;
}

struct Read {
    Value operator()(const QString* text) const { return *text; }
    Value operator()(const bool* flag) const { return *flag ? 1 : 0; }
    Value operator()(const int* number) const { return *number; }
    Value operator()(const double* number) const { return Decimal::fromDouble(*number); }
};

struct Write {
    const Value& value;

    void operator()(QString* text) const { *text = value.text(); }
    // Any number but 0 sets the flag, which Read then shows as 1: 5 written is 1 read.
    void operator()(bool* flag) const { *flag = !value.number().isZero(); }
    void operator()(int* number) const { *number = value.integer(); }
    void operator()(double* number) const { *number = value.number().toDouble(); }
};

} // namespace

std::optional<Value> Station::variable(const QString& written) {
    const QString name = written.trimmed().toLower();
    if (name == "_xtoday")
        return today();
    if (const auto member = memberNamed(*this, name))
        return std::visit(Read(), *member);
    // A variable of the run hides one of the same name in the settings.
    if (runVariables().contains(name))
        return runVariables().at(name);
    if (settings().hasVariable(name))
        return settings().variable(name);
    return std::nullopt;
}

// Replaces a variable of the run only if it exists already; a name found nowhere goes to the
// settings.
void Station::setVariable(const QString& written, const Value& value) {
    const QString name = written.trimmed().toLower();
    if (name == "_xtoday")
        setToday(value.date());
    else if (const auto member = memberNamed(*this, name))
        std::visit(Write{value}, *member);
    else if (runVariables().contains(name))
        runVariables()[name] = value;
    else
        settings().setVariable(name, value);
}

} // namespace nv
