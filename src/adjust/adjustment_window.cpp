/*
 * Shows the window from which a form's programs and layouts are opened for editing. The
 * constructor settles which form is served, from the descriptor or, for the common window, from
 * the first argument and the opener, and then declares the options for that kind of form. items_
 * records what each option stands for; act() reads the chosen numbers and goes on to
 * editAndCompile() for a program or designLayout() for a layout. registerAdjustmentWindow() must
 * have run before such a window or the editor "nvedit" can be opened by name.
 */
#include "adjust/adjustment_window.h"

#include "adjust/source_editor.h"
#include "classes/forms/print_form.h"
#include "core/site_programs.h"

#include <QFileInfo>

namespace nv {
namespace {

// Heads of the message for a missing program. editAndCompile() adds the file name and the bracket
// that closes the one left open here.
const QString screenMissing = "S欄位名稱調整檔(";
const QString exportMissing = "S匯出檔(";

/// The common window serves a form without one of its own. The layout of the print form `p<x>` is `rp<x>`.
AdjustedForm servedBy(const stdforms* opener, const QString& host) {
    // The table comes first, so that pdaymsg and psvevent keep the layouts listed for them.
    if (auto known = adjustedForm(host))
        return *known;
    // An opener that is no print form, or no opener at all, gives a record with a program alone,
    // since there is no layout to derive.
    if (!dynamic_cast<const PrintForm*>(opener))
        return {.host = host};
    // One leading p, in either case, is replaced by "rp": host "pabc" gives layout "rpabc". A host
    // without it, such as "abc", gives "rpabc" as well.
    const QString layout = "rp" + (host.startsWith('p', Qt::CaseInsensitive) ? host.mid(1) : host);
    return {.host = host, .kind = AdjustedForm::Kind::Print, .layouts = {{{}, layout, {}}}};
}

// The first argument wins over the descriptor's host, even in a window that has a descriptor. The
// result is empty when neither names a form.
QString hostOf(const Opening& opening, const std::optional<AdjustedForm>& served) {
    const QString given = opening.request.argument(0).text().trimmed();
    return !given.isEmpty() ? given : served ? served->host : QString();
}

// A descriptor is taken as it is; the record is worked out only when there is none, as for the
// common window.
AdjustedForm servedOf(const Opening& opening, const std::optional<AdjustedForm>& served) {
    return served ? *served : servedBy(opening.request.opener, hostOf(opening, served));
}

QString captionOf(const AdjustedForm& served) {
    return served.kind == AdjustedForm::Kind::Entry ? "調整視窗" : "調整處理視窗";
}

} // namespace

// The base class needs the caption before any member exists, so the served record is worked out
// once for the caption and again for served_. `served` is read in all the initialisers and must
// not be moved from in one of them.
AdjustmentWindow::AdjustmentWindow(const Opening& opening, std::optional<AdjustedForm> served)
    : stdforms(opening, captionOf(servedOf(opening, served))), served_(servedOf(opening, served)),
      host_(hostOf(opening, served)), common_(!served) {
    // Checked before any option is declared; the exception means that no window object comes into
    // being.
    if (!allows(Right::Adjust))
        throw Refusal(station().text("S 使用權限不足,不可使用此功能", "S Insufficient rights for this function"));
    keepOwnColour();
    // act() reads the name of the export program back from this property, while the screen program
    // is named from host_.
    putProperty("pfuture2", host_);
    if (served_.kind == AdjustedForm::Kind::Entry)
        declareEntryItems();
    else
        declarePrintItems();
    footer().lineAtRight(iconButton("okbtn", "ok", "確定", [this] { act(); }).prominent(),
                         iconButton("closebtn", "close", "離開", [this] { finish(); }).cancels());
}

// items_ needs one entry for each option, in the same order, because act() takes the option number
// less 1 as its index. With another program, choice 1 opens that one and choice 2 the form's own.
void AdjustmentWindow::declareEntryItems() {
    // Both options lead to the same program, as they always have.
    items_ = {Item::Screen, Item::Screen};
    item_ = &options("item N(1)", "調  整  項  目", {"欄位名稱調整(Screen)", "欄位名稱調整(Screen)"}).stacked();
    item_->initial(1);
    Panel& card = body().card();
    card.row(*item_);
    if (served_.otherProgram) {
        // Stacked as the layouts of the print forms are, which stand under the same heading.
        choice_ = &options("program N(1)", "報表格式", {"掛號", "瀏覽"}).stacked();
        choice_->initial(1);
        card.row(*choice_);
    }
}

// items_ and the captions grow in the same loop, so they stay in step when Screen is left out:
// option 2 is then Export, not Screen.
void AdjustmentWindow::declarePrintItems() {
    QStringList captions;
    for (const Item item : {Item::Report, Item::Screen, Item::Export}) {
        if (item == Item::Screen && !served_.offersScreen)
            continue;
        items_.push_back(item);
        captions << (item == Item::Report   ? "報表格式調整(Report)"
                     : item == Item::Screen ? "欄位名稱調整(Screen)"
                                            : "匯出程式調整(Export)");
    }
    item_ = &options("item N(1)", "調  整  項  目", captions).stacked();
    item_->initial(1);
    Panel& card = body().card();
    card.row(*item_);
    // With a single layout choice_ stays null, which act() reads as choice 1.
    if (served_.layouts.size() < 2)
        return;
    QStringList layouts;
    QStringList notes;
    for (const OfferedLayout& offered : served_.layouts) {
        layouts << offered.caption;
        notes << offered.note;
    }
    opkey& choice = options("layout N(1)", served_.layoutHeading, layouts);
    // One note that is not empty is enough for the options to be shown with their notes; otherwise
    // they are simply stacked.
    choice_ = notes.join("").isEmpty() ? &choice.stacked() : &choice.noted(notes);
    choice_->initial(1);
    // The layout matters only to the Report item, which is always the first.
    choice_->enabledWhen([this] { return item_->integer() == 1; });
    card.row(*choice_);
}

// A program named in the property pscrprg goes before the derived one. Without it, the window of
// pcash gives "Scr_pcash", and the window of an entry form gives its own name.
QString AdjustmentWindow::screenProgram() {
    if (const QString own = getProperty("pscrprg")->text().trimmed(); !own.isEmpty())
        return own;
    // The window of a print form, and the common window, work on the program that the form they serve runs.
    return common_ || served_.kind == AdjustedForm::Kind::Print ? "Scr_" + host_ : name();
}

void AdjustmentWindow::act() {
    // The number is held within the list before it becomes an index: with three items, 0 gives the
    // first and 5 the third. Both declare methods put at least two items in, so the upper bound is
    // never below 1.
    const Item item = items_.at(std::clamp(int(item_->integer()), 1, int(items_.size())) - 1);
    const int choice = choice_ ? std::max(1, int(choice_->integer())) : 1;
    // Must stand before the plain Screen case, which would otherwise take this one too.
    if (item == Item::Screen && served_.otherProgram && choice == 1)
        editAndCompile(*this, *served_.otherProgram, screenMissing);
    else if (item == Item::Screen)
        editAndCompile(*this, screenProgram(), screenMissing);
    else if (item == Item::Export)
        editAndCompile(*this, "ex_" + getProperty("pfuture2")->text().trimmed(), exportMissing);
    else
        designLayout(served_.layouts.at(std::min(choice, int(served_.layouts.size())) - 1).layout);
}

// The editor draws the layout with a sample report from the print form that opened this window.
// The first report is taken at once and replaced by a later one whose layout matches: of samples
// for a and b, b is used for layout b, and a for layout c. Any other opener gives no sample.
void AdjustmentWindow::designLayout(const QString& layout) {
    std::optional<Report> sample;
    if (auto* form = dynamic_cast<PrintForm*>(opener())) {
        try {
            for (const Report& report : form->samples())
                if (!sample || report.layout.compare(layout, Qt::CaseInsensitive) == 0)
                    sample = report;
        } catch (const Error&) {
            // Criteria that find nothing still let the layout be drawn, without rows.
        }
    }
    const QString path = siteLayoutPath(station(), layout);
    // The editor casts these details back to EditedSource, so exactly this type must be handed
    // over. The path need not exist yet.
    run("nvedit", {.details = EditedSource{.kind = SourceKind::Layout,
                                           .path = path,
                                           .shownName = "rpt\\" + QFileInfo(path).fileName(),
                                           .sample = sample}});
}

void registerAdjustmentWindow(Registry& registry) {
    registry.add<SourceEditor>("nvedit");
    // A form without a window of its own is passed over here and reached through the common
    // window.
    for (const AdjustedForm& form : adjustedForms())
        if (form.ownWindow)
            registry.add<AdjustmentWindow>("scr_" + form.host, std::optional(form));
    // The empty descriptor is what makes this the common window.
    registry.add<AdjustmentWindow>("scr_stdadj", std::optional<AdjustedForm>());
}

} // namespace nv
