#pragma once

#include <QScrollArea>
#include <QWidget>

namespace nv {

class stdforms;

/// The title bar and border around one window of the desk. It is moved by its title and sized by its corner. It is
/// never larger than the workspace: a window that needs more room scrolls within it, so that every control can be
/// reached on a small screen.
class WindowFrame : public QWidget {
public:
    WindowFrame(stdforms& form, QWidget* workspace);

    /// The frame around `form`; nothing for a form that is not on the desk.
    static WindowFrame* of(const QWidget& form);

    void setActive(bool active);
    /// The window with its title and border, without its shadow.
    QRect body() const;
    /// Moves it as near to `position` as leaves its title in reach.
    void moveWithin(QPoint position);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Move, Size };

    bool isBackdrop() const;
    void place();
    /// The position nearest to `wanted` at which the frame lies on the workspace, its shadow aside.
    QPoint inRoom(QPoint wanted) const;
    /// Where the frame stands in the middle of the workspace, a little above its centre.
    QPoint centred() const;
    /// Takes the size that the window's content now asks for, growing and shrinking with it, as far as the workspace
    /// allows, and stays on it.
    void grow();
    /// What the content asks for, with room for the title, and no smaller than the clerk has made the window.
    QSize wantedSize() const;
    /// `wanted`, but no larger than the workspace.
    QSize withinRoom(QSize wanted) const;
    Drag dragAt(QPoint point) const;
    /// Empty for a window without a title bar.
    QRect titleBar() const;
    QRect closeBox() const;

    stdforms& form_;
    QScrollArea* scroller_;
    bool active_ = false;
    bool movedByUser_ = false;
    Drag drag_ = Drag::None;
    QPoint grip_;
    QRect restored_; ///< Where it lay before it was made to fill the workspace.
    int titleWidth_ = 0;
    QSize sizedByUser_; ///< Dragged by its corner to this size.
};

} // namespace nv
