#pragma once

#include "classes/forms/stdforms.h"
#include "platform/report/document.h"

namespace nv {

class PageView;

/// What the two previews are given as the details of their request. The document outlives the window.
struct Previewed {
    QString layout;
    const report::Document* document;
};

/// The plain preview: the pages, with a toolbar to turn, zoom, search and print them.
class Preview : public stdforms {
public:
    explicit Preview(const Opening& opening);

    PageView& view() const { return *view_; }
    bool KeyPress(const QKeyEvent& key) override;

protected:
    /// For a window that adds commands of its own, and then calls addQuit().
    Preview(const Opening& opening, const QString& caption, const QString& toolbarName);

    scmdbtn& addCommand(const QString& name, const QString& icon, const QString& tip, Action action);
    scmdbtn& addPrint();
    void addQuit();
    Strip& commands() const { return commands_; }
    /// The report that the window was opened with, whatever it shows now. Throws Refusal when there is none.
    const report::Document& ownReport() const;
    /// A line under the pages.
    void tell(const QString& text) { status_.setCaption(text); }
    void opened() override;
    void Unload() override;

private:
    void addPageCommands();
    void addZoomCommands();
    void addFind();
    void print();
    void showPosition();

    Previewed previewed_;
    PageView* view_;
    Strip& commands_;
    Entry& page_;
    slabel& position_;
    slabel& status_;
};

/// The pages that a range such as "9-5" names. A first page of 0 is 1, a last page of 0 is the first, and the two are
/// put in order.
report::PageRange pagesOfScope(const QString& scope);

} // namespace nv
