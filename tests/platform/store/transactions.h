#pragma once

#include "platform/store/shop.h"

#include <atomic>
#include <thread>

namespace nv::test {

class Transactions : public Shop {
protected:
    /// Another station reads the bills for `reading`, and holds its read lock until then.
    std::jthread readerFor(std::chrono::milliseconds reading) {
        const auto begun = std::make_shared<std::atomic<bool>>(false);
        std::jthread reader([this, begun, reading] {
            otherStation().scan("SELECT no FROM bill", {}, [&](const Row&) {
                *begun = true;
                begun->notify_one();
                std::this_thread::sleep_for(reading);
                return false;
            });
        });
        begun->wait(false);
        return reader;
    }

    /// A bill with its lines, and a note in the other database.
    static void writeBill(Transaction& transaction, const QString& number, int lineCount) {
        MasterView bill(transaction.store(), "bill", "no");
        View lines(transaction.store(), "line_v");
        View notes(transaction.store(), "note_v");
        bill.startNew().set("no", number);
        for (int line = 0; line < lineCount; ++line)
            lines.append().set("no", number);
        notes.append().set("no", number);
        for (View* view : std::initializer_list<View*>{&bill, &lines, &notes})
            view->write(transaction);
        transaction.commit();
    }

    /// One appears when a commit across both files begins.
    QStringList superJournals() const { return QDir(folder.path()).entryList({"*-mj*"}); }

    int rowsIn(const QString& table) { return store.selectValue("SELECT count(*) FROM " + table).integer(); }
};

} // namespace nv::test
