#pragma once

#include "platform/script/scriptable.h"

namespace nv {

class Cursor;

/// A cursor as programs see it: `for (ctm.top(); !ctm.eof(); ctm.skip()) total += ctm.amount`.
///
/// The fields of the current row are its properties. Its methods are top(), bottom(), skip(rows), go(recno) and
/// locate(field, value), which answer whether they reached a row; eof(), recno() (from 1), count(), alias(), append()
/// and delete(); and fcount(), field(number), get(field) and set(field, value), which also reach a field that is
/// named like a method.
class CursorObject : public Scriptable {
public:
    /// The cursor outlives this object.
    explicit CursorObject(Cursor& cursor) : cursor_(cursor) {}
    /// Keeps the cursor for as long as it lives itself.
    explicit CursorObject(std::shared_ptr<Cursor> cursor) : cursor_(*cursor), owned_(std::move(cursor)) {}

    Cursor& cursor() const { return cursor_; }

    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;
    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

private:
    Cursor& cursor_;
    std::shared_ptr<Cursor> owned_;
};

} // namespace nv
