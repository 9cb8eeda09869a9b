#include "platform/report/pages.h"

#include "platform/report/document.h"
#include "platform/values/error.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstring>
#include <deque>
#include <mutex>

namespace nv::report {
namespace {

/// A preview paints the pages on screen again and again, and a page turned back should not be read again.
constexpr size_t pagesReadKept = 16;

qsizetype sizeOf(const Page& page) {
    qsizetype size = sizeof(Page) + page.cells.size() * sizeof(Cell);
    for (const Cell& cell : page.cells)
        size += (cell.text.size() + cell.unbroken.size()) * qsizetype(sizeof(QChar));
    return size;
}

// A page is written as this machine holds its numbers and texts: the file is read back only by the program that
// wrote it, while it runs.

class Packer {
public:
    explicit Packer(qsizetype size) { bytes_.reserve(size); }

    template <typename T>
    void put(T number) {
        append(&number, sizeof number);
    }

    void put(const QString& text) {
        put(qint32(text.size()));
        append(text.constData(), text.size() * qsizetype(sizeof(char16_t)));
    }

    void put(const Value& value) {
        put(quint8(value.kind()));
        switch (value.kind()) {
        case Value::Kind::Text:
            put(value.text());
            break;
        case Value::Kind::Number:
            put(value.number().toString());
            break;
        case Value::Kind::Date:
            put(value.date().toIso());
            break;
        case Value::Kind::Logical:
            put(quint8(value.flag()));
            break;
        }
    }

    QByteArray bytes() && { return std::move(bytes_); }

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

/// Reads what Packer wrote; a short or damaged page leaves it not ok.
class Unpacker {
public:
    explicit Unpacker(const QByteArray& bytes) : at_(bytes.constData()), end_(at_ + bytes.size()) {}

    bool isOk() const { return ok_; }
    bool atEnd() const { return at_ == end_; }

    template <typename T>
    T take() {
        T number{};
        if (!has(sizeof number))
            return number;
        std::memcpy(&number, at_, sizeof number);
        at_ += sizeof number;
        return number;
    }

    QString text() {
        const auto length = take<qint32>();
        if (length < 0 || !has(length * qsizetype(sizeof(char16_t))))
            return {};
        QString text(reinterpret_cast<const QChar*>(at_), length);
        at_ += length * qsizetype(sizeof(char16_t));
        return text;
    }

    Value value() {
        switch (Value::Kind(take<quint8>())) {
        case Value::Kind::Text:
            return text();
        case Value::Kind::Number:
            return Decimal::parse(text()).value_or(Decimal());
        case Value::Kind::Date:
            return Date::fromIso(text());
        case Value::Kind::Logical:
            return take<quint8>() != 0;
        }
        ok_ = false;
        return {};
    }

private:
    bool has(qsizetype size) {
        ok_ = ok_ && size <= end_ - at_;
        return ok_;
    }

    const char* at_;
    const char* end_;
    bool ok_ = true;
};

QByteArray encoded(const Page& page) {
    Packer packer(sizeOf(page));
    packer.put(quint32(page.cells.size()));
    for (const Cell& cell : page.cells) {
        for (const double side : {cell.box.x(), cell.box.y(), cell.box.width(), cell.box.height()})
            packer.put(side);
        packer.put(qint32(cell.style));
        packer.put(qint32(cell.picture));
        packer.put(cell.text);
        packer.put(cell.unbroken);
        packer.put(cell.value);
    }
    return std::move(packer).bytes();
}

std::optional<Page> decoded(const QByteArray& bytes) {
    Unpacker unpacker(bytes);
    const auto count = unpacker.take<quint32>();
    Page page;
    page.cells.reserve(std::min<qsizetype>(count, bytes.size()));
    for (quint32 index = 0; index < count && unpacker.isOk(); ++index) {
        Cell& cell = page.cells.emplace_back();
        const auto x = unpacker.take<double>();
        const auto y = unpacker.take<double>();
        const auto width = unpacker.take<double>();
        cell.box = {x, y, width, unpacker.take<double>()};
        cell.style = unpacker.take<qint32>();
        cell.picture = unpacker.take<qint32>();
        cell.text = unpacker.text();
        cell.unbroken = unpacker.text();
        cell.value = unpacker.value();
    }
    if (!unpacker.isOk() || !unpacker.atEnd())
        return std::nullopt;
    return page;
}

std::unique_ptr<QIODevice> temporaryFile() {
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/norvane-pages-XXXXXX");
    if (!file->open())
        throw Error("報表暫存檔無法建立,無法列印:" + file->errorString());
    return file;
}

} // namespace

struct Pages::Held {
    qsizetype memory = usualMemory;
    Spill spill;
    int count = 0;
    QRectF used;
    std::vector<std::shared_ptr<const Page>> inMemory;
    qsizetype inMemorySize = 0;
    std::unique_ptr<QIODevice> file;
    std::vector<qint64> ends; ///< Where each page ends in the file.
    std::mutex reading;
    std::deque<std::pair<int, std::shared_ptr<const Page>>> read;

    /// Writes the page after the last one. False when the file did not take it whole.
    bool write(const Page& page) {
        const QByteArray bytes = encoded(page);
        const qint64 start = ends.empty() ? 0 : ends.back();
        auto* onDisk = qobject_cast<QFileDevice*>(file.get());
        if ((file->pos() != start && !file->seek(start)) || file->write(bytes) != bytes.size() ||
            (onDisk && !onDisk->flush()))
            return false;
        ends.push_back(start + bytes.size());
        return true;
    }

    /// Moves the pages in memory to a new file. False, and nothing changed, when it cannot take them.
    bool spillAll() {
        file = spill ? spill() : temporaryFile();
        for (const auto& page : inMemory)
            if (!write(*page)) {
                ends.clear();
                return false;
            }
        inMemory.clear();
        inMemorySize = 0;
        return true;
    }

    void append(Page&& page) {
        const qsizetype size = sizeOf(page);
        if (!file && inMemorySize + size <= memory) {
            page.cells.shrink_to_fit();
            inMemory.push_back(std::make_shared<const Page>(std::move(page)));
            inMemorySize += size;
        } else if (!(file ? write(page) : spillAll() && write(page))) {
            // A write cut short by a full disk often leaves the device no words of its own, so none are added.
            if (inMemory.size() == size_t(count))
                file.reset();
            throw Error("報表暫存檔寫入失敗,磁碟空間可能不足,無法列印");
        }
        ++count;
    }

    std::shared_ptr<const Page> at(int index) {
        if (!file)
            return inMemory.at(index);
        const std::scoped_lock lock(reading);
        if (const auto known = std::ranges::find(read, index, &decltype(read)::value_type::first); known != read.end())
            return known->second;
        const qint64 start = index == 0 ? 0 : ends.at(index - 1);
        std::optional<Page> page;
        if (file->seek(start))
            page = decoded(file->read(ends.at(index) - start));
        if (!page)
            throw Error("報表暫存檔讀取失敗:" + file->errorString());
        read.emplace_front(index, std::make_shared<const Page>(std::move(*page)));
        if (read.size() > pagesReadKept)
            read.pop_back();
        return read.front().second;
    }
};

Pages::Pages() : Pages(usualMemory) {}

Pages::Pages(qsizetype memory, Spill spill) : held_(std::make_shared<Held>()) {
    held_->memory = memory;
    held_->spill = std::move(spill);
}

int Pages::count() const {
    return held_->count;
}

bool Pages::isSpilled() const {
    return held_->file != nullptr;
}

QRectF Pages::usedArea() const {
    return held_->used;
}

Pages::Held& Pages::own() {
    if (held_.use_count() > 1) {
        Pages copy(held_->memory, held_->spill);
        for (const Page& page : *this)
            copy.append(page);
        held_ = std::move(copy.held_);
    }
    return *held_;
}

void Pages::append(Page page) {
    Held& held = own();
    QRectF used = held.used;
    for (const Cell& cell : page.cells)
        used |= cell.box;
    held.append(std::move(page));
    held.used = used;
}

std::shared_ptr<const Page> Pages::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("no such page");
    return held_->at(index);
}

Page Pages::operator[](int index) const {
    return *at(index);
}

const Page& Pages::Iterator::operator*() const {
    if (!page_)
        page_ = pages_->at(index_);
    return *page_;
}

Pages::Iterator& Pages::Iterator::operator++() {
    page_.reset();
    ++index_;
    return *this;
}

} // namespace nv::report
