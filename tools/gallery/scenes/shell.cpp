#include "gallery/scene.h"

namespace nv::gallery {
namespace {

const Scene userPrint("pusermark", [](Clerk& clerk) { clerk.open("usermark").press("prnbtn"); });

} // namespace
} // namespace nv::gallery
