#pragma once

#include <QString>

#include <stdexcept>

namespace nv {

/// A failure that the user is told about. Its message is a whole sentence for a clerk to read.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

/// A value does not fit where it was to go: a number too wide for its field, a character that Big5 lacks.
class ValueError : public Error {
public:
    using Error::Error;
};

/// A business rule says no. Nothing has changed and the clerk's input stays.
/// The text is shown through `msgbox`, so it begins with its kind letter: `throw Refusal("S 未輸入會員代號")`.
class Refusal : public Error {
public:
    using Error::Error;
};

} // namespace nv
