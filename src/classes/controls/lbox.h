#pragma once

#include "classes/controls/entry.h"

class QListWidget;

namespace nv {

/// A list box that stores the chosen text. It can be entered and scrolled in any mode.
class lbox : public Entry {
public:
    lbox(stdforms& form, const QString& field, const QString& caption, const QStringList& items);

    bool When() override { return isVisible() && isEnabled(); }
    bool RightClick() override;

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    void fitWidth() override;

private:
    QListWidget* list_;
};

} // namespace nv
