#pragma once

namespace nv {

class Registry;

/// `addmail`, one e-mail to one party, taking (type, code, name, address); and `addmsg2`, one SMS to one mobile
/// number, its argument.
void registerSingleMessages(Registry& registry);

} // namespace nv
