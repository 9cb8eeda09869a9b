/*
 * Runs a function on a stack of its own within the calling thread, by Windows fibers or else by
 * ucontext. The constructor only prepares that stack; the body starts at the first resume().
 * resume() keeps the caller's place in `outside` and switches to `inside`, and pause(), called
 * from the body, switches back, so the next resume() goes on right after that pause.
 */
#include "support/fiber.h"

#ifdef _WIN32

#include <windows.h>

// Windows has fibers of its own. A fiber's function must never return, so at its end it goes back for good.

namespace nv::test {

struct Fiber::Contexts {
    static constexpr std::size_t stackSize = 8 << 20;

    void* inside = nullptr;
    void* outside = nullptr;
};

Fiber::Fiber(std::function<void()> body) : body_(std::move(body)), contexts_(std::make_unique<Contexts>()) {
    const auto start = [](void* self) {
        auto* fiber = static_cast<Fiber*>(self);
        fiber->body_();
        // A resume() after the body's end continues in this loop and is sent straight back.
        for (;;)
            ::SwitchToFiber(fiber->contexts_->outside);
    };
    contexts_->inside = ::CreateFiber(Contexts::stackSize, start, this);
}

Fiber::~Fiber() {
    if (contexts_->inside)
        ::DeleteFiber(contexts_->inside);
}

void Fiber::enter(unsigned, unsigned) {}

void Fiber::resume() {
    // SwitchToFiber may be called only from a fiber, so the thread becomes one at the first
    // resume() and stays one.
    if (!::IsThreadAFiber())
        ::ConvertThreadToFiber(nullptr);
    contexts_->outside = ::GetCurrentFiber();
    // True only while control is inside: a paused body counts as not running, just like a finished
    // one.
    running_ = true;
    ::SwitchToFiber(contexts_->inside);
    running_ = false;
}

void Fiber::pause() {
    ::SwitchToFiber(contexts_->outside);
}

} // namespace nv::test

#else

#include <cstdint>
#include <ucontext.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#else
// Without AddressSanitizer the notices of a stack switch do nothing, so the code below needs no
// conditions.
static void __sanitizer_start_switch_fiber(void**, const void*, std::size_t) {}
static void __sanitizer_finish_switch_fiber(void*, const void**, std::size_t*) {}
#endif

namespace nv::test {

struct Fiber::Contexts {
    static constexpr std::size_t stackSize = 8 << 20;

    // Plain new leaves the 8 << 20 = 8,388,608 bytes unset, where make_unique would zero them.
    std::unique_ptr<char[]> stack{new char[stackSize]};
    ucontext_t inside{};
    ucontext_t outside{};
    const void* outsideStack = nullptr;
    std::size_t outsideSize = 0;
};

Fiber::Fiber(std::function<void()> body) : body_(std::move(body)), contexts_(std::make_unique<Contexts>()) {
    ucontext_t& inside = contexts_->inside;
    getcontext(&inside);
    inside.uc_stack.ss_sp = contexts_->stack.get();
    inside.uc_stack.ss_size = Contexts::stackSize;
    // When enter() returns, control goes on at `outside`, which the latest resume() filled, so
    // that resume() returns.
    inside.uc_link = &contexts_->outside;
    // makecontext hands over ints only.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    // A pointer 0x00007F123456789A travels as 0x7F12 and 0x3456789A, and enter() joins the halves
    // again.
    makecontext(&inside, reinterpret_cast<void (*)()>(&Fiber::enter), 2, unsigned(self >> 32), unsigned(self));
}

Fiber::~Fiber() = default;

void Fiber::enter(unsigned high, unsigned low) {
    auto* fiber = reinterpret_cast<Fiber*>(std::uintptr_t{high} << 32 | low);
    Contexts& contexts = *fiber->contexts_;
    // Completes the switch that the first resume() announced and learns the bounds of the caller's
    // stack, which pause() has to announce.
    __sanitizer_finish_switch_fiber(nullptr, &contexts.outsideStack, &contexts.outsideSize);
    fiber->body_();
    // The null tells the sanitizer that this stack is left for good.
    __sanitizer_start_switch_fiber(nullptr, contexts.outsideStack, contexts.outsideSize);
}

void Fiber::resume() {
    void* saved = nullptr;
    running_ = true;
    __sanitizer_start_switch_fiber(&saved, contexts_->stack.get(), Contexts::stackSize);
    swapcontext(&contexts_->outside, &contexts_->inside);
    __sanitizer_finish_switch_fiber(saved, nullptr, nullptr);
    running_ = false;
}

void Fiber::pause() {
    void* saved = nullptr;
    __sanitizer_start_switch_fiber(&saved, contexts_->outsideStack, contexts_->outsideSize);
    swapcontext(&contexts_->inside, &contexts_->outside);
    // The bounds are taken anew, as the next resume() may come from another stack.
    __sanitizer_finish_switch_fiber(saved, &contexts_->outsideStack, &contexts_->outsideSize);
}

} // namespace nv::test

#endif
