#pragma once

#include "platform/report/layout.h"

namespace nv::report {

/// Where the layout `name` lies, or would lie, in `siteFolder`. An extension, as label layouts are named with, is
/// dropped. Throws Error when the name could lead out of the folder.
QString sitePathOf(const QString& name, const QString& siteFolder);
/// The site's layout `name`, or else the shipped layout or template. Throws Error when there is none.
LayoutSource findLayout(const QString& name, const QString& siteFolder);

} // namespace nv::report
