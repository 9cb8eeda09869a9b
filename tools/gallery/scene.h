#pragma once

#include "support/clerk.h"

namespace nv::gallery {

using test::Clerk;

/// What a clerk does to reach a window that cannot simply be opened by its name, or that is empty until something
/// is typed: `const Scene result("lookcash", [](Clerk& clerk) { clerk.open("cashsfmt").press("okbtn"); });`
///
/// A print form may have several, one for each set of criteria that leads to another layout.
class Scene {
public:
    using Steps = std::function<void(Clerk&)>;

    Scene(const QString& window, Steps steps) { all().emplace(window, std::move(steps)); }

    static std::multimap<QString, Steps>& all() {
        static std::multimap<QString, Steps> scenes;
        return scenes;
    }
};

} // namespace nv::gallery
