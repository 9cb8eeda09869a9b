#pragma once

#include "core/reporting/report_runner.h"

namespace nv {

class Station;

/// The report as it is. One without rows throws Refusal, so that the clerk is told and no blank paper comes out.
Report refusedWhenEmpty(Station& station, Report report);

} // namespace nv
