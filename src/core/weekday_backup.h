#pragma once

namespace nv {

class Station;

/// The one-click backup: `rpt`, `data`, `prg` and the settings file go to `<drive>:\<folder>\<identifier>\<weekday>`,
/// Monday being 1. Last week's copy is replaced only by a complete new one. In place of a drive letter, the setting
/// may name a folder. Every outcome is reported to the user. It refuses to start while a window holds typed entries
/// that are not saved yet, since the program ends after it.
///
/// False when it stopped before copying. True when the copying has run, well or not: the caller then ends the program.
[[nodiscard]] bool backup7(Station& station);

} // namespace nv
