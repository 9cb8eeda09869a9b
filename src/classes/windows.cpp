/*
 * Enters the shared windows in the registry, each under the text name by which it is asked for.
 */
#include "classes/windows.h"

#include "classes/dialogs/getppage.h"
#include "classes/dialogs/nvcalculator.h"
#include "classes/dialogs/nvcalendar.h"
#include "classes/dialogs/nvhelp.h"
#include "classes/dialogs/nvphoto.h"
#include "classes/preview/frmoptions.h"
#include "classes/preview/getpageno.h"
#include "classes/preview/nvpreview.h"

namespace nv {

void registerClassWindows(Registry& registry) {
    registry.add<getppage>("getppage");
    registry.add<nvcalendar>("nvcalendar");
    registry.add<nvcalculator>("nvcalculator");
    registry.add<nvhelp>("nvhelp");
    registry.add<nvphoto>("nvphoto");
    // The name is given apart from the class and need not match it: `Preview` goes by a small p.
    registry.add<Preview>("preview");
    registry.add<nvpreview>("nvpreview");
    registry.add<frmoptions>("frmoptions");
    registry.add<getpageno>("getpageno");
}

} // namespace nv
