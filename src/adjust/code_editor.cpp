/*
 * Gives the editor its line numbers, its coloured words and its two line marks. The highlighter
 * works on the document line by line, while the margin is a child widget that hands its painting
 * back to the editor. marked_ is the shared state: markLine() sets it, showMarks() turns it into a
 * background and paintMargin() into the colour of a number. Signals connected in the constructor
 * keep margin and marks in step with text, scrolling and cursor.
 */
#include "adjust/code_editor.h"

#include "classes/look/theme.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace nv {
namespace {

QTextCharFormat coloured(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::DemiBold);
    format.setFontItalic(italic);
    return format;
}

const QColor keywordColour(0x1f, 0x3a, 0x93);
const QColor textColour(0x8a, 0x4b, 0x08);
const QColor numberColour(0x7a, 0x1f, 0x6e);
const QColor commentColour(0x6a, 0x73, 0x6e);
// This and the next are backgrounds for whole lines, used by showMarks(); the colours above are
// for letters.
const QColor faultColour(0xfb, 0xe3, 0xdc);
const QColor currentColour(0xf1, 0xf6, 0xf3);

/// Colours words by a list of patterns; a later pattern wins where two overlap, so comments and texts go last.
class Highlighter : public QSyntaxHighlighter {
public:
    Highlighter(QTextDocument* document, SourceKind kind) : QSyntaxHighlighter(document), kind_(kind) {
        const QString programWords = "break|case|catch|continue|default|delete|do|else|false|finally|for|function|"
                                     "if|in|instanceof|new|null|return|switch|this|throw|true|try|typeof|var|let|"
                                     "const|void|while|undefined";
        const QString layoutWords = "use|title|criteria|paper|margins|font|size|copies|tray|let|column|each|group|"
                                    "rows|labels|style|band|row|headings|values|totals|space|line|at|insert";
        if (kind == SourceKind::Program) {
            // The word boundaries keep longer names plain: "for" is coloured, "format" is not.
            add(R"(\b(?:)" + programWords + R"()\b)", coloured(keywordColour, true));
            add(R"(\b\d+(?:\.\d+)?\b)", coloured(numberColour));
            // The closing quote is optional, so a text still being typed is coloured up to the end
            // of its line. A backslash takes the next character with it, so "a\"b" is one text.
            add(R"("(?:[^"\\]|\\.)*"?|'(?:[^'\\]|\\.)*'?)", coloured(textColour));
            add(R"(//.*$)", coloured(commentColour, false, true));
        } else {
            // A layout word counts only at the start of a line, after an optional bar: in "| row"
            // the word is coloured, further along a line it is not.
            add(R"(^\s*(?:\|\s*)?(?:)" + layoutWords + R"()\b)", coloured(keywordColour, true));
            add(R"(\b\d+(?:\.\d+)?(?:mm)?\b)", coloured(numberColour));
            // The closing brace may be missing while an expression is typed. The rule stands
            // before the one for texts, so braces inside quotes take the colour of the text.
            add(R"(\{[^}]*\}?)", coloured(numberColour));
            add(R"("(?:[^"\\]|\\.)*"?)", coloured(textColour));
            add(R"(^\s*#.*$)", coloured(commentColour, false, true));
        }
    }

protected:
    // Qt calls this for one line at a time, and the positions given to setFormat() count from the
    // start of that line. Block comments come after the rules, so they cover whatever was coloured
    // inside them.
    void highlightBlock(const QString& text) override {
        for (const auto& [pattern, format] : rules_)
            for (auto match = pattern.globalMatch(text); match.hasNext();) {
                const auto found = match.next();
                setFormat(found.capturedStart(), found.capturedLength(), format);
            }
        if (kind_ == SourceKind::Program)
            colourBlockComments(text);
    }

private:
    void add(const QString& pattern, const QTextCharFormat& format) {
        rules_.emplace_back(QRegularExpression(pattern), format);
    }

    /// A comment between /* and */ may span lines; the state of a line tells whether one is still open.
    void colourBlockComments(const QString& text) {
        const QTextCharFormat comment = coloured(commentColour, false, true);
        // State 1 means that the line before ended inside a comment, so this line begins in one.
        qsizetype start = previousBlockState() == 1 ? 0 : text.indexOf("/*");
        // Set before the loop, so that a line on which the comment closes does not pass state 1
        // on. When the state of a line changes, Qt colours the next line again.
        setCurrentBlockState(0);
        while (start >= 0) {
            const qsizetype end = text.indexOf("*/", start + (previousBlockState() == 1 && start == 0 ? 0 : 2));
            if (end < 0) {
                setCurrentBlockState(1);
                setFormat(int(start), int(text.size() - start), comment);
                return;
            }
            setFormat(int(start), int(end + 2 - start), comment);
            // One line may hold several comments; the next is looked for behind the end of the
            // last.
            start = text.indexOf("/*", end + 2);
        }
    }

    SourceKind kind_;
    std::vector<std::pair<QRegularExpression, QTextCharFormat>> rules_;
};

} // namespace

// A child of the editor, which deletes it. It keeps nothing but the reference to the editor, from
// which both its width and its painting come.
class CodeEditor::Margin : public QWidget {
public:
    explicit Margin(CodeEditor& editor) : QWidget(&editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_.marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_.paintMargin(event); }

private:
    CodeEditor& editor_;
};

CodeEditor::CodeEditor(SourceKind kind, QWidget* parent) : QPlainTextEdit(parent), margin_(new Margin(*this)) {
    QFont fixed("Noto Sans Mono CJK TC");
    // Lets the system choose another font of even width where the named one is missing.
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    setFont(fixed);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Four spaces of the font set above; the order matters, since the width is measured with the
    // current font.
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(' '));
    // The document owns the highlighter and deletes it, so no pointer is kept.
    new Highlighter(document(), kind);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(marginWidth(), 0, 0, 0); });
    // With dy the view has scrolled, and the painted numbers are moved along; otherwise only the
    // strip beside the changed part is painted again.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            margin_->scroll(0, dy);
        else
            margin_->update(0, rect.y(), margin_->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { showMarks(); });
    // An edit may shift the marked line, so the mark goes. This is connected before an owner of
    // the editor can connect to the same signal, so a new mark set in the owner's handler is not
    // wiped out here.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (marked_ != 0)
            markLine(0);
    });
    // The signals tell of changes only, so the first margin and the first mark are set by hand.
    setViewportMargins(marginWidth(), 0, 0, 0);
    showMarks();
}

// Room for at least three digits, so the text does not shift while a short file grows. With digits
// 8 wide it is 36 up to 999 lines and 44 from 1000.
int CodeEditor::marginWidth() const {
    const int digits = std::max(3, int(QString::number(blockCount()).size()));
    return 12 + fontMetrics().horizontalAdvance('9') * digits;
}

int CodeEditor::currentLine() const {
    return textCursor().blockNumber() + 1;
}

void CodeEditor::markLine(int line, bool move) {
    // Set before the cursor moves: moving it emits cursorPositionChanged, whose handlers already
    // read the new mark.
    marked_ = line;
    if (line > 0 && move) {
        const QTextBlock block = document()->findBlockByNumber(std::min(line, blockCount()) - 1);
        QTextCursor cursor(block);
        setTextCursor(cursor);
        centerCursor();
    }
    // Called here as well because the cursor may not have moved, and then no signal comes.
    showMarks();
    margin_->update();
}

// setExtraSelections() replaces the former list, so both marks are built anew each time.
void CodeEditor::showMarks() {
    QList<QTextEdit::ExtraSelection> marks;
    const auto markBlock = [&](const QTextBlock& block, const QColor& colour) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(colour);
        // With this property the colour fills the whole width of the view, though the cursor
        // selects nothing.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
    };
    markBlock(textCursor().block(), currentColour);
    if (marked_ > 0)
        markBlock(document()->findBlockByNumber(marked_ - 1), faultColour);
    setExtraSelections(marks);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect room = contentsRect();
    // The margin fills the strip that setViewportMargins() keeps free at the left. It is placed by
    // the contents of the frame, since the viewport itself begins to the right of that strip.
    margin_->setGeometry(room.left(), room.top(), marginWidth(), room.height());
}

void CodeEditor::paintMargin(QPaintEvent* event) {
    QPainter painter(margin_);
    painter.fillRect(event->rect(), theme::lockedBox);
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // A position in the viewport, which serves in the margin too, as both begin at the same
    // height.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int current = textCursor().blockNumber();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Lines above the part to be painted are not drawn, but their height still counts for
        // those below.
        if (block.isVisible() && top + height >= event->rect().top()) {
            const int number = block.blockNumber();
            // marked_ counts from 1 and block numbers from 0. The colour of a fault goes before
            // that of the current line.
            painter.setPen(number + 1 == marked_ ? theme::warning : number == current ? theme::ink : theme::mutedInk);
            painter.drawText(0, top, margin_->width() - 6, height, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number + 1));
        }
        block = block.next();
        top += height;
    }
}

} // namespace nv
