#pragma once

#include "classes/controls/plain_controls.h"

namespace nv {

/// The mail button. It hands one message to the user's mail window: that of its properties `pmailaddr`, `pmaisub`,
/// `pmailtext` and `pmailattach`, which the form or a site's program sets before the click.
class msmail : public Strip {
public:
    explicit msmail(stdforms& form);

private:
    void send();
};

} // namespace nv
