#pragma once

// Ports that show nothing, record what they are asked and answer as they were told to.

#include "core/ports.h"
#include "support/fake_printer.h"

#include <QStringList>

#include <deque>
#include <utility>

namespace nv::test {

class FakeDialogs : public Dialogs {
public:
    std::deque<Answer> answers;      ///< For the next boxes that offer a choice. Without one, No or else Cancel.
    std::deque<QString> choices;     ///< For the next file and folder dialogs. Without one, they are cancelled.
    std::vector<Message> shown;      ///< The message boxes.
    QStringList waitWindows;         ///< Their texts.
    std::vector<FileChoice> offered; ///< The file and folder dialogs.
    bool cancelsProgress = false;
    std::function<void(const Message&)> whileShown; ///< What happens elsewhere while a box waits for its answer.

    Answer show(const Message& message) override {
        shown.push_back(message);
        if (whileShown)
            whileShown(message);
        if (message.buttons.size() == 1)
            return message.buttons.front();
        if (const auto answer = takeFirst(answers))
            return *answer;
        for (const Answer declining : {Answer::No, Answer::Cancel}) {
            if (std::ranges::count(message.buttons, declining) > 0)
                return declining;
        }
        return message.buttons.front();
    }

    void showWaitWindow(const QString& text, bool /*waitForKey*/) override {
        if (!text.isEmpty())
            waitWindows << text;
    }

    bool showProgress(const QString& /*text*/, qint64 /*done*/, qint64 /*total*/) override { return !cancelsProgress; }
    std::optional<QString> chooseFileToOpen(const FileChoice& choice) override { return choose(choice); }
    std::optional<QString> chooseFileToSave(const FileChoice& choice) override { return choose(choice); }
    std::optional<QString> chooseFolder(const FileChoice& choice) override { return choose(choice); }
    /// Takes the next of `choices` as a colour name, such as "#336699".
    std::optional<QColor> chooseColour(const QColor& /*current*/) override {
        const auto name = takeFirst(choices);
        return name ? std::optional(QColor(*name)) : std::nullopt;
    }

private:
    template <typename Item>
    static std::optional<Item> takeFirst(std::deque<Item>& queue) {
        if (queue.empty())
            return std::nullopt;
        Item first = queue.front();
        queue.pop_front();
        return first;
    }

    std::optional<QString> choose(const FileChoice& choice) {
        offered.push_back(choice);
        return takeFirst(choices);
    }
};

class FakeClock : public Clock {
public:
    QDateTime time{QDate(2025, 6, 16), QTime(10, 30)};

    QDateTime now() const override { return time; }
};

class FakeDocumentOpener : public DocumentOpener {
public:
    QStringList opened;
    bool succeeds = true;

    bool open(const QString& path) override {
        opened << path;
        return succeeds;
    }
};

class FakeMailClient : public MailClient {
public:
    struct Handed : Mail {
        bool windowShown = false;
    };

    std::vector<Handed> handed;
    Outcome outcome = Outcome::Sent;
    MailClient* through = nullptr; ///< A real client that gets each message as well, and whose outcome counts.

    Outcome send(const Mail& mail, bool showWindow) override {
        handed.push_back({mail, showWindow});
        return through ? through->send(mail, showWindow) : outcome;
    }
};

struct FakePorts {
    FakeDialogs dialogs;
    FakeClock clock;
    FakeDocumentOpener documents;
    FakeMailClient mail;
    FakePrinter printer;

    Ports ports() { return {dialogs, clock, documents, mail, &printer}; }
};

} // namespace nv::test
