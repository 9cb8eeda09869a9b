#pragma once

#include "classes/dialogs/help_topics.h"
#include "classes/forms/stdforms.h"

namespace nv {

/// The help viewer. It takes a topic, or the name of a window.
class nvhelp : public stdforms {
public:
    explicit nvhelp(const Opening& opening);

private:
    std::vector<HelpTopic> topics_;
    Cursor titles_;
};

} // namespace nv
