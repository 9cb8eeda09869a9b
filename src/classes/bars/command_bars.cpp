/*
 * Builds three strips of buttons for a form: commands, navigation and help. All their buttons come
 * from `barButton`, and the conditions given to them tie them to the form's editing mode or, for
 * navigation, to `state_` as well. Site programs reach the first two through `callMethod`, which
 * switches single buttons by code or sets the navigation state.
 */
#include "classes/bars/command_bars.h"

#include "classes/forms/stdforms.h"

namespace nv {
namespace {

// Filled by position. All six are plain strings, so a caption and a tip in the wrong order would
// still compile.
struct ButtonTexts {
    const char *name, *icon, *caption, *englishCaption, *tip, *englishTip;
};

// Gives back the added button, so that the caller can chain its right, conditions and role onto
// it.
scmdbtn& barButton(Strip& bar, const ButtonTexts& texts, Action action) {
    Station& station = bar.station();
    return bar.add(bar.form()
                       .button(texts.name, station.text(texts.caption, texts.englishCaption), std::move(action))
                       .icon(texts.icon)
                       .tip(station.text(texts.tip, texts.englishTip))
                       .flat());
}

/// A code is one of the letters that name a button, then '0' to switch it off. "ALL" switches every one on.
void switchButtons(Control& bar, const Values& codes, const std::vector<std::pair<QString, QString>>& buttons) {
    // "N0" finds `newbtn` because its letters "N1" contain the N, and the rest, "0", switches it
    // off. The digit names the button as well, so "10" does the same. Any other rest switches on.
    // Buttons that the bar lacks are passed over.
    for (const Value& argument : codes) {
        const QString code = argument.text();
        for (const auto& [letters, name] : buttons)
            if (auto* button = bar.member(name);
                button && (code == "ALL" || (!code.isEmpty() && letters.contains(code[0]))))
                button->putProperty("enabled", code.mid(1) != "0");
    }
}

// An open calculator is brought forward instead of opening a second one.
void showCalculator(Desk& desk) {
    if (stdforms* open = desk.find("nvcalculator"))
        desk.activate(*open);
    else
        desk.open("nvcalculator");
}

} // namespace

cmdmenu::cmdmenu(stdforms& form, const Commands& commands) : Strip(form, "cmdmenu") {
    const Condition browsing = [&form] { return !form.isEditing(); };
    // Leaves out a button whose action is empty. Save, undo, adjust and close do not go through
    // this and are added in any case.
    const auto command = [&](const ButtonTexts& texts, const Action& action, Right right) {
        if (action)
            barButton(*this, texts, action).needs(right).enabledWhen(browsing);
    };
    declareProperty("pdelask", true);
    declareProperty("pkillmark", true);
    widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    command({"newbtn", "new", "新增\\<A", " New\\<A", "新增", "new data"}, commands.add, Right::New);
    command({"seabtn", "search", "查詢\\<R", "Read\\<R", "查詢", "Look for data"}, commands.search, Right::Search);
    command({"editbtn", "edit", "修改\\<E", "Edit\\<E", "修改", "Edit data"}, commands.edit, Right::Edit);
    command({"delbtn", "delete", "刪除\\<D", " Del\\<D", "刪除", "delete data"}, commands.remove, Right::Delete);
    addDivider();
    barButton(*this, {"savebtn", "save", "存檔\\<S", "Save\\<S", "存檔", "Save data"}, commands.save)
        .whileEditing()
        .prominent();
    barButton(*this, {"abortbtn", "undo", "還原\\<U", "Undo\\<U", "放棄", "abort data"}, commands.undo)
        .whileEditing()
        .dropsEdit();
    addDivider();
    command({"prnbtn", "print", "列印\\<P", "Print\\<P", "列印", "Print"}, commands.print, Right::Print);
    // `adjustWhileEditing` replaces the browsing condition by one that always holds; the right is
    // needed either way.
    barButton(*this, {"showbtn", "adjust", "調整\\<O", "Modi\\<O", "劃面及報表調整功能", "Modify the layout"},
              [&form] { form.openAdjustmentWindow(); })
        .needs(Right::Adjust)
        .enabledWhen(commands.adjustWhileEditing ? Condition([] { return true; }) : browsing);
    addStretch();
    barButton(*this, {"closebtn", "close", "離開\\<C", "Quit\\<C", "離開", "Quit"}, commands.close)
        .enabledWhen(browsing)
        .cancels();
}

bool cmdmenu::hasMethod(const QString& name) {
    return name == "onoffcmd" || name == "onoffpor";
}

Value cmdmenu::callMethod(const QString& name, const Values& arguments) {
    // "P0" switches both the print and the adjust button, which share their letters. Any name
    // other than `onoffcmd` goes to the control named `ppointer`, and does nothing on a form
    // without one.
    if (name == "onoffcmd")
        switchButtons(*this, arguments,
                      {{"N1", "newbtn"},
                       {"S2", "seabtn"},
                       {"E3", "editbtn"},
                       {"D4", "delbtn"},
                       {"I5", "savebtn"},
                       {"A6", "abortbtn"},
                       {"P7", "prnbtn"},
                       {"P7", "showbtn"},
                       {"C8", "closebtn"}});
    else if (Control* pointer = form().namedBy("ppointer"))
        switchButtons(*pointer, arguments, {{"T1", "topbtn"}, {"B2", "backbtn"}, {"N3", "nextbtn"}, {"E4", "endbtn"}});
    return true;
}

fpointer::fpointer(stdforms& form, const std::function<void(Move)>& move, const Action& browse)
    : Strip(form, "fpointer") {
    // Applies to the whole strip; the conditions of the single buttons come on top of it.
    enabledWhen([&form] { return !form.isEditing(); });
    const auto mover = [&](const ButtonTexts& texts, Move where, State offAt) {
        // `move` is copied because the button keeps the action after the constructor has returned.
        // `state_` is read through `this` whenever the condition is asked, so a later `onoffbtn`
        // counts.
        barButton(*this, texts, [move, where] { move(where); }).enabledWhen([this, offAt] { return state_ != offAt; });
    };
    mover({"topbtn", "first", "首筆\\<I", " Top\\<I", "最前一筆", "Top data"}, Move::First, State::AtFirst);
    mover({"backbtn", "previous", "上筆\\<J", "Back\\<J", "上筆", "Back data"}, Move::Previous, State::AtFirst);
    mover({"nextbtn", "next", "下筆\\<K", "Next\\<K", "下筆", "Next data"}, Move::Next, State::AtLast);
    mover({"endbtn", "last", "尾筆\\<L", " End\\<L", "最後一筆", " End data"}, Move::Last, State::AtLast);
    // The browse button needs both an action and the setting that does not hide it.
    if (browse && !form.settings().isOn(setting::browseButtonHidden))
        barButton(*this, {"browbtn", "browse", "瀏灠\\<M", "Brow\\<M", "瀏灠", "Brower data"}, browse);
}

bool fpointer::hasMethod(const QString& name) {
    return name == "onoffbtn";
}

Value fpointer::callMethod(const QString&, const Values& arguments) {
    // No argument counts as 0, which is outside the range and leaves the state as it was; so does
    // 4. A 2 sets `AtLast`, which turns off next and last.
    const auto state = static_cast<State>(arguments.empty() ? 0 : arguments.front().integer());
    if (state >= State::AtFirst && state <= State::Between)
        onoffbtn(state);
    return true;
}

fhelp::fhelp(stdforms& form, const QString& topic) : Strip(form, "fhelp") {
    declareProperty("ptopic", topic);
    const auto tool = [&](const char* name, const char* icon, const char* caption, const char* tip, Action action) {
        // The same caption and tip serve for both languages here.
        barButton(*this, {name, icon, caption, caption, tip, tip}, std::move(action)).keepsEdit();
    };
    tool("cacul", "calculator", "計算\\<X", "計算機", [&form] { showCalculator(form.desk()); });
    tool("cale", "calendar", "日曆\\<Y", "萬年曆", [&form] { form.run("nvcalendar"); });
    // A window without a topic of its own has no help to open.
    tool("nvhelp", "help", "說明\\<Z", "操作說明", [this, &form] {
        // The topic is read at the click, so a change to `ptopic` after construction takes effect.
        if (!property("ptopic").text().trimmed().isEmpty())
            form.run("nvhelp", {.arguments = {property("ptopic")}});
    });
}

} // namespace nv
