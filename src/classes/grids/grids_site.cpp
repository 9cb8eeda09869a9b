// What a site's program can reach in the two grids.

#include "classes/grids/showgrid.h"
#include "classes/grids/table_view.h"
#include "classes/grids/xbrowse.h"

namespace nv {
namespace {

/// A column of a read-only list, whose header can be reworded and which can be hidden.
class ListColumnObject : public Scriptable {
public:
    // Keeps the index and not the column, because putProperty() replaces the view's whole list.
    ListColumnObject(TableView& view, std::size_t index) : view_(view), index_(index) {}

    // The header is the column object itself, so "column2.caption" and "column2.header1.caption"
    // reach the same text.
    Scriptable* member(const QString& name) override { return name == "header1" ? this : nullptr; }

    std::optional<Value> getProperty(const QString& name) override {
        const ListColumn& column = view_.columns().at(index_);
        if (name == "caption")
            return column.caption;
        return name == "visible" ? std::optional<Value>(!column.hidden) : std::nullopt;
    }

    bool putProperty(const QString& name, const Value& value) override {
        // Changes a copy and hands the whole list back through setColumns(); an unknown name
        // returns before that and leaves the view alone.
        std::vector<ListColumn> columns = view_.columns();
        if (name == "caption")
            columns.at(index_).caption = value.text();
        else if (name == "visible")
            columns.at(index_).hidden = !value.flag();
        else
            return false;
        view_.setColumns(std::move(columns));
        return true;
    }

private:
    TableView& view_;
    std::size_t index_;
};

/// From "column1" on; 0 for another name.
std::size_t columnNumber(const QString& name) {
    // "column12" gives 12. A rest that is no number, as in "columns", makes toUInt() return 0.
    return name.startsWith("column") ? name.mid(6).toUInt() : 0;
}

} // namespace

Scriptable* showgrid::member(const QString& name) {
    const std::size_t number = columnNumber(name);
    if (number < 1 || number > view_->columns().size())
        return name == "grid1" ? this : Control::member(name);
    // Objects are made on demand and without gaps, so each one's position equals its column index:
    // asking for "column3" first makes three. The grid owns them, and their addresses hold while
    // the vector grows.
    while (columnObjects_.size() < number)
        columnObjects_.push_back(std::make_unique<ListColumnObject>(*view_, columnObjects_.size()));
    return columnObjects_[number - 1].get();
}

Scriptable* xbrowse::member(const QString& name) {
    const std::size_t number = columnNumber(name);
    if (number >= 1 && number <= columns_.size())
        return columns_[number - 1].entry;
    return name == "grid1" ? this : Control::member(name);
}

std::optional<Value> xbrowse::getProperty(const QString& name) {
    if (name == "pbrowselect")
        return rows_.alias();
    if (name != "pbrowmark")
        return Control::getProperty(name);
    // Three columns of which the second is read-only give "101".
    QString marks;
    for (const Column& column : columns_)
        marks += column.entry->isReadOnly() ? '0' : '1';
    return marks;
}

/// `pbrowmark` has one character for each column, of which '0' takes no input.
bool xbrowse::putProperty(const QString& name, const Value& value) {
    if (name != "pbrowmark")
        return Control::putProperty(name, value);
    // Only '0' locks a column. mid() past the end gives an empty text, so "10" on three columns
    // locks the second and opens the third.
    for (qsizetype index = 0; index < std::ssize(columns_); ++index)
        columns_[index].entry->putProperty("readonly", value.text().mid(index, 1) == "0");
    return true;
}

} // namespace nv
