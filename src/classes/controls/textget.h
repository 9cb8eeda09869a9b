#pragma once

#include "classes/controls/box_entry.h"

class QPlainTextEdit;

namespace nv {

/// A box of several lines, for remarks. Enter begins a new line; Tab goes on.
class textget : public BoxEntry<QPlainTextEdit> {
public:
    textget(stdforms& form, const QString& field, const QString& caption, int lines);

    QPlainTextEdit* textEdit() const { return box_; }

    bool KeyPress(const QKeyEvent& key) override;
    bool RightClick() override;

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    void fitWidth() override;

private:
    int lines_;
    std::optional<QString> shown_; ///< The stored text that the box shows, until the clerk types.
};

} // namespace nv
