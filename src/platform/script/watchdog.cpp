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
    state_ = state;
    if (state != State::Waiting)
        state_.notify_one();
}

void Watchdog::watch() {
    constexpr Duration sample{10};
    for (state_.wait(State::Waiting); state_ != State::Ending; state_.wait(State::Waiting)) {
        std::this_thread::sleep_for(sample);
        const std::lock_guard lock(mutex_);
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
    watchdog_.interrupt_(false);
}

} // namespace nv
