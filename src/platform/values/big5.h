#pragma once

// Text is Unicode everywhere, but it is measured and ordered as its Big5 bytes. A character that Big5 lacks counts
// two bytes and sorts last.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace nv::big5 {

/// The length in bytes.
int width(QStringView text);
/// The longest beginning that fits `bytes`; never half a character.
QString cut(const QString& text, int bytes);
/// Cut, then filled with blanks on the right to exactly `bytes`.
QString padded(const QString& text, int bytes);
/// The characters that lie wholly within `length` bytes from `position`, which counts from 1.
QString mid(const QString& text, int position, int length);
QString trimmedRight(const QString& text);

/// Below, at or above zero, by Big5 bytes. Trailing blanks never count; leading ones do.
int compare(QStringView left, QStringView right);
/// The same order for UTF-8, as the store holds it.
int compareUtf8(std::string_view left, std::string_view right);

/// For ordered containers and sorting.
struct Less {
    bool operator()(const QString& left, const QString& right) const { return compare(left, right) < 0; }
};

/// Bytes that sort as the text does: its Big5 bytes without trailing blanks, and for a character that Big5 lacks FF
/// and its code point in three bytes. Both stores give the same key.
QByteArray sortKey(QStringView text);
/// The two Big5 bytes of each character of the Basic Multilingual Plane beyond ASCII, at twice its code point; 00 00
/// for one that Big5 lacks. It is the table that a database server is given to make the same keys.
QByteArray keyTable();
/// Throws ValueError, naming the character, when Big5 lacks one.
QByteArray encode(QStringView text);
/// The bytes of cut(text, bytes), written at `out` without making a string; answers how many. Throws as encode() does
/// for a character within them.
int encodeInto(QStringView text, char* out, int bytes);
/// For a device that only shows what it is sent: each character that Big5 lacks becomes `standIn`.
QString withStandIns(QStringView text, QChar standIn);
/// Nothing when the bytes are not Big5.
std::optional<QString> decode(QByteArrayView bytes);
/// For fields that another program cut at a byte width: a last half character is dropped, and other bytes that are
/// not Big5 become U+FFFD.
QString decodeLeniently(QByteArrayView bytes);

} // namespace nv::big5
