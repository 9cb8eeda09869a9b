// usage: gallery OUT [WINDOW...]
// Opens every window, or the named ones, over sample data. Writes their pictures to OUT/forms (also as they stand
// on a desk of 1024 by 768, NAME-1024.png) and the reports of the
// print forms to OUT/reports, and fails when one does not open, does not fit a screen of 1280 by 720 (or does not
// stay on one of 1024 by 768 and scroll down to each of its controls there, never sideways), clips a caption, puts a
// control off the window or over another, cuts the text of a box, shows a part of a list row or hides rows of a list
// with no scroll bar.

#include "classes/desk/window_frame.h"
#include "classes/forms/entry_form.h"
#include "classes/forms/print_form.h"
#include "classes/grids/table_view.h"
#include "classes/look/theme.h"
#include "gallery/scene.h"
#include "sample_office/sample_office.h"
#include "shell/windows.h"
#include "touchpanel_host/sample_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <set>

namespace nv::gallery {
namespace {

constexpr int sampleCustomers = 60;
/// A screen of 1280 by 720, less the frame's title and menu.
constexpr QSize largestWindow(1280, 668);
/// The frame on a screen of 1280 by 720, and on one of 1024 by 768, on which a window may be too large but scrolls.
constexpr QSize largeDesk(1280, 720);
constexpr QSize smallDesk(1024, 768 - 52);

class Gallery {
public:
    explicit Gallery(const QString& out) : out_(out) {
        QDir().mkpath(out + "/forms");
        QDir().mkpath(out + "/reports");
        makeSampleOffice(folder_.path(), sampleCustomers);
    }

    void show(const QString& name) {
        const auto [first, last] = Scene::all().equal_range(name);
        if (first == last)
            play(
                name, [&](Clerk& clerk) { clerk.open(name); }, true);
        for (auto scene = first; scene != last; ++scene)
            play(name, scene->second, scene == first);
    }

    void checkEveryLayoutWasPrinted() {
        for (const QFileInfo& layout : QDir(":/layouts").entryInfoList(QDir::Files))
            if (!printed_.contains(layout.baseName()))
                fault(layout.baseName(), "no print form printed this layout");
    }

    int faults() const { return faults_; }

private:
    void fault(const QString& name, const QString& what) {
        ++faults_;
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qUtf8Printable(what));
    }

    void play(const QString& name, const Scene::Steps& steps, bool photographed) {
        try {
            test::Office office(folder_.path());
            Clerk clerk(office);
            registerTouchPanelWindows(clerk.registry());
            steps(clerk);
            stdforms& form = clerk.window(name).form();
            for (const Message& message : office.fakes().dialogs.shown)
                if (message.icon == Message::Icon::Stop)
                    fault(name, message.text);
            if (photographed)
                photographPages(clerk, form);
            if (auto* printForm = dynamic_cast<PrintForm*>(&form))
                printEveryOption(clerk, *printForm);
        } catch (const std::exception& failure) {
            fault(name, QString::fromUtf8(failure.what()));
        }
    }

    void photographPages(Clerk& clerk, stdforms& form) {
        photograph(form, form.name());
        int number = 1;
        for (stdpage* pages : form.controlsOf<stdpage>()) {
            for (int page = 1; page < pages->pageCount(); ++page) {
                clerk.perform([&] { form.act([&] { pages->turnTo(page); }); });
                photograph(form, form.name() + '-' + QString::number(++number));
            }
            clerk.perform([&] { form.act([&] { pages->turnTo(0); }); });
        }
        if (test::Window window(clerk, form);
            dynamic_cast<EntryForm*>(&form) && form.findControl("editbtn") && window.isUsable("editbtn"))
            photograph(window.press("editbtn").form(), form.name() + "-edit");
        checkOnASmallScreen(clerk, form, form.name());
    }

    void photograph(stdforms& form, const QString& file) {
        // Qt shows or hides a list's scroll bars, and then spreads its columns again, only through events that the
        // last change posted: the picture shows the window as the desk does once they are handled.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        auto* frame = WindowFrame::of(form);
        const QSize wanted = frame->sizeHint() - (frame->size() - frame->body().size());
        if (wanted.width() > largestWindow.width() || wanted.height() > largestWindow.height())
            fault(file, QString("too large: %1 by %2").arg(wanted.width()).arg(wanted.height()));
        // Where it stands, as large as it has grown: a window may grow past what it asked for, to the least that its
        // controls take, and a pick list stands where its box is.
        if (!frame->parentWidget()->rect().contains(frame->body().translated(frame->pos())))
            fault(file, "stands partly off the desk");
        for (const QWidget* widget : form.findChildren<QWidget*>()) {
            const QString text = widget->property("text").toString();
            const bool captioned = qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget);
            if (captioned && widget->isVisible() && !text.isEmpty() &&
                widget->width() < widget->minimumSizeHint().width())
                fault(file, "clipped: " + text);
        }
        checkPlaces(form, file);
        // Our lists have no meta-object of their own, so a search by their class would take in any Qt table too.
        for (const QTableView* table : form.findChildren<QTableView*>()) {
            const auto* list = dynamic_cast<const TableView*>(table);
            if (!list || !list->isVisible())
                continue;
            if (list->height() == list->sizeHint().height() && list->viewport()->height() % theme::lineHeight != 0)
                fault(file, "a part of a row shows beneath the last whole one");
            if (list->verticalScrollBar()->maximum() > 0 && !list->verticalScrollBar()->isVisible())
                fault(file, "a list holds rows out of sight with no scroll bar to reach them");
        }
        if (!frame->grab(frame->body()).save(out_ + "/forms/" + file + ".png"))
            fault(file, "the picture cannot be written");
    }

    /// On the smaller screen the window stays on the desk, keeps the room its controls take, and scrolls as far as
    /// they reach.
    void checkOnASmallScreen(Clerk& clerk, stdforms& form, const QString& file) {
        clerk.perform([&] { clerk.desk().resize(smallDesk); });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        WindowFrame* frame = WindowFrame::of(form);
        if (!frame->parentWidget()->rect().contains(frame->body().translated(frame->pos())))
            fault(file, "stands partly off a desk of 1024 by 768");
        const auto* scroller = qobject_cast<const QScrollArea*>(form.parentWidget()->parentWidget());
        const QSize needed = form.minimumSizeHint();
        if (!scroller || form.width() < needed.width() || form.height() < needed.height()) {
            fault(file, QString("squeezed on a desk of 1024 by 768: %1 by %2 of %3 by %4")
                            .arg(form.width())
                            .arg(form.height())
                            .arg(needed.width())
                            .arg(needed.height()));
        } else {
            const QSize seen = scroller->viewport()->size();
            const QScrollBar* across = scroller->horizontalScrollBar();
            const QScrollBar* down = scroller->verticalScrollBar();
            // A clerk at a small screen works down a window, never sideways: what is beyond its right edge is missed.
            if (form.width() > seen.width() || across->maximum() > 0)
                fault(file, QString("on a desk of 1024 by 768 it scrolls sideways: %1 wide, %2 in sight")
                                .arg(form.width())
                                .arg(seen.width()));
            if (form.height() > seen.height() &&
                (!down->isVisible() || down->maximum() < form.height() - seen.height()))
                fault(file, "on a desk of 1024 by 768 its lower part cannot be reached");
        }
        if (!frame->grab(frame->body()).save(out_ + "/forms/" + file + "-1024.png"))
            fault(file, "the picture on a desk of 1024 by 768 cannot be written");
        clerk.perform([&] { clerk.desk().resize(largeDesk); });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    }

    /// What the clerk reads or works; the parts within one of them are its own affair.
    static bool isControl(const QWidget* widget) {
        return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
               qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
               qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
               qobject_cast<const QPlainTextEdit*>(widget);
    }

    static QString nameOf(const QWidget* widget) {
        const QString text = widget->property("text").toString();
        return QString(widget->metaObject()->className()) + (text.isEmpty() ? QString() : " \"" + text + '"');
    }

    /// A box is as wide as its text, but a path may be longer than any box: its box shows the path's start with the
    /// whole in its tip, and is as wide as a box that fills its row is at least, so that a short path never is cut.
    static bool cutsItsText(const QLineEdit& box) {
        if (box.fontMetrics().horizontalAdvance(box.text()) <= box.width() - 10)
            return false;
        const bool showsStartAndTip = box.toolTip() == box.text() && (box.hasFocus() || box.cursorPosition() == 0);
        return !showsStartAndTip || box.width() < theme::widthOf(16);
    }

    /// Every control lies within the window, none over another of its group, and a box is as wide as what it shows.
    void checkPlaces(stdforms& form, const QString& file) {
        std::vector<std::pair<const QWidget*, QRect>> shown;
        for (const QWidget* widget : form.findChildren<QWidget*>()) {
            if (!widget->isVisible() || !isControl(widget) || isControl(widget->parentWidget()))
                continue;
            const QRect place(widget->mapTo(&form, QPoint()), widget->size());
            if (!form.rect().contains(place))
                fault(file, "off the window: " + nameOf(widget));
            for (const auto& [other, otherPlace] : shown)
                if (other->parentWidget() == widget->parentWidget() && place.intersects(otherPlace))
                    fault(file, "overlapping: " + nameOf(widget) + " and " + nameOf(other));
            shown.emplace_back(widget, place);
            if (const auto* box = qobject_cast<const QLineEdit*>(widget); box && cutsItsText(*box))
                fault(file, "a box cuts its text: " + nameOf(widget));
        }
    }

    /// The criteria as they stand must print; another option may find nothing.
    void printEveryOption(Clerk& clerk, PrintForm& form) {
        print(clerk, form);
        for (opkey* group : form.controlsOf<opkey>()) {
            const Value chosen = group->value();
            for (int option = 1; option <= group->optionCount(); ++option) {
                group->setValue(option);
                try {
                    print(clerk, form);
                } catch (const Refusal&) {
                }
            }
            group->setValue(chosen);
        }
    }

    void print(Clerk& clerk, PrintForm& form) {
        std::optional<std::vector<Report>> reports;
        clerk.perform([&] { reports = form.reports(); });
        // A form may first let the clerk tick its rows.
        if (!reports)
            clerk.window(clerk.desk().activeWindow()->name()).press("okbtn");
        if (!reports || reports->empty() || reports->front().printed().isEmpty())
            throw Refusal("the report is empty");
        const Report& report = reports->front();
        if (printed_.insert(report.layout).second)
            writePdf(form.station(), layOut(form.station(), report).value(),
                     out_ + "/reports/" + report.layout + ".pdf");
    }

    QString out_;
    QTemporaryDir folder_;
    std::set<QString> printed_;
    int faults_ = 0;
};

} // namespace
} // namespace nv::gallery

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    const QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fputs("usage: gallery OUT [WINDOW...]\n", stderr);
        return 2;
    }
    nv::gallery::Gallery gallery(arguments.first());
    nv::Registry windows = nv::allWindows();
    nv::registerTouchPanelWindows(windows);
    const QStringList names = arguments.size() > 1 ? arguments.mid(1) : windows.names();
    for (const QString& name : names)
        gallery.show(name);
    if (arguments.size() == 1)
        gallery.checkEveryLayoutWasPrinted();
    std::printf("%d windows, %d faults\n", int(names.size()), gallery.faults());
    return gallery.faults() == 0 ? 0 : 1;
}
