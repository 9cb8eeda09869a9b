#pragma once

namespace nv {

class Desk;

/// Gives the frame its menu. Each time a pad drops down, it dims the bars whose window is open or unknown, which the
/// user may not use, or whose wizard is off.
void buildMenu(Desk& desk);

/// Ends the program, by hiding the frame, for which start-up waits. It asks first when a record is being typed.
void endProgram(Desk& desk);

} // namespace nv
