/*
 * Puts up the message boxes, the wait label, the progress dialog and the file, folder and colour
 * choosers, all over one frame window. The wait label and the progress dialog live on between
 * calls in QPointers, which turn null when the widget is deleted, here or together with its parent
 * frame. An event filter on the whole application works beside them: a key or mouse press hides
 * the wait label, or ends the wait when showWaitWindow is holding for one. A message box clears
 * both out of its way before it opens.
 */
#include "classes/desk/desktop_dialogs.h"

#include "classes/look/theme.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>

namespace nv {
namespace {

// Read in both directions: buttonFor turns an answer into Qt's button, and show() turns the
// pressed button back into an answer. Answer::None has no row, and buttonFor uses what it finds
// without a check, so callers must replace None first.
const std::pair<Answer, QMessageBox::StandardButton> buttons[] = {
    {Answer::Ok, QMessageBox::Ok},       {Answer::Cancel, QMessageBox::Cancel}, {Answer::Abort, QMessageBox::Abort},
    {Answer::Retry, QMessageBox::Retry}, {Answer::Ignore, QMessageBox::Ignore}, {Answer::Yes, QMessageBox::Yes},
    {Answer::No, QMessageBox::No},
};

QMessageBox::StandardButton buttonFor(Answer answer) {
    return std::ranges::find(buttons, answer, [](const auto& pair) { return pair.first; })->second;
}

QString iconName(Message::Icon icon) {
    switch (icon) {
    case Message::Icon::Exclamation:
        return "message_exclamation";
    case Message::Icon::Stop:
        return "message_stop";
    case Message::Icon::Question:
        return "message_question";
    default:
        return "message_information";
    }
}

/// Qt's own file dialog writes the dates of its list in the system's language, which may be English while the program
/// speaks Traditional Chinese, and Qt's short format for Taiwan shows a marker that it cannot fill: the list writes
/// them as Taiwan does, year first and the hour of 24.
class TaiwanDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Column 3 of QFileSystemModel holds the time of last change. Only its display text is
    // replaced, so other roles and columns pass through unchanged; 5 March 2024, 2:07 in the
    // afternoon, reads "2024/03/05 14:07".
    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int modifiedColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || index.column() != modifiedColumn || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        return files->lastModified(mapToSource(index)).toString("yyyy/MM/dd HH:mm");
    }
};

// Shared by the three choosers, which differ only in mode and accept. Nothing is returned when the
// person cancels.
std::optional<QString> choose(QWidget* frame, const FileChoice& choice, QFileDialog::FileMode mode,
                              QFileDialog::AcceptMode accept) {
    QFileDialog dialog(frame, choice.title, choice.start, choice.filter);
    // The system's own dialog, where there is one, speaks the system's language.
    if (QGuiApplication::platformName() != "windows")
        dialog.setProxyModel(new TaiwanDates(&dialog));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    if (!choice.acceptCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, choice.acceptCaption);
    if (!choice.fileNameCaption.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, choice.fileNameCaption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

/// A short message makes a narrow box, whose title the window's own buttons would cut to a character or two.
void makeRoomForTitle(QMessageBox& box) {
    // The title bar also holds the window's icon and its buttons.
    constexpr int titleBarButtons = 160;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // QMessageBox fixes its own size from its layout, so the width has to be asked for inside the
    // grid. The spacer takes a new last row across all columns and has no height: a title 200
    // pixels wide asks for 360 and makes the box no taller.
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + titleBarButtons;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

// The QApplication must exist by now, since the filter is installed on it and so sees the events
// of every widget.
DesktopDialogs::DesktopDialogs() {
    theme::apply();
    qApp->installEventFilter(this);
}

// With no frame the progress dialog has no parent to delete it. If the frame went first, it took
// its children along and both pointers are already null.
DesktopDialogs::~DesktopDialogs() {
    delete waitWindow_;
    delete progress_;
}

void DesktopDialogs::setFrame(QWidget* frame) {
    frame_ = frame;
}

// Needs at least one button in the message, as front() and back() are taken unchecked. A progress
// dialog that was open is gone afterwards, and the next showProgress call builds a new one.
Answer DesktopDialogs::show(const Message& message) {
    delete progress_;
    if (waitWindow_)
        waitWindow_->hide();
    // The pair "\r\n" is replaced before the single '\r'; the other way round, each such line end
    // would become two breaks.
    QMessageBox box(QMessageBox::NoIcon, message.title, QString(message.text).replace("\r\n", "\n").replace('\r', '\n'),
                    QMessageBox::NoButton, frame_);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(theme::icon(iconName(message.icon)).pixmap(36, 36));
    for (const Answer answer : message.buttons)
        box.addButton(buttonFor(answer));
    box.setDefaultButton(
        buttonFor(message.preselected == Answer::None ? message.buttons.front() : message.preselected));
    makeRoomForTitle(box);
    const int pressed = box.exec();
    // exec() gives the value of the standard button that was pressed. A value that the table does
    // not hold counts as the last button of the message.
    for (const auto& [answer, button] : buttons)
        if (button == pressed)
            return answer;
    return message.buttons.back();
}

// Each call replaces the label before it, so empty text just takes the label away. Without a
// visible frame there is nothing to lay it on: a text that waits for a key becomes a message box,
// and any other is dropped.
void DesktopDialogs::showWaitWindow(const QString& text, bool waitForKey) {
    delete waitWindow_;
    if (text.isEmpty() || !frame_ || !frame_->isVisible()) {
        if (waitForKey && !text.isEmpty())
            show({.text = text});
        return;
    }
    waitWindow_ = new QLabel(frame_);
    waitWindow_->setTextFormat(Qt::PlainText);
    waitWindow_->setText(QString(text).replace('\r', '\n'));
    waitWindow_->setMargin(14);
    waitWindow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    theme::setBackground(waitWindow_, theme::accentDark);
    theme::setTextColour(waitWindow_, Qt::white);
    waitWindow_->adjustSize();
    const QFontMetrics cell = frame_->fontMetrics();
    waitWindow_->move(30 * cell.horizontalAdvance('0'), 12 * cell.height());
    waitWindow_->show();
    // Painted at once, without the event loop: the caller is in the middle of its work.
    waitWindow_->repaint();

    // Holds the caller here while events still run, until eventFilter clears the flag.
    // WaitForMoreEvents lets the loop sleep between events instead of spinning.
    waitingForKey_ = waitForKey;
    while (waitingForKey_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool DesktopDialogs::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress)
        return false;
    // The press that ends a wait is swallowed, so that it does not also type into a field or push
    // a button. A press that merely hides the label goes on to its target.
    if (std::exchange(waitingForKey_, false))
        return true;
    if (waitWindow_)
        waitWindow_->hide();
    return false;
}

// Called again and again from within a long piece of work; false tells the caller that the person
// has cancelled. Reaching the total removes the dialog. That test also catches a total of zero, so
// the division further down is not reached with it.
bool DesktopDialogs::showProgress(const QString& text, qint64 done, qint64 total) {
    if (done >= total) {
        delete progress_;
        return true;
    }
    if (!progress_) {
        progress_ = new QProgressDialog(text, "取消", 0, 1000, frame_);
        progress_->setWindowTitle("處理中");
        progress_->setWindowModality(Qt::ApplicationModal);
        // Work that is over within half a second shows no dialog at all.
        progress_->setMinimumDuration(500);
        progress_->setAutoReset(false);
        progress_->setValue(0);
        sinceProgress_.start();
    }
    // Redrawing and handling events at most every 50 milliseconds keeps frequent calls from
    // slowing the work itself.
    if (sinceProgress_.elapsed() >= 50) {
        sinceProgress_.restart();
        progress_->setLabelText(text);
        // The scale runs in thousandths: 3 of 8 gives 375.
        progress_->setValue(static_cast<int>(done * 1000 / total));
        // Until the dialog is visible it blocks no other window, so keys and clicks are left
        // waiting; otherwise the person could start something else in the middle of the work.
        QCoreApplication::processEvents(progress_->isVisible() ? QEventLoop::AllEvents
                                                               : QEventLoop::ExcludeUserInputEvents);
    }
    // The pointer is tested again because handling events can run code that deletes the dialog.
    const bool cancelled = progress_ && progress_->wasCanceled();
    if (cancelled)
        delete progress_;
    return !cancelled;
}

std::optional<QString> DesktopDialogs::chooseFileToOpen(const FileChoice& choice) {
    return choose(frame_, choice, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

std::optional<QString> DesktopDialogs::chooseFileToSave(const FileChoice& choice) {
    return choose(frame_, choice, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

std::optional<QString> DesktopDialogs::chooseFolder(const FileChoice& choice) {
    return choose(frame_, choice, QFileDialog::Directory, QFileDialog::AcceptOpen);
}

std::optional<QColor> DesktopDialogs::chooseColour(const QColor& current) {
    // QColorDialog returns an invalid colour when it is cancelled.
    const QColor chosen = QColorDialog::getColor(current, frame_);
    return chosen.isValid() ? std::optional(chosen) : std::nullopt;
}

} // namespace nv
