/*
 * Opens the real Qt dialogs and checks the width of a message box and the language and date format
 * of the folder picker. Both dialogs block until they are closed, so a timer set beforehand does
 * the looking and then closes them from inside their own event loop.
 */
#include "classes/desk/desktop_dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

TEST(DesktopDialogs, AShortMessageLeavesItsTitleRoomBesideTheWindowsButtons) {
    DesktopDialogs dialogs;
    for (const QString title : {"訊息視窗", "警示視窗"}) {
        int width = 0;
        int wanted = 0;
        // Has to be set before show(), which returns when the box is closed. A delay of 0 lets it
        // run as soon as the box's event loop turns, and the widths are carried out through the
        // captured variables.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            // The width of the title text plus 150 pixels for the buttons of the title bar. The
            // message is a single character, so the text alone would not make the box wide enough.
            wanted = box->fontMetrics().horizontalAdvance(title) + 150;
            box->accept();
        });
        dialogs.show({.text = "好", .title = title});
        EXPECT_GE(width, wanted) << title.toStdString();
    }
}

// Qt's own dialogs, the folder picker among them, speak Traditional Chinese: their texts, and the dates that they
// list, whatever language the system speaks.
TEST(DesktopDialogs, TheFolderPickerSpeaksTraditionalChineseAndListsDatesAsTaiwanWritesThem) {
    DesktopDialogs dialogs;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("資料"));
    QString caption;
    QString date;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->labelText(QFileDialog::LookIn);
        const auto* list = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(list, nullptr);
        // Qt's file model fills its list in the background, so events are processed until the
        // first row arrives, for 5 seconds at most. Reading at once would find an empty list.
        for (QDeadlineTimer patience(5000); list->model()->rowCount(list->rootIndex()) < 1 && !patience.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Column 3 of Qt's file model is the date of the last change. The folder made above is the
        // one entry, hence row 0.
        date = list->model()->index(0, 3, list->rootIndex()).data().toString();
        dialog->reject();
    });
    dialogs.chooseFolder({.title = "請選擇資料夾", .start = folder.path()});
    EXPECT_EQ(caption.toStdString(), "尋找於：");
    EXPECT_EQ(date, QFileInfo(folder.filePath("資料")).lastModified().toString("yyyy/MM/dd HH:mm"));
}

} // namespace
} // namespace nv::test
