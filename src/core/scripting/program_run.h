#pragma once

#include "core/scripting/work_areas.h"
#include "core/site_programs.h"
#include "core/station.h"
#include "platform/script/script_host.h"

namespace nv {

/// A script host that knows the shared procedures, the public variables and the open cursors: all that one site
/// program, or the expressions of one layout, can reach.
///
/// A family of procedures is one function `void defineXxx(ProgramRun&)` and one line in procedures.cpp. Those that
/// need windows are added through Station::extendPrograms.
class ProgramRun {
public:
    explicit ProgramRun(Station& station, const ProgramContext& context = {});
    ~ProgramRun();

    Station& station() const { return station_; }
    ScriptHost& host() { return host_; }
    WorkAreas& areas() { return areas_; }
    /// The caller's objects and variables.
    ScriptScope& scope() { return scope_; }

    /// `run.define("capprice", [](Given given) { return capprice(given.number(0)); });`
    void define(const QString& name, Procedure procedure) { host_.define(name, std::move(procedure)); }
    /// For a procedure that has no result.
    void defineCommand(const QString& name, std::function<void(const Arguments&)> command);

    /// For a procedure that is about to wait for the user. Throws Error while the program holds a lock, since every
    /// other station would have to wait as well.
    void requireNoLock(const QString& what) const;

private:
    Station& station_;
    WorkAreas areas_;
    std::unique_ptr<Scriptable> names_;
    ScriptScope scope_;
    ScriptHost host_;
};

/// The arguments of a procedure.
using Given = const Arguments&;

/// Defines every family of procedures.
void defineSharedProcedures(ProgramRun& run);

} // namespace nv
