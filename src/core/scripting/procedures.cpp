#include "core/scripting/program_run.h"

// Declares a family's function and calls it, so that a family needs no header.
#define NV_FAMILY(define)                                                                                              \
    void define(ProgramRun&);                                                                                          \
    define(run)

namespace nv {

void defineSharedProcedures(ProgramRun& run) {
    NV_FAMILY(defineCodePageProcedures);
    NV_FAMILY(defineConversionProcedures);
    NV_FAMILY(defineLookUpProcedures);
    NV_FAMILY(defineNumberingProcedures);
    NV_FAMILY(definePrinterProcedures);
    NV_FAMILY(defineRepairProcedures);
    NV_FAMILY(defineReportProcedures);
    NV_FAMILY(defineServerProcedures);
    NV_FAMILY(defineStationProcedures);
    NV_FAMILY(defineSystemProcedures);
    NV_FAMILY(defineTableProcedures);
}

} // namespace nv
