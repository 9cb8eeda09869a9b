#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace nv {

/// Interrupts a run that has used up its time. It samples from a thread of its own, which sleeps while no program
/// computes, so that entering and leaving a procedure costs next to nothing.
class Watchdog {
public:
    using Duration = std::chrono::milliseconds;

    /// `interrupt` is called with true from the other thread, and with false when a run has ended.
    explicit Watchdog(std::function<void(bool)> interrupt);
    ~Watchdog();

    /// Counts the time of one run. That of the run around it goes on afterwards.
    class Run {
    public:
        Run(Watchdog& watchdog, Duration limit);
        ~Run();

    private:
        Watchdog& watchdog_;
        Duration outerTimeLeft_;
    };

    /// The time for which it lives does not count.
    class Pause {
    public:
        explicit Pause(Watchdog& watchdog) : watchdog_(watchdog) { watchdog_.enter(State::Waiting); }
        ~Pause() { watchdog_.enter(State::Counting); }

    private:
        Watchdog& watchdog_;
    };

private:
    enum class State { Waiting, Counting, Ending };

    void enter(State state);
    void watch();

    std::function<void(bool)> interrupt_;
    std::mutex mutex_; ///< Keeps an interruption from reaching the run that follows the one it was meant for.
    Duration timeLeft_{};
    /// Changed under its own lock and told through a condition variable: the waits of atomics lose wake-ups in
    /// some standard libraries (MinGW's among them), which would leave a run uncounted or the end unnoticed.
    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    std::atomic<State> state_ = State::Waiting;
    std::thread thread_;
};

} // namespace nv
