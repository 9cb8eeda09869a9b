#include "classes/forms/record.h"

namespace nv {

Record::Record(Store& store, const QString& master, const QString& keyField, const QStringList& details)
    : store_(store), master_(store, master, keyField) {
    for (const QString& name : details)
        details_.emplace_back(store, name);
}

View& Record::detail(const QString& name) {
    for (View& view : details_)
        if (view.alias() == name)
            return view;
    throw Error("資料檔未開啟:" + name);
}

QString Record::key() const {
    return master_.current().text(master_.keyField());
}

bool Record::isStillStored() const {
    return store_.selectFirst("select 1 from " + master_.table() + " where rid = ?", {master_.current().id()})
        .has_value();
}

void Record::followMaster() {
    for (View& view : details_) {
        // Lines stored under a blank key belong to no new record, and to no empty screen.
        if (master_.current().isStored())
            view.follow(master_.current());
        else
            view.forget();
    }
}

void Record::startNew() {
    master_.startNew();
    followMaster();
}

void Record::stampLines(const QStringList& keptBlank) {
    for (View& view : details_) {
        if (!keptBlank.contains(view.definition().name))
            view.removeIf([](const Row& line) { return !line.isStored() && !line.isChanged(); });
        view.setAll(view.definition().parentField, key());
    }
}

void Record::write(Transaction& transaction) {
    QString code(11, '1');
    QString reason;
    const auto attempt = [&](int place, View& view) {
        try {
            Transaction part(transaction.store());
            view.write(part, details_.empty() ? OnConflict::Fail : OnConflict::Overwrite);
            part.commit();
        } catch (const StoreError& error) {
            code[place] = '0';
            reason = reason.isEmpty() ? error.message() : reason;
        }
    };
    // An unchanged master is not written, so its deletion elsewhere would pass unseen and leave the lines orphans.
    if (master_.current().isStored() && !isStillStored())
        throw RecordNotWritten("此筆資料已被其他使用者刪除", code.replace(0, 1, '0'));
    attempt(0, master_);
    for (int place = 0; place < static_cast<int>(details_.size()); ++place)
        attempt(place + 1, details_[place]);
    if (!reason.isEmpty())
        throw RecordNotWritten(reason, code);
}

void Record::erase(Transaction& transaction, bool keepLines) {
    if (!keepLines) {
        followMaster();
        for (View& view : details_) {
            view.clear();
            view.write(transaction);
        }
    }
    transaction.store().remove(master_.table(), master_.current());
}

void Record::revert() {
    master_.revert();
    for (View& view : details_)
        view.revert();
}

std::vector<Cursor> Record::snapshot() const {
    std::vector<Cursor> cursors{master_};
    cursors.insert(cursors.end(), details_.begin(), details_.end());
    return cursors;
}

void Record::restore(const std::vector<Cursor>& snapshot) {
    static_cast<Cursor&>(master_) = snapshot.front();
    for (std::size_t place = 0; place < details_.size(); ++place)
        static_cast<Cursor&>(details_[place]) = snapshot[place + 1];
}

} // namespace nv
