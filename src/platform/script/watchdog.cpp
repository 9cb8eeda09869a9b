/*
 * A thread takes 10 ms off the time left after each sleep that ends in counting, and interrupts
 * once none remains. Runs swap their limits in and out under `mutex_`, which is taken before
 * `stateMutex_` where both are held.
 */
#include "platform/script/watchdog.h"

#include <utility>

namespace nv {

Watchdog::Watchdog(std::function<void(bool)> interrupt)
    : interrupt_(std::move(interrupt)), thread_(&Watchdog::watch, this) {}

Watchdog::~Watchdog() {
    enter(State::Ending);
    thread_.join();
}

void Watchdog::enter(State state) {
    {
        const std::lock_guard lock(stateMutex_);
        state_ = state;
    }
    if (state != State::Waiting)
        stateChanged_.notify_one();
}

void Watchdog::watch() {
    constexpr Duration sample{10};
    for (;;) {
        {
            std::unique_lock lock(stateMutex_);
            stateChanged_.wait(lock, [this] { return state_ != State::Waiting; });
            if (state_ == State::Ending)
                return;
        }
        // Slept without a lock, so a run may end or pause meanwhile; hence the state is read again
        // below.
        std::this_thread::sleep_for(sample);
        const std::lock_guard lock(mutex_);
        // A limit of 25 goes to 15, 5 and -5: the third sample interrupts, and so does each later
        // one while the run still counts.
        if (state_ == State::Counting && (timeLeft_ -= sample) <= Duration::zero())
            interrupt_(true);
    }
}

Watchdog::Run::Run(Watchdog& watchdog, Duration limit) : watchdog_(watchdog) {
    const std::lock_guard lock(watchdog_.mutex_);
    outerTimeLeft_ = std::exchange(watchdog_.timeLeft_, limit);
    watchdog_.interrupt_(false);
    watchdog_.enter(State::Counting);
}

Watchdog::Run::~Run() {
    const std::lock_guard lock(watchdog_.mutex_);
    watchdog_.enter(State::Waiting);
    watchdog_.timeLeft_ = outerTimeLeft_;
    // Still under the lock, so no late sample can follow this with true.
    watchdog_.interrupt_(false);
}

} // namespace nv
