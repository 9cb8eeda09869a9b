/*
 * Drives windows of the registry with random presses, texts and keys, and fails if a message shows
 * an exception's text instead of one of the program's own. visitAll hands each name to
 * RandomClerk::visit, which opens the window, acts on whichever window is then active and sorts
 * the messages after each action. The office is shared by all visits, so what one window stored is
 * there for the next, while the dice go on from a fixed seed. A Watchdog on a second thread is
 * told of an action before it starts, so that a hang ends the process with that action's name.
 */
#include "sample_office/sample_office.h"
#include "support/clerk.h"

#include <QTemporaryDir>

#include <atomic>
#include <random>
#include <thread>

namespace nv::test {
namespace {

/// How many things the clerk does in each window: NV_RANDOM_ACTIONS, else a short run.
int actionsPerWindow() {
    // An unset variable or one that is no number reads as 0, so these get the short run, as do
    // zero and negative numbers.
    const int asked = qEnvironmentVariableIntValue("NV_RANDOM_ACTIONS");
    return asked > 0 ? asked : 10;
}

/// Ends the process, naming what was being done, when one action takes longer than any should.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    // The flag must be set before the join, or the loop in watch() would never end. The thread
    // sees it after its current sleep, so this takes about a tenth of a second.
    ~Watchdog() {
        stopping_ = true;
        thread_.join();
    }

    void doing(const std::string& what) {
        std::lock_guard lock(mutex_);
        doing_ = what;
        ++beats_;
    }

private:
    // Counts the ticks since beats_ last changed. With a tick of 100 ms, 601 unchanged ticks in a
    // row, a little over 60 seconds, end the process. The count also runs between actions, such as
    // while a window is being opened; the text printed is then that of the last action reported.
    void watch() {
        constexpr int secondsAllowed = 60;
        std::uint64_t last = 0;
        // The sleep stands in the loop's step, after the body has released the lock, so doing() is
        // not held up while this thread sleeps.
        for (int idle = 0; !stopping_; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
            std::lock_guard lock(mutex_);
            idle = beats_ == last ? idle + 1 : 0;
            last = beats_;
            if (idle > secondsAllowed * 10) {
                std::fprintf(stderr, "hangs: %s\n", doing_.c_str());
                std::abort();
            }
        }
    }

    // Guards doing_ and beats_, which both threads use.
    std::mutex mutex_;
    std::string doing_;
    std::uint64_t beats_ = 0;
    std::atomic<bool> stopping_ = false;
    // Stays the last member: the thread starts in the constructor and uses the others at once, so
    // they must be built before it.
    std::thread thread_;
};

/// Someone who presses whatever is at hand, in every window, and is told off by the program now and then.
class RandomClerk {
public:
    RandomClerk(Office& office, unsigned seed) : office_(office), dice_(seed) {}

    /// Messages that only a fault of the program gives: an exception of the language's library, not a rule's.
    QStringList faults() const { return faults_; }

    void visit(const QString& name) {
        Clerk clerk(office_);
        try {
            clerk.open(name);
        } catch (const Error&) {
            return; // A window that needs what its opener hands it.
        }
        // Counts only windows that opened, so the printed total shows how many of the names were
        // really visited.
        ++windows_;
        for (int action = 0; action < actionsPerWindow(); ++action) {
            if (!clerk.desk().activeWindow() && !reopens(clerk, name))
                break;
            // This may be another window than the one named, such as one opened by a button in it,
            // so the description carries both names.
            stdforms& form = *clerk.desk().activeWindow();
            Window window(clerk, form);
            const std::string what = (name + " / " + form.name()).toStdString();
            ++actions_;
            try {
                act(window, what);
            } catch (const Error&) {
                // The driver refuses what a clerk could not do either: a hidden button, a box that takes no focus.
            }
            // Stands after the catch, so that messages shown before the driver refused an action
            // are sorted too.
            collectFaults(name);
        }
    }

    int windows() const { return windows_; }
    int actions() const { return actions_; }

private:
    /// A window that was closed is opened again, until the clerk has done enough in it.
    static bool reopens(Clerk& clerk, const QString& name) {
        try {
            clerk.open(name);
        } catch (const Error&) {
        }
        // Success is judged by the desk and not by the exception; without an active window visit()
        // gives up on this name.
        return clerk.desk().activeWindow() != nullptr;
    }

    template <class Kind>
    std::vector<Kind*> usable(Window& window) {
        // press() and type() find a control by its name, so one without a name is left out.
        std::vector<Kind*> found;
        for (Kind* control : window.form().template controlsOf<Kind>())
            if (control->isVisible() && control->isEnabled() && !control->name().isEmpty())
                found.push_back(control);
        return found;
    }

    template <class Item>
    Item* pick(const std::vector<Item*>& items) {
        // Both bounds of the distribution are inclusive, hence size() - 1, which would wrap round
        // to a huge number for an empty list; that case gives null and the action does nothing.
        return items.empty() ? nullptr : items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(dice_)];
    }

    // Each text strains something different: -1 and fourteen nines for numbers, 0000.00.00 for
    // dates, the quote and % for SQL, 300 characters for widths. In Big5 the second byte of 許, 功
    // and 蓋 is a backslash.
    QString randomText() {
        static const QStringList texts{"M00001",
                                       "0",
                                       "-1",
                                       "99999999999999",
                                       "0114.06.16",
                                       "0000.00.00",
                                       "許功蓋堃",
                                       "王府",
                                       "'; drop table ctm; --",
                                       "%",
                                       "A",
                                       QString(300, u'長'),
                                       " ",
                                       ""};
        return texts.at(std::uniform_int_distribution<int>(0, texts.size() - 1)(dice_));
    }

    void act(Window& window, const std::string& what) {
        static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{{Qt::Key_Tab, {}},
                                                                                 {Qt::Key_Return, {}},
                                                                                 {Qt::Key_Escape, {}},
                                                                                 {Qt::Key_F3, {}},
                                                                                 {Qt::Key_F4, {}},
                                                                                 {Qt::Key_Down, {}},
                                                                                 {Qt::Key_Up, {}},
                                                                                 {Qt::Key_PageDown, {}},
                                                                                 {Qt::Key_Delete, {}},
                                                                                 {Qt::Key_A, Qt::AltModifier},
                                                                                 {Qt::Key_E, Qt::AltModifier},
                                                                                 {Qt::Key_S, Qt::AltModifier},
                                                                                 {Qt::Key_F5, {}}};
        // Of ten equal draws, 0 to 3 press a button, 4 to 6 type into a box and 7 to 9 send a key.
        switch (std::uniform_int_distribution(0, 9)(dice_)) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (scmdbtn* button = pick(usable<scmdbtn>(window))) {
                watchdog_.doing(what + " press " + button->name().toStdString());
                window.press(button->name());
            }
            break;
        case 4:
        case 5:
        case 6:
            if (Entry* box = pick(usable<Entry>(window))) {
                const QString text = randomText();
                watchdog_.doing(what + " type " + box->name().toStdString() + " " + text.toStdString());
                window.type(box->name(), text);
            }
            break;
        default: {
            const auto& [key, modifiers] = keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(dice_)];
            watchdog_.doing(what + " key " + std::to_string(key));
            window.key(key, modifiers);
        }
        }
    }

    void collectFaults(const QString& name) {
        // The exchange empties the list as it takes it, so a message is counted once, under the
        // window being visited.
        for (const Message& message : std::exchange(office_.fakes().dialogs.shown, {})) {
            // Chinese characters and their punctuation start at U+3000. A Stop message with none
            // of them, such as "bad optional access", is a fault; one with even a single such
            // character is taken for a rule's refusal. An empty Stop message counts as a fault as
            // well.
            const bool chinese = std::ranges::any_of(message.text, [](QChar c) { return c.unicode() >= 0x3000; });
            if (message.icon == Message::Icon::Stop && !chinese)
                faults_ << name + ": " + message.text;
            else if (qEnvironmentVariableIsSet("NV_RANDOM_SHOW"))
                std::printf("%s: %s\n", qUtf8Printable(name), qUtf8Printable(message.text));
        }
    }

    Office& office_;
    std::mt19937 dice_;
    Watchdog watchdog_;
    QStringList faults_;
    int windows_ = 0;
    int actions_ = 0;
};

/// Every window of the registry, but those that leave the program or wait on the world outside.
QStringList everyWindow(Office& office) {
    Clerk clerk(office);
    QStringList names = clerk.registry().names();
    // This drops funqzctm, for one, the panel whose backup closes the desk.
    names.removeIf([](const QString& name) { return name.startsWith("funqz"); });
    return names;
}

void visitAll(Office& office, unsigned seed) {
    RandomClerk clerk(office, seed);
    for (const QString& name : everyWindow(office))
        clerk.visit(name);
    std::printf("%d windows, %d actions\n", clerk.windows(), clerk.actions());
    EXPECT_THAT(clerk.faults(), testing::IsEmpty());
}

TEST(RandomClerk, PressesKeysAndButtonsInEveryWindowOfAnEmptyOffice) {
    Office office;
    visitAll(office, 1);
}

TEST(RandomClerk, PressesKeysAndButtonsInEveryWindowOfTheSampleOffice) {
    // Declared before the office, so it is destroyed after it and the folder outlasts the office
    // that works in it.
    QTemporaryDir folder;
    makeSampleOffice(folder.path(), 30);
    Office office(folder.path());
    visitAll(office, 2);
}

} // namespace
} // namespace nv::test
