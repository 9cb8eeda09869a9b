/*
 * Edits a text of several lines and keeps apart what was stored and what the clerk typed. show
 * writes a stored text into the box and remembers it in `shown_`; any typing clears that memory
 * and marks the entry as typed. typedValue checks the length when the text is read back.
 */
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
    // fitWidth sets the minimum size, so the layout follows the declared lines and not Qt's larger
    // default.
    QSize sizeHint() const override { return minimumSize(); }
};

} // namespace

textget::textget(stdforms& form, const QString& field, const QString& caption, int lines)
    : BoxEntry(form, "textget", field, caption, new MemoEdit), lines_(lines) {
    QObject::connect(box_, &QPlainTextEdit::textChanged, box_, [this] {
        shown_.reset();
        markTyped();
    });
}

void textget::fitWidth() {
    box_->setMinimumSize(theme::widthOf(hasOwnWidth() ? bytesWide() : 30),
                         lines_ * box_->fontMetrics().lineSpacing() + 14);
}

Value textget::typedValue() const {
    const QString text = box_->toPlainText();
    // The width counts Big5 bytes, two for a Chinese character: in a field of 10, five fit and six
    // are refused. Blanks at the end are not counted, though they stay in the value returned.
    if (field().type == FieldType::Character && big5::width(big5::trimmedRight(text)) > field().width)
        throw Refusal(QString("W內容太長,最多%1個字元(中文字算2個)").arg(field().width));
    return text;
}

void textget::show(const Value& value) {
    if (shown_ == value.text())
        return;
    shown_ = value.text();
    // Setting an equal text again would throw away the cursor's place and the undo history.
    if (box_->toPlainText() == *shown_)
        return;
    // Without the blocker, setPlainText would fire textChanged, which clears `shown_` and marks
    // the stored text as typed.
    const QSignalBlocker quiet(box_);
    box_->setPlainText(*shown_);
    if (box_->hasFocus())
        box_->moveCursor(QTextCursor::End);
}

bool textget::KeyPress(const QKeyEvent& key) {
    if (Entry::KeyPress(key))
        return true;
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || !takesInput())
        return false;
    box_->insertPlainText("\n");
    box_->ensureCursorVisible();
    return true;
}

bool textget::RightClick() {
    showEditMenu(form());
    return true;
}

} // namespace nv
