#pragma once

// Ceremonies of customers and members, the rows of `mpack`.

#include "platform/store/cursor.h"

#include <memory>

namespace nv {

class ChunkedRows;
class Store;

/// `mpacktype`. The choices of the search and the report add a fourth, all kinds.
enum class CeremonyKind { Celebration = 1, Funeral = 2, Other = 3, All = 4 };

/// "紅禮", "白禮", or "其他" for any value but 1 and 2.
QString ceremonyKindText(int kind);

/// `tamount`, the sum of the four gifts.
void totalCeremony(Row& ceremony);

struct CeremonyCriteria {
    QString firstParty; ///< Codes of `ctm`; blank ends leave the range open at that end.
    QString lastParty;
    bool byDateHeld = true; ///< Otherwise by the record's date.
    Date from;
    Date until;
    CeremonyKind kind = CeremonyKind::All; ///< Any other than All takes only that exact `mpacktype`.
    QString nature;                        ///< Compared with `mpackacy` trimmed; blank for any.
};

/// The ceremonies chosen, by record number, with the party's `ctmname` and the kind as text in `kindname`, read a
/// chunk at a time as a report goes through them.
std::shared_ptr<ChunkedRows> listCeremonies(Store& store, const CeremonyCriteria& criteria);
/// The same in memory, for a window that lists them.
Cursor selectCeremonies(Store& store, const CeremonyCriteria& criteria);

/// Every ceremony of one party, by record number.
Cursor ceremoniesOf(Store& store, const QString& party);

} // namespace nv
