#pragma once

#include "core/ports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QLabel;
class QProgressDialog;
class QWidget;

namespace nv {

/// The message boxes, wait windows and file dialogs that a person sees.
class DesktopDialogs : public QObject, public Dialogs {
public:
    DesktopDialogs();
    ~DesktopDialogs() override;

    /// The window over which they appear; until there is one they stand alone.
    void setFrame(QWidget* frame);

    Answer show(const Message& message) override;
    void showWaitWindow(const QString& text, bool waitForKey) override;
    bool showProgress(const QString& text, qint64 done, qint64 total) override;
    std::optional<QString> chooseFileToOpen(const FileChoice& choice) override;
    std::optional<QString> chooseFileToSave(const FileChoice& choice) override;
    std::optional<QString> chooseFolder(const FileChoice& choice) override;
    std::optional<QColor> chooseColour(const QColor& current) override;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QPointer<QWidget> frame_;
    QPointer<QLabel> waitWindow_;
    QPointer<QProgressDialog> progress_;
    QElapsedTimer sinceProgress_;
    bool waitingForKey_ = false;
};

} // namespace nv
