#pragma once

#include "classes/controls/entry.h"

#include <QPixmap>
#include <QWidget>

namespace nv {

/// Shows a picture file. One that is missing or damaged leaves a blank frame.
class PictureFrame : public QWidget {
public:
    explicit PictureFrame(QSize preferred);

    void showFile(const QString& path);
    /// Whether the picture is stretched to fill the frame, or keeps its proportions.
    void setStretched(bool stretched);
    bool hasPicture() const { return !picture_.isNull(); }

    QSize sizeHint() const override { return preferred_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize preferred_;
    QString path_;
    QPixmap picture_;
    bool stretched_ = false;
};

/// The picture field: a preview above the box `Getkey1` for its file's path and a button that picks the file.
class getimage : public ControlOf<getimage> {
public:
    getimage(stdforms& form, const QString& field, QSize preview);

    /// A double-click on the picture, in any mode.
    getimage& onDoubleClick(Action action);
    /// The file's name beneath its caption, not beside it: the picture's column is then no wider than the picture.
    getimage& captionAbove();
    Entry& pathBox() const { return path_; }
    PictureFrame& frame() const { return *frame_; }

    void refresh() override;
    bool DblClick() override;

private:
    void chooseFile();

    Entry& path_;
    PictureFrame* frame_;
    Action doubleClick_;
};

} // namespace nv
