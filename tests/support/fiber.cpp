#include "support/fiber.h"

#include <cstdint>
#include <ucontext.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#else
static void __sanitizer_start_switch_fiber(void**, const void*, std::size_t) {}
static void __sanitizer_finish_switch_fiber(void*, const void**, std::size_t*) {}
#endif

namespace nv::test {

struct Fiber::Contexts {
    static constexpr std::size_t stackSize = 8 << 20;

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
    inside.uc_link = &contexts_->outside;
    // makecontext hands over ints only.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&inside, reinterpret_cast<void (*)()>(&Fiber::enter), 2, unsigned(self >> 32), unsigned(self));
}

Fiber::~Fiber() = default;

void Fiber::enter(unsigned high, unsigned low) {
    auto* fiber = reinterpret_cast<Fiber*>(std::uintptr_t{high} << 32 | low);
    Contexts& contexts = *fiber->contexts_;
    __sanitizer_finish_switch_fiber(nullptr, &contexts.outsideStack, &contexts.outsideSize);
    fiber->body_();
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
    __sanitizer_finish_switch_fiber(saved, &contexts_->outsideStack, &contexts_->outsideSize);
}

} // namespace nv::test
