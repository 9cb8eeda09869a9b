#pragma once

// What a long report puts aside in a temporary file as it is laid out: its pages, and the rows that the first pass
// set. It is written as this machine holds its numbers and texts: the file is read back only by the program that
// wrote it, while it runs.

#include "platform/report/document.h"

#include <QIODevice>

#include <cstring>
#include <memory>
#include <type_traits>

namespace nv::report {

class Packer {
public:
    explicit Packer(qsizetype size = 0) { bytes_.reserve(size); }

    /// A number, or any other value that is copied as its bytes.
    template <typename T>
    void put(const T& number) {
        static_assert(std::is_trivially_copyable_v<T>);
        append(&number, sizeof number);
    }

    void put(const QString& text);
    void put(const Value& value);
    void put(const Cell& cell);

    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const& { return bytes_; }
    QByteArray bytes() && { return std::move(bytes_); }
    void clear() { bytes_.resize(0); }

private:
    /// Copied straight to the end: a page of a long list is some thousand small pieces.
    void append(const void* data, qsizetype size) {
        const qsizetype end = bytes_.size();
        if (bytes_.capacity() < end + size)
            bytes_.reserve(2 * (end + size));
        bytes_.resize(end + size);
        std::memcpy(bytes_.data() + end, data, static_cast<std::size_t>(size));
    }

    QByteArray bytes_;
};

/// Reads what Packer wrote; a short or damaged piece leaves it not ok.
class Unpacker {
public:
    explicit Unpacker(const QByteArray& bytes) : Unpacker(bytes.constData(), bytes.size()) {}
    Unpacker(const char* data, qsizetype size) : at_(data), end_(data + size) {}

    bool isOk() const { return ok_; }
    bool atEnd() const { return at_ == end_; }
    const char* at() const { return at_; }

    template <typename T>
    T take() {
        static_assert(std::is_trivially_copyable_v<T>);
        T number{};
        if (!has(sizeof number))
            return number;
        std::memcpy(&number, at_, sizeof number);
        at_ += sizeof number;
        return number;
    }

    QString text();
    Value value();
    Cell cell();

private:
    bool has(qsizetype size) {
        ok_ = ok_ && size <= end_ - at_;
        return ok_;
    }

    const char* at_;
    const char* end_;
    bool ok_ = true;
};

/// About what `cells` hold in memory.
qsizetype sizeOf(const std::vector<Cell>& cells);

/// A new temporary file for a report, open for reading and writing. Throws Error when it cannot be made.
std::unique_ptr<QIODevice> temporaryReportFile(const QString& kind);

} // namespace nv::report
