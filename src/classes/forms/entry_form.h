#pragma once

#include "classes/bars/command_bars.h"
#include "classes/forms/record.h"
#include "classes/forms/stdforms.h"
#include "core/numbering.h"

namespace nv {

/// Where a form goes when its search or browse window hands back no key.
enum class WithoutKey { Stays, ShowsFirst };

/// The texts of saving and deleting, for the forms that word them in their own way. Empty takes the standard one.
struct EntryTexts {
    QString saved;      ///< The question whether to go on. It is asked after every add, and never after an edit.
    QString saveFailed; ///< In place of the message with the failure code.
    QString askDelete;  ///< A "Y..." question.
    QString deleteFailed;
};

struct EntrySetup {
    QString caption;
    QString master;      ///< An edit view, or a table.
    CodeList keys;       ///< The master's table, its key field and the pick list of its key box.
    QStringList details; ///< Line views, in the order of the failure code.
    /// Line views whose lines are written even when begun and left empty; the others drop such lines at a save.
    QStringList keptBlankLines;
    const Numbering* numbering = nullptr;
    /// The windows of the search, browse and print buttons. A button without a window is left out.
    QString searchWindow;
    QString browseWindow;
    QString printWindow;
    WithoutKey afterSearch = WithoutKey::Stays;
    WithoutKey afterBrowse = WithoutKey::Stays;
    bool blankKeyAllowed = false;
    EntryTexts texts;
};

/// A form that keeps one record, with or without lines: the command bar, the navigation bar and the help strip, with
/// adding, numbering, saving, undoing, deleting and moving. A form declares its fields and overrides the steps that
/// are its own.
class EntryForm : public stdforms {
public:
    EntryForm(const Opening& opening, EntrySetup setup);

    MasterView& master() { return record_.master(); }
    /// The current master row.
    Row& head() { return master().current(); }
    View& lines(const QString& view) { return record_.detail(view); }
    QString key() const { return record_.key(); }
    bool isAdding() const { return mode() == EditMode::Add; }

    /// Shows the record with that key, or the first one when there is none.
    void goTo(const Value& key);

protected:
    /// The box of the record's key, `fgetkey1`: typed only while adding, and only when the system does not number.
    Entry& keyBox(const QString& caption);

    /// A new record has been begun: the place for its defaults.
    virtual void started() {}
    /// Another record is shown, or the same one afresh.
    virtual void shown() {}
    /// The record shown has just been opened for editing: the place to bring its lines up to date.
    virtual void editing() {}
    /// What the clerk is about to do to the record that is shown.
    enum class Touch { Edit, Delete };
    /// Before editing and before deleting; throws Refusal when this user may not touch the record so.
    virtual void checkAccess(Touch) {}

    /// Whether the system numbers new records, and the number to show and to take. They follow the setup's numbering.
    virtual bool isNumbered() const;
    virtual QString previewKey();
    virtual QString takeKey();

    /// The steps of a save, in order. A Refusal from any of them keeps the clerk's input.
    /// First, before a number is spent: what must be right.
    virtual void check() {}
    /// Then, inside the transaction and with the key in every line: drop empty lines, stamp the others, work out
    /// totals.
    virtual void prepare() {}
    /// Last. An override writes its other tables and calls this.
    virtual void write(Transaction& transaction);
    /// Inside the transaction of a delete.
    virtual void erase(Transaction& transaction);

    /// The three buttons that open the setup's windows.
    virtual void search();
    virtual void browse();
    virtual void print();

    /// Shows the first record, or the one whose key is the first argument.
    void Load() override;
    void opened() override;

private:
    void add();
    void edit();
    void save();
    void commit();
    void undo();
    bool confirmsDelete();
    void remove();
    void close();
    void move(fpointer::Move where);
    void show();
    void showAfterDiscard(bool last);
    void enterMode(EditMode mode);
    void focusFirstField();
    void turnToFirstPages();
    void relocate(const std::optional<Value>& key, WithoutKey rule);
    void notice(const QString& chinese, const QString& english);
    /// The message of the navigation bar alone, with the window as it stands.
    void exclaim(const QString& chinese, const QString& english);
    QString modeText() const;

    EntrySetup setup_;
    Record record_;
    fpointer* pointer_;
    /// The save under way has taken its number: run again after a wait for a lock, it keeps it.
    bool keyTaken_ = false;
};

} // namespace nv
