#pragma once

// Mending the headers of DBF and memo files in place. Nobody may have the file in use meanwhile.

#include <QString>

namespace nv {

class Station;

/// Why a file was left untouched, as site programs are told.
namespace repair {
inline constexpr int noFileChosen = -1;
inline constexpr int notOpened = -2;
inline constexpr int accessDenied = -5;
inline constexpr int tooShort = -11;
inline constexpr int unknownType = -12;
inline constexpr int badLengths = -13;
} // namespace repair

struct RepairOptions {
    bool keepCopy = false; ///< Beside the file, with the extension .FIX.
    bool showProgress = false;
};

/// Each of them leaves the office's own files alone, answering as for a file that cannot be opened.
///
/// Mends the type byte and the record count of a table, asking for it when `file` is blank. Answers how many of the
/// two were wrong, or noFileChosen, or notOpened, which also stands for a header without a record length.
int fixTable(Station& station, const QString& file, RepairOptions options);
/// Mends the record count of the file named `written`. Answers 0 when it was right, the type byte when it was mended,
/// or a reason.
int ufixdbf(const Station& station, const QString& written);
/// Makes the next free block of a memo file the first one after its data. Answers 0, or a reason.
int ufixfpt(const Station& station, const QString& written);

} // namespace nv
