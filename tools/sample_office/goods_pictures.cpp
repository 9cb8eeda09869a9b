#include "sample_office/goods_pictures.h"

#include "platform/store/store.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace nv::sample {
namespace {

/// An item on a plain table, in the colour of its category: enough for the photo windows and the picture lists to
/// show something, and drawn without lettering so that no font is needed.
QImage drawItem(int seed, int view) {
    QImage picture(480, 320, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, 320);
    wall.setColorAt(0, QColor(236, 240, 236));
    wall.setColorAt(1, QColor(196, 204, 198));
    painter.fillRect(picture.rect(), wall);
    painter.fillRect(QRect(0, 250, 480, 70), QColor(150, 120, 90));
    const QColor colour = QColor::fromHsv((seed * 47) % 360, 120, 170);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    const int width = 180 + (seed % 5) * 20 - view * 30;
    painter.drawRoundedRect(QRect(240 - width / 2, 90 + view * 20, width, 160 - view * 20), 18, 18);
    painter.setBrush(colour.lighter(140));
    painter.drawEllipse(QPoint(240 + view * 40, 150), 34, 34);
    return picture;
}

} // namespace

void drawGoodsPictures(Store& store, const QString& folder) {
    QDir(folder).mkpath("jpg");
    Transaction transaction(store);
    int seed = 0;
    for (const Row& item : store.select("select goodno, kindno from goods order by goodno")) {
        const QString code = item.text("goodno").trimmed();
        const QString front = "jpg/" + code + ".jpg";
        const QString side = "jpg/" + code + "-2.jpg";
        ++seed;
        if (!drawItem(seed, 0).save(folder + '/' + front) || !drawItem(seed, 1).save(folder + '/' + side))
            throw Error("範例圖片無法寫入:" + folder + '/' + front);
        store.execute("update goods set photopath = ?, picpath1 = ? where goodno = ?", {front, side, code});
    }
    transaction.commit();
}

} // namespace nv::sample
