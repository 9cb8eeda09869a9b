#include "classes/controls/getimage.h"

#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"

#include <QBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace nv {

PictureFrame::PictureFrame(QSize preferred) : preferred_(preferred) {
    setMinimumSize(preferred / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureFrame::showFile(const QString& path) {
    if (path == path_)
        return;
    path_ = path;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    picture_ = path.isEmpty() ? QPixmap() : QPixmap::fromImage(reader.read());
    update();
}

void PictureFrame::setStretched(bool stretched) {
    stretched_ = stretched;
    update();
}

void PictureFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), theme::lockedBox);
    QRect target(QPoint(),
                 hasPicture() ? picture_.size().scaled(size(), stretched_ ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio)
                              : QSize(36, 36));
    target.moveCenter(rect().center());
    if (hasPicture())
        painter.drawPixmap(target, picture_);
    else
        theme::icon("picture").paint(&painter, target, Qt::AlignCenter, QIcon::Disabled);
    painter.setPen(theme::line);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

getimage::getimage(stdforms& form, const QString& field, QSize preview)
    : ControlOf(form, "getimage", {}), path_(form.box(field, form.station().text("照片檔名", "ImagePath")).holdsPath()),
      frame_(new PictureFrame(preview)) {
    setWidget(new QWidget);
    scmdbtn& browse = form.iconButton(path_.name() + "_browse", "folder", "請選一張圖形檔", [this] { chooseFile(); });
    browse.keepsEdit().enabledWhen([this] { return path_.takesInput(); });

    auto* line = new QHBoxLayout;
    line->addWidget(path_.label());
    for (Control* member : std::initializer_list<Control*>{&path_, &browse}) {
        adopt(*member);
        member->place();
        line->addWidget(member->widget());
    }
    path_.widget()->setMinimumWidth(theme::widthOf(16));
    path_.widget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->setStretch(1, 1);

    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(frame_, 1);
    layout->addLayout(line);
}

getimage& getimage::captionAbove() {
    auto* layout = static_cast<QVBoxLayout*>(widget()->layout());
    auto* line = static_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
    line->removeWidget(path_.label());
    line->setStretch(0, 1);
    line->setStretch(1, 0);
    path_.label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->insertWidget(layout->count() - 1, path_.label());
    return *this;
}

getimage& getimage::onDoubleClick(Action action) {
    doubleClick_ = std::move(action);
    return *this;
}

void getimage::refresh() {
    Control::refresh();
    const QString written = path_.text().trimmed();
    frame_->showFile(written.isEmpty() ? QString() : station().path(written));
}

bool getimage::DblClick() {
    if (doubleClick_)
        doubleClick_();
    return true;
}

void getimage::chooseFile() {
    const auto file = station().ports().dialogs.chooseFileToOpen(
        {.title = "請選一張圖形檔:",
         .filter = "JPG (*.jpg *.jpeg);;所有圖形檔 (*.jpg *.jpeg *.png *.bmp *.gif)",
         .start = station().path("jpg"),
         .acceptCaption = "選擇"});
    if (file)
        path_.enter(form().portablePath(*file));
}

} // namespace nv
