#pragma once

#include <functional>
#include <memory>

namespace nv::test {

/// A second stack in the same thread. The program runs on it, so that it can stand still inside a modal window
/// while the test goes on with its next line.
class Fiber {
public:
    explicit Fiber(std::function<void()> body);
    ~Fiber();

    /// From outside: runs it until it pauses or ends.
    void resume();
    /// From inside: goes back to the caller of resume().
    void pause();
    bool isRunning() const { return running_; }

private:
    struct Contexts;
    static void enter(unsigned high, unsigned low);

    std::function<void()> body_;
    std::unique_ptr<Contexts> contexts_;
    bool running_ = false;
};

} // namespace nv::test
