/*
 * Turns the criteria of a customer list into a chunked list of `ctm` rows, and writes rows of such
 * a kind to an SMS text file. What SQL can express goes into a `Where`; the birth month and the
 * custom conditions are judged row by row in the `keeps` callback. The file writer takes any
 * `RowList` and reads it by index, so a chunked list need not be held whole.
 */
#include "customers/rules/customer_lists.h"

#include "core/output_guard.h"
#include "core/reporting/report_runner.h"
#include "core/station.h"
#include "platform/os/replace_file.h"
#include "platform/values/big5.h"

namespace nv {

std::shared_ptr<ChunkedRows> listedCustomers(Store& store, const ListCriteria& criteria, const QStringList& fields) {
    Where where;
    where.between("ctmno", criteria.firstCode, criteria.lastCode);
    where.contains("addressc", criteria.address).contains("ctmname", criteria.name);
    where.contains("ctmname2", criteria.company).equals("trim(ckindno)", criteria.customerClass);
    where.between("birthdate", criteria.bornFrom, criteria.bornUntil);
    where.between("datadate", criteria.createdFrom, criteria.createdUntil);
    for (int remark = 0; remark < remarkCount; ++remark)
        where.equals(remarkField(remark), criteria.remarks[remark]);

    // What SQL cannot test is tested in code, on the first pass, which reads only those fields.
    const CustomCondition condition(store, criteria.conditions);
    // This has to name each field that `keeps` looks at, as the first pass loads no others.
    // `birthdate` is added only when a month is asked for.
    QStringList tested = condition.fields();
    if (criteria.birthMonth != 0)
        tested << "birthdate";
    const int month = criteria.birthMonth;
    return std::make_shared<ChunkedRows>(
        store, ChunkedRows::Query{.table = "ctm",
                                  .fields = withFields(fields, {"ctmno", "ctmname", "motel2", "sex", "birthdate"}),
                                  .addedColumns = {"telmsg C(100)"},
                                  .where = where.sql(),
                                  .parameters = where.parameters(),
                                  .orderBy = store.inBig5Order("ctmno"),
                                  .tested = tested,
                                  .keeps = [condition, month](const Row& customer) {
                                      // The condition and the month are captured by value, because
                                      // the list goes on calling this after the function and its
                                      // criteria are gone.
                                      return (month == 0 || customer.date("birthdate").month() == month) &&
                                             condition.holds(customer);
                                  }});
}

QString writeSmsFile(Station& station, const RowList& rows, int nameBytes, Date day) {
    constexpr int lineBytes = 100;
    // A negative width becomes 0, and one beyond the width of `ctmname` is cut to it.
    nameBytes = std::clamp(nameBytes, 0, rows.columns().field("ctmname").width);
    const QString extension = ".txt";
    const QString path =
        outputPath(station, "\\msg\\" + (day.isEmpty() ? station.today() : day).toCompact() + extension);
    // Written as the rows are read, a few hundred lines at a time.
    os::replaceFile(path, [&](const os::PieceWriter& write) {
        QByteArray lines;
        for (int index = 0; index < rows.count(); ++index) {
            const Row& row = rows.at(index);
            // With `nameBytes` 10 and a mobile number of 10 digits, this is 10 + 1 + 10 bytes, and
            // the padding below adds 79 blanks.
            const QString line = big5::padded(row.text("ctmname"), nameBytes) + ' ' + row.text("motel2");
            lines += big5::encode(big5::padded(line, lineBytes)) + "\r\n";
            // A line takes 102 bytes with its line end, so a piece goes out after 643 lines. The
            // exchange leaves `lines` empty for the next piece.
            if (lines.size() >= 64 * 1024)
                write(std::exchange(lines, {}));
        }
        // The rest, which is empty when there are no rows.
        write(lines);
    });
    return path.chopped(extension.size());
}

} // namespace nv
