#pragma once

#include "platform/store/store.h"
#include "schema/builders.h"
#include "schema/schema.h"
#include "support/printing.h"

#include <QTemporaryDir>

namespace nv::test {

/// A freshly built data folder.
class DataFolder : public testing::Test {
protected:
    DataFolder() { buildAbsentDatabases(data); }

    Store open() const { return Store(officeCatalogue(), data); }
    QStringList files() const { return QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    /// The first column of each row.
    QStringList column(const QString& sql) const {
        QStringList texts;
        for (const Row& row : open().select(sql))
            texts << row.at(0).text();
        return texts;
    }

    /// One row in each database, to tell the old files from new ones.
    void addOldRows() const {
        Store store = open();
        store.execute("INSERT INTO ctm (ctmno) VALUES ('OLD')");
        store.execute("INSERT INTO wkmsg (tradeno) VALUES ('OLD')");
    }
    QStringList keys() const { return column("SELECT ctmno FROM ctm") + column("SELECT tradeno FROM wkmsg"); }

    QTemporaryDir working;
    const QString data = working.filePath("data");
    const QStringList oldKeys{"OLD", "OLD"};
};

} // namespace nv::test
