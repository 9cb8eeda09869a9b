#pragma once

#include "core/ports.h"

namespace nv {

class Station;

/// Hands a message to the user's own mail window; its blank parts are left out. Throws Refusal, with the message for
/// the clerk, when there is no mail client or it reports an error. False when the user has cancelled.
bool nvmail(Station& station, const Mail& mail);

} // namespace nv
