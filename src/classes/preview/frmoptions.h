#pragma once

#include "classes/forms/stdforms.h"

namespace nv {

/// What the export options window is given as the details of its request, and changes.
struct cusoptions {
    QString cPagescope;             ///< Empty for all pages, else the range as typed.
    QString cTarget = "PDF";        ///< The format: XLS, HTML, PDF, DOC, RPD, XML, TXT, TIF or JPG.
    QString coutputfile = "output"; ///< Empty after a cancel.
};

/// The export options window. Its details are a `cusoptions*`, and its argument is the hint about the format.
class frmoptions : public stdforms {
public:
    explicit frmoptions(const Opening& opening);

private:
    cusoptions own_; ///< For a caller that gives none.
};

} // namespace nv
