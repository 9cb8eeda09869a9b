#pragma once

#include "core/station.h"
#include "touchpanel/data/source.h"

namespace nv::touch {

/// Gives empty ordering tables an invented tea house: a menu with options, a short menu and the tables of area "1F".
void stockSampleRestaurant(Station& station, Source& source);

} // namespace nv::touch
