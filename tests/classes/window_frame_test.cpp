#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

// The member form fills its pages after it is shown, and so grows after its frame has been placed.
TEST(WindowFrames, AWindowThatGrowsAfterItOpensStaysWithinTheWorkspace) {
    Office office;
    Clerk clerk(office);
    clerk.desk().resize(1280, 800);
    auto form = clerk.open("meb");
    const QWidget* frame = form.form().parentWidget();
    const QRect room = clerk.desk().workspace()->rect().adjusted(-8, -8, 8, 8);
    EXPECT_TRUE(room.contains(frame->geometry()))
        << "at " << frame->x() << ',' << frame->y() << ", " << frame->width() << " wide, in " << room.width();
}

} // namespace
} // namespace nv::test
