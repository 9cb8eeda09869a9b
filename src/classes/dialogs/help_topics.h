#pragma once

#include <QStringList>

namespace nv {

class Station;

struct HelpTopic {
    QString title;
    QStringList names; ///< The windows and topic codes that open it.
    QString text;
    bool isMarkdown = false;
};

/// The rows of the site's table `helpnv.dbf` when it has any, otherwise the sections of the built-in guide.
std::vector<HelpTopic> helpTopics(const Station& station);
/// Each "## " section is a topic, which gives its names in a comment: `<!-- topics: ctm meb CH07 -->`.
std::vector<HelpTopic> topicsOfGuide(const QString& markdown);
/// The first topic that has the name, or else whose title begins with it, whatever the case; with none, 0.
int indexOfTopic(const std::vector<HelpTopic>& topics, const QString& name);

} // namespace nv
