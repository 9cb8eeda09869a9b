#include "classes/controls/textget.h"

#include "classes/controls/edit_menu.h"
#include "classes/look/theme.h"
#include "platform/values/big5.h"
#include "platform/values/error.h"

#include <QPlainTextEdit>

namespace nv {
namespace {

/// Asks for the lines that the form declared, and no more.
class MemoEdit : public QPlainTextEdit {
public:
    QSize sizeHint() const override { return minimumSize(); }
};

} // namespace

textget::textget(stdforms& form, const QString& field, const QString& caption, int lines)
    : Entry(form, "textget", field, caption), edit_(new MemoEdit), lines_(lines) {
    setWidget(edit_);
    makeLabel();
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] {
        shown_.reset();
        markTyped();
    });
}

void textget::fitWidth() {
    edit_->setMinimumSize(theme::widthOf(hasOwnWidth() ? bytesWide() : 30),
                          lines_ * edit_->fontMetrics().lineSpacing() + 14);
}

Value textget::typedValue() const {
    const QString text = edit_->toPlainText();
    if (field().type == FieldType::Character && big5::width(big5::trimmedRight(text)) > field().width)
        throw Refusal(QString("W內容太長,最多%1個字元(中文字算2個)").arg(field().width));
    return text;
}

void textget::show(const Value& value) {
    if (shown_ == value.text())
        return;
    shown_ = value.text();
    if (edit_->toPlainText() == *shown_)
        return;
    const QSignalBlocker quiet(edit_);
    edit_->setPlainText(*shown_);
    if (edit_->hasFocus())
        edit_->moveCursor(QTextCursor::End);
}

void textget::showInputState(bool takesInput) {
    Entry::showInputState(takesInput);
    if (edit_->isReadOnly() == takesInput)
        edit_->setReadOnly(!takesInput);
}

bool textget::KeyPress(const QKeyEvent& key) {
    if (Entry::KeyPress(key))
        return true;
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !takesInput())
        return false;
    edit_->insertPlainText("\n");
    edit_->ensureCursorVisible();
    return true;
}

bool textget::RightClick() {
    showEditMenu(form());
    return true;
}

} // namespace nv
