#pragma once

#include "core/numbering.h"
#include "core/settings.h"
#include "platform/store/store.h"
#include "sample_office/sample_office.h"
#include "sample_office/vocabulary.h"

#include <map>

namespace nv::sample {

/// What later documents copy from a customer.
struct Customer {
    QString code;
    QString name;
    QString shortName;
    QString contact;
    QString telephone;
    QString fax;
    QString email;
    QString address;
    const District* district = nullptr;
    Date joined;
    bool isCompany = false;
};

using Fields = std::initializer_list<std::pair<const char*, Value>>;

void fill(Row& row, Fields fields);

/// The day of the `index`th of `count` documents, in order: most lie in the past year, a fifth in the sample day's
/// month, and the last tenth on that day itself.
Date dayOf(int index, int count);
inline Date notAfterToday(Date day) {
    return std::min(day, sampleDay);
}
/// Whether the `index`th matter, raised on `day`, has been dealt with: most old ones have, most recent ones not.
bool isSettled(Date day, int index);

/// The office while it is being filled.
class Office {
public:
    Office(Store& store, const Settings& settings, int size) : store_(store), settings_(settings), size_(size) {}

    Dice dice;
    std::vector<Customer> customers; ///< In the order in which they joined.

    int size() const { return size_; }
    /// How many documents there are at one for every `customersEach` customers; never too few to look at.
    int oneForEvery(int customersEach) const;
    /// Adds that many, each with its day and its place among them.
    void addOverTheYear(int customersEach, const std::function<void(Office&, Date, int)>& addOne);
    /// One of those who had joined by `day`.
    const Customer& customerOn(Date day);

    Row newRow(const QString& table, Fields fields) const;
    void add(const QString& table, Fields fields) { add(table, newRow(table, fields)); }
    void add(const QString& table, Row row) { store_.insert(table, row); }

    QString nextNumber(const Numbering& numbering);
    /// Sets each counter to the last serial number given.
    void storeCounters();

private:
    QString number(const Numbering& numbering, int serial) const;

    Store& store_;
    const Settings& settings_;
    int size_;
    std::map<const Numbering*, int> counts_;
};

// The subjects, in the order in which they are filled.
void addCodeLists(Office& office);
void addCustomers(Office& office);
void addVisitFiles(Office& office);
void addContacts(Office& office);
void addOffers(Office& office);
void addAccounts(Office& office);
void addMessages(Office& office);

} // namespace nv::sample
