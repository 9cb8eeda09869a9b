#pragma once

#include "classes/preview/preview.h"

namespace nv {

struct cusoptions;

/// The preview window, whose toolbar `tbrpreviewer` also converts the report into files and opens saved ones.
class nvpreview : public Preview {
public:
    explicit nvpreview(const Opening& opening);

    /// One button of the toolbar.
    struct Conversion;

private:
    void convert(const Conversion& conversion);
    void writeFile(const Conversion& conversion, const cusoptions& options);
    void writePictures(const cusoptions& options);
    void openSaved();
};

} // namespace nv
