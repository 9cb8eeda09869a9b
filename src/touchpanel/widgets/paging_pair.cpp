#include "touchpanel/widgets/paging_pair.h"

#include "classes/look/theme.h"
#include "touchpanel/widgets/look.h"

#include <QHBoxLayout>
#include <QPainter>

namespace nv::touch {

namespace {

class PagingKey : public Card {
public:
    PagingKey(Turn direction, const std::function<void(Turn)>& turn) : direction_(direction) {
        setObjectName(direction == Turn::Back ? "backbtn" : "nextbtn");
        connect(this, &Card::clicked, this, [=] { turn(direction); });
    }

    QSize minimumSizeHint() const override { return {36, 44}; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        paintCard(painter, palette().color(QPalette::Button), false);
        const int middle = height() / 2;
        painter.setPen(palette().color(QPalette::ButtonText));
        paintFitted(painter, QRect(2, middle, width() - 4, middle - 2), text(), Qt::AlignHCenter | Qt::AlignTop);

        const QPointF centre(width() / 2.0, middle - 9);
        const qreal tip = direction_ == Turn::Back ? -3 : 3;
        painter.setPen(QPen(theme::accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(
            QPolygonF({centre + QPointF(-tip, -6), centre + QPointF(tip, 0), centre + QPointF(-tip, 6)}));
    }

private:
    Turn direction_;
};

} // namespace

PagingPair::PagingPair(const std::function<void(Turn)>& turn, QWidget* parent)
    : QWidget(parent), backbtn_(new PagingKey(Turn::Back, turn)), nextbtn_(new PagingKey(Turn::Next, turn)) {
    setObjectName("point1");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(4);
    layout->addWidget(backbtn_);
    layout->addWidget(nextbtn_);
}

void PagingPair::setEnglish(bool english) {
    backbtn_->setText(english ? "PgUp" : "上頁");
    nextbtn_->setText(english ? "PgDn" : "下頁");
    setFont(english ? QFont(englishFont, -1, QFont::Bold) : QFont());
}

} // namespace nv::touch
