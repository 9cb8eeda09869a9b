#pragma once

// Ready-made lines of controls for windows that are added later. Their members go by numbered names, such as
// `stextbox2`, through which a window gives them captions, values and actions.

#include "classes/controls/plain_controls.h"
#include "core/code_lists.h"

namespace nv {

/// Two labelled text boxes.
Strip& dbgetkey(stdforms& form);
/// Three labelled text boxes.
Strip& db3getkey(stdforms& form);
/// Two labelled code boxes.
Strip& dbfgetkey(stdforms& form, const CodeList& list = codes::customers);
/// A label, seven text boxes of which the third is hidden, and four buttons, which call `pressed` with their number.
Strip& dbwgetkey(stdforms& form, const std::function<void(int)>& pressed);
/// A slider whose value goes into the box `getkey1` while the window adds or edits.
Strip& getslider(stdforms& form, const QString& field, int lowest, int highest);

/// The choices of `pchoice_p`.
enum class OutputDevice { Printer = 1, Screen, File };
/// The output chooser, with the buttons that confirm, set the printer up and close the window.
Strip& pchoice_p(stdforms& form, const std::function<void(OutputDevice)>& confirmed);

/// The photo box, over a field that holds the picture file's path. `enlarge` is the action of its third button.
Strip& getphoto(stdforms& form, const QString& field, const Action& enlarge);

} // namespace nv
