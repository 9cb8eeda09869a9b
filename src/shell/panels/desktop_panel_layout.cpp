// How a desktop panel is put together and scaled.

#include "shell/panels/desktop_panel.h"

#include "callerid/forms/call_poll.h"
#include "classes/look/theme.h"
#include "core/version.h"
#include "shell/panels/scenery.h"
#include "shell/panels/tile.h"
#include "shell/product.h"
#include "shell/site_links.h"

#include <QApplication>
#include <QBoxLayout>

namespace nv {
namespace {

// In letters.
constexpr double mastheadHeight = 5.4;
constexpr double footHeight = 4.6;
// Room that one tile takes, counted in letters of the tile's own size. scaleToWindow() divides the
// free space by these two to find that size.
constexpr double tileWidth = 7.2;
constexpr double rowHeight = 11.2;
// The panel's size in letters at which everything fits: 1056 by 564 pixels give letters of 12 both
// ways.
constexpr QSizeF wholePanel(88, 47);

void put(QLayout* layout, Control& control) {
    control.place();
    layout->addWidget(control.widget());
}

// The spots of all groups in one row, which is also the number of grid columns that makeBoard()
// fills for it.
int tilesIn(const std::vector<HotSpotGroup>& row) {
    int count = 0;
    for (const HotSpotGroup& group : row)
        count += std::ssize(group.spots);
    return count;
}

// The backslash is added only after a folder that is set, so with no folder the bare file name
// goes to path(). Folder "pic" and file "a.bmp" give "pic\a.bmp".
QString customPicture(Station& station, const Setting& file) {
    const QString folder = station.settings().text(setting::customPictureFolder).trimmed();
    return station.path((folder.isEmpty() ? folder : folder + '\\') + station.settings().text(file).trimmed());
}

} // namespace

DesktopPanel::DesktopPanel(const Opening& opening, const PanelDefinition& definition)
    : stdforms(opening, definition.title), definition_(definition), pnorvane_url_(product::makerWebAddress) {
    setKind(WindowKind::Backdrop);
    // The hub leaves lineBusy as it is. The other panels reset it here, and the same ones install
    // the call poll in makeFoot().
    if (definition.kind != PanelKind::Hub)
        station().caller().lineBusy = {};
    // scaleToWindow() uses these three pointers without a test, so all must be set before the
    // first resize event arrives.
    masthead_ = makeMasthead();
    board_ = makeBoard();
    foot_ = makeFoot();
    QBoxLayout* layout = body().layout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(masthead_);
    // The stretch of 1 gives the board all the height that the fixed masthead and foot leave over.
    layout->addWidget(board_, 1);
    layout->addWidget(foot_);
}

QWidget* DesktopPanel::makeMasthead() {
    auto* masthead = new Masthead;
    auto* layout = new QHBoxLayout(masthead);
    const bool custom = settings().isOn(setting::customPictures);
    const QString titleFile = customPicture(station(), setting::customTitleFile);
    const QString company = companyName(station());

    Custom& logo = make<Custom>("m1", new SitePicture(custom ? customPicture(station(), setting::customLogoFile) : ""));
    logo.setVisible(custom);
    // The two pictures are of different classes, so one is cast to their common base to give the
    // expression a single type. The click handler below then serves both.
    QAbstractButton* picture = custom ? static_cast<QAbstractButton*>(new SitePicture(titleFile))
                                      : new Wordmark(caption() + (company.isEmpty() ? "" : "  |  " + company));
    connect(picture, &QAbstractButton::clicked, this, [this] { act([this] { openHomePage(); }); });
    Custom& title = make<Custom>("norvane", picture);
    // The standard title is shown in any case, a site's own only if its file exists.
    title.setVisible(!custom || QFileInfo(titleFile).isFile());
    put(layout, logo);
    put(layout, title);
    layout->addStretch();
    return masthead;
}

QWidget* DesktopPanel::makeBoard() {
    auto* board = new QWidget;
    theme::setBackground(board, QColor(0xed, 0xf2, 0xef));
    auto* places = new QGridLayout(board);
    for (int row = 0; row < std::ssize(definition_.rows); ++row) {
        places->setRowStretch(row, 1);
        int column = 0;
        for (const HotSpotGroup& group : definition_.rows[row]) {
            auto* sheet = new GroupSheet(group.title, group.colour);
            // A group spans one column for each of its spots, which keeps tiles in line across
            // groups. On the customer panel the first group takes columns 0 to 4 and the second
            // starts at 5, where the loop below has left column.
            places->addWidget(sheet, row, column, 1, static_cast<int>(group.spots.size()));
            for (const HotSpot& spot : group.spots) {
                // The list keeps the pointer for scaleToWindow(), and emplace_back() hands it back
                // for placing.
                put(sheet->layout(), *hotSpots_.emplace_back(&makeHotSpot(spot, group.colour)));
                places->setColumnStretch(column++, 1);
            }
        }
    }
    return board;
}

QLayout* DesktopPanel::makeCredits() {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    const auto addLine = [&](const std::vector<slabel*>& labels) {
        auto* line = new QHBoxLayout;
        line->setSpacing(14);
        for (slabel* label : labels)
            put(line, *label);
        line->addStretch();
        lines->addLayout(line);
    };
    slabel& maker = note(QString("設計:") + product::maker).named("maker");
    slabel& telephone = note(QString("電話:") + product::makerTelephone).named("makertel");
    // The switch that replaces the title picture also takes the maker's name off the foot.
    maker.setVisible(!settings().isOn(setting::customPictures));
    telephone.setVisible(maker.isVisible() && *product::makerTelephone);
    lines->addStretch();
    addLine({&note(QString("系統:") + product::title).named("system"),
             &note(QString("Ver ") + programVersion).named("version")});
    addLine({&maker, &telephone});
    lines->addStretch();
    return lines;
}

QWidget* DesktopPanel::makeFoot() {
    auto* foot = new QWidget;
    theme::setBackground(foot, Qt::white);
    auto* layout = new QHBoxLayout(foot);
    layout->setSpacing(4);
    layout->addLayout(makeCredits());
    layout->addSpacing(12);
    put(layout, adjustIcon(*this, [this] { adjust(); }));
    // Pushes what follows, the call box and the icons, to the right edge, while the credits and
    // the adjust icon stay on the left.
    layout->addStretch(1);
    // The watch for incoming calls, and the box that shows a call of the call server.
    if (definition_.kind != PanelKind::Hub)
        installCallPoll(*this, layout, definition_.kind == PanelKind::Members);
    for (const PanelIcon icon : definition_.icons)
        put(layout, *icons_.emplace_back(&makeIcon(icon)));
    return foot;
}

void DesktopPanel::resizeEvent(QResizeEvent*) {
    scaleToWindow();
    setAnchors();
}

void DesktopPanel::scaleToWindow() {
    // The tighter direction decides: 1320 by 564 pixels allow 15 across but 12 down, so 12 is
    // used. Below 10 the letters shrink no further, even if the panel then no longer fits.
    const double em = std::max(10.0, std::min(width() / wholePanel.width(), height() / wholePanel.height()));
    const int margin = qRound(1.6 * em);
    const int gap = qRound(0.9 * em);
    setLetterSize(masthead_, em);
    masthead_->setFixedHeight(qRound(mastheadHeight * em));
    masthead_->layout()->setContentsMargins(margin, 0, margin, 0);
    setLetterSize(foot_, 0.88 * em);
    foot_->setFixedHeight(qRound(footHeight * em));
    foot_->layout()->setContentsMargins(margin, gap / 3, margin, gap / 3);
    for (Tile* icon : icons_) {
        icon->widget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        icon->widget()->setFixedWidth(qRound(4.4 * em));
    }

    // A panel of few tiles draws them larger, up to a point, and leaves the rest of its room around them.
    const double rows = std::ssize(definition_.rows);
    // Reads back the heights fixed above, so it has to come after them. At 1056 by 564 pixels this
    // is 564 - 65 - 55 - 22 = 422.
    const double room = height() - masthead_->height() - foot_->height() - 2 * gap;
    // Only the first row is counted, so no later row of a panel may have more tiles. The extra 0.5
    // leaves half a tile for the gaps.
    const double across = (width() - 2 * margin) / (tileWidth * (tilesIn(definition_.rows.front()) + 0.5));
    // At that size the customer panel, with 3 rows of 8, allows 16.6 across, 12.6 down and 16.2 by
    // the upper limit, so its tiles get 12.6.
    const double tileEm = std::min({across, room / (rows * rowHeight), 1.35 * em});
    // Shares the height left over between top and bottom. The hub's single row gets 11 + 98 = 109
    // pixels on each side, while the customer panel has none to spare and falls back on the least
    // margin, 11 + 4 = 15.
    const int above = gap + qRound(std::max(0.3 * em, (room - rows * rowHeight * tileEm * 1.25) / 2));
    setLetterSize(board_, 1.1 * em);
    board_->layout()->setContentsMargins(margin, above, margin, above);
    board_->layout()->setSpacing(gap);
    for (Tile* spot : hotSpots_)
        setLetterSize(spot->widget(), std::max(9.0, tileEm));
}

void DesktopPanel::setAnchors() {
    // The first place is the panel's own corner; the others stand off from it, in character cells.
    const QFontMetricsF cell(QApplication::font());
    // Inside a parent the parent's position counts, otherwise the panel's own. Pixels become cells
    // of the application font: with cells 16 high, a top of 48 is 3.
    const QPoint corner = parentWidget() ? parentWidget()->pos() : pos();
    const Anchor first{.top = corner.y() / cell.height(), .left = corner.x() / cell.horizontalAdvance('0')};
    station().anchor(1) = first;
    // The hub sets the first anchor alone and leaves the other three as they were.
    if (definition_.kind == PanelKind::Hub)
        return;
    station().anchor(2) = {first.top + 3.75, first.left};
    station().anchor(3) = {first.top + 4.8, first.left + 10.63};
    station().anchor(4) = {first.top + 10, first.left};
}

} // namespace nv
