#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <memory>

class QBoxLayout;

namespace nv {

class scmdbtn;
class stdforms;

/// The desktop panel's watch for calls, `Timer1`. Once a second it reads the caller-ID box, line by line, and opens
/// the pop-up of each line that rings; or, in the call-server editions, it shows the call that the server lists for
/// this station in the call box, and with automatic answering opens the caller's record.
class CallPoll : public QObject {
public:
    /// `asMember`: a known caller opens the member form in place of the customer form.
    CallPoll(stdforms& panel, bool asMember);
    ~CallPoll() override;

    /// The call box `phonecall`, hidden while no call waits. A click opens the caller's record.
    scmdbtn& callBox() const { return *callBox_; }
    QTimer& timer() { return timer_; }
    /// One round of the watch.
    void tick();
    /// How many times a round looked a caller up among the customers.
    int lookUps() const { return lookUps_; }

private:
    void readBox();
    void readServer();
    void openRecord(const QString& number, bool automatically);
    QPoint cornerOf(int line) const;

    stdforms& panel_;
    bool asMember_;
    QTimer timer_;
    bool boxReady_ = false; ///< The program's caller-ID box was set up for this panel.
    bool paused_ = false;
    std::array<QString, 4> pcall_; ///< The last number of each line.
    scmdbtn* callBox_;
    QString shownNumber_; ///< The call that the call box shows.
    int lookUps_ = 0;
};

/// Gives a desktop panel its watch for calls, and lays the call box out in `place`.
void installCallPoll(stdforms& panel, QBoxLayout* place, bool asMember);

} // namespace nv
