#pragma once

namespace nv {

/// What became of one message of a batch.
enum class Delivery {
    Sent,
    Failed,      ///< This one did not go; the next may.
    Unreachable, ///< The service cannot be reached: the messages after it are not tried.
    Held,        ///< Not sent, for a reason that the window reports itself.
};

} // namespace nv
