/*
 * Carries a window from its opening to its result. The constructor takes its rights and default
 * properties and stacks toolbar, body and footer; Init() then reads, loads, finishes the layout
 * and shows the first values, and finish() closes the window. Actions run through act(), which
 * guards them, refreshes the controls and lets the focus resume. Windows are linked by opener_,
 * along which cursor() looks for tables and from which the position and the right to adjust may
 * come.
 */
#include "classes/forms/stdforms.h"

#include "classes/desk/window_frame.h"
#include "classes/forms/focus_controller.h"
#include "classes/look/theme.h"
#include "core/change_log.h"

#include <QBoxLayout>
#include <QLabel>

namespace nv {
namespace {

constexpr int noColour = -1;

/// A strip across the window, on plain paper.
std::unique_ptr<Panel> makeBand(stdforms& form, QBoxLayout* window) {
    auto* band = new QWidget;
    theme::setBackground(band, theme::paper);
    window->addWidget(band);
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(8, 5, 8, 5);
    return std::make_unique<Panel>(form, layout);
}

QPoint cellsToPixels(const QWidget& widget, double row, double column) {
    // The row gives y and the column x. With digits 8 pixels wide and a font 16 high, row 2 and
    // column 10 give the point (80, 32).
    return QPointF(column * widget.fontMetrics().horizontalAdvance('0'), row * widget.fontMetrics().height()).toPoint();
}

} // namespace

stdforms::stdforms(const Opening& opening, const QString& caption)
    : desk_(opening.desk), name_(opening.name), programName_(opening.name), request_(opening.request),
      opener_(opening.request.opener), focus_(std::make_unique<FocusController>(*this)) {
    const Address address = request_.address.value_or(Address());
    // Bar 0 stands for no address, and rights_ then stays as it was default-made.
    if (address.bar != 0)
        rights_ = station().rightsTo(address);
    // All stations run the programs that adjusting edits, so a window without an address may not grant more than
    // the one that opened it.
    mayAdjust_ = address.bar == 0 && opener_ ? opener_->mayAdjust_ : rights_.allows(Right::Adjust);
    // Properties that are read with at() need an entry from the start, as at() does not make one.
    properties_ = {{"pgetkey", "form1.fgetkey1.text1"},
                   {"ppointer", "form1.fpointer1"},
                   {"pcmdmenu", "form1.cmdmenu1"},
                   {"pfocus_f5", "form1.fgetkey1"},
                   {"pfocus_f6", "form1.xbrowse1.grid1"},
                   {"pfocus_f7", "form1.getkey1"},
                   {"psetbackcolor", 1},
                   {"backcolor", noColour},
                   {"pshowmark", false},
                   {"top", 0},
                   {"left", 0},
                   {"pxytype", 0}};
    for (const char* name :
         {"pfocus_f8", "pfocus_f9", "pfocus_f10", "pfocus_f11", "pfocus_f12", "pshortcut1", "pshortcut2", "pshortcut3",
          "pshortcut4", "pshortcut5", "pfuture1", "pfuture2", "pkeyvalue", "pscrprg"})
        properties_[name] = "";

    setWindowTitle(caption);
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = makeBand(*this, layout);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(10, 8, 10, 8);
    // The stretch of 1 gives the spare height to the body, so the two bands keep their own.
    layout->addLayout(middle, 1);
    body_ = std::make_unique<Panel>(*this, middle);
    footer_ = makeBand(*this, layout);
}

stdforms::~stdforms() {
    // The widgets' handlers call the controls, so the widgets go first.
    hide();
    // Looked up anew at each turn, so that no pointer to a child already deleted is used. Left to
    // the destructor of QWidget, the children would go only after the members of this class, the
    // controls among them.
    while (QWidget* child = findChild<QWidget*>({}, Qt::FindDirectChildrenOnly))
        delete child;
}

bool stdforms::allows(Right right) const {
    // Adjusting goes by mayAdjust_, which may come from the opener, and not by rights_. The
    // setting can withhold it, but never grant it.
    if (right == Right::Adjust)
        return mayAdjust_ && !settings().isOn(setting::adjustButtonsHidden);
    return rights_.allows(right);
}

void stdforms::Init() {
    if (ownTables_)
        station().refreshToday();
    readForControls();
    Load();
    finishLayout();
    // Set before the adjustment program runs, so that a read asked for there is made at once
    // instead of joining the queue that readForControls() has already emptied.
    declared_ = true;
    // A window without a program name, as the login is, runs nothing of the site's and is not logged.
    const bool named = !programName_.isEmpty();
    if (named)
        runAdjustmentProgram();
    // Painted after the adjustment program, so that colour properties changed there count.
    paintBackground();
    showsIcon_ = !QFileInfo::exists(station().path("vez.ini"));
    if (named && settings().isOn(setting::changeLog))
        log(station().text("進入處理", "Enter ther form"), "Form1");
    refresh();
}

void stdforms::readForControl(Query read, std::function<void(Cursor)> take) {
    // Until the window is declared, reads are only queued, so that readForControls() can send them
    // together.
    if (declared_) {
        take(store().select(read.sql, read.parameters));
        return;
    }
    controlReads_.emplace_back(std::move(read), std::move(take));
}

void stdforms::readForControls() {
    // The queue is emptied before anything is taken, so a `take` that asks for another read does
    // not alter the list being walked.
    const auto asked = std::exchange(controlReads_, {});
    // A window that reads nothing, as the console does, opens also while no store is open.
    if (asked.empty())
        return;
    std::vector<Query> reads;
    for (const auto& [read, take] : asked)
        reads.push_back(read);
    std::vector<Cursor> results = store().selectTogether(reads);
    for (std::size_t place = 0; place < asked.size(); ++place)
        asked[place].second(std::move(results[place]));
}

void stdforms::paintBackground() {
    // The window's own colour comes first, then the colour common to all windows while
    // "psetbackcolor" is on, as it is by default.
    if (const int own = properties_.at("backcolor").integer(); own != noColour)
        theme::setBackground(this, theme::colourOf(own));
    else if (properties_.at("psetbackcolor").flag())
        theme::setBackground(this, theme::colourOf(settings().variable("_xformrgb").integer()));
    else
        theme::setBackground(this, theme::lockedBox);
}

void stdforms::finishLayout() {
    body_->finish();
    for (stdpage* pages : controlsOf<stdpage>())
        pages->finish();
    // A band to which nothing was added is hidden, or its margins would show as an empty strip.
    for (Panel* band : {toolbar_.get(), footer_.get()})
        band->layout()->parentWidget()->setVisible(band->layout()->count() > 0);
}

void stdforms::start() {
    act([this] { opened(); });
}

void stdforms::opened() {
    focus_->moveToFirst();
}

void stdforms::placeAt(int row, int column) {
    // The cells count from the corner of the opener's frame. With no opener, no frame or a
    // backdrop as opener, position_ stays as it was.
    const WindowFrame* frame = opener_ ? WindowFrame::of(*opener_) : nullptr;
    if (frame && opener_->kind() != WindowKind::Backdrop)
        position_ = frame->pos() + cellsToPixels(*this, row, column);
}

void stdforms::moveAsPropertiesSay() {
    position_ =
        cellsToPixels(*this, properties_.at("top").number().toDouble(), properties_.at("left").number().toDouble());
    // Without a frame as yet, the position is only remembered, for wantedPosition() to give.
    if (WindowFrame* frame = WindowFrame::of(*this))
        frame->moveWithin(*position_);
}

std::optional<QPoint> stdforms::wantedPosition() const {
    const int anchor = properties_.at("pxytype").integer();
    // 1 to 4 name an anchor of the station, 5 gives no position even where one is set, and any
    // other number, such as the default 0, leaves it to position_.
    if (anchor < 1 || anchor > 4)
        return anchor == 5 ? std::nullopt : position_;
    // A window too large for its anchor moves up and to the left until it stands in the middle.
    const QPoint corner = cellsToPixels(*this, station().anchor(anchor).top, station().anchor(anchor).left);
    const WindowFrame* frame = WindowFrame::of(*this);
    const QSize spare = desk_.workspace()->size() - (frame ? frame->size() : size());
    // In a workspace 1000 wide, a window 900 wide has 100 to spare: an anchor at 200 gives way to
    // 50, the middle, while one at 30 is kept.
    return QPoint(std::min(corner.x(), spare.width() / 2), std::min(corner.y(), spare.height() / 2));
}

void stdforms::setRecord(Cursor& cursor) {
    record_ = &cursor;
    if (std::ranges::find(cursors_, &cursor) == cursors_.end())
        useCursor(cursor);
}

Cursor& stdforms::cursor(const QString& alias) const {
    // The window's own cursors are searched before its opener's, and so on outwards, so the
    // nearest table of an alias hides those further out.
    for (const stdforms* form = this; form; form = form->opener_)
        for (Cursor* cursor : form->cursors_)
            if (cursor->alias().compare(alias, Qt::CaseInsensitive) == 0)
                return *cursor;
    throw Error("資料檔未開啟:" + alias);
}

QString stdforms::nextNameOf(const QString& className) {
    // Each class has its own count, and its first name ends in 1.
    return className + QString::number(++madeOfClass_[className]);
}

Control* stdforms::findControl(const QString& path) const {
    // Null both when the path leads nowhere and when it leads to something that is not a control.
    return dynamic_cast<Control*>(const_cast<stdforms*>(this)->memberAt(path));
}

Control& stdforms::control(const QString& path) const {
    if (Control* found = findControl(path))
        return *found;
    throw Error("視窗沒有此物件:" + path);
}

Entry& stdforms::entry(const QString& path) const {
    if (auto* found = dynamic_cast<Entry*>(findControl(path)))
        return *found;
    throw Error("視窗沒有此欄位:" + path);
}

Control* stdforms::controlOf(const QWidget* widget) const {
    // Climbs from the widget towards the window, so that a part inside a control's widget still
    // leads to that control.
    for (; widget && widget != this; widget = widget->parentWidget())
        for (const auto& control : controls_)
            if (control->widget() == widget || control->label() == widget)
                return control.get();
    return nullptr;
}

Control* stdforms::namedBy(const QString& property) const {
    return findControl(properties_.at(property).text());
}

void stdforms::reveal(const Control& control) {
    for (stdpage* pages : controlsOf<stdpage>())
        pages->reveal(control.widget());
}

bool stdforms::focusOn(Control& control) {
    const auto* column = dynamic_cast<Entry*>(&control);
    // A grid column is entered through its grid, at the row where the grid stands; other controls
    // go to the focus controller.
    if (auto* grid = column && column->isColumn() ? dynamic_cast<xbrowse*>(column->container()) : nullptr)
        return grid->goToCell(grid->rows().position(), grid->indexOf(column->name()));
    return focus_->moveTo(control);
}

bool stdforms::act(const Action& action) {
    // Counts nested actions, as one may start another before it ends.
    ++busy_;
    // What a step stores by rules of its own waits for another station's lock as a form's save does.
    const bool done = desk_.guard([&] { station().waitingForLocks(action); });
    // Guarded apart from the action, so the controls are refreshed also after an action that
    // failed. Only the outermost action lets the focus resume.
    desk_.guard([this] {
        refresh();
        if (busy_ == 1)
            focus_->resume();
    });
    // A window closed by its own action is still in use until the outermost act() ends, so only
    // then is it handed over to be discarded.
    if (--busy_ == 0 && closed_)
        desk_.discardClosedLater();
    return done;
}

void stdforms::refresh() {
    if (closed_ || !declared_)
        return;
    for (const auto& control : controls_)
        control->refresh();
}

std::optional<Value> stdforms::run(const QString& window, Request request) {
    request.opener = this;
    // The values set so far are shown before the other window comes in front.
    refresh();
    return desk_.run(window, std::move(request));
}

std::optional<Value> stdforms::pick(const QString& pickList, const Value& start, int row, int column) {
    const auto chosen = run(pickList, {.arguments = {start, row, column}});
    // Tells whether a row was chosen in the last pick list, so that a blank choice can be told
    // from none.
    properties_["pshowmark"] = chosen.has_value();
    return chosen;
}

void stdforms::finish(std::optional<Value> result) {
    // A second call is ignored, so the first result stands and Unload() is not run again after the
    // close.
    if (closed_)
        return;
    // Runs while the window does not yet count as closed, so refresh() still works in it.
    Unload();
    closed_ = true;
    result_ = std::move(result);
    desk_.closed(*this);
}

void stdforms::log(const QString& key, const QString& control, const QString& remark) const {
    // A log that cannot be written is reported, but never keeps a window from opening or closing.
    desk_.guard(
        [&] { insertlog(station(), {.caption = caption(), .key = key, .control = control, .remark = remark}); });
}

QString stdforms::portablePath(const QString& path) const {
    const QString relative = QDir(station().folder()).relativeFilePath(path);
    // In the folder C:/app, "C:/app/forms/a.png" becomes "forms/a.png", while "C:/other/a.png"
    // would become "../other/a.png" and is therefore kept whole.
    return relative.startsWith("..") ? path : relative;
}

} // namespace nv
