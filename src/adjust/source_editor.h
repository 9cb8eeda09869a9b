#pragma once

#include "adjust/code_editor.h"
#include "classes/forms/stdforms.h"
#include "core/reporting/report_runner.h"

namespace nv {

class PageView;

/// What the editor is asked to open, given as the details of its request.
struct EditedSource {
    SourceKind kind = SourceKind::Program;
    QString path;      ///< The file that a save writes: for a layout, the site's own copy in `rpt`.
    QString shownName; ///< "prg\scr_ctm.js", as messages name it.
    /// For a layout: the rows and variables of the report on whose pages it is drawn as it is typed.
    std::optional<Report> sample;
};

/// The first fault of a program or a layout; nothing when there is none.
struct SourceFault {
    QString file;
    int line = 0; ///< From 1; 0 when the fault has no line of the text checked.
    QString message;
};

/// Checks a program's syntax, running nothing of it.
std::optional<SourceFault> checkProgram(const QString& text, const QString& file);

/// Lets the clerk edit the program file at `path` in `nvedit`, opened over `form`, shows `beforeCheck` once the editor
/// is closed, and then checks the program as it was left.
std::optional<SourceFault> editThenCheck(stdforms& form, const QString& path, const QString& shownName,
                                         const QString& beforeCheck);

/// The edit-and-compile step of the adjustment windows: the program `name` of `prg` in the editor, then
/// "請按確定鈕開始編譯程式!" and its check, whose outcome is told. Without such a program, `missingHead` and its path
/// are shown, and nothing is made.
void editAndCompile(stdforms& form, const QString& name, const QString& missingHead);

/// The editor of programs and layouts `nvedit`. A layout is drawn beside it, page by page, as it is typed, and a
/// fault is named with its line. It writes the file only when told to save.
class SourceEditor : public stdforms {
public:
    explicit SourceEditor(const Opening& opening);

    CodeEditor& editor() const { return *editor_; }
    /// The pages drawn from the text as it stands; empty for a program or a broken layout.
    const report::Document& drawn() const;

private:
    void load();
    bool save();
    void check();
    void redraw();
    void leave();
    std::optional<SourceFault> faultOf();
    void tellFault(const SourceFault& fault, bool moveThere);

    EditedSource source_;
    CodeEditor* editor_;
    PageView* pages_ = nullptr;
    slabel* status_ = nullptr;
    slabel* fault_ = nullptr;
    bool changed_ = false;
};

} // namespace nv
