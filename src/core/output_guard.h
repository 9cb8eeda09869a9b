#pragma once

#include <QString>
#include <QStringList>

namespace nv {

class Station;

/// The real path of a file or folder that a clerk or a site program names for something the program writes there:
/// path() of `written`, refused when it is one of the office's own files or holds one. Those are the data folder with
/// the databases and their journals, the settings and key files, the change log, everything under `bak`, and the site
/// programs and layouts in `prg` and `rpt`: only the rules that own them write them, and a report written over one
/// would lose the office's data, lock every station out or make its sealed passwords unreadable.
///
/// They are known by what they are, not only by their names. Names are compared as the system finds files: in any
/// case, with either separator, with drive letters, ".." and links. And a name that reaches one of them another way, a
/// hard link of a file or a folder reached by a second name (a second mount, a short 8.3 name on Windows), is known by
/// the system's identity of the file. Throws Refusal naming the file, before anything is written.
QString outputPath(const Station& station, const QString& written);

/// The real path of the folder `written`, into which a transfer set writes the files `members`, each checked as
/// outputPath() checks it, except that they may lie directly in `bak`: a set there adds or replaces only its own
/// files, "<yyyymmdd>_<table>.dbf" and their memo files, beside the backups. Throws Refusal.
QString transferSetFolder(const Station& station, const QString& written, const QStringList& members);

} // namespace nv
