/*
 * Opens nvtool, with H confirmed by Return before the connection fields are typed, and usermark,
 * where prnbtn is pressed at once.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

const Scene consoleServer("nvtool", [](Clerk& clerk) {
    clerk.open("nvtool")
        .type("choice", "H")
        .key(Qt::Key_Return)
        .type("dbhost", "192.168.1.10")
        .type("dbname", "norvane")
        .type("dbuser", "office");
});
const Scene userPrint("pusermark", [](Clerk& clerk) { clerk.open("usermark").press("prnbtn"); });

} // namespace
} // namespace nv::gallery
