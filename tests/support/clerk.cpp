/*
 * Runs the program under test on a fiber of its own and feeds it one action at a time, so that a
 * modal window can wait without blocking the test. perform() leaves the action in next_ and
 * resumes the fiber; serve() handles events, pauses, and runs the action once it is resumed. A
 * modal window enters serve() again, deeper on the same fiber, so perform() may return while its
 * action is still unfinished.
 */
#include "support/clerk.h"

#include "shell/windows.h"
#include "support/fiber.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace nv::test {

Clerk::Clerk(Office& office)
    : office_(office), registry_(allWindows()), desk_(std::make_unique<Desk>(office.station(), registry_)),
      program_(std::make_unique<Fiber>([this] { serve([this] { return leaving_; }); })) {
    desk_->setWaiter([this](const std::function<bool()>& done) {
        if (!program_->isRunning())
            throw std::logic_error("A modal window was opened outside Clerk::perform");
        serve(done);
    });
    desk_->show();
    program_->resume();
}

Clerk::~Clerk() {
    while (!desk_->windows().empty()) {
        next_ = [this] { desk_->windows().back()->finish(); };
        program_->resume();
    }
    leaving_ = true;
    program_->resume();
}

/// The program's event loop, and that of every modal window: it hands over to the test whenever it is idle.
void Clerk::serve(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The events just handled may have closed the window; its caller must then continue before
        // the test gets control.
        if (done())
            return;
        program_->pause();
        try {
            // next_ is emptied before the action runs, since an action that opens a modal window
            // enters serve() again, which would otherwise run it twice.
            if (const auto action = std::exchange(next_, nullptr))
                action();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
}

void Clerk::perform(std::function<void()> action) {
    if (QApplication::activeWindow() != desk_.get())
        QApplication::setActiveWindow(desk_.get());
    next_ = std::move(action);
    program_->resume();
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

Window Clerk::open(const QString& name, Request request) {
    perform([this, name, request] { desk_->open(name, request); });
    return window(name);
}

Window Clerk::ask(const QString& name, Request request) {
    result_.reset();
    // emplace() runs only once the window has closed, so an empty result_ means it is still open.
    perform([this, name, request] { result_.emplace(desk_->run(name, request)); });
    return window(name);
}

std::optional<Value> Clerk::result() const {
    if (!result_)
        throw std::logic_error("The window has not closed");
    return *result_;
}

Window Clerk::window(const QString& name) {
    if (stdforms* form = desk_->find(name))
        return {*this, *form};
    throw Error("The window " + name + " is not open. Messages: " + office_.messages().join(" | "));
}

void expectOpens(Clerk& clerk, Window& form, const QString& button, const QString& window) {
    form.press(button);
    ASSERT_TRUE(clerk.isOpen(window)) << window.toStdString();
    clerk.window(window).key(Qt::Key_Escape);
    EXPECT_FALSE(clerk.isOpen(window)) << window.toStdString();
}

} // namespace nv::test
