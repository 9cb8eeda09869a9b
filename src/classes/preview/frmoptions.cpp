/*
 * Builds the window that asks for the file name and page range of an export, and hands the answers
 * back through the caller's record. The constructor takes the suggested name out of that record
 * and leaves it empty. The generate button alone writes a name back, so an empty name afterwards
 * means a cancel.
 */
#include "classes/preview/frmoptions.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

namespace nv {
namespace {

struct Target {
    const char* code;
    const char* name;
    const char* extension; ///< What the file really is, so that its application opens it without a warning.
};

constexpr Target targets[] = {{"XLS", "Excel", "XLSX"}, {"HTML", "HTML", "HTML"},   {"PDF", "PDF", "PDF"},
                              {"DOC", "Word", "RTF"},   {"RPD", "RPD File", "RPD"}, {"XML", "XML File", "XML"},
                              {"TXT", "TXT", "TXT"},    {"TIF", "TIF", "TIF"},      {"JPG", "JPG", "JPG"}};

const QString rangeHint = "請輸入頁次範圍,且以一分開(如 5-9)";

} // namespace

frmoptions::frmoptions(const Opening& opening)
    : stdforms(opening, opening.desk.station().text("轉檔處理視窗", "File conversion window")) {
    // The details must hold exactly a `cusoptions*`; for another type this cast yields null and
    // the window's own record serves. A caller's record has to outlive the window, since the
    // generate button writes to it.
    cusoptions* const* given = std::any_cast<cusoptions*>(&request().details);
    cusoptions& record = given ? **given : own_;
    const QString stem = QFileInfo(std::exchange(record.coutputfile, {})).completeBaseName();

    combo& format = choice("format C(12)", station().text("檔案格式:", "Format:"));
    Entry& file = box("file C(250)", station().text("檔案名稱:", "File Name:")).chars(44).holdsPath();
    QStringList names;
    for (const Target& target : targets)
        names << target.name;
    format.setItems(names);
    format.setEnabled(false);
    // DOC with the stem "output" shows "Word" and "output.RTF"; a code outside the table leaves
    // both boxes unset.
    for (const Target& target : targets) {
        if (record.cTarget == target.code) {
            format.setValue(target.name);
            file.setValue(stem + '.' + target.extension);
        }
    }

    Entry& scope = options("scope N(1)", {}, {"全部", "頁次:"});
    Entry& pages = box("pages C(7)").enabledWhen([&scope] { return scope.integer() == 2; });
    pages.onValid([&pages] {
        // Up to three digits on each side of the hyphen: "5", "5-9" and an empty text pass, "1000"
        // does not.
        static const QRegularExpression range(R"(^ *\d{0,3} *(- *\d{0,3})?$)");
        if (!range.match(pages.text()).hasMatch())
            throw Refusal('W' + rangeHint);
        return true;
    });
    auto* hint = new QLabel(request().argument(0).text());
    hint->setWordWrap(true);
    hint->setMinimumHeight(3 * hint->fontMetrics().lineSpacing());
    body().card().row(format).row(file).line(scope, pages, note(rangeHint));
    body().fill(make<Custom>("hint", hint));

    const auto generate = [this, &record, &file, &scope, &pages] {
        // A range left empty also stands for all pages.
        record.cPagescope = scope.integer() == 1 ? QString() : pages.text();
        record.coutputfile = file.text().trimmed();
        finish(true);
    };
    footer().lineAtRight(
        button("okbtn", station().text("產生檔案\\<G", "Generated file\\<G"), generate).icon("ok").prominent(),
        button("cancelbtn", station().text("取   消\\<C", "Canceled\\<C"), [this] { finish(); })
            .icon("cancel")
            .cancels());
}

} // namespace nv
