/*
 * Spreads documents over the sample year, picks customers for them and hands out their numbers.
 * addOverTheYear turns the size of the office into a number of documents and calls back once for
 * each, in date order; the callbacks then draw customers and numbers from the same Office. The
 * serials used stay in `counts_` until storeCounters writes them out, so that call has to come
 * last.
 */
#include "sample_office/office.h"

namespace nv::sample {
namespace {

// Serial numbers end at 99999. The sample stops short of that, so that a large office can still take new ones.
constexpr int lastSerial = 90000;

} // namespace

void fill(Row& row, Fields fields) {
    for (const auto& [name, value] : fields)
        row.set(name, value);
}

Date dayOf(int index, int count) {
    const int firstOfMonth = count * 7 / 10;
    const int firstOfToday = count * 9 / 10;
    const Date month(sampleDay.year(), sampleDay.month(), 1);
    // `until` itself is not reached. Of 100 documents, the first 70 share the 350 days from 16
    // June 2024, so index 35 falls 175 days on. The 64-bit `place` keeps the product from
    // overflowing.
    const auto spread = [](Date from, Date until, qint64 place, int places) {
        return from.addDays(static_cast<int>(from.daysTo(until) * place / places));
    };
    if (index < firstOfMonth)
        return spread(sampleDay.addMonths(-12), month, index, firstOfMonth);
    if (index < firstOfToday)
        return spread(month, sampleDay, index - firstOfMonth, firstOfToday - firstOfMonth);
    return sampleDay;
}

bool isSettled(Date day, int index) {
    // Beyond 30 days seven in eight are settled, and after that one in four.
    return day.daysTo(sampleDay) > 30 ? index % 8 != 5 : index % 4 == 0;
}

void Office::addOverTheYear(int customersEach, const std::function<void(Office&, Date, int)>& addOne) {
    const int count = oneForEvery(customersEach);
    for (int index = 0; index < count; ++index)
        addOne(*this, dayOf(index, count), index);
}

int Office::oneForEvery(int customersEach) const {
    return std::max(12, size_ / customersEach);
}

const Customer& Office::customerOn(Date day) {
    // Needs `customers` sorted by `joined`, with at least one who joined by `day`, since below(0)
    // would divide by zero.
    const auto joined = std::ranges::upper_bound(customers, day, {}, &Customer::joined) - customers.begin();
    return customers[dice.below(static_cast<int>(joined))];
}

Row Office::newRow(const QString& table, Fields fields) const {
    Row row = store_.newRow(table);
    fill(row, fields);
    return row;
}

QString Office::nextNumber(const Numbering& numbering) {
    // Counts are kept by the address of the numbering and start at 1.
    return number(numbering, ++counts_[&numbering]);
}

QString Office::number(const Numbering& numbering, int serial) const {
    const QString prefix = settings_.text(numbering.prefix);
    // The letter puts the wider codes, such as a clerk would type, after the serial ones.
    return serial <= lastSerial ? prefix + QString::number(serial).rightJustified(5, '0')
                                : prefix + 'X' + QString::number(serial).rightJustified(7, '0');
}

void Office::storeCounters() {
    std::map<QString, Row> counters;
    for (const auto& [numbering, count] : counts_) {
        // Numberings with the same counter table set their fields in one row, not in a row each.
        Row& row = counters.try_emplace(numbering->counterTable, store_.newRow(numbering->counterTable)).first->second;
        row.set(numbering->counterField, number(*numbering, std::min(count, lastSerial)));
    }
    for (const auto& [table, row] : counters)
        add(table, row);
}

} // namespace nv::sample
