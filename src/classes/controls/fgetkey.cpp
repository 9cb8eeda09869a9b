#include "classes/controls/fgetkey.h"

#include "classes/forms/stdforms.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace nv {
namespace {

void stop(Station& station, const QString& chinese, const QString& english) {
    station.ports().dialogs.show({.text = station.text(chinese, english),
                                  .title = station.text("訊息視窗", "Message window"),
                                  .icon = Message::Icon::Stop});
}

} // namespace

fgetkey::fgetkey(stdforms& form, const QString& field, const QString& caption, const CodeList& list)
    : getkey(form, field, caption, "fgetkey"), pshowform_(list.pickList), pshowselect_(list.table),
      pshowkey_(list.keyField) {
    // A program that names another table may name these with it, but the store finds its own index.
    declareProperty("pshoworder", "");
    declareProperty("pquickseek", false);
    if (!pshowform_.isEmpty())
        tip(station().text("按滑鼠二下可瀏覽資料", "Browsable data under the mouse two"));
}

fgetkey& fgetkey::mainKey() {
    pmainkey_ = true;
    return *this;
}

fgetkey& fgetkey::allowsUnknown() {
    allowsUnknown_ = true;
    return *this;
}

bool fgetkey::takesInput() const {
    return getkey::takesInput() && (!pmainkey_ || form().mode() == EditMode::Add);
}

bool fgetkey::exists(const QString& code) const {
    Store& store = station().store();
    if (!isBare())
        return store.contains(pshowselect_, pshowkey_, code);
    if (isColumn() || !station().settings().isOn(setting::gridCodesMatchByBeginning))
        return store.contains(pshowselect_, pshowkey_, code.trimmed());
    const TableDefinition& table = store.catalogue().table(pshowselect_);
    const QString sql = "select 1 from %1 where instr(%2, ?) = 1";
    return store.selectFirst(sql.arg(table.name, table.columns->field(pshowkey_).name), {code}).has_value();
}

bool fgetkey::check() {
    if (isBlank())
        return true;
    const bool found = exists(text());
    if (pmainkey_) {
        if (found)
            stop(station(), "此編號已存在檔內", "This number already exists within the file");
        return !found;
    }
    // A bare box is looked up without its leading blanks, so it must not keep them.
    if (found && isBare() && text() != text().trimmed())
        setValue(text().trimmed());
    if (found || allowsUnknown_ || (!pexitcond_.isEmpty() && form().runSiteCommand(pexitcond_).flag()))
        return true;
    stop(station(), "此資料不在檔內", "Numbers are not file");
    return false;
}

bool fgetkey::doubleClicked() {
    if (pshowform_.isEmpty())
        return false;
    // The chosen code is checked once, when the box is left, as a typed one is.
    if (const auto code = pick(pshowform_, lineEdit()->text()))
        propose(*code);
    return true;
}

bool fgetkey::KeyPress(const QKeyEvent& key) {
    return getkey::KeyPress(key) || (key.key() == Qt::Key_F2 && DblClick());
}

bool fgetkey::RightClick() {
    return isBare() || getkey::RightClick();
}

void fgetkey::textTyped() {
    QLineEdit* edit = lineEdit();
    if (station().settings().isOn(setting::codesInCapitals)) {
        const int caret = edit->cursorPosition();
        edit->setText(edit->text().toUpper());
        edit->setCursorPosition(caret);
    }
    getkey::textTyped();
}

QString* fgetkey::textProperty(const QString& name) {
    return name == "pshowform"     ? &pshowform_
           : name == "pshowselect" ? &pshowselect_
           : name == "pshowkey"    ? &pshowkey_
           : name == "pexitcond"   ? &pexitcond_
                                   : nullptr;
}

std::optional<Value> fgetkey::getProperty(const QString& name) {
    if (const QString* text = textProperty(name))
        return *text;
    return name == "pmainkey" ? Value(pmainkey_) : getkey::getProperty(name);
}

bool fgetkey::putProperty(const QString& name, const Value& value) {
    QString* text = textProperty(name);
    if (text)
        *text = value.text().trimmed();
    return text || getkey::putProperty(name, value);
}

} // namespace nv
