// Statements of site programs on the files: as the store writes them, against the same statements run as they stand.

#include "bench/bench.h"
#include "platform/store/store.h"
#include "support/office.h"

namespace nv::bench {
namespace {

/// The milliseconds of a statement over the sample office of 100,000 customers as the store writes it for the files,
/// against the same statement as SQLite takes it bare: a union with a column of the store's own beside its one, or an
/// IN whose set holds its values without trailing blanks.
Result asWrittenAndAsItStands(const QString& sql) {
    const SharedOffice shared = sharedSampleOffice(100'000);
    test::Office office(shared.folder, shared.database);
    Store& store = office.store();
    return fastestByTurns([&] { store.select(sql); }, [&] { store.selectAsItStands(sql); });
}

const Job unionOfTexts("sql-union-100k-vs-as-it-stands", [] {
    return asWrittenAndAsItStands("SELECT ctmname FROM ctm UNION SELECT shortname FROM ctm");
});
// The same with nothing written otherwise: what the store's own reading of a statement costs.
const Job unionOfAllTexts("sql-union-all-100k-vs-as-it-stands", [] {
    return asWrittenAndAsItStands("SELECT ctmname FROM ctm UNION ALL SELECT shortname FROM ctm");
});
// An ordered union of two columns, which the files work out whole before they sort its rows.
const Job orderedUnion("sql-ordered-union-100k-vs-as-it-stands", [] {
    return asWrittenAndAsItStands("SELECT ctmno, ctmname FROM ctm UNION SELECT ctmno, shortname FROM ctm ORDER BY 2");
});
const Job setOfTexts("sql-in-100k-vs-as-it-stands", [] {
    return asWrittenAndAsItStands("SELECT count(*) AS n FROM ctm WHERE ctmname IN (SELECT shortname FROM ctm)");
});

} // namespace
} // namespace nv::bench
