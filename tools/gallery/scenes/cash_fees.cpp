/*
 * Opens the two selection windows over all rows of a table, with one row marked so that the
 * picture shows a choice.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

void offer(Clerk& clerk, const QString& window, const QString& table) {
    // The window gets a pointer to these rows and is photographed after this function has
    // returned, so they must outlive it. Both scenes reuse the one cursor, which works because
    // scenes are played one after another.
    static Cursor rows;
    rows = clerk.office().store().select("select * from " + table);
    rows.addColumn("selmark N(1)");
    // Rows count from 0, so this clicks the second one and the table needs at least two.
    clerk.open(window, {.rows = &rows}).clickCell(1, "selmark");
}

const Scene members("ctmsel", [](Clerk& clerk) { offer(clerk, "ctmsel", "ctm"); });
const Scene items("costisel", [](Clerk& clerk) { offer(clerk, "costisel", "costi"); });

} // namespace
} // namespace nv::gallery
