// The settings file, which support staff may edit by hand and a crash may leave half written.

#include "core/settings_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nv::fuzz::Input input(data, size);
    try {
        nv::SettingsFile::read(nv::fuzz::writeScratch("sysinit.ovl", input.rest()));
    } catch (const nv::Error&) {
    }
    return 0;
}
