#include "classes/desk/desktop_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

TEST(DesktopDialogs, AShortMessageLeavesItsTitleRoomBesideTheWindowsButtons) {
    DesktopDialogs dialogs;
    for (const QString title : {"訊息視窗", "警示視窗"}) {
        int width = 0;
        int wanted = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            wanted = box->fontMetrics().horizontalAdvance(title) + 150;
            box->accept();
        });
        dialogs.show({.text = "好", .title = title});
        EXPECT_GE(width, wanted) << title.toStdString();
    }
}

} // namespace
} // namespace nv::test
