#pragma once

#include "platform/store/store.h"
#include "support/test_server.h"

namespace nv::test {

/// Makes the store refuse, as a full disk would, to insert into `table` the rows that meet `condition`, which is SQL
/// on the row `new`, or with `event` "UPDATE" to change them: with a trigger of the store that the tests run on.
inline void refuseInserts(Store& store, const QString& table, const QString& condition = "1 = 1",
                          const QString& event = "INSERT") {
    if (!onServer()) {
        store.execute(QString("CREATE TRIGGER refuse BEFORE %3 ON %1 WHEN %2 BEGIN SELECT raise(ABORT, 'refused'); "
                              "END")
                          .arg(table, condition, event));
        return;
    }
    store.execute(QString("CREATE OR REPLACE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN IF %2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN new; END $$")
                      .arg(table, condition));
    store.execute(
        QString("CREATE TRIGGER refuse BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_%1()").arg(table, event));
}

/// Takes back refuseInserts().
inline void allowInserts(Store& store, const QString& table) {
    store.execute(onServer() ? "DROP TRIGGER refuse ON " + table : QString("DROP TRIGGER refuse"));
}

} // namespace nv::test
