#pragma once

namespace nv {

class Registry;

/// `debtmsg`, one SMS to each member who owes fees, listing what is unpaid; and `deditdesc`, in which one of its
/// texts is read and corrected.
void registerDunningWindows(Registry& registry);

} // namespace nv
