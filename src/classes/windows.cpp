#include "classes/windows.h"

#include "classes/dialogs/getppage.h"
#include "classes/dialogs/nvcalendar.h"

namespace nv {

void registerClassWindows(Registry& registry) {
    registry.add<getppage>("getppage");
    registry.add<nvcalendar>("nvcalendar");
}

} // namespace nv
