#pragma once

// What the desktop panels and the about window both offer.

#include <QString>

namespace nv {

class scmdbtn;
class Station;
class stdforms;

/// The name of the company that uses the system, without its blanks.
QString companyName(const Station& station);

/// Shows a page in the web browser. Throws Refusal when that fails, or when the address is not one of the web.
void openWebPage(Station& station, const QString& address);

/// The button "調整劃面", which is shown only while the marker file `sysinit.set` exists.
scmdbtn& adjustIcon(stdforms& form, std::function<void()> action);

} // namespace nv
