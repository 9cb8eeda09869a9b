#pragma once

#include "classes/controls/choices.h"
#include "classes/controls/fgetkey.h"
#include "classes/controls/getimage.h"
#include "classes/controls/range.h"
#include "classes/controls/scmdbtn.h"
#include "classes/controls/textget.h"
#include "classes/desk/desk.h"
#include "classes/forms/panel.h"
#include "classes/forms/record.h"
#include "classes/grids/showgrid.h"
#include "classes/grids/xbrowse.h"

#include <QPointer>
#include <QWidget>

namespace nv {

class FocusController;
struct ProgramContext;

/// The edit mode `pcondflag`. Controls take input only while adding and editing.
enum class EditMode { Add = 1, Browse = 2, Edit = 3, AfterDelete = 4, Undoing = 7 };

enum class WindowKind {
    Modal,    ///< Blocks the windows beneath it.
    Modeless, ///< Lies beside the others.
    Floating, ///< Stays on top and usable, also over a modal window: a call pop-up.
    Backdrop, ///< Fills the frame behind all others, without a title: a desktop panel.
};

/// The base of every window. A window's constructor makes its controls with the functions below and lays them out
/// in body(); the class gives it the rest: rights, the site's adjustment program, focus, keys and redrawing.
class stdforms : public QWidget, public Scriptable {
public:
    /// It starts modal and in edit mode, as dialogs are.
    stdforms(const Opening& opening, const QString& caption);
    ~stdforms() override;

    Desk& desk() const { return desk_; }
    Station& station() const { return desk_.station(); }
    Store& store() const { return station().store(); }
    Settings& settings() const { return station().settings(); }
    Answer msgbox(const QString& text) const { return station().msgbox(text); }

    const QString& name() const { return name_; }
    QString caption() const { return windowTitle(); }
    const Request& request() const { return request_; }
    /// The window that opened it, while that exists.
    stdforms* opener() const { return opener_; }

    EditMode mode() const { return mode_; }
    void setMode(EditMode mode) { mode_ = mode; }
    bool isEditing() const { return mode_ == EditMode::Add || mode_ == EditMode::Edit; }
    WindowKind kind() const { return kind_; }
    void setKind(WindowKind kind) { kind_ = kind; }
    /// Gives its title a box that cancels it. Most windows are left through their own buttons only.
    void showCloseBox() { closeBox_ = true; }
    bool hasCloseBox() const { return closeBox_; }
    /// Leaves out its title bar, as a pop-up that draws its own face does; its caption then shows nowhere.
    void hideTitleBar() { titleBar_ = false; }
    bool hasTitleBar() const { return titleBar_ && kind_ != WindowKind::Backdrop; }
    /// It opens filling the frame; a double-click on its title gives it its own size.
    void setMaximised() { maximised_ = true; }
    bool opensMaximised() const { return maximised_; }
    /// 1 to 4 place it at that anchor of the desktop panel; otherwise it is centred.
    void setAnchor(int anchor) { properties_["pxytype"] = anchor; }
    /// Places it that many rows and columns of text from its opener's corner.
    void placeAt(int row, int column);
    /// It keeps a set of open tables of its own, and so sets the working date to today when it opens, as the start
    /// does. Other windows keep the date on which the program started, so that work begun before midnight goes on
    /// under that day.
    void keepOwnTables() { ownTables_ = true; }
    /// Its plain paper colour, in place of the site's form colour.
    void keepOwnColour() { properties_["psetbackcolor"] = 0; }
    /// The name under which its site programs and its adjustment window go, where that is not its own.
    void setProgramName(const QString& name) { programName_ = name; }
    const QString& programName() const { return programName_; }

    bool allows(Right right) const;

    // Layout

    Panel& toolbar() const { return *toolbar_; }
    Panel& body() const { return *body_; }
    Panel& footer() const { return *footer_; }

    // Cursors

    /// Makes a cursor known, by its alias, to site programs and to the windows that this one opens.
    void useCursor(Cursor& cursor) { cursors_.push_back(&cursor); }
    /// Whether it holds rows of the databases in cursors of its own, which a rebuild of the files would leave stale.
    bool holdsRows() const { return !cursors_.empty(); }
    /// The cursor to whose current row the controls made from now on are bound.
    void setRecord(Cursor& cursor);
    Cursor* record() const { return record_; }
    /// This window's cursor of that alias, or else its opener's. Throws Error when there is none.
    Cursor& cursor(const QString& alias) const;

    // Controls. `field` is a field's name, or a definition such as "tel C(20)" for a value of the control's own.

    template <class Kind, class... Arguments>
    Kind& make(Arguments&&... arguments) {
        auto control = std::make_unique<Kind>(*this, std::forward<Arguments>(arguments)...);
        Kind& made = *control;
        controls_.push_back(std::move(control));
        return made;
    }

    /// Text, a number or a date, as the field is.
    getkey& box(const QString& field, const QString& caption = {});
    /// A date box with a calendar button.
    getkey& date(const QString& field, const QString& caption = {});
    /// The input mask of `width` nines with the decimals that the setting gives, after a point: "99999999999.99".
    QString ninesMask(int width, const Setting& decimals) const;
    /// The same with thousands commas: "999,999,999.99".
    QString commaMask(int width, const Setting& decimals) const;
    fgetkey& code(const QString& field, const QString& caption, const CodeList& list);
    /// Shows the field `wanted` of the list's row whose code stands in `codeField` (by default the list's key field):
    /// a field of the same row, or a control of this window.
    Entry& lookup(const QString& caption, const CodeList& list, const QString& wanted, const QString& codeField = {});
    Entry& computed(const QString& definition, const QString& caption, std::function<Value(const Row&)> compute);
    /// A grid's column "項次".
    Entry& lineNumber(const QString& field = "line_no");
    textget& memo(const QString& field, const QString& caption = {}, int lines = 3);
    combo& choice(const QString& field, const QString& caption, const QStringList& items = {});
    chkbox& tick(const QString& field, const QString& caption);
    opkey& options(const QString& field, const QString& caption, const QStringList& options);
    spin& spinner(const QString& field, const QString& caption, int lowest, int highest);
    getimage& picture(const QString& field, QSize preview = {180, 140});
    /// `type` is "D", "C(10)", "N(3)" and so on.
    Range& range(const QString& caption, const QString& type = "D");
    /// It starts from the list's lowest code and ends at its highest.
    Range& range(const QString& caption, const CodeList& list);
    slabel& label(const QString& text);
    slabel& note(const QString& text) { return label(text).muted(); }
    scmdbtn& button(const QString& name, const QString& caption, Action action);
    scmdbtn& iconButton(const QString& name, const QString& icon, const QString& tip, Action action);
    /// "確定", the window's main action.
    scmdbtn& okButton(Action action);
    /// Opens the window's adjustment window; hidden, as every adjust button is, from a user without that right.
    scmdbtn& adjustButton(const QString& caption = "程式調整");
    /// Closes the window without a result; Esc presses it.
    scmdbtn& cancelButton(const QString& caption = "取消");
    /// Closes the window once what is being typed is stored, as a window that edits its opener's rows does.
    scmdbtn& closeButton(const QString& caption = "離開");
    xbrowse& grid(Cursor& rows);
    showgrid& list(std::vector<ListColumn> columns);

    /// By name or by path ("xbrowse1.itemno"); null when there is none.
    Control* findControl(const QString& path) const;
    /// These throw Error when there is none.
    Control& control(const QString& path) const;
    Entry& entry(const QString& path) const;
    /// The control that a widget belongs to, or null.
    Control* controlOf(const QWidget* widget) const;
    /// The control whose path stands in one of the window's properties, such as `pfocus_f5`, or null.
    Control* namedBy(const QString& property) const;

    template <class Kind>
    std::vector<Kind*> controlsOf() const {
        std::vector<Kind*> found;
        for (const auto& control : controls_)
            if (auto* wanted = dynamic_cast<Kind*>(control.get()))
                found.push_back(wanted);
        return found;
    }

    // Acting

    /// Runs something that the clerk asked for: a Refusal or failure is told, and the window is redrawn afterwards.
    /// Every handler given to a control runs this way; only timers and the like need to call it.
    bool act(const Action& action);
    bool isBusy() const { return busy_ > 0; }
    /// Shows the present values and states of all controls.
    void refresh();
    FocusController& focus() const { return *focus_; }
    bool focusOn(Control& control);

    /// Reads what a control needs to be shown, such as the items of its list. While the window is being made the read
    /// waits until every control has asked for its own, and all go to the server together, before the window loads
    /// its record: a window then waits for the server once for all its lists. Once made, it reads at once. `take`
    /// gets the rows.
    void readForControl(Query read, std::function<void(Cursor)> take);
    /// The names of codes that the entries of lookup() show, with the rows they show them for.
    std::vector<ShownName> shownNames() const;
    /// Keeps the names that came with the record, in place of those that came before: the entries of lookup() show
    /// them without asking the server, each time the window is drawn, until the record is read again.
    void keepNames(NamesRead names);

    /// Opens a modal window from this one and waits for its result.
    std::optional<Value> run(const QString& window, Request request = {});
    static constexpr int pickListRow = 5;
    static constexpr int pickListColumn = 20;
    /// Opens a pick list from a start value, that many rows and columns of text from this window's corner.
    std::optional<Value> pick(const QString& pickList, const Value& start = {}, int row = pickListRow,
                              int column = pickListColumn);
    /// Opens the window in which a site edits this one's programs.
    void openAdjustmentWindow();
    /// Closes the window. Without a result it counts as cancelled.
    void finish(std::optional<Value> result = std::nullopt);
    bool isClosed() const { return closed_; }
    const std::optional<Value>& result() const { return result_; }

    /// Writes a row of the change log about this window.
    void log(const QString& key, const QString& control, const QString& remark = {}) const;
    /// A chosen file as it is best stored: relative to the working folder when it lies there, since every
    /// workstation reaches that folder by a path of its own.
    QString portablePath(const QString& path) const;
    /// Runs a site's command or expression with this window as `ooKey`.
    Value runSiteCommand(const QString& command);

    Scriptable* member(const QString& name) override;
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;
    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

    // For the desk, its frames and the controls

    QString nextNameOf(const QString& className);
    std::optional<QPoint> wantedPosition() const;
    bool showsIcon() const { return showsIcon_; }
    void reveal(const Control& control);
    void RightClick();
    /// A key that no control used. True when the window has.
    virtual bool KeyPress(const QKeyEvent&) { return false; }

protected:
    /// The window is declared, and about to be shown: the place to load what needs the whole object.
    virtual void Load() {}
    /// The window is on the screen. By default the first field takes the focus.
    virtual void opened();
    /// The window is closing.
    virtual void Unload() {}

private:
    friend class Desk;

    void Init();
    void start();
    void finishLayout();
    void moveAsPropertiesSay();
    void paintBackground();
    void readForControls();
    void runAdjustmentProgram();
    ProgramContext programContext();
    QString adjustmentName() const;

    Desk& desk_;
    QString name_;
    QString programName_;
    Request request_;
    QPointer<stdforms> opener_;
    Rights rights_;
    bool mayAdjust_;
    EditMode mode_ = EditMode::Edit;
    WindowKind kind_ = WindowKind::Modal;
    std::map<QString, Value> properties_; ///< Those that a site's program may set, by their names in lower case.
    std::optional<QPoint> position_;

    std::unique_ptr<Panel> toolbar_;
    std::unique_ptr<Panel> body_;
    std::unique_ptr<Panel> footer_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<QString, int> madeOfClass_;
    std::unique_ptr<FocusController> focus_;
    std::vector<Cursor*> cursors_;
    std::vector<std::pair<Query, std::function<void(Cursor)>>> controlReads_;
    /// The entries of lookup(): the code's field in the row it shows, and the look-up of its name.
    struct NameEntry {
        const Entry* entry;
        QString source;
        LookUp look;
    };
    std::vector<NameEntry> nameEntries_;
    /// The names that keepNames() keeps: for each look-up, the name of each code, the first row's.
    struct KeptNames {
        LookUp look;
        QHash<QString, Value> byCode;
    };
    std::vector<KeptNames> keptNames_;
    std::optional<Value> keptName(const LookUp& look, const Value& code) const;
    Cursor* record_ = nullptr;

    int busy_ = 0;
    bool declared_ = false;
    bool closeBox_ = false;
    bool titleBar_ = true;
    bool maximised_ = false;
    bool ownTables_ = false;
    bool showsIcon_ = true;
    bool closed_ = false;
    std::optional<Value> result_;
};

} // namespace nv
