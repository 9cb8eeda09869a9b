/*
 * Loads the help topics from the site's table when it exists and has rows, and otherwise from the
 * Markdown guide among the program's resources. A table row is known by its title alone, while a
 * section of the guide can list several names in a comment. indexOfTopic then searches either
 * kind.
 */
#include "classes/dialogs/help_topics.h"

#include "core/station.h"
#include "platform/dbf/dbf.h"
#include "platform/os/replace_file.h"

#include <QRegularExpression>

namespace nv {
namespace {

/// The field of that name, or else the table's first of that type.
QString textIn(const Row& row, const QString& name, FieldType type) {
    if (row.has(name))
        return row.text(name);
    const auto field = std::ranges::find(row.columns(), type, &Field::type);
    return field == row.columns().end() ? QString() : row.text(field->name);
}

std::vector<HelpTopic> topicsOfTable(const QString& path) {
    std::vector<HelpTopic> topics;
    for (const Row& row : readDbf(path)) {
        const QString title = textIn(row, "topic", FieldType::Character).trimmed();
        topics.push_back({title, {title}, textIn(row, "details", FieldType::Memo)});
    }
    return topics;
}

} // namespace

std::vector<HelpTopic> helpTopics(const Station& station) {
    const QString table = station.path("helpnv.dbf");
    if (QFileInfo::exists(table))
        if (auto topics = topicsOfTable(table); !topics.empty())
            return topics;
    return topicsOfGuide(QString::fromUtf8(os::readFile(":/guide.zh-TW.md")));
}

std::vector<HelpTopic> topicsOfGuide(const QString& markdown) {
    static const QRegularExpression namesComment(R"(<!--\s*topics:([^>]*)-->)");
    std::vector<HelpTopic> topics;
    // The added line break lets a heading on the very first line count too, and mid(1) drops
    // whatever stands before the first heading. Deeper headings such as "### " do not split.
    for (QString section : ('\n' + markdown).split("\n## ").mid(1)) {
        // "<!-- topics: cash bank -->" gives the names cash and bank; a section without such a
        // comment has none and is found by its title.
        const QStringList names = namesComment.match(section).captured(1).simplified().split(' ', Qt::SkipEmptyParts);
        section.remove(namesComment);
        topics.push_back({section.section('\n', 0, 0).trimmed(), names, "## " + section, true});
    }
    return topics;
}

// A full name anywhere in the list goes before the start of a title. An unknown name gives 0, the
// first topic, and so does an empty list, so the caller must check for that before using the
// index.
int indexOfTopic(const std::vector<HelpTopic>& topics, const QString& name) {
    auto found = std::ranges::find_if(
        topics, [&](const HelpTopic& topic) { return topic.names.contains(name, Qt::CaseInsensitive); });
    if (found == topics.end())
        found = std::ranges::find_if(
            topics, [&](const HelpTopic& topic) { return topic.title.startsWith(name, Qt::CaseInsensitive); });
    return found == topics.end() ? 0 : static_cast<int>(found - topics.begin());
}

} // namespace nv
