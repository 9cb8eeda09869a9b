#pragma once

#include "classes/controls/box_entry.h"

class QLineEdit;

namespace nv {

/// A labelled box for one line of text, a number or a date, as its field says. Without a caption it is the plain
/// text box `stextbox`.
class getkey : public BoxEntry<QLineEdit> {
public:
    getkey(stdforms& form, const QString& field, const QString& caption, const QString& className = "getkey");

    /// Shows dots in place of what is typed.
    getkey& secret();
    /// Gives a date box a button, and a double-click, that open the calendar.
    getkey& calendar();
    /// Called after every change that the clerk types, with the text as it stands.
    getkey& onTyping(std::function<void(const QString&)> handler);

    QLineEdit* lineEdit() const { return box_; }

    void place() override;
    void becomeColumn(Cursor& rows, Action stored) override;
    void GotFocus(Arrival arrival) override;
    bool KeyPress(const QKeyEvent& key) override;
    bool RightClick() override;
    bool putProperty(const QString& name, const Value& value) override;

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    bool doubleClicked() override;
    void refused() override;
    virtual void textTyped();

private:
    void chooseDate();
    void choosePhoto();
    void openWorkbook();
    std::optional<QString> namedOrChosenFile();
    void showWholePath();
    /// The box's own mask, or for a number without one the decimals of its field.
    NumberMask shownMask(const Value& value) const;

    std::function<void(const QString&)> typing_;
    QString pathTip_; ///< The tip that showWholePath() gave last.
    bool justEntered_ = false;
    bool penablecalendar_ = false; ///< A double-click opens the calendar,
    bool penablephoto_ = false;    ///< the photo window,
    bool penableexcel_ = false;    ///< or the named file in the spreadsheet program.
};

/// Takes from before the caret what does not fit `bytes`, so that text from an input method arrives as far as it fits.
void limitWidth(QLineEdit* edit, int bytes);

} // namespace nv
