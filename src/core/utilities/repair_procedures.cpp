// Table repair for site programs. To them, bytes are a text of the characters 0 to 255.

#include "core/scripting/program_run.h"
#include "core/utilities/table_repair.h"

namespace nv {
namespace {

constexpr int byteValues = 256;
constexpr int mostBytes = 255;

/// The lowest `count` bytes of `number`, the most significant first.
QString bytesOf(qint64 number, int count) {
    // The loop yields `count` characters whatever the number: 1 in two bytes gives 0 then 1, 258
    // gives 1 then 2. What does not fit is dropped from the top.
    if (number < 0 || count < 0 || count > mostBytes)
        throw ValueError("數值或位元組數超出範圍");
    QString bytes;
    for (; bytes.size() < count; number /= byteValues)
        bytes.prepend(QChar(static_cast<int>(number % byteValues)));
    return bytes;
}

Decimal numberOf(const QString& bytes) {
    Decimal number;
    for (const QChar byte : bytes) {
        if (byte.unicode() >= byteValues)
            throw ValueError(QString("「%1」不是一個位元組").arg(byte));
        // Each step moves the earlier bytes up one place, so the characters 1 and 2 give 1 * 256 +
        // 2 = 258.
        number = number * byteValues + static_cast<int>(byte.unicode());
    }
    return number;
}

QString reversed(QString bytes) {
    std::ranges::reverse(bytes);
    return bytes;
}

} // namespace

void defineRepairProcedures(ProgramRun& run) {
    Station& station = run.station();
    run.define("FixTable", [&](Given given) {
        const RepairOptions options{.keepCopy = given.integer(1) == 1, .showProgress = given.integer(2) == 1};
        // In these two cases fixTable turns to the user, with messages or with a file dialog.
        // Other calls go ahead without the lock check.
        if (options.showProgress || given.text(0).trimmed().isEmpty())
            run.requireNoLock("FixTable");
        return fixTable(station, given.text(0), options);
    });
    run.define("UFIXDBF", [&](Given given) { return ufixdbf(station, given.text(0)); });
    run.define("UFIXFPT", [&](Given given) { return ufixfpt(station, given.text(0)); });

    // A word has its least significant byte first, so 258 becomes the characters 2 and 1.
    run.define("Dec2Word", [](Given given) { return reversed(bytesOf(given.number(0).toInteger(), 2)); });
    // Characters after the second are ignored.
    run.define("Word2Dec", [](Given given) { return numberOf(reversed(given.text(0).left(2))); });
    run.define("UnMSBLSB", [](Given given) { return numberOf(given.text(0)); });
    run.define("ToMSBLSB", [](Given given) {
        // Without a number as second argument the result is one byte long.
        return bytesOf(given.number(0).toInteger(), given[1].kind() == Value::Kind::Number ? given.integer(1) : 1);
    });
}

} // namespace nv
