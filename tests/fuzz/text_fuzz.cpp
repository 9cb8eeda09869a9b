// Rows in CSV and fixed-width text, as the import takes them, over fields of every kind.

#include "fuzz/fuzz_input.h"
#include "platform/text/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<nv::Field> fields{nv::Field::parse("ctmno C(10)"),    nv::Field::parse("ctmname C(40)"),
                                               nv::Field::parse("amount N(12,2)"), nv::Field::parse("visits I"),
                                               nv::Field::parse("born D"),         nv::Field::parse("vip L")};
    nv::fuzz::Input input(data, size);
    const bool fixed = input.choose(2) == 1;
    const QString path = nv::fuzz::writeScratch("rows.txt", input.rest());
    try {
        fixed ? nv::readFixedWidth(path, fields) : nv::readCsv(path, fields);
    } catch (const nv::Error&) {
    }
    return 0;
}
