#include "classes/desk/window_frame.h"
#include "classes/grids/table_view.h"
#include "classes/look/theme.h"
#include "support/clerk.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

// The member form fills its pages after it is shown, and so grows after its frame has been placed.
TEST(WindowFrames, AWindowThatGrowsAfterItOpensStaysWithinTheWorkspace) {
    Office office;
    Clerk clerk(office);
    clerk.desk().resize(1280, 800);
    auto form = clerk.open("advmark");
    const QWidget* frame = WindowFrame::of(form.form());
    const QRect room = clerk.desk().workspace()->rect().adjusted(-8, -8, 8, 8);
    EXPECT_TRUE(room.contains(frame->geometry()))
        << "at " << frame->x() << ',' << frame->y() << ", " << frame->width() << " wide, in " << room.width();
}

// A page out of sight is measured when the window opens, so that turning to it does not make the window grow.
TEST(WindowFrames, AWindowWithPagesOpensAsLargeAsItsLargestPage) {
    Office office;
    Clerk clerk(office);
    clerk.desk().resize(1280, 800);
    for (const char* name : {"meb", "goodsm", "ctmrec"}) {
        stdforms& form = clerk.open(name).form();
        const QSize opened = WindowFrame::of(form)->size();
        for (stdpage* pages : form.controlsOf<stdpage>())
            for (int page = 1; page < pages->pageCount(); ++page) {
                clerk.perform([&] { form.act([&] { pages->turnTo(page); }); });
                EXPECT_EQ(WindowFrame::of(form)->size(), opened) << name << ", page " << page + 1;
            }
    }
}

// The voucher grid has fourteen columns. With its window made to fill the screen they all fit, the text ones narrowed
// as need be, and the grid does not scroll sideways.
TEST(WindowFrames, AGridOfManyColumnsFitsAWindowThatFillsTheScreen) {
    Office office;
    Clerk clerk(office);
    clerk.desk().resize(1280, 720);
    stdforms& form = clerk.open("cash").form();
    QWidget* frame = WindowFrame::of(form);
    clerk.perform([&] {
        const QPoint title(frame->width() / 2, 20);
        QMouseEvent twice(QEvent::MouseButtonDblClick, title, frame->mapToGlobal(title), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(frame, &twice);
    });
    const auto* grid = form.findChild<QTableView*>();
    ASSERT_GE(frame->width(), 1280);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "grid " << grid->width() << " wide";
    // The list of messages fits as it opens.
    const auto* messages = clerk.open("registry").form().findChild<QTableView*>();
    EXPECT_EQ(messages->horizontalScrollBar()->maximum(), 0) << "grid " << messages->width() << " wide";
}

// On a screen smaller than any the program is made for, the customer and member forms are wider than the workspace.
// The window stays on it and scrolls: the form keeps the room it needs, and each control, the exit at the far right
// too, is scrolled into sight when it takes the focus.
TEST(WindowFrames, AWindowLargerThanTheWorkspaceStaysOnItAndScrollsToEachControl) {
    Office office;
    Clerk clerk(office);
    clerk.desk().resize(800, 500);
    const QRect room = clerk.desk().workspace()->rect();
    for (const char* name : {"ctm", "meb"}) {
        stdforms& form = clerk.open(name).form();
        const WindowFrame& frame = *WindowFrame::of(form);
        EXPECT_TRUE(room.adjusted(-8, -8, 8, 8).contains(frame.geometry())) << name;
        EXPECT_GE(form.width(), form.minimumSizeHint().width()) << name << " is not squeezed";
        ASSERT_GT(form.minimumSizeHint().width(), room.width()) << name << " needs more room than there is";
        const auto* scroller = form.parentWidget()->parentWidget();
        for (QWidget* control : {form.control("closebtn").widget(), form.control("cacul").widget()}) {
            ASSERT_NE(control, nullptr) << name;
            clerk.perform([&] { control->setFocus(); });
            const QRect seen(control->mapTo(scroller, QPoint()), control->size());
            EXPECT_TRUE(scroller->rect().contains(seen)) << name << ": " << control->objectName().toStdString();
        }
    }
}

// The customer, member and goods forms and the customer print window fit a desk of 1024 by 768 without scrolling
// sideways.
TEST(WindowFrames, TheRecordFormsFitASmallDeskWithoutScrollingSideways) {
    Office office;
    Clerk clerk(office);
    clerk.desk().resize(1024, 768 - 52);
    for (const char* name : {"ctm", "meb", "goods", "pctm"}) {
        stdforms& form = clerk.open(name).form();
        const auto* scroller = qobject_cast<QScrollArea*>(form.parentWidget()->parentWidget());
        ASSERT_NE(scroller, nullptr) << name;
        EXPECT_LE(form.width(), scroller->viewport()->width()) << name;
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0) << name;
        clerk.perform([&] { form.finish(); });
    }
}

// A call's pop-up draws its own face and has no title bar; other windows keep theirs.
TEST(WindowFrames, APopUpWithoutATitleBarBeginsAtItsFramesTop) {
    Office office;
    Clerk clerk(office);
    constexpr int titleHeight = 30;
    const auto top = [](const stdforms& form) { return form.mapTo(WindowFrame::of(form), QPoint()).y(); };
    EXPECT_LT(top(clerk.open("opentel1").form()), titleHeight);
    EXPECT_GE(top(clerk.open("ckind").form()), titleHeight);
}

// The controls show only once the form is declared; the window is measured with them, not as it was without them:
// a list shows all its rows, and a window of pages is as large as its largest page from the start.
TEST(WindowFrames, AWindowOpensWithRoomForAllThatItShows) {
    Office office;
    for (int customer = 1; customer <= 20; ++customer)
        office.add("ctm", {{"ctmno", QString("M%1").arg(customer, 5, 10, QChar('0'))}});
    Clerk clerk(office);
    clerk.desk().resize(1280, 800);
    auto list = clerk.open("seekctm");
    EXPECT_EQ(list.form().findChild<QTableView*>()->viewport()->height(), 14 * theme::lineHeight);
    list.press("cancelbtn");

    auto form = clerk.open("advmark");
    const QSize opened = form.form().size();
    for (stdpage* pages : form.form().controlsOf<stdpage>())
        for (int page = 1; page < pages->pageCount(); ++page) {
            clerk.perform([&] { form.form().act([&] { pages->turnTo(page); }); });
            EXPECT_EQ(form.form().size(), opened) << "page " << page + 1;
        }
}

} // namespace
} // namespace nv::test
