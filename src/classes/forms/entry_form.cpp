#include "classes/forms/entry_form.h"

#include "classes/forms/focus_controller.h"

#include <QApplication>

namespace nv {
namespace {

QString orElse(const QString& own, const QString& standard) {
    return own.isEmpty() ? standard : own;
}

} // namespace

EntryForm::EntryForm(const Opening& opening, EntrySetup setup)
    : stdforms(opening, setup.caption), setup_(std::move(setup)),
      record_(store(), setup_.master, setup_.keys.keyField, setup_.details) {
    setMode(EditMode::Browse);
    setRecord(master());
    for (View& view : record_.details())
        useCursor(view);
    // The names that the record's codes show come with the record and its lines, in the same wait for the server.
    record_.readNames([this] { return shownNames(); }, [this](NamesRead names) { keepNames(std::move(names)); });

    const auto opens = [](const QString& window, Action action) { return window.isEmpty() ? Action() : action; };
    toolbar().line(make<cmdmenu>(Commands{.add = [this] { add(); },
                                          .search = opens(setup_.searchWindow, [this] { search(); }),
                                          .edit = [this] { edit(); },
                                          .remove = [this] { remove(); },
                                          .save = [this] { save(); },
                                          .undo = [this] { undo(); },
                                          .print = opens(setup_.printWindow, [this] { print(); }),
                                          .close = [this] { close(); }}));
    pointer_ = &make<fpointer>([this](fpointer::Move where) { move(where); },
                               opens(setup_.browseWindow, [this] { browse(); }));
    footer().line({pointer_, &note({}).showing([this] { return modeText(); })}, {&make<fhelp>()});
}

Entry& EntryForm::keyBox(const QString& caption) {
    return code(setup_.keys.keyField, caption, setup_.keys).mainKey().readOnlyWhen([this] { return isNumbered(); });
}

QString EntryForm::modeText() const {
    if (!isEditing())
        return {};
    return isAdding() ? station().text("新增中", "Adding") : station().text("修改中", "Editing");
}

void EntryForm::Load() {
    goTo(request().argument(0).text().trimmed());
}

void EntryForm::opened() {}

void EntryForm::show() {
    record_.showLines();
    shown();
}

void EntryForm::goTo(const Value& key) {
    if (key.isEmpty() || !master().locate(master().keyField(), key))
        master().goTop();
    pointer_->onoffbtn(fpointer::State::Between);
    show();
}

void EntryForm::enterMode(EditMode mode) {
    focus().release();
    setMode(mode);
    pointer_->onoffbtn(fpointer::State::Between);
    refresh();
}

void EntryForm::focusFirstField() {
    Control* first = namedBy("pgetkey");
    if (!first || !focus().moveTo(*first))
        focus().moveToFirst();
}

bool EntryForm::isNumbered() const {
    return setup_.numbering && settings().isOn(setup_.numbering->serial);
}

QString EntryForm::previewKey() {
    return previewNumber(station(), *setup_.numbering);
}

QString EntryForm::takeKey() {
    return takeNumber(station(), *setup_.numbering);
}

void EntryForm::turnToFirstPages() {
    for (stdpage* pages : controlsOf<stdpage>())
        pages->turnTo(0);
}

void EntryForm::add() {
    // A new record is typed from its first page, whichever page the last one was left on.
    turnToFirstPages();
    record_.startNew();
    enterMode(EditMode::Add);
    started();
    if (isNumbered())
        head().set(master().keyField(), previewKey());
    focusFirstField();
}

void EntryForm::edit() {
    if (master().eof())
        return;
    // The record may have stood on the screen for an hour; the clerk edits what is stored now.
    if (!master().reload()) {
        showAfterDiscard(true);
        throw Refusal(station().text("W此資料不在檔內", "WNumbers are not file"));
    }
    show();
    checkAccess(Touch::Edit);
    enterMode(EditMode::Edit);
    editing();
    focusFirstField();
}

void EntryForm::write(Transaction& transaction) {
    record_.write(transaction);
}

void EntryForm::commit() {
    const QString keyField = master().keyField();
    const bool numbered = isAdding() && isNumbered();
    // A wait for another station's lock that the clerk gives up, for the number or for the save, fails the save.
    const auto failedSave = [](const StoreError& failure) {
        return RecordNotWritten(failure.message(), "01111111111");
    };
    std::optional<Transaction> opened;
    try {
        // The number is taken in a transaction of its own, so it stays spent when the save fails. Once taken it is
        // kept while the save waits for a lock and runs again.
        if (numbered && !keyTaken_) {
            head().set(keyField, takeKey());
            keyTaken_ = true;
        }
        opened.emplace(store());
    } catch (const HeldLockError&) {
        throw;
    } catch (const StoreError& failure) {
        throw failedSave(failure);
    }
    Transaction& transaction = *opened;
    // Another station may have stored a typed key since its box was left: the master cannot be written then.
    while (isAdding() && store().contains(master().table(), keyField, key())) {
        if (!numbered)
            throw RecordNotWritten("此編號已存在檔內", "01111111111");
        head().set(keyField, takeKey());
    }
    // A refusal gives the clerk back the entries as they were typed, not as the save had begun to arrange them.
    transaction.onRollback([this, typed = record_.snapshot()] { record_.restore(typed); });
    record_.stampLines(setup_.keptBlankLines);
    prepare();
    try {
        write(transaction);
        transaction.commit();
    } catch (const RecordNotWritten&) {
        throw;
    } catch (const HeldLockError&) {
        throw;
    } catch (const StoreError& failure) {
        throw failedSave(failure);
    }
}

void EntryForm::save() {
    const bool adding = isAdding();
    if (adding && !isNumbered() && !setup_.blankKeyAllowed && key().trimmed().isEmpty()) {
        Control* box = findControl(master().keyField());
        if (box)
            focus().moveTo(*box);
        throw Refusal(station().text("W編號不可空白", "WThe number must not be blank"));
    }
    check();
    keyTaken_ = false;
    try {
        try {
            station().saving([this] { commit(); });
        } catch (const LockError& failure) {
            // The clerk gave up waiting for another station's lock on what the save writes.
            throw RecordNotWritten(failure.message(), "01111111111");
        }
    } catch (const RecordNotWritten& failure) {
        const QString standard =
            station().text("S存檔不成功!請檢查及重新輸入!(", "SSave unsuccessful,please check and re-input!!(");
        enterMode(EditMode::Browse);
        showAfterDiscard(true);
        msgbox(orElse(setup_.texts.saveFailed, standard + failure.code + ')'));
        return;
    }

    enterMode(EditMode::Browse);
    showAfterDiscard(false);
    const EntryTexts& texts = setup_.texts;
    const bool asks = texts.saved.isEmpty() ? !settings().isOn(setting::noQuestionAfterSave) : adding;
    refresh();
    if (!asks ||
        !station().confirms(orElse(texts.saved, station().text("Y存檔完畢!是否繼續", "YSave success! To continue"))))
        return;
    if (adding)
        return add();
    turnToFirstPages();
    edit();
}

/// Shows what is stored: the same record, or with `last`, or when that is gone, the last one.
void EntryForm::showAfterDiscard(bool last) {
    record_.revert();
    // After a save the record is shown as the save read it back, without asking again.
    if (!last && record_.showStored()) {
        show();
        return;
    }
    if (last || !master().reload())
        master().goBottom();
    show();
}

void EntryForm::undo() {
    const bool adding = isAdding();
    enterMode(EditMode::Browse);
    showAfterDiscard(adding);
    log(key(), "abortbtn");
}

void EntryForm::erase(Transaction& transaction) {
    record_.erase(transaction,
                  settings().isOn(setting::deleteKeepsLines) && control("cmdmenu1").property("pkillmark").flag());
}

bool EntryForm::confirmsDelete() {
    const Answer answer =
        !setup_.texts.askDelete.isEmpty()
            ? msgbox(setup_.texts.askDelete)
            : station().ports().dialogs.show({.text = station().text("是否確定刪除?", "Are you sure you deleted?"),
                                              .title = station().text("訊息視窗", "Message window"),
                                              .icon = Message::Icon::Question,
                                              .buttons = {Answer::Yes, Answer::No},
                                              .preselected = Answer::No});
    return answer == Answer::Yes;
}

void EntryForm::remove() {
    if (master().eof())
        return;
    checkAccess(Touch::Delete);
    setMode(EditMode::AfterDelete);
    if (control("cmdmenu1").property("pdelask").flag() && !confirmsDelete())
        return;
    try {
        station().saving([this] {
            Transaction transaction(store());
            // A record that another station has deleted, and whose key a new one may have taken, has nothing left
            // to erase.
            if (record_.isStillStored())
                erase(transaction);
            transaction.commit();
        });
    } catch (const StoreError&) {
        showAfterDiscard(true);
        msgbox(
            orElse(setup_.texts.deleteFailed, station().text("S存檔不成功!請重存!", "SSave unsuccessful re-deposit!")));
        return;
    }
    const bool wasLast = !master().skip();
    if (wasLast)
        master().goBottom();
    pointer_->onoffbtn(wasLast ? fpointer::State::AtLast : fpointer::State::Between);
    show();
}

void EntryForm::close() {
    log(key(), "closebtn");
    finish();
}

void EntryForm::notice(const QString& chinese, const QString& english) {
    refresh();
    QApplication::beep();
    exclaim(chinese, english);
}

void EntryForm::exclaim(const QString& chinese, const QString& english) {
    station().ports().dialogs.show({.text = station().text(chinese, english),
                                    .title = station().text("訊息視窗", "Message window"),
                                    .icon = Message::Icon::Exclamation});
}

void EntryForm::move(fpointer::Move where) {
    using enum fpointer::Move;
    const bool backwards = where == First || where == Previous;
    const bool steps = where == Previous || where == Next;
    const MasterView::BarStep step =
        steps && !master().eof() ? master().stepAsRead(backwards ? -1 : 1) : MasterView::BarStep::PastEnd;
    // The record and every later one were deleted at other stations: the form stays as it is, and says so.
    if (step == MasterView::BarStep::Gone)
        return exclaim("檔內無任何資料", "File without any data");
    const bool stepped = step == MasterView::BarStep::Moved;
    const bool found = stepped || (backwards ? master().goTop() : master().goBottom());
    show();
    if (!found && steps)
        return notice("檔內無任何資料", "File without any data");
    if (!found)
        throw Refusal(station().text("S檔內無任何資料", "WFile without any data"));
    pointer_->onoffbtn(stepped     ? fpointer::State::Between
                       : backwards ? fpointer::State::AtFirst
                                   : fpointer::State::AtLast);
    if (steps && !stepped)
        backwards ? notice("已最上一筆", "The first data") : notice("已最後一筆", "Has been for the last data");
}

void EntryForm::relocate(const std::optional<Value>& key, WithoutKey rule) {
    if (key || rule == WithoutKey::ShowsFirst)
        goTo(key.value_or(""));
}

void EntryForm::search() {
    setMode(EditMode::Browse);
    relocate(run(setup_.searchWindow), setup_.afterSearch);
}

void EntryForm::browse() {
    const auto picked = run(setup_.browseWindow, {.arguments = {key()}});
    relocate(picked && !picked->isEmpty() ? picked : std::nullopt, setup_.afterBrowse);
}

void EntryForm::print() {
    setMode(EditMode::Browse);
    run(setup_.printWindow, {.arguments = {key()}});
}

} // namespace nv
