/*
 * Draws document numbers from a counter in a database table, which holds the last number taken. A
 * reader turns the counter into a Sequence, nextSerial() looks for the first serial after it that
 * is not in use, and record() writes the new state back. A preview stops before record(); a taking
 * draw does all three steps within one transaction. Plain serials share one record, whereas a
 * period finds its own by the stored text. Giving back reads the counter in the same way and
 * lowers it by one.
 */
#include "core/numbering.h"

#include "core/station.h"
#include "platform/values/big5.h"

namespace nv {
namespace {

constexpr int plainSerialDigits = 5;

QString zeroFilled(qint64 number, int digits) {
    return QString::number(number).rightJustified(digits, '0');
}

qint64 serialIn(const QString& digits) {
    return std::max<qint64>(0, Decimal::leading(digits).toInteger());
}

/// Where a run of numbers stands. A number is `shownHead` and a serial; the counter holds `storedHead` and it.
struct Sequence {
    Row row;
    qint64 last = 0;
    int digits = 0;
    QString storedHead;
    QString shownHead;

    QString number(qint64 serial) const { return shownHead + zeroFilled(serial, digits); }
};

Cursor rowsOf(Store& store, const Counter& counter) {
    return store.select("SELECT * FROM " + store.catalogue().table(counter.table).name + " ORDER BY rid");
}

// With "A00041" in the field the last serial is 41. The stored prefix is not compared with the
// counter's own, so after a change of prefix the serials run on and the next number is, say,
// "B00042".
Sequence readSerial(Store& store, const Counter& counter) {
    const Cursor rows = rowsOf(store, counter);
    const Row row = rows.isEmpty() ? store.newRow(counter.table) : rows.at(0);
    const QString prefix = big5::padded(counter.prefix, 1);
    return {row, serialIn(big5::mid(row.text(counter.field), 2, plainSerialDigits)), plainSerialDigits, prefix, prefix};
}

// Starts from an unsaved row, which stays when no stored number belongs to the period; record()
// then inserts it. The prefix goes into the shown number but not into the table.
Sequence readPeriod(Store& store, const Counter& counter, const Period& period) {
    Sequence sequence{store.newRow(counter.table), 0, period.serialDigits, period.text, counter.prefix + period.text};
    const qsizetype length = period.text.size() + period.serialDigits;
    if (period.serialDigits < 1 || length > sequence.row.columns().field(counter.field).width)
        throw Error("單號的期間與序號長度不符:" + period.text);
    // Days and months share a table, and only its length tells the month 2012 from a day of the year 2012.
    for (const Row& row : rowsOf(store, counter)) {
        // For December 2020 the period is "2012": "20120007" has the 8 characters wanted, while
        // "2012030507", of 5 March 2012, starts alike but has 10.
        const QString stored = row.text(counter.field);
        // Equal length and equal start make text order the order of the serials, so the row with
        // the highest one wins.
        if (stored.size() == length && stored.startsWith(period.text) && stored > sequence.row.text(counter.field))
            sequence.row = row;
    }
    sequence.last = serialIn(sequence.row.text(counter.field).mid(period.text.size()));
    return sequence;
}

// Leaves the counter as it is. With five digits the search ends at 99999; without `inUse` the
// result is simply `last` + 1.
qint64 nextSerial(const Station& station, const Counter& counter, const Sequence& sequence) {
    const qint64 highest = QString(sequence.digits, '9').toLongLong();
    for (qint64 serial = sequence.last + 1; serial <= highest; ++serial) {
        if (!counter.inUse || !counter.inUse(sequence.number(serial)))
            return serial;
    }
    throw Refusal(station
                      .text("W單號已編至上限(%1),無法再編號,請調整單號設定",
                            "WNo number is left after %1, please check the number settings")
                      .arg(sequence.number(highest)));
}

void record(Store& store, const Counter& counter, Sequence& sequence, qint64 serial) {
    sequence.row.set(counter.field, sequence.storedHead + zeroFilled(serial, sequence.digits));
    if (sequence.row.isStored())
        store.update(counter.table, sequence.row);
    else
        store.insert(counter.table, sequence.row);
}

using Reader = std::function<Sequence()>;

QString drawFrom(Station& station, const Counter& counter, const Reader& read, Draw draw) {
    if (draw == Draw::Preview) {
        const Sequence sequence = read();
        return sequence.number(nextSerial(station, counter, sequence));
    }
    QString taken;
    station.saving([&] {
        Transaction transaction(station.store());
        // Read inside the transaction: with a serial read earlier, two stations could both take
        // 42. A Refusal from nextSerial() leaves before the commit.
        Sequence sequence = read();
        const qint64 serial = nextSerial(station, counter, sequence);
        record(station.store(), counter, sequence, serial);
        transaction.commit();
        taken = sequence.number(serial);
    });
    return taken;
}

void giveBackTo(Station& station, const Counter& counter, const Reader& read, const QString& number) {
    Store& store = station.store();
    station.saving([&] {
        Transaction transaction(store);
        Sequence sequence = read();
        // With 42 as the last serial, "A00042" sets the counter to 41; once another station has
        // taken 43, nothing changes and the number stays spent.
        if (sequence.last > 0 && sequence.number(sequence.last) == big5::trimmedRight(number))
            record(store, counter, sequence, sequence.last - 1);
        transaction.commit();
    });
}

/// Tested again under the lock, or two stations that start together would each add a record.
void addFirstRecord(Station& station, const Counter& counter) {
    Store& store = station.store();
    // A first look without a transaction, which spares the usual preview from opening one.
    if (!rowsOf(store, counter).isEmpty())
        return;
    station.saving([&] {
        Transaction transaction(store);
        if (rowsOf(store, counter).isEmpty())
            store.insert(counter.table, store.newRow(counter.table));
        transaction.commit();
    });
}

// The `inUse` function keeps references to `station` and `numbering`, so both must outlive the
// counter.
Counter counterOf(Station& station, const Numbering& numbering) {
    return {
        numbering.counterTable, numbering.counterField, station.settings().text(numbering.prefix),
        [&](const QString& number) { return station.store().contains(numbering.table, numbering.keyField, number); }};
}

} // namespace

// 5 March 2012 gives "20120305" and room for 99 numbers; a year counted as 101 is filled up to
// "0101".
Period Period::day(Date date, DateFormat format) {
    return {zeroFilled(date.yearIn(format), 4) + zeroFilled(date.month(), 2) + zeroFilled(date.day(), 2), 2};
}

// March 2012 gives "1203" and room for 9999 numbers.
Period Period::month(Date date, DateFormat format) {
    return {zeroFilled(date.yearIn(format) % 100, 2) + zeroFilled(date.month(), 2), 4};
}

// Only a preview needs the record added beforehand; a taking draw gets an unsaved row from
// readSerial(), which record() inserts.
QString getbotno(Station& station, const Counter& counter, Draw draw) {
    if (draw == Draw::Preview)
        addFirstRecord(station, counter);
    const Reader read = [&] { return readSerial(station.store(), counter); };
    return drawFrom(station, counter, read, draw);
}

QString getbotn(Station& station, const Counter& counter, const Period& period, Draw draw) {
    const Reader read = [&] { return readPeriod(station.store(), counter, period); };
    return drawFrom(station, counter, read, draw);
}

void giveBack(Station& station, const Counter& counter, const QString& number) {
    const Reader read = [&] { return readSerial(station.store(), counter); };
    giveBackTo(station, counter, read, number);
}

void giveBack(Station& station, const Counter& counter, const Period& period, const QString& number) {
    const Reader read = [&] { return readPeriod(station.store(), counter, period); };
    giveBackTo(station, counter, read, number);
}

QString previewNumber(Station& station, const Counter& counter) {
    try {
        return getbotno(station, counter, Draw::Preview);
    } catch (const Refusal& refusal) {
        station.msgbox(refusal.message());
        return {};
    }
}

QString previewNumber(Station& station, const Numbering& numbering) {
    return previewNumber(station, counterOf(station, numbering));
}

QString takeNumber(Station& station, const Numbering& numbering) {
    return getbotno(station, counterOf(station, numbering), Draw::Take);
}

QStringList takeNumbers(Station& station, const Numbering& numbering, int count) {
    const Counter counter = counterOf(station, numbering);
    Store& store = station.store();
    const TableDefinition& documents = store.catalogue().table(numbering.table);
    const QString key = documents.columns->field(numbering.keyField).name;
    // The numbers that stored documents have among those that come next are read as one run, instead of one
    // question for each number: on a server each question waits for its answer.
    const QString inUse = QString("SELECT %1 FROM %2 WHERE %1 BETWEEN ? AND ?").arg(key, documents.name);
    Transaction transaction(store);
    Sequence sequence = readSerial(store, counter);
    const qint64 highest = QString(sequence.digits, '9').toLongLong();
    QStringList numbers;
    while (numbers.size() < count) {
        if (sequence.last >= highest)
            nextSerial(station, counter, sequence); // which refuses, saying that no number is left
        const qint64 first = sequence.last + 1;
        // Asks for no more numbers than are still missing. For three numbers after 41 the first
        // round covers 42 to 44; if 43 is in use, the second covers just 45.
        const qint64 last = std::min(highest, sequence.last + (count - numbers.size()));
        QSet<QString> used;
        for (const Row& document : store.select(inUse, {sequence.number(first), sequence.number(last)}))
            used.insert(big5::trimmedRight(document.text(key)));
        for (qint64 serial = first; serial <= last && numbers.size() < count; ++serial) {
            // Moves past numbers in use as well, so the counter ends at the last serial looked at.
            sequence.last = serial;
            if (!used.contains(sequence.number(serial)))
                numbers << sequence.number(serial);
        }
    }
    record(store, counter, sequence, sequence.last);
    transaction.commit();
    return numbers;
}

} // namespace nv
