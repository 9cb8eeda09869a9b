/*
 * Lets the person choose between all pages and a range, and finishes with the choice as text.
 * askPageScope runs the dialog by its registered name and turns the cancel marker into no value.
 */
#include "classes/dialogs/getppage.h"

#include <QRegularExpression>

namespace nv {
namespace {

// Cannot be mistaken for a range, which holds no letters.
const QString cancelled = "NOPRT";

} // namespace

getppage::getppage(const Opening& opening)
    : stdforms(opening, opening.request.arguments.empty() ? "列印頁數選擇視窗" : opening.request.argument(0).text()) {
    showCloseBox();
    Entry& scope = options("scope N(1)", {}, {"全部", "頁數"});
    Entry& pages = box("pages C(11)").enabledWhen([&scope] { return scope.integer() == 2; });
    scope.onChange([&] {
        if (scope.integer() == 2)
            pages.setValue("1-100");
    });
    pages.onValid([&pages] {
        // Up to five digits on each side of a hyphen that must be there, so the longest range
        // fills the 11 characters of the box. Either number may be left out: "5-" and "-20" pass,
        // "5" is refused.
        static const QRegularExpression range(R"(^ *\d{0,5} *- *\d{0,5}$)");
        if (!range.match(pages.text()).hasMatch())
            throw Refusal("W請輸入頁數範圍   [例: 1-20]");
        return true;
    });
    body().card().line(scope, pages).line(note("請輸入頁數範圍   [例: 1-20]"));

    const auto accept = [this, &scope, &pages] { finish(scope.integer() == 1 ? "ALL" : pages.text().trimmed()); };
    footer().lineAtRight(button("okbtn", "確定列印\\<G", accept).icon("ok").prominent(),
                         button("cancelbtn", "取消列印\\<C", [this] { finish(cancelled); }).icon("cancel").cancels());
}

std::optional<QString> askPageScope(stdforms& opener, const QString& caption) {
    // A dialog that ends without a result gives empty text, which is passed on as an answer and
    // not as a cancellation.
    const QString answer = opener.run("getppage", {.arguments = {caption}}).value_or("").text();
    return answer == cancelled ? std::nullopt : std::optional(answer);
}

} // namespace nv
