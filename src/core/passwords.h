#pragma once

#include <QString>

#include <optional>

namespace nv {

/// A salted Argon2id string of fewer than 128 characters, from which the password cannot be read back.
QString hashPassword(const QString& password);
/// Where no password was ever set (a blank `hash`), only the empty one matches.
bool passwordMatches(const QString& password, const QString& hash);
bool isPasswordHash(const QString& text);

/// Encrypts what must be read back, under the key in the file `keyPath`, which is made when there is none.
QString sealSecret(const QString& secret, const QString& keyPath);
/// Nothing when the key file is gone or is another one.
std::optional<QString> openSecret(const QString& sealed, const QString& keyPath);

} // namespace nv
