#pragma once

#include <QString>

namespace nv {

class Station;

/// The real path of a file or folder that a clerk or a site program names for something the program writes there:
/// path() of `written`, refused when it is one of the office's own files or holds one. Those are the data folder with
/// the databases and their journals, the settings and key files, the change log, everything under `bak`, and the site
/// programs and layouts in `prg` and `rpt`: only the rules that own them write them, and a report written over one
/// would lose the office's data, lock every station out or make its sealed passwords unreadable. Names are compared as
/// the system finds files: in any case, with either separator, with drive letters, ".." and links. Throws Refusal
/// naming the file, before anything is written.
QString outputPath(const Station& station, const QString& written);

} // namespace nv
