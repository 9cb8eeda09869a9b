/*
 * Lists the help topics beside a text page and shows the one on which the list stands. The
 * constructor loads the topics once and copies their titles into a cursor for the grid; a move in
 * the grid then renders the topic with the same index. Each rendering replaces the page's text and
 * styles it anew.
 */
#include "classes/dialogs/nvhelp.h"

#include "classes/look/theme.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>

namespace nv {
namespace {

/// Markdown comes out cramped, with heavy table borders.
void setInHouseStyle(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format;
        format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
        QTextCursor cursor(block);
        // Merging changes the line height alone and keeps the heading level that the next test
        // reads.
        cursor.mergeBlockFormat(format);
        if (block.blockFormat().headingLevel() > 0) {
            QTextCharFormat heading;
            heading.setForeground(theme::accent);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(heading);
        }
    }
    // Only tables directly in the root frame are reached, not those nested in another.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorderCollapse(true);
            format.setBorderBrush(theme::line);
            format.setCellPadding(4);
            table->setFormat(format);
        }
    }
}

void showTopic(QTextBrowser& page, const HelpTopic& topic) {
    page.clear();
    // Plain text can take over the current character format, so a heading's colour could otherwise
    // run on into the next topic.
    page.setCurrentCharFormat({});
    if (topic.isMarkdown)
        page.setMarkdown(topic.text);
    else
        page.setPlainText(topic.text);
    // Comes after the text is set, since setting it replaces the blocks and tables that are styled
    // here.
    setInHouseStyle(*page.document());
}

} // namespace

nvhelp::nvhelp(const Opening& opening)
    : stdforms(opening, opening.desk.station().text("操作說明", "Help")), topics_(helpTopics(station())),
      titles_(Cursor::of({"title C(80)"})) {
    showCloseBox();
    for (const HelpTopic& topic : topics_)
        titles_.append().set("title", topic.title);

    auto* page = new QTextBrowser;
    // A clicked link must not replace the topic on the page.
    page->setOpenLinks(false);
    page->setMinimumSize(640, 480);
    page->document()->setDocumentMargin(14);
    showgrid& titles = list({{"主題", "title"}}).setRows(titles_);
    // The grid's position is used as the index into topics_, so titles_ must keep the same rows in
    // the same order.
    titles.onMove([this, page, &titles] { showTopic(*page, topics_.at(titles.position())); });
    titles.goTo(indexOfTopic(topics_, request().argument(0).text().trimmed()));

    const std::vector<Panel*> sides = body().columns({0, 1});
    sides[0]->fill(titles);
    sides[1]->fill(make<Custom>("page", page));
    footer().lineAtRight(cancelButton("離開"));
}

} // namespace nv
