#include "platform/values/big5.h"
#include "platform/values/error.h"
#include "support/printing.h"

#include <QCryptographicHash>
#include <gmock/gmock.h>

namespace nv {
namespace {

TEST(Big5, OrdersByBytesWithForeignCharactersLast) {
    // Characters that Big5 lacks come last, by code point: é, 堃, 한, 😀, 𠀀.
    const QStringList ascending{"",     " z",  "Z1", "a1",  "a1b", "一",   "十",    "大安", "中正", "王",
                                "王府", "王é", "é",  "é王", "堃",  "한국", "한국a", "😀",    "😀a",   "𠀀"};
    for (int left = 0; left < ascending.size(); ++left)
        for (int right = 0; right < ascending.size(); ++right) {
            const QString leftText = ascending[left] + "  ";
            SCOPED_TRACE((leftText + ascending[right]).toStdString());
            EXPECT_EQ(big5::compare(leftText, ascending[right]) <=> 0, left <=> right);
            EXPECT_EQ(big5::compareUtf8(leftText.toStdString(), ascending[right].toStdString()) <=> 0, left <=> right);
            EXPECT_EQ(big5::sortKey(leftText).compare(big5::sortKey(ascending[right])) <=> 0, left <=> right);
        }
}

TEST(Big5, CutsNeverLeaveHalfACharacter) {
    EXPECT_EQ(big5::width(u"a許堃𠀀"), 7);
    EXPECT_EQ(big5::cut("a許功蓋", 4), "a許");
    EXPECT_EQ(big5::cut("𠀀𠀀", 3), "𠀀");
    EXPECT_EQ(big5::padded("許功蓋", 5), "許功 ");
    EXPECT_EQ(big5::mid("許功蓋ab", 2, 6), "功蓋a");
    EXPECT_EQ(big5::mid("許功蓋", 2, 2), "");
    EXPECT_EQ(big5::mid("ab", 5, 2), "");
}

TEST(Big5, EncodesAndDecodesOrRefuses) {
    const QByteArray bytes = QByteArray::fromHex("b35ca55cbb5c41a451f9d6");
    EXPECT_EQ(big5::encode(u"許功蓋A十碁"), bytes);
    EXPECT_EQ(big5::decode(bytes), "許功蓋A十碁");
    EXPECT_THAT([] { big5::encode(u"游錫堃"); }, testing::ThrowsMessage<ValueError>(testing::HasSubstr("堃")));

    EXPECT_FALSE(big5::decode(bytes.left(3)));
    EXPECT_EQ(big5::decodeLeniently(bytes.left(3)), "許");
    EXPECT_EQ(big5::decodeLeniently(QByteArray::fromHex("b331ff41")), "\uFFFD1\uFFFDA");
}

/// Every system converts Big5 with its own tables (ICU on Linux, code page 950 on Windows), and files written on
/// one are read on the other: each two-byte code must give the same character and be written back the same.
TEST(Big5, EveryCodeIsTheSameOnEverySystem) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const QByteArray code{1, static_cast<char>(lead)};
            const std::optional<QString> text = big5::decode(code + static_cast<char>(trail));
            if (!text)
                continue;
            ++characters;
            digest.addData(QString("%1%2=%3=%4;").arg(lead, 2, 16).arg(trail, 2, 16).arg(*text).toUtf8());
            digest.addData(big5::encode(*text).toHex());
        }
    EXPECT_EQ(characters, 19720);
    EXPECT_EQ(QString(digest.result().toHex()), "91036786a58699791ce3def86ba07751a36951fac4805d5df78be03ede3ef851");
}

} // namespace
} // namespace nv
