/*
 * Starts a picture box at the path in the first argument, trimmed, and finishes with the path that
 * the box holds on OK.
 */
#include "classes/dialogs/nvphoto.h"

namespace nv {

nvphoto::nvphoto(const Opening& opening) : stdforms(opening, opening.desk.station().text("照片選擇視窗", "Photo")) {
    getimage& photo = picture("path C(254)", {520, 360});
    photo.pathBox().initial(portablePath(request().argument(0).text().trimmed()));
    body().fill(photo);
    footer().lineAtRight(okButton([this, &photo] { finish(photo.pathBox().value()); }), cancelButton());
}

} // namespace nv
