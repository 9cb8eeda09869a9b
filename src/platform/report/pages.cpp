/*
 * Keeps the pages of a document in memory while they are few, and moves all of them to a file once
 * their size would pass the limit. Copies of Pages share one Held until one of them appends; own()
 * then gives that one a Held of its own. Reading goes through at(), which takes a page from
 * memory, from the few last read, or from the file.
 */
#include "platform/report/pages.h"

#include "platform/report/document.h"
#include "platform/report/packing.h"
#include "platform/values/error.h"

#include <deque>
#include <mutex>

namespace nv::report {
namespace {

/// A preview paints the pages on screen again and again, and a page turned back should not be read again.
constexpr size_t pagesReadKept = 16;

qsizetype sizeOf(const Page& page) {
    return qsizetype(sizeof(Page)) + sizeOf(page.cells);
}

QByteArray encoded(const Page& page) {
    Packer packer(sizeOf(page));
    packer.put(quint32(page.cells.size()));
    for (const Cell& cell : page.cells)
        packer.put(cell);
    return std::move(packer).bytes();
}

std::optional<Page> decoded(const QByteArray& bytes) {
    Unpacker unpacker(bytes);
    const auto count = unpacker.take<quint32>();
    Page page;
    // The count may come from a damaged file. A cell takes more than one byte, so the number of
    // bytes bounds what is reserved.
    page.cells.reserve(std::min<qsizetype>(count, bytes.size()));
    for (quint32 index = 0; index < count && unpacker.isOk(); ++index)
        page.cells.push_back(unpacker.cell());
    // Bytes left over are as much a sign of damage as bytes missing.
    if (!unpacker.isOk() || !unpacker.atEnd())
        return std::nullopt;
    return page;
}

} // namespace

// Without a file, inMemory holds all `count` pages; with one, inMemory is empty and `ends` has an
// entry for each page.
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
        // Starts where the last whole page ends, not where the file does, so what a failed write
        // left behind is written over.
        const qint64 start = ends.empty() ? 0 : ends.back();
        // A device given by `spill` need not be a file. For one that is, flushing brings out a
        // full disk now, while append() can still report it.
        auto* onDisk = qobject_cast<QFileDevice*>(file.get());
        if ((file->pos() != start && !file->seek(start)) || file->write(bytes) != bytes.size() ||
            (onDisk && !onDisk->flush()))
            return false;
        ends.push_back(start + bytes.size());
        return true;
    }

    /// Moves the pages in memory to a new file. False, and nothing changed, when it cannot take them.
    bool spillAll() {
        file = spill ? spill() : temporaryReportFile("pages");
        for (const auto& page : inMemory)
            if (!write(*page)) {
                // The pages are still in inMemory, by which append() knows that it can give up the
                // file.
                ends.clear();
                return false;
            }
        inMemory.clear();
        inMemorySize = 0;
        return true;
    }

    // With a limit of 100 and pages of 40, two stay in memory; the third would make 120, so all
    // three go to the file. If that page alone fails after the others have moved, the file stays,
    // since it is now the only place that holds them.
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
        // Readers share the file's position and the list of pages read, so both are used under the
        // lock.
        const std::scoped_lock lock(reading);
        if (const auto known = std::ranges::find(read, index, &decltype(read)::value_type::first); known != read.end())
            return known->second;
        // With ends at 500 and 1200, page 1 is the 700 bytes from 500 on.
        const qint64 start = index == 0 ? 0 : ends.at(index - 1);
        std::optional<Page> page;
        if (file->seek(start))
            page = decoded(file->read(ends.at(index) - start));
        if (!page)
            throw Error("報表暫存檔讀取失敗:" + file->errorString());
        read.emplace_front(index, std::make_shared<const Page>(std::move(*page)));
        // Drops the page read from the file longest ago, even if it was asked for since. Whoever
        // still holds its pointer can go on using it.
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

// Copies every page when the Held is shared, reading and perhaps writing a whole file. held_ is
// replaced only at the end, so a failure on the way leaves it as it was.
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
    // Worked out before the page is moved away, but stored only after it was taken, so a failed
    // append leaves the used area unchanged.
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

// Fetches the page at the first use and keeps it until the iterator moves on; the reference is
// good only until then.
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
