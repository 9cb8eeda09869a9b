#include "callerid/forms/call_poll.h"

#include "callerid/forms/call_handover.h"
#include "callerid/rules/call_server.h"
#include "callerid/rules/caller_id_box.h"
#include "callerid/rules/callers.h"
#include "classes/forms/stdforms.h"

#include <QApplication>
#include <QBoxLayout>

namespace nv {
namespace {

enum class Edition { Off, Messages, Display, Dialling };

Edition editionOf(const Settings& settings) {
    const QString digit = settings.mark(setting::callerIdEdition);
    if (digit == "0")
        return Edition::Off;
    return digit == "2" ? Edition::Display : digit == "3" ? Edition::Dialling : Edition::Messages;
}

constexpr int tickMilliseconds = 1000;

} // namespace

CallPoll::CallPoll(stdforms& panel, bool asMember) : QObject(&panel), panel_(panel), asMember_(asMember) {
    setObjectName("Timer1");
    callBox_ = &panel.button("phonecall", {}, [this] {
        if (!shownNumber_.isEmpty())
            openRecord(shownNumber_, false);
    });
    callBox_->icon("phone");
    callBox_->setVisible(false);
    const Edition edition = editionOf(panel.settings());
    if (edition == Edition::Off)
        return;
    if (edition == Edition::Display) {
        // The box is the program's, loaded at start-up; each panel sets it up for its own window.
        CallerIdBox* box = CallerIdBox::installed();
        boxReady_ = box && box->start(static_cast<qintptr>(panel.winId()));
        if (!boxReady_) {
            panel.msgbox("W來電顯示設備未正確連接,無法啟動來電精靈功能");
            return;
        }
    }
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(tickMilliseconds);
}

CallPoll::~CallPoll() = default;

void CallPoll::tick() {
    // A round starts only when no other is running, and never inside a window's own work.
    if (panel_.isBusy())
        return;
    panel_.act([this] {
        if (editionOf(panel_.settings()) == Edition::Display)
            readBox();
        else if (editionOf(panel_.settings()) != Edition::Off)
            readServer();
    });
}

QPoint CallPoll::cornerOf(int line) const {
    // In text cells of the panel, as the pop-ups take them.
    const QFontMetricsF cell(QApplication::font());
    const double across = panel_.width() / cell.horizontalAdvance('0') - 43.75;
    const double down = panel_.height() / cell.height() - 9.84;
    const bool right = line == 2 || line == 4;
    const bool bottom = line >= 3;
    return QPoint(qRound(right ? std::max(0.0, across) : 0), qRound(bottom ? std::max(0.0, down) : 0));
}

void CallPoll::readBox() {
    // The box was set up when the panel opened, unless the edition was changed to this one since.
    CallerIdBox* box = CallerIdBox::installed();
    if (!boxReady_ || !box)
        return;
    const int lines = std::clamp(panel_.settings().number(setting::outsideLines), 0, 4);
    std::array<QString, 4> numbers;
    CallerState& caller = panel_.station().caller();
    for (int line = 1; line <= lines; ++line)
        if (!caller.lineBusy.at(line - 1))
            numbers.at(line - 1) = box->callerId(line - 1);
    for (int line = 1; line <= 4; ++line) {
        if (numbers.at(line - 1).isEmpty())
            continue;
        const QString number = boxNumber(numbers.at(line - 1));
        pcall_.at(line - 1) = number;
        ++lookUps_;
        const std::optional<Row> customer = findCaller(panel_.store(), number);
        const QPoint corner = cornerOf(line);
        Values arguments{corner.y(), corner.x()};
        if (customer)
            arguments.insert(arguments.end(), {"客戶", customer->text("ctmno"), number, customer->text("ctmname"),
                                               customer->text("addressc"), customer->text("attention")});
        else
            arguments.insert(arguments.end(), {"未知來電", "", number, "", "", ""});
        // The line is cleared whatever became of its pop-up, so that one call opens one window.
        try {
            panel_.desk().open("opentel" + QString::number(line), {.arguments = arguments});
        } catch (...) {
            box->clear(line - 1);
            throw;
        }
        box->clear(line - 1);
    }
}

void CallPoll::readServer() {
    CallerState& caller = panel_.station().caller();
    if (paused_ && caller.callFormOpen)
        return;
    paused_ = false;
    const QString number = waitingCall(panel_.station());
    if (number.isEmpty()) {
        caller.callFormOpen = false;
        shownNumber_.clear();
        callBox_->setCaption({});
        callBox_->setVisible(false);
    } else {
        if (!panel_.desk().isMaximized())
            panel_.desk().showMaximized();
        ++lookUps_;
        const std::optional<Row> customer = findCaller(panel_.store(), number);
        shownNumber_ = number;
        callBox_->setCaption(number + "  " + (customer ? customer->text("ctmname").trimmed() : QString("未知來電")));
        callBox_->setVisible(true);
        if (panel_.settings().isOn(setting::callsOpenTheirForm))
            openRecord(number, true);
    }
    paused_ = caller.callFormOpen;
}

void CallPoll::openRecord(const QString& number, bool automatically) {
    ++lookUps_;
    const std::optional<Row> customer = findCaller(panel_.store(), number);
    if (!customer)
        return openUnknownCaller(panel_, number, {});
    try {
        openCallersRecord(panel_, asMember_, customer->text("ctmno"), {});
    } catch (const Refusal&) {
        // A user who may not open the record is told when he clicks, not at every round.
        if (!automatically)
            throw;
    }
}

void installCallPoll(stdforms& panel, QBoxLayout* place, bool asMember) {
    auto* poll = new CallPoll(panel, asMember);
    poll->callBox().place();
    place->addWidget(poll->callBox().widget());
}

} // namespace nv
