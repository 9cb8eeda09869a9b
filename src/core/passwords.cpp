/*
 * Turns passwords into one-way hashes and encrypts secrets that must be read back, both through
 * libsodium, which is started before it is called. Sealing makes the key file if needed, whereas
 * opening just reads it, so a lost key gives no result instead of a new key.
 */
#include "core/passwords.h"

#include "platform/os/replace_file.h"

#include <QFile>
#include <sodium.h>

namespace nv {
namespace {

constexpr int keyBytes = crypto_secretbox_KEYBYTES;
constexpr int nonceBytes = crypto_secretbox_NONCEBYTES;
constexpr int macBytes = crypto_secretbox_MACBYTES;

void startSodium() {
    if (sodium_init() < 0)
        throw Error("加密程式庫無法啟動");
}

unsigned char* bytesOf(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

QByteArray randomBytes(int count) {
    QByteArray bytes(count, 0);
    randombytes_buf(bytes.data(), count);
    return bytes;
}

/// Empty when the file holds no key.
QByteArray readKey(const QString& path) {
    QFile file(path);
    return file.size() == keyBytes && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readOrMakeKey(const QString& path) {
    // A key that is there but cannot be read just now is never replaced: other secrets depend on it.
    if (QFile(path).size() != keyBytes)
        os::replaceFile(path, randomBytes(keyBytes));
    // Read back even when just written, so nothing is sealed under a key that the file does not
    // give again.
    const QByteArray key = readKey(path);
    if (key.size() != keyBytes)
        throw FileError("無法讀取金鑰檔", path);
    return key;
}

} // namespace

QString hashPassword(const QString& password) {
    startSodium();
    const QByteArray text = password.toUtf8();
    // The string carries its own salt and cost settings, so passwordMatches() needs nothing else
    // to check it.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, text.constData(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error("記憶體不足,無法設定密碼");
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString& password, const QString& hash) {
    if (hash.trimmed().isEmpty())
        return password.isEmpty();
    startSodium();
    const QByteArray text = password.toUtf8();
    return crypto_pwhash_str_verify(hash.trimmed().toLatin1().constData(), text.constData(), text.size()) == 0;
}

bool isPasswordHash(const QString& text) {
    return text.startsWith(crypto_pwhash_argon2id_STRPREFIX);
}

QString sealSecret(const QString& secret, const QString& keyPath) {
    startSodium();
    QByteArray key = readOrMakeKey(keyPath);
    QByteArray plain = secret.toUtf8();
    QByteArray nonce = randomBytes(nonceBytes);
    QByteArray box(plain.size() + macBytes, 0);
    crypto_secretbox_easy(bytesOf(box), bytesOf(plain), plain.size(), bytesOf(nonce), bytesOf(key));
    // Opening needs the nonce, so it goes in front, unencrypted. A secret of 10 bytes becomes 24 +
    // 16 + 10 = 50 bytes, or 68 characters of Base64.
    return QString::fromLatin1((nonce + box).toBase64());
}

std::optional<QString> openSecret(const QString& sealed, const QString& keyPath) {
    startSodium();
    QByteArray key = readKey(keyPath);
    QByteArray nonceAndBox = QByteArray::fromBase64(sealed.toLatin1());
    // Negative when the text is too short even for a nonce; the test below returns then, before
    // `plain` gets its size.
    const qsizetype boxBytes = nonceAndBox.size() - nonceBytes;
    if (key.size() != keyBytes || boxBytes < macBytes)
        return std::nullopt;
    QByteArray plain(boxBytes - macBytes, 0);
    unsigned char* nonce = bytesOf(nonceAndBox);
    // Fails when the key is another one or a byte was altered, because the box carries an
    // authentication code.
    if (crypto_secretbox_open_easy(bytesOf(plain), nonce + nonceBytes, boxBytes, nonce, bytesOf(key)) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace nv
