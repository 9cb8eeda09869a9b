#pragma once

// What the readers of outside files share when they are fed random bytes: a scratch folder, and a way to cut one
// input into the several files that a reader may open together.

#include "platform/values/error.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace nv::fuzz {

/// The bytes of one try.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))) {}

    /// The first byte, as a choice between `count` ways; 0 when the input is empty.
    int choose(int count);
    /// The next part: a two-byte length and then that many bytes, or whatever is left.
    QByteArray part();
    QByteArray rest() const { return bytes_.mid(at_); }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

/// Replaces the file `name` in a folder of this process's own, and gives its path.
QString writeScratch(const QString& name, const QByteArray& bytes);

} // namespace nv::fuzz

/// The entry point that libFuzzer calls, and that the replay driver calls for each file of a corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
