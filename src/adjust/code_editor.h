#pragma once

#include <QPlainTextEdit>

namespace nv {

/// What the editor colours: a site program, or a layout.
enum class SourceKind { Program, Layout };

/// A plain-text editor for programs and layouts: line numbers in a margin, words coloured by their kind, and a line
/// marked where a check found a fault.
class CodeEditor : public QPlainTextEdit {
public:
    explicit CodeEditor(SourceKind kind, QWidget* parent = nullptr);

    /// Marks that line, from 1, and with `move` puts the cursor at its start; 0 takes the mark away.
    void markLine(int line, bool move = true);
    int markedLine() const { return marked_; }
    /// The line of the cursor, from 1.
    int currentLine() const;

    QSize sizeHint() const override { return {560, 420}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Margin;
    friend class Margin;

    int marginWidth() const;
    void paintMargin(QPaintEvent* event);
    void showMarks();

    Margin* margin_;
    int marked_ = 0;
};

} // namespace nv
