#pragma once

// The pages of a document. A long report would not fit in memory as laid out pages, so past a few megabytes they go
// to a temporary file as they are made, and come back one at a time when they are read.

#include <QRectF>

#include <functional>
#include <memory>

class QIODevice;

namespace nv::report {

struct Page;

class Pages {
public:
    /// The pages that a document keeps in memory, by their rough size; past it, all of them go to the file.
    static constexpr qsizetype usualMemory = 4 << 20;
    /// Gives the file that pages go to, open for reading and writing.
    using Spill = std::function<std::unique_ptr<QIODevice>()>;

    Pages();
    /// `spill` in place of a temporary file in the system's folder for them.
    explicit Pages(qsizetype memory, Spill spill = {});

    int count() const;
    bool empty() const { return count() == 0; }
    /// Whether the pages are in a file.
    bool isSpilled() const;
    /// The part of the paper that any page prints on.
    QRectF usedArea() const;

    /// Adds a page at the end; copies made before keep their own pages. Throws Error when the file cannot take it,
    /// then the pages are as they were.
    void append(Page page);
    /// The page `index`, counted from 0. Throws Error when it cannot be read back.
    std::shared_ptr<const Page> at(int index) const;
    /// A copy of the page `index`.
    Page operator[](int index) const;

    /// Reads a page at a time, in order.
    class Iterator {
    public:
        using value_type = Page;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Pages* pages, int index) : pages_(pages), index_(index) {}
        const Page& operator*() const;
        const Page* operator->() const { return &**this; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }
        int index() const { return index_; }

    private:
        const Pages* pages_ = nullptr;
        int index_ = 0;
        mutable std::shared_ptr<const Page> page_;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count()}; }

private:
    struct Held;

    Held& own();

    std::shared_ptr<Held> held_;
};

} // namespace nv::report
