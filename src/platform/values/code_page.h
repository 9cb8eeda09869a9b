#pragma once

// Code page 950 as this computer's system converts it. The values only ask; platform/os, which knows the system,
// answers (in code_page_950.cpp there).

#include <QByteArray>
#include <QString>

namespace nv::codepage950 {

/// The text of `bytes`, with U+FFFD for each code that stands for no character. Throws Error when the system
/// lacks the code page.
QString decode(QByteArrayView bytes);
/// The bytes of `text`; whatever the code page lacks is left out.
QByteArray encode(QStringView text);

} // namespace nv::codepage950
