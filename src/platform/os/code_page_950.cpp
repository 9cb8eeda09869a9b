/*
 * Converts between Big5 bytes and UTF-16 text, through the Windows API on Windows and Qt's string
 * converters elsewhere. Both directions check first that the system knows the code page and throw
 * Error if not.
 */
#include "platform/values/code_page.h"

#include "platform/values/error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QStringConverter>
#endif

namespace nv::codepage950 {

#ifdef _WIN32

namespace {

constexpr UINT codePage = 950;

void requireCodePage() {
    if (!::IsValidCodePage(codePage))
        throw Error("此電腦缺少 Big5 字碼表 (950)");
}

} // namespace

QString decode(QByteArrayView bytes) {
    requireCodePage();
    // The API fails on a length of 0, so empty input is answered here.
    if (bytes.isEmpty())
        return {};
    const int size = static_cast<int>(bytes.size());
    wchar_t units[8];
    const int written =
        size <= 2 ? ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, units, 8) : 0;
    if (written > 0)
        return QString::fromWCharArray(units, written);
    if (size <= 2)
        return QString(QChar::ReplacementCharacter);
    QString text;
    // Longer input is cut at even offsets, 5 bytes into 2, 2 and 1, and decoded piece by piece, so
    // an invalid piece becomes one replacement character and the others keep their text.
    for (qsizetype index = 0; index < bytes.size(); index += 2)
        text += decode(bytes.sliced(index, std::min<qsizetype>(2, bytes.size() - index)));
    return text;
}

QByteArray encode(QStringView text) {
    requireCodePage();
    if (text.isEmpty())
        return {};
    const auto units = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = static_cast<int>(text.size());
    // Set when a character has no exact Big5 form. One such character makes the whole result
    // empty.
    BOOL lacking = FALSE;
    const int needed =
        ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, size, nullptr, 0, nullptr, &lacking);
    if (needed <= 0 || lacking)
        return {};
    QByteArray bytes(needed, Qt::Uninitialized);
    ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, size, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

#else

namespace {

QStringDecoder& decoder() {
    // One converter per thread, built at first use. Stateless, so no half character carries over
    // into the next call.
    thread_local QStringDecoder converter("windows-950", QStringConverter::Flag::Stateless);
    if (!converter.isValid())
        throw Error("此電腦缺少 Big5 字碼表 (windows-950)");
    return converter;
}

QStringEncoder& encoder() {
    thread_local QStringEncoder converter("windows-950", QStringConverter::Flag::Stateless);
    if (!converter.isValid())
        throw Error("此電腦缺少 Big5 字碼表 (windows-950)");
    return converter;
}

} // namespace

QString decode(QByteArrayView bytes) {
    return decoder().decode(bytes);
}

QByteArray encode(QStringView text) {
    return encoder().encode(text);
}

#endif

} // namespace nv::codepage950
