#pragma once

#include "classes/desk/registry.h"
#include "core/station.h"

#include <QMainWindow>

namespace nv {

class WindowFrame;

/// The program's one frame, and the windows that lie in it.
class Desk : public QMainWindow {
public:
    /// Runs the event loop until `done` answers true.
    using Waiter = std::function<void(const std::function<bool()>& done)>;

    Desk(Station& station, const Registry& registry);
    ~Desk() override;

    Station& station() const { return station_; }
    const Registry& registry() const { return registry_; }
    QWidget* workspace() const { return centralWidget(); }

    /// Shows a window and returns at once. A window that refuses to open throws.
    stdforms& open(const QString& name, Request request = {});
    /// Shows a window as a modal one, waits until it closes and gives its result; nothing when it was cancelled.
    std::optional<Value> run(const QString& name, Request request = {});

    /// The open windows, oldest first.
    std::vector<stdforms*> windows() const;
    /// The newest open window of that name, or null.
    stdforms* find(const QString& name) const;
    bool isOpen(const QString& name) const { return find(name) != nullptr; }
    /// The captions of the entry forms that are adding or editing a record, whose typed entries are not saved yet.
    QStringList unsavedWindows() const;
    /// The window that has the keyboard, or null.
    stdforms* activeWindow() const { return active_; }
    void activate(stdforms& form);
    /// Whether a modal window lies over it.
    bool isBlocked(const stdforms& form) const;
    bool hasModalWindow() const;

    /// Runs `action`, and tells the user when it refuses or fails. False in that case.
    bool guard(const std::function<void()>& action);

    /// Called whenever a window has opened or closed.
    void onWindowsChanged(std::function<void()> handler) { windowsChanged_ = std::move(handler); }
    /// Tests wait in their own way, so that they can go on working inside a modal window.
    void setWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    friend class stdforms;

    struct Window {
        std::shared_ptr<stdforms> form;
        WindowFrame* frame;
    };

    std::shared_ptr<stdforms> bringUp(const QString& name, Request request, bool modal);
    void closed(stdforms& form);
    void discardClosedLater();
    void restack();
    stdforms* windowOf(const QWidget* widget) const;
    bool routeInput(QWidget* target, QEvent* event);

    Station& station_;
    const Registry& registry_;
    std::vector<Window> windows_;
    std::vector<std::shared_ptr<stdforms>> closed_; ///< Kept until none of their code is running.
    stdforms* active_ = nullptr;
    std::function<void()> windowsChanged_;
    Waiter waiter_;
};

} // namespace nv
