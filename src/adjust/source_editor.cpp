/*
 * Opens one site program or layout for editing, checks it, and saves it. faultOf() is the one
 * check behind save(), check() and redraw(): a program is parsed, while a layout is drawn with
 * sample rows, which also renews the pages beside the text. changed_ tells whether the editor
 * holds text that is not saved, and leave() asks about it. editAndCompile() is the way in for
 * programs: it finds the file, opens this editor through editThenCheck() and then reports on the
 * file as it stands on disk.
 */
#include "adjust/source_editor.h"

#include "classes/preview/page_view.h"
#include "core/scripting/program_run.h"
#include "core/site_programs.h"
#include "platform/os/replace_file.h"
#include "platform/report/layout_error.h"
#include "platform/script/script_host.h"
#include "platform/values/big5.h"

#include <QFileInfo>
#include <QSplitter>
#include <QStringDecoder>

namespace nv {
namespace {

/// Rows enough to show every band of a layout; the whole report would make typing slow.
constexpr int sampleRows = 120;
constexpr std::chrono::seconds designTimeLimit(2);

/// UTF-8, or Big5 as an older editor saves it.
QString textOf(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end count as an error. One faulty sequence is
    // enough for the whole file to be read as Big5; save() writes UTF-8, so such a file changes
    // its encoding at the first save.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? big5::decodeLeniently(bytes) : text;
}

// Works on a copy, so the report in the source keeps its rows for the next drawing.
Report sampleOf(const EditedSource& source) {
    Report sample = source.sample.value_or(Report{});
    // Rows that come as a stream are read first, up to the limit, and the copy's stream is
    // cleared; the lines below then need to handle only a list.
    if (sample.streamed)
        sample.rows = std::exchange(sample.streamed, nullptr)->whole(sampleRows);
    int seen = 0;
    // The counter rises with each row: the 120th is kept, the 121st and those after it are
    // removed.
    sample.rows.removeIf([&seen](const Row&) { return ++seen > sampleRows; });
    return sample;
}

QString captionOf(const EditedSource& source) {
    return (source.kind == SourceKind::Layout ? "報表格式設計  " : "程式編輯  ") + source.shownName;
}

// The pointer form of any_cast gives null instead of throwing when the details hold another type.
// The empty source is static because a reference to it is returned.
const EditedSource& sourceOf(const Opening& opening) {
    static const EditedSource none;
    const auto* given = std::any_cast<EditedSource>(&opening.request.details);
    return given ? *given : none;
}

} // namespace

std::optional<SourceFault> checkProgram(const QString& text, const QString& file) {
    // A new host for each check, so nothing from an earlier program carries over.
    ScriptHost host;
    const auto fault = host.check(text, file);
    if (!fault)
        return std::nullopt;
    return SourceFault{file, fault->line, fault->message()};
}

// Relies on run() coming back once the editor is closed. The text is then read from disk, so
// changes that the user chose not to save are not checked.
std::optional<SourceFault> editThenCheck(stdforms& form, const QString& path, const QString& shownName,
                                         const QString& beforeCheck) {
    form.run("nvedit", {.details = EditedSource{.kind = SourceKind::Program, .path = path, .shownName = shownName}});
    form.msgbox(beforeCheck);
    return checkProgram(readProgram(path), QFileInfo(path).fileName());
}

// For a missing "Scr_pcash" with the head for screen programs the message is
// "S欄位名稱調整檔(prg\Scr_pcash.js),不存在", and no editor opens. The path that was found is what gets
// edited; `shown` serves only for messages and the caption.
void editAndCompile(stdforms& form, const QString& name, const QString& missingHead) {
    const auto path = findProgram(form.station(), name);
    if (!path) {
        form.msgbox(missingHead + "prg\\" + name + ".js),不存在");
        return;
    }
    const QString shown = "prg\\" + QFileInfo(*path).fileName();
    if (const auto fault = editThenCheck(form, *path, shown, "S請按確定鈕開始編譯程式!"))
        form.msgbox("W" + fault->message);
    else
        form.msgbox("S" + shown + " 編譯完成,沒有錯誤");
}

// editor_ is built from source_.kind, so source_ must stay declared before it in the class.
SourceEditor::SourceEditor(const Opening& opening)
    : stdforms(opening, captionOf(sourceOf(opening))), source_(sourceOf(opening)),
      editor_(new CodeEditor(source_.kind)) {
    setMaximised();
    keepOwnColour();
    Custom& text = make<Custom>("source", editor_).keepsKeys();
    status_ = &note({}).named("status");
    fault_ = &label({}).warning().named("fault");
    if (source_.kind == SourceKind::Layout) {
        // The text and its pages side by side, each a control of its own; the splitter takes them from the form.
        pages_ = new PageView;
        pages_->setFit(PageView::Fit::Width);
        make<Custom>("pages", pages_);
        auto* sides = new QSplitter;
        body().fill(make<Custom>("design", sides));
        sides->setChildrenCollapsible(false);
        for (QWidget* side : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(pages_)}) {
            // Moving a widget to another parent hides it, so it has to be shown again.
            sides->addWidget(side);
            side->show();
        }
    } else {
        body().fill(text);
    }
    body().line(*fault_, *status_);

    footer().line({&button("savebtn", "存檔\\<S", [this] { save(); }).icon("save"),
                   &button("checkbtn", "編譯\\<K", [this] { check(); }).icon("ok")},
                  {&button("closebtn", "離開\\<C", [this] { leave(); }).icon("close").cancels()});
    // After the controls that load() fills, and before the connections: otherwise setting the text
    // would draw the pages once by the signal and once more by load().
    load();
    QObject::connect(editor_, &QPlainTextEdit::textChanged, editor_, [this] {
        changed_ = true;
        redraw();
    });
    // While a fault is marked, the status keeps its text; the line number comes back when the mark
    // is gone.
    QObject::connect(editor_, &QPlainTextEdit::cursorPositionChanged, editor_, [this] {
        if (editor_->markedLine() == 0)
            status_->setCaption(QString("第 %1 行").arg(editor_->currentLine()));
    });
}

// A program has no pages, so it gets an empty document instead.
const report::Document& SourceEditor::drawn() const {
    static const report::Document none;
    return pages_ ? pages_->document() : none;
}

// The site's own file goes first. Without one, a layout starts from the text that layoutText()
// finds, asked for by base name, "rpctm1" for rpctm1.layout; failing that, and for a missing
// program, the editor starts empty.
void SourceEditor::load() {
    QString text;
    if (QFileInfo::exists(source_.path))
        text = textOf(os::readFile(source_.path));
    else if (source_.kind == SourceKind::Layout)
        text = [&] {
            try {
                // A shipped layout, which the first save copies into the site's folder.
                return layoutText(station(), QFileInfo(source_.path).completeBaseName());
            } catch (const Error&) {
                return QString();
            }
        }();
    editor_->setPlainText(text);
    // Set after the text is put in, so that loading does not count as a change.
    changed_ = false;
    status_->setCaption(QString("第 %1 行").arg(editor_->currentLine()));
    redraw();
}

// The file is written before the check, so a text with a fault is saved too and the fault is
// merely shown, with the cursor left in place. Should the writing throw, changed_ stays true.
bool SourceEditor::save() {
    os::replaceFile(source_.path, editor_->toPlainText().toUtf8());
    changed_ = false;
    status_->setCaption("已存檔:" + source_.shownName);
    fault_->setCaption({});
    if (const auto fault = faultOf())
        tellFault(*fault, false);
    return true;
}

// Unlike save() and redraw(), this moves the cursor to the fault, as the user asked for it. The
// page count is read after faultOf() has drawn the current text.
void SourceEditor::check() {
    fault_->setCaption({});
    if (const auto fault = faultOf())
        tellFault(*fault, true);
    else
        status_->setCaption(source_.kind == SourceKind::Layout
                                ? QString("編譯完成,沒有錯誤,共 %1 頁").arg(drawn().pageCount())
                                : QString("編譯完成,沒有錯誤"));
}

// Checks the text in the editor, not the file. For a layout the check changes the view: a good
// drawing replaces the pages, while a fault leaves the last good ones standing.
std::optional<SourceFault> SourceEditor::faultOf() {
    const QString file = QFileInfo(source_.path).fileName();
    if (source_.kind == SourceKind::Program)
        return checkProgram(editor_->toPlainText(), file);
    try {
        const Report sample = sampleOf(source_);
        // Each drawing gets a fresh run with the sample's variables, so nothing remains from the
        // text as it was before.
        ProgramRun program(station(), {.variables = sample.variables});
        // An expression that never ends, as one may while it is typed, stops the drawing soon.
        program.host().setTimeLimit(designTimeLimit);
        const auto document =
            layOut(program, QFileInfo(source_.path).completeBaseName(), sample.rows, editor_->toPlainText());
        if (document)
            pages_->setDocument(*document);
        return std::nullopt;
    } catch (const report::LayoutError& fault) {
        // A fault in a template that the layout uses is not on a line of this text.
        const bool here = fault.place().file.compare(file, Qt::CaseInsensitive) == 0;
        return SourceFault{fault.place().file, here ? fault.place().line : 0, fault.message()};
    } catch (const Error& fault) {
        return SourceFault{file, 0, fault.message()};
    } catch (const std::exception& fault) {
        // The pages are drawn from a signal of the editor, which nothing may leave.
        return SourceFault{file, 0, QString::fromUtf8(fault.what())};
    }
}

// Runs after loading and at each change of the text. Programs are left alone until they are saved
// or checked. The cursor is not moved, since the user may be typing.
void SourceEditor::redraw() {
    if (source_.kind != SourceKind::Layout)
        return;
    fault_->setCaption({});
    if (const auto fault = faultOf())
        tellFault(*fault, false);
    else
        status_->setCaption(QString("共 %1 頁").arg(drawn().pageCount()));
}

void SourceEditor::tellFault(const SourceFault& fault, bool moveThere) {
    editor_->markLine(fault.line, moveThere);
    fault_->setCaption(fault.message);
}

// Cancel keeps the editor open, Yes saves and closes, and any other answer closes and drops the
// changes. If save() throws, finish() is not reached and the text stays in the editor.
void SourceEditor::leave() {
    if (changed_) {
        const Answer answer = msgbox("Z內容已修改,是否存檔?");
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::Yes)
            save();
    }
    finish();
}

} // namespace nv
