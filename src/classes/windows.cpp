#include "classes/windows.h"

#include "classes/dialogs/getppage.h"
#include "classes/dialogs/nvcalendar.h"
#include "classes/preview/frmoptions.h"
#include "classes/preview/getpageno.h"
#include "classes/preview/nvpreview.h"

namespace nv {

void registerClassWindows(Registry& registry) {
    registry.add<getppage>("getppage");
    registry.add<nvcalendar>("nvcalendar");
    registry.add<Preview>("preview");
    registry.add<nvpreview>("nvpreview");
    registry.add<frmoptions>("frmoptions");
    registry.add<getpageno>("getpageno");
}

} // namespace nv
