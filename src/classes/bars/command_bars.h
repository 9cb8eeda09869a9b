#pragma once

#include "classes/controls/plain_controls.h"
#include "classes/controls/scmdbtn.h"

namespace nv {

/// What the buttons of a command bar do. A button without an action is left out.
struct Commands {
    Action add, search, edit, remove, save, undo, print, close;
    /// The code tables' group leaves its adjust button enabled while the grid is edited.
    bool adjustWhileEditing = false;
};

/// The command bar of the entry forms, and with fewer buttons the group `cmdmenu2` of the code tables. While the
/// form adds or edits only save and undo are enabled; otherwise all the others are.
///
/// With its property `pdelask` off a delete asks no question; with `pkillmark` off it never keeps the lines.
class cmdmenu : public Strip {
public:
    cmdmenu(stdforms& form, const Commands& commands);

    bool hasMethod(const QString& name) override;
    /// `onoffcmd`, for site programs: "N0" switches the new button off, "N1" lets it follow the mode again.
    /// `onoffpor` does the same to the navigation bar.
    Value callMethod(const QString& name, const Values& arguments) override;
};

/// The navigation bar of the entry forms.
class fpointer : public Strip {
public:
    enum class Move { First, Previous, Next, Last };
    /// Which of the four moves are offered.
    enum class State { AtFirst = 1, AtLast = 2, Between = 3 };

    /// Without `browse` it has no browse button.
    fpointer(stdforms& form, const std::function<void(Move)>& move, const Action& browse);

    void onoffbtn(State state) { state_ = state; }

    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

private:
    State state_ = State::Between;
};

/// The help strip: calculator, help and calendar.
class fhelp : public Strip {
public:
    /// Without a topic, the help button opens nothing.
    explicit fhelp(stdforms& form, const QString& topic = {});
};

} // namespace nv
