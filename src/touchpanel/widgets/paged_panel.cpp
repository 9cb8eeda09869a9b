#include "touchpanel/widgets/paged_panel.h"

#include <QGridLayout>

namespace nv::touch {

namespace {

constexpr int buttonGap = 6;
constexpr int panelGap = 14;

/// A button stands where it does whatever the others show, so that the hand learns its place.
void addCell(QGridLayout& grid, QWidget* cell, int position, int columns) {
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    policy.setRetainSizeWhenHidden(true);
    cell->setSizePolicy(policy);
    cell->setMinimumSize(76, 48);
    grid.addWidget(cell, position / columns, position % columns);
    grid.setRowStretch(position / columns, 1);
    grid.setColumnStretch(position % columns, 1);
}

} // namespace

PagedPanel::PagedPanel(Station& station, const QString& name, const QString& prefix, PanelShape shape,
                       PanelContent content)
    : station_(station), content_(std::move(content)),
      point1_(new PagingPair([this](Turn direction) { turn(direction); }, this)) {
    if (shape.columns < 1 || shape.pageSize() < 1)
        throw Error(QString("面板 %1 至少須有兩個位置").arg(name));
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setSpacing(buttonGap);
    for (int index = 0; index < shape.pageSize(); ++index) {
        CaptionButton* button = buttons_.emplace_back(new CaptionButton(this));
        button->setObjectName(prefix + QString::number(index + 1));
        addCell(*grid, button, index, shape.columns);
        connect(button, &Card::clicked, this, [this, index] {
            // A copy, since the touch may fill this very panel.
            if (index < std::ssize(shown_))
                attempt(station_, [this, row = shown_[index]] { content_.touch(row); });
            refresh();
        });
    }
    addCell(*grid, point1_, shape.pageSize(), shape.columns);
    clear();
}

void PagedPanel::clear() {
    shown_.clear();
    point1_->hide();
    refresh();
}

void PagedPanel::fill() {
    clear();
    const Cursor rows = content_.rows();
    const int pageSize = std::ssize(buttons_);
    pageCount_ = (rows.count() + pageSize - 1) / pageSize;
    page_ = 1;
    place(rows);
    point1_->setVisible(pageCount_ > 1);
}

void PagedPanel::turn(Turn direction) {
    clear();
    page_ = std::clamp(page_ + (direction == Turn::Next ? 1 : -1), 1, std::max(pageCount_, 1));
    attempt(station_, [this] { place(content_.rows()); });
    point1_->setVisible(!shown_.empty());
}

void PagedPanel::place(const Cursor& rows) {
    const int pageSize = std::ssize(buttons_);
    std::vector<Row> placed;
    for (int index = (page_ - 1) * pageSize; index < std::min(page_ * pageSize, rows.count()); ++index) {
        placed.push_back(rows.at(index));
        if (content_.complete)
            content_.complete(placed.back());
    }
    shown_ = std::move(placed);
    refresh();
}

void PagedPanel::refresh() {
    const bool english = content_.followsEnglishMode && station_.settings().isOn(setting::english);
    point1_->setEnglish(english);
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const bool filled = index < shown_.size();
        Face face = filled ? content_.face(shown_[index]) : Face();
        if (english)
            face.look.fontName = englishFont;
        buttons_[index]->setFace(face);
        buttons_[index]->setVisible(filled);
    }
}

void stackPanels(QWidget& parent, const std::vector<PagedPanel*>& panels) {
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins({});
    layout->setSpacing(panelGap);
    for (PagedPanel* panel : panels) {
        // A single row is a bar of choices; a grid holds captions with prices, which need more room.
        const int rows = static_cast<QGridLayout*>(panel->layout())->rowCount();
        layout->addWidget(panel, rows == 1 ? 2 : 3 * rows);
    }
}

} // namespace nv::touch
