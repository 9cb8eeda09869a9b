// A site's layout, which anyone with the right to adjust may type, over the shipped templates it may use.

#include "fuzz/fuzz_input.h"
#include "platform/report/layout_files.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString noSiteFolder = QDir::tempPath() + "/no-such-site-folder";
    nv::fuzz::Input input(data, size);
    const nv::report::LayoutSource source{"fuzz.layout", QString::fromUtf8(input.rest())};
    try {
        nv::report::parseLayout(source, [](const QString& name) { return nv::report::findLayout(name, noSiteFolder); });
    } catch (const nv::Error&) {
    }
    return 0;
}
