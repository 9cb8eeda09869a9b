#pragma once

// The painted parts of the desktop panels and of the windows that greet the user. Their measures follow their font.

#include <QAbstractButton>

namespace nv {

/// Gives a widget, and what it holds, letters of that many pixels.
void setLetterSize(QWidget* widget, double pixels);

/// A band of green ridges.
class Masthead : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The product's mark and title, with a line beneath the title, in the light colours for a masthead.
class Wordmark : public QAbstractButton {
public:
    explicit Wordmark(const QString& subtitle);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString subtitle_;
};

/// A site's own picture, fitted to its height; empty when the file is no picture.
class SitePicture : public QAbstractButton {
public:
    explicit SitePicture(const QString& path);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

/// A white sheet with a title, for one group of tiles.
class GroupSheet : public QWidget {
public:
    GroupSheet(const QString& title, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitMargins();

    QString title_;
    QColor colour_;
};

/// A masthead with the wordmark, to head a small window.
QWidget* makeBanner(const QString& subtitle);

} // namespace nv
