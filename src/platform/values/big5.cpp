/*
 * Converts between Unicode text and Big5 bytes, measures and cuts text by its width in Big5, and
 * puts text in the order of Big5 codes. The conversions and the order rest on a pair of lookup
 * tables filled from codepage950 at first use. Two overloads of next step through UTF-16 and UTF-8
 * a character at a time, which lets one comparison serve both. compare, compareUtf8 and sortKey
 * must agree on the order and on ignoring trailing blanks, so a change to rank has to be matched
 * in the bytes that sortKey writes.
 */
#include "platform/values/big5.h"

#include "platform/values/code_page.h"
#include "platform/values/error.h"

#include <algorithm>
#include <vector>

namespace nv::big5 {
namespace {

constexpr char32_t firstNonAscii = 0x80;
// Also the offset that rank adds: two-byte codes end at 0xFEFE, so anything from here up sorts
// after them.
constexpr char32_t planeSize = 0x10000;
constexpr int firstLead = 0x81;
constexpr int lastLead = 0xFE;
constexpr int outsideLead = 0xFF;

bool isLead(int byte) {
    return byte >= firstLead && byte <= lastLead;
}

// The lower range overlaps ASCII letters, so a byte's role is known only by scanning from the
// front, as decodeAll does.
bool isTrail(int byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

/// The two-byte characters in both directions; 0 stands for "none".
struct Tables {
    // codeOf is indexed by UTF-16 unit and characterOf by code. Both have 65536 entries, so no
    // 16-bit index can fall outside.
    std::vector<quint16> codeOf = std::vector<quint16>(planeSize);
    std::vector<char16_t> characterOf = std::vector<char16_t>(planeSize);

    Tables() {
        for (int lead = firstLead; lead <= lastLead; ++lead)
            for (int trail = 0; trail <= 0xFF; ++trail)
                if (isTrail(trail))
                    add(lead, trail);
    }

    void add(int lead, int trail) {
        const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
        const QString text = codepage950::decode(QByteArrayView(bytes, 2));
        // Pairs that do not give exactly one non-ASCII unit stay 0 in both tables. U+FFFD is
        // refused too, which lets decode take it as the sign of a bad byte.
        if (text.size() != 1 || text[0].unicode() < firstNonAscii || text[0] == QChar::ReplacementCharacter)
            return;
        const char16_t character = text[0].unicode();
        const auto code = static_cast<quint16>(lead << 8 | trail);
        characterOf[code] = character;
        // A few characters have two codes; the converter knows which of them is written.
        if (codeOf[character] == 0 || codepage950::encode(text) == QByteArray(bytes, 2))
            codeOf[character] = code;
    }
};

const Tables& tables() {
    // Built once, on the first call, even when several threads arrive together; it tries 126 lead
    // bytes with 157 trail bytes each.
    static const Tables built;
    return built;
}

quint16 twoByteCode(char32_t character) {
    // The test keeps characters beyond the first plane from indexing past the table.
    return character < planeSize ? tables().codeOf[character] : 0;
}

/// The character's place in the order: its Big5 code, or past all codes when it has none.
char32_t rank(char32_t character) {
    if (character < firstNonAscii)
        return character;
    const quint16 code = twoByteCode(character);
    // U+1F600 has no code and ranks as 0x10000 + 0x1F600 = 0x2F600, above every code.
    return code != 0 ? code : planeSize + character;
}

int widthOf(char32_t character) {
    // The tables are not asked: a character that Big5 lacks also counts as 2, so measuring and
    // cutting work for text that encode would refuse.
    return character < firstNonAscii ? 1 : 2;
}

/// Reads the character at `index` and steps past it.
char32_t next(std::u16string_view text, std::size_t& index) {
    // `index` must be inside the text. A surrogate without its partner is returned as it stands,
    // so the loops still move on.
    const char16_t unit = text[index++];
    if (QChar::isHighSurrogate(unit) && index < text.size() && QChar::isLowSurrogate(text[index]))
        return QChar::surrogateToUcs4(unit, text[index++]);
    return unit;
}

bool continuesCharacter(char byte) {
    return (byte & 0xC0) == 0x80;
}

bool continuesCharacter(char16_t unit) {
    return QChar::isLowSurrogate(unit);
}

char32_t next(std::string_view text, std::size_t& index) {
    const auto first = static_cast<unsigned char>(text[index++]);
    // ASCII, or a stray continuation byte, which is passed on as its own value.
    if (first < 0xC0)
        return first;
    int following = first < 0xE0 ? 1 : first < 0xF0 ? 2 : 3;
    // The mask keeps the payload bits of the first byte. E4 B8 AD has two following bytes, so the
    // mask is 0x0F and the value grows from 4 to 0x138 to 0x4E2D. A sequence that breaks off early
    // gives what was gathered so far.
    char32_t character = first & (0x3F >> following);
    for (; following > 0 && index < text.size() && continuesCharacter(text[index]); --following)
        character = character << 6 | (text[index++] & 0x3F);
    return character;
}

std::u16string_view unitsOf(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

template <typename Text>
Text withoutTrailingBlanks(Text text) {
    // Only the plain space is dropped, not tabs or wide blanks.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

template <typename Text>
int compareText(Text left, Text right) {
    left = withoutTrailingBlanks(left);
    right = withoutTrailingBlanks(right);
    const std::size_t shorter = std::min(left.size(), right.size());
    std::size_t start = 0;
    while (start < shorter && left[start] == right[start])
        ++start;
    // One text is the start of the other, so the longer one is greater; with equal lengths the
    // result is 0.
    if (start == shorter)
        return (left.size() > shorter) - (right.size() > shorter);

    // The first difference may lie inside a character: E4 B8 AD and E4 B8 80 differ in the third
    // byte, and the ranks need the whole character from E4 on. Everything before the difference is
    // equal, so one start serves both sides.
    const std::size_t difference = start;
    while (start > 0 && continuesCharacter(left[start]) && continuesCharacter(right[start]))
        --start;
    // A copy, because next moves the index it is given and the right side must start at the same
    // place.
    std::size_t leftIndex = start;
    const char32_t leftRank = rank(next(left, leftIndex));
    const char32_t rightRank = rank(next(right, start));
    if (leftRank == rightRank) // Only malformed text gets here.
        return left[difference] < right[difference] ? -1 : 1;
    return leftRank < rightRank ? -1 : 1;
}

/// Gives U+FFFD, which Big5 lacks, for whatever is not a character.
QString decodeAll(QByteArrayView bytes, bool dropLastHalf) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        const bool isLast = index + 1 == bytes.size();
        if (byte < firstNonAscii) {
            text += QChar(byte);
        } else if (isLead(byte) && !isLast && isTrail(static_cast<unsigned char>(bytes[index + 1]))) {
            // The increment consumes the trail byte, so a pair without a character gives one
            // U+FFFD, not two.
            const char16_t character = tables().characterOf[byte << 8 | static_cast<unsigned char>(bytes[++index])];
            text += character != 0 ? QChar(character) : QChar(QChar::ReplacementCharacter);
        } else {
            // A lead byte with nothing but blanks after it, or nothing at all, is taken for half
            // of a character cut at a field's end. With dropLastHalf, A4 20 20 gives two blanks.
            // For any other bad byte just that byte is replaced, and the next is read afresh.
            const bool isLastHalf = isLead(byte) && std::all_of(bytes.begin() + index + 1, bytes.end(),
                                                                [](char filler) { return filler == ' '; });
            if (!(dropLastHalf && isLastHalf))
                text += QChar::ReplacementCharacter;
        }
    }
    return text;
}

} // namespace

int width(QStringView text) {
    const auto units = unitsOf(text);
    int bytes = 0;
    for (std::size_t index = 0; index < units.size();)
        bytes += widthOf(next(units, index));
    return bytes;
}

QString cut(const QString& text, int bytes) {
    // A UTF-16 unit takes at most two bytes, so text this short fits without being measured.
    return text.size() * 2 <= bytes ? text : mid(text, 1, bytes);
}

QString padded(const QString& text, int bytes) {
    const QString kept = cut(text, bytes);
    // A character that would straddle the limit is dropped and its room filled: "A中" padded to 2
    // bytes is "A" and a blank.
    return kept + QString(std::max(0, bytes - width(kept)), ' ');
}

QString mid(const QString& text, int position, int length) {
    const auto units = unitsOf(text);
    // `position` counts bytes from 1, and `limit` is the last byte wanted; 64 bits keep the sum
    // from overflowing.
    const qint64 limit = qint64{position} - 1 + length;
    qint64 bytes = 0;
    std::size_t first = 0;
    // A character that begins before `position` is skipped whole, though the limit stays. In "中文",
    // position 2 with length 3 gives "文", while length 2 gives nothing, as "文" would end at byte
    // 4.
    while (first < units.size() && bytes + 1 < position)
        bytes += widthOf(next(units, first));
    std::size_t end = first;
    // `end` moves only after a character has fitted, so the break leaves the one that is too wide
    // outside.
    for (std::size_t index = first; index < units.size(); end = index) {
        bytes += widthOf(next(units, index));
        if (bytes > limit)
            break;
    }
    return text.mid(static_cast<qsizetype>(first), static_cast<qsizetype>(end - first));
}

QString trimmedRight(const QString& text) {
    return text.left(static_cast<qsizetype>(withoutTrailingBlanks(unitsOf(text)).size()));
}

int compare(QStringView left, QStringView right) {
    return compareText(unitsOf(left), unitsOf(right));
}

int compareUtf8(std::string_view left, std::string_view right) {
    return compareText(left, right);
}

namespace {

/// The Big5 bytes of `units`: ASCII as it is, every other character as its two bytes, or as what `outside` adds for
/// a character that Big5 lacks.
template <typename Units, typename Outside>
QByteArray bytesOf(const Units& units, const Outside& outside) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(units.size()) * 2);
    for (std::size_t index = 0; index < units.size();) {
        const char32_t character = next(units, index);
        if (character < firstNonAscii) {
            bytes += static_cast<char>(character);
        } else if (const quint16 code = twoByteCode(character); code != 0) {
            bytes += static_cast<char>(code >> 8);
            bytes += static_cast<char>(code & 0xFF);
        } else {
            outside(character, bytes);
        }
    }
    return bytes;
}

} // namespace

QByteArray sortKey(QStringView text) {
    // Keys have to be compared as unsigned bytes; taken as signed, lead bytes would sort before
    // ASCII.
    return bytesOf(withoutTrailingBlanks(unitsOf(text)), [](char32_t character, QByteArray& key) {
        // No lead byte of Big5 is FF, so a character that Big5 lacks sorts after all of them, and its code point in
        // three bytes orders such characters among themselves, as compare() does.
        key += static_cast<char>(outsideLead);
        key += static_cast<char>(character >> 16);
        key += static_cast<char>(character >> 8 & 0xFF);
        key += static_cast<char>(character & 0xFF);
    });
}

QByteArray keyTable() {
    // Two bytes for each UTF-16 unit value, high byte first, at twice that value: U+4E2D is at
    // 0x9C5A. ASCII and characters without a code both read as zero, so a user of the table must
    // tell them apart.
    QByteArray table(static_cast<qsizetype>(planeSize) * 2, '\0');
    for (char32_t character = firstNonAscii; character < planeSize; ++character) {
        const quint16 code = twoByteCode(character);
        table[character * 2] = static_cast<char>(code >> 8);
        table[character * 2 + 1] = static_cast<char>(code & 0xFF);
    }
    return table;
}

namespace {

[[noreturn]] void refuseOutside(char32_t character) {
    throw ValueError(QString("「%1」不是 Big5 字元,無法寫出").arg(QString::fromUcs4(&character, 1)));
}

} // namespace

QByteArray encode(QStringView text) {
    return bytesOf(unitsOf(text), [](char32_t character, QByteArray&) { refuseOutside(character); });
}

// `out` must have room for `bytes` bytes. Nothing is padded or terminated; the caller gets the
// count written. When a character is refused, the bytes before it are already in `out`.
int encodeInto(QStringView text, char* out, int bytes) {
    const auto units = unitsOf(text);
    int written = 0;
    for (std::size_t index = 0; index < units.size();) {
        const char32_t character = next(units, index);
        // Measured as cut() measures, so that a character beyond the width is cut off, not refused.
        if (written + widthOf(character) > bytes)
            break;
        if (character < firstNonAscii) {
            out[written++] = static_cast<char>(character);
        } else if (const quint16 code = twoByteCode(character); code != 0) {
            out[written++] = static_cast<char>(code >> 8);
            out[written++] = static_cast<char>(code & 0xFF);
        } else {
            refuseOutside(character);
        }
    }
    return written;
}

QString withStandIns(QStringView text, QChar standIn) {
    const auto units = unitsOf(text);
    QString shown;
    shown.reserve(text.size());
    for (std::size_t index = 0; index < units.size();) {
        const std::size_t start = index;
        const char32_t character = next(units, index);
        if (character >= firstNonAscii && twoByteCode(character) == 0)
            shown += standIn;
        else
            shown += text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(index - start));
    }
    return shown;
}

std::optional<QString> decode(QByteArrayView bytes) {
    // Nothing is dropped here, so even half a character at the end makes the whole result empty.
    const QString text = decodeAll(bytes, false);
    return text.contains(QChar::ReplacementCharacter) ? std::nullopt : std::optional(text);
}

QString decodeLeniently(QByteArrayView bytes) {
    return decodeAll(bytes, true);
}

} // namespace nv::big5
