#pragma once

// For tests that a step holds little more than the row ids of many rows.

#include "platform/store/store.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace nv::test {

/// Whether heapInUse() counts: only the GNU C library tells.
#ifdef __GLIBC__
inline constexpr bool heapIsCounted = true;
#else
inline constexpr bool heapIsCounted = false;
#endif

/// The bytes of the heap in use, in small blocks and large ones.
inline double heapInUse() {
#ifdef __GLIBC__
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
#else
    return 0;
#endif
}

/// Stores `count` customers D100001, D100002 and so on, named 客戶1, 客戶2 and so on, of the class, with `sex` their
/// number's remainder by 3.
inline void addCustomers(Store& store, int count, const QString& customerClass = {}) {
    store.execute("INSERT INTO ctm (ctmno, ctmname, ckindno, sex) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                  "SELECT i + 1 FROM n WHERE i < ?) SELECT 'D' || CAST(100000 + i AS TEXT), "
                  "'客戶' || CAST(i AS TEXT), ?, i % 3 FROM n",
                  {count, customerClass});
}

} // namespace nv::test
