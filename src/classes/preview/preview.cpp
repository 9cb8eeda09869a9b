/*
 * Holds the preview window's toolbar, page view and status line, and lets derived windows add
 * their own commands. The toolbar's page, zoom and find commands act on the view, which reports
 * back through `onChanged`, and `showPosition` then updates the page box and the position text.
 * Printing uses the report that the window was given, whatever the view shows. The handler is set
 * in `opened` and removed in `Unload`.
 */
#include "classes/preview/preview.h"

#include "classes/dialogs/getppage.h"
#include "classes/preview/page_view.h"
#include "core/reporting/printer.h"

#include <QKeyEvent>

namespace nv {
namespace {

// Details that are empty or of another type give a `Previewed` without a document, which
// `ownReport` refuses later.
Previewed previewedIn(const Request& request) {
    const auto* given = std::any_cast<Previewed>(&request.details);
    return given ? *given : Previewed{};
}

} // namespace

// Text that is no number reads as 0: "5-9" gives 5 to 9, "9-5" the same, "5" and "5-" only page 5,
// and "-9" 1 to 9. An empty text gives page 1, so callers that mean all pages have to test for
// that first.
report::PageRange pagesOfScope(const QString& scope) {
    const int first = std::max(1, scope.section('-', 0, 0).trimmed().toInt());
    const int typedLast = scope.section('-', 1).trimmed().toInt();
    const int last = typedLast > 0 ? typedLast : first;
    return {std::min(first, last), std::max(first, last)};
}

Preview::Preview(const Opening& opening)
    : Preview(opening, opening.desk.station().text("螢幕預視", "Preview"), "toolbar") {
    // The right to preview must not be a way around the right to print.
    addPrint().setVisible(!opener() || opener()->allows(Right::ToPrinter));
    addQuit();
}

Preview::Preview(const Opening& opening, const QString& caption, const QString& toolbarName)
    : stdforms(opening, caption), previewed_(previewedIn(request())), view_(new PageView),
      commands_(make<Strip>(toolbarName)), page_(box("page N(5)")), position_(note({}).named("position")),
      status_(note({}).named("status")) {
    showCloseBox();
    setMaximised();
    commands_.widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addPageCommands();
    addZoomCommands();
    addFind();
    toolbar().line(commands_);
    body().fill(make<Custom>("pages", view_));
    footer().line({&status_}, {&position_});
    if (previewed_.document)
        view_->setDocument(*previewed_.document);
}

void Preview::opened() {
    // Set only now, so changes made while the window was being built went unreported; the call
    // below catches up on them.
    view_->onChanged([this] { showPosition(); });
    showPosition();
    focusOn(control("pages"));
}

void Preview::Unload() {
    // The handler refers to this window, so the view must not call it once the window is being
    // unloaded.
    view_->onChanged({});
}

scmdbtn& Preview::addCommand(const QString& name, const QString& icon, const QString& tip, Action action) {
    return commands_.add(iconButton(name, icon, tip, std::move(action)).flat());
}

void Preview::addPageCommands() {
    // The inner action copies `pages`, which is gone once `turn` returns. Going past either end is
    // harmless, as `goToPage` limits the number.
    const auto turn = [this](int pages) { return [=, this] { view_->goToPage(view_->currentPage() + pages); }; };
    addCommand("firstbtn", "first", "第一頁", [this] { view_->goToPage(1); });
    addCommand("previousbtn", "previous", "上一頁", turn(-1));
    // A number out of range is corrected on the way back: 99 typed for a report of 12 pages goes
    // to page 12, and `showPosition` writes 12 into the box.
    commands_.add(page_.tip("頁次").onChange([this] { view_->goToPage(page_.integer()); }));
    addCommand("nextbtn", "next", "下一頁", turn(1));
    addCommand("lastbtn", "last", "最後一頁", [this] { view_->goToPage(view_->document().pageCount()); });
    commands_.addDivider();
}

void Preview::addZoomCommands() {
    addCommand("zoomoutbtn", "zoom_out", "縮小", [this] { view_->stepZoom(-1); });
    addCommand("zoominbtn", "zoom_in", "放大", [this] { view_->stepZoom(1); });
    addCommand("fitwidthbtn", "fit_width", "頁寬", [this] { view_->setFit(PageView::Fit::Width); });
    addCommand("fitpagebtn", "fit_page", "整頁", [this] { view_->setFit(PageView::Fit::Page); });
    commands_.addDivider();
}

void Preview::addFind() {
    Entry& wanted = commands_.add(box("wanted C(60)").chars(18).tip("輸入要尋找的文字"));
    const auto find = [this, &wanted] {
        // The condition is the whole of "found or blank", so a blank text clears the message
        // instead of reporting a failure.
        tell(view_->findNext(wanted.text()) || wanted.isBlank() ? QString() : "找不到「" + wanted.text() + "」");
    };
    scmdbtn& button = addCommand("findbtn", "search", "Seek string data", find);
    // Qt tells the main Return key from the keypad's Enter, so both are tied to the button.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        wanted.onKey(key, [&button] { button.Click(); });
    commands_.addDivider();
}

scmdbtn& Preview::addPrint() {
    return addCommand("printbtn", "print", "列印文件", [this] { print(); });
}

void Preview::addQuit() {
    // The stretch pushes what follows to the far end, so this has to be called after the other
    // commands are added.
    commands_.addStretch();
    commands_.add(button("quitbtn", "結束", [this] { finish(); }).icon("close").flat().cancels().tip("結束"));
}

bool Preview::KeyPress(const QKeyEvent& key) {
    return key.matches(QKeySequence::Find) && focusOn(control("wanted"));
}

const report::Document& Preview::ownReport() const {
    if (!previewed_.document)
        throw Refusal("W沒有資料");
    return *previewed_.document;
}

void Preview::print() {
    // Fetched first, so that a window without a report refuses before it asks for pages.
    const report::Document& document = ownReport();
    // No value means that nothing is printed. "2-9" prints pages 2 to 9, and a text without a
    // hyphen prints the whole report.
    if (const auto scope = askPageScope(*this, station().text("列印頁數選擇視窗", "Print Pages Select window")))
        printerOf(station()).print(station(), previewed_.layout, document,
                                   scope->contains('-') ? pagesOfScope(*scope) : report::PageRange());
}

void Preview::showPosition() {
    page_.setValue(view_->currentPage());
    page_.refresh();
    position_.setCaption(QString("第 %1 頁,共 %2 頁(%3%)")
                             .arg(view_->currentPage())
                             .arg(view_->document().pageCount())
                             .arg(qRound(view_->zoom() * 100)));
}

} // namespace nv
