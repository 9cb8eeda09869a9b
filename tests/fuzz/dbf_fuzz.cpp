// A DBF table and its memo file, as another program may leave them: read whole, as the refill and the transfer do.

#include "fuzz/fuzz_input.h"
#include "platform/dbf/dbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::Input input(data, size);
    const bool older = input.choose(2) == 1;
    const QString table = nv::fuzz::writeScratch("table.dbf", input.part());
    nv::fuzz::writeScratch(older ? "table.dbt" : "table.fpt", input.rest());
    try {
        nv::readDbf(table);
    } catch (const nv::Error&) {
    }
    return 0;
}
