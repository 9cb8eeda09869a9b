#include "core/scripting/program_run.h"

#include <QRegularExpression>

namespace nv {
namespace {

/// `_xur[pad]`: the rights strings of one pad, by bar. A function that has none reads as false.
class PadRights : public Scriptable {
public:
    PadRights(const Login& login, int pad) : login_(login), pad_(pad) {}

    std::optional<Value> getProperty(const QString& bar) override {
        const auto found = login_.rights.find({pad_, bar.toInt()});
        return found == login_.rights.end() ? Value(false) : Value(found->second.marks);
    }

private:
    const Login& login_;
    int pad_;
};

/// `_xur`. Only the login writes it.
class RightsMatrix : public Scriptable {
public:
    explicit RightsMatrix(const Login& login) : login_(login) {}

    Scriptable* member(const QString& name) override {
        const int pad = name.toInt();
        return pad > 0 ? &pads_.try_emplace(pad, login_, pad).first->second : nullptr;
    }

private:
    const Login& login_;
    std::map<int, PadRights> pads_;
};

/// The variables through which some procedures take arguments from their caller, or give it an answer.
bool isCallerVariable(const QString& name) {
    static const QRegularExpression names("^(nchoice|ctablename|nfldn|cfld[0-9]+)$");
    return names.match(name).hasMatch();
}

/// The bare names that come and go: aliases, variables, and the fields and methods of the selected cursor.
class BareNames : public Scriptable {
public:
    BareNames(Station& station, WorkAreas& areas) : station_(station), areas_(areas), rights_(station.login()) {}

    Scriptable* member(const QString& name) override {
        return name == "_xur" ? static_cast<Scriptable*>(&rights_) : areas_.find(name);
    }

    std::optional<Value> getProperty(const QString& name) override {
        if (isCallerVariable(name))
            return callerVariables_.try_emplace(name, name.startsWith('n') ? Value(0) : Value()).first->second;
        if (const std::optional<Value> variable = station_.variable(name))
            return variable;
        return areas_.selected() ? areas_.selected()->getProperty(name) : std::nullopt;
    }

    /// A field is written only through its cursor, so that a forgotten declaration cannot change a record.
    bool putProperty(const QString& name, const Value& value) override {
        if (isCallerVariable(name))
            callerVariables_[name] = value;
        else if (station_.variable(name))
            station_.setVariable(name, value);
        else
            return false;
        return true;
    }

    bool hasMethod(const QString& name) override { return areas_.selected() && areas_.selected()->hasMethod(name); }

    Value callMethod(const QString& name, const Values& arguments) override {
        return areas_.selected()->callMethod(name, arguments);
    }

private:
    Station& station_;
    WorkAreas& areas_;
    RightsMatrix rights_;
    std::map<QString, Value> callerVariables_;
};

} // namespace

ProgramRun::ProgramRun(Station& station, const ProgramContext& context)
    : station_(station), areas_(station),
      names_(std::make_unique<BareNames>(station, areas_)), scope_{.variables = context.variables,
                                                                   .objects = context.objects} {
    for (Cursor* cursor : context.cursors)
        areas_.lend(*cursor);
    host_.defineNames(*names_);
    defineSharedProcedures(*this);
    for (const auto& extend : station.programExtensions())
        extend(*this);
}

ProgramRun::~ProgramRun() = default;

void ProgramRun::defineCommand(const QString& name, std::function<void(const Arguments&)> command) {
    define(name, [command = std::move(command)](Given given) {
        command(given);
        return ScriptValue();
    });
}

void ProgramRun::requireNoLock(const QString& what) const {
    if (areas_.holdsLock())
        throw Error("檔案鎖定中無法等待使用者,請先以 unlockdb 解除鎖定:" + what);
}

} // namespace nv
