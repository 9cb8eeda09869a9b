// A report kept in a file, in its compressed form or as XML, that may come from anywhere.

#include "fuzz/fuzz_input.h"
#include "platform/report/exports/saved_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::Input input(data, size);
    const QString name = input.choose(2) == 1 ? "report.xml" : "report.rpd";
    try {
        nv::report::readSavedDocument(nv::fuzz::writeScratch(name, input.rest()));
    } catch (const nv::Error&) {
    }
    return 0;
}
