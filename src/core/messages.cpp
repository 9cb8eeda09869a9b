#include "core/station.h"

namespace nv {
namespace {

/// The box that a kind letter stands for, with its Chinese title and without its text.
std::optional<Message> boxOfKind(QChar kind) {
    using enum Answer;
    using enum Message::Icon;
    switch (kind.toLatin1()) {
    case 'S':
        return Message{{}, "訊息視窗", Information, {Ok}};
    case 'W':
        return Message{{}, "警示視窗", Stop, {Ok}};
    case 'X':
        return Message{{}, "警示視窗", Stop, {Ok, Cancel}};
    case 'Y':
        return Message{{}, "選擇視窗", Question, {Yes, No}};
    case 'Z':
        return Message{{}, "選擇視窗", Question, {Yes, No, Cancel}};
    case 'R':
        return Message{{}, "訊息視窗", Question, {Retry, Cancel}};
    case 'I':
        return Message{{}, "訊息視窗", Question, {Abort, Retry, Ignore}};
    default:
        return std::nullopt;
    }
}

/// The text without the ASCII blanks at its ends: a full-width space or a line break there is part of the message.
QString withoutBlanksAtEnds(const QString& text) {
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == ' ')
        ++first;
    while (end > first && text[end - 1] == ' ')
        --end;
    return text.sliced(first, end - first);
}

} // namespace

Answer Station::msgbox(const QString& kindAndText) {
    const QChar kind = kindAndText.isEmpty() ? QChar() : kindAndText[0].toUpper();
    const QString message = withoutBlanksAtEnds(kindAndText.mid(1)).replace("\r\n", "\n").replace('\r', '\n');
    if (kind == 'C' || kind == 'D')
        ports().dialogs.showWaitWindow(message, kind == 'D');
    std::optional<Message> box = boxOfKind(kind);
    if (!box)
        return Answer::None;
    box->text = message;
    box->title = text(box->title, "Message window");
    return ports().dialogs.show(*box);
}

} // namespace nv
