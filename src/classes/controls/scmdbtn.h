#pragma once

#include "classes/controls/control.h"
#include "core/rights.h"

class QPushButton;

namespace nv {

/// A button. In its caption "\<" marks the access key, which is pressed with Alt: "存檔\<S".
///
/// Before it acts, what is being typed in the form is checked and stored; a refusal stops it.
class scmdbtn : public ControlOf<scmdbtn> {
public:
    scmdbtn(stdforms& form, const QString& name, const QString& caption, Action action);

    /// A picture of resources/icons. A button without a caption is small, and needs a tip.
    scmdbtn& icon(const QString& name);
    /// Without this right it is hidden, and neither a key nor a site program can press it.
    scmdbtn& needs(Right right);
    /// It is enabled only while the form adds or edits.
    scmdbtn& whileEditing();
    /// The window's main action: it stands out, and Enter reaches it after the last field.
    scmdbtn& prominent();
    /// It gives up what is being typed, unchecked, as undo does.
    scmdbtn& dropsEdit();
    /// The same, and Esc presses it.
    scmdbtn& cancels();
    /// It works on the box being typed in, which is left as it is.
    scmdbtn& keepsEdit();
    /// Drawn without a border, as in a bar.
    scmdbtn& flat();
    /// Its picture stands above its caption.
    scmdbtn& stacked();
    /// Replaces its action.
    scmdbtn& onClick(Action action);
    scmdbtn& onRightClick(Action action);

    /// Presses it as the clerk would; false when it cannot be pressed.
    bool Click();
    QChar accessKey() const;
    bool isCancel() const { return cancels_; }

    bool isVisible() const override;
    bool When() override;
    bool KeyPress(const QKeyEvent& key) override;
    bool RightClick() override;
    bool stopsEnter() const override;
    bool takesClickFocus() const override { return false; }
    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

protected:
    void showCaption() override;

private:
    enum class PendingEdit { Stored, Dropped, Kept };

    bool press(Action action);

    QPushButton* button_;
    Action action_;
    Action rightClick_;
    std::optional<Right> right_;
    PendingEdit pendingEdit_ = PendingEdit::Stored;
    bool cancels_ = false;
};

} // namespace nv
