#pragma once

#include "classes/controls/getkey.h"
#include "core/code_lists.h"

namespace nv {

/// A box for a code that must name a row of its list. A double-click or F2 opens the pick list. As a column of a
/// grid, or in a range, it is `bgetkey`.
class fgetkey : public getkey {
public:
    fgetkey(stdforms& form, const QString& field, const QString& caption, const CodeList& list);

    /// It holds the key of the form's record: typed only while adding, and refused when it exists already.
    fgetkey& mainKey();
    /// Accepts a code that is not in the list.
    fgetkey& allowsUnknown();

    bool takesInput() const override;
    bool KeyPress(const QKeyEvent& key) override;
    bool RightClick() override;
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;

protected:
    bool check() override;
    bool doubleClicked() override;
    void textTyped() override;

private:
    bool exists(const QString& code) const;
    bool isBare() const { return container() != nullptr; }
    QString* textProperty(const QString& name);

    QString pshowform_;   ///< The pick list.
    QString pshowselect_; ///< The table in which the code is looked up,
    QString pshowkey_;    ///< and its key field.
    QString pexitcond_;   ///< A site's expression that accepts an unknown code when it is true.
    bool pmainkey_ = false;
    bool allowsUnknown_ = false;
};

} // namespace nv
