#include "classes/controls/getkey.h"

#include "classes/controls/edit_menu.h"
#include "classes/controls/shown_text.h"
#include "classes/forms/stdforms.h"
#include "platform/values/big5.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace nv {
namespace {

/// An input method left in full-width mode gives "１２．５" for "12.5".
QString halfWidth(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

} // namespace

void limitWidth(QLineEdit* edit, int bytes) {
    const QString text = edit->text();
    if (big5::width(text) <= bytes)
        return;
    const QString tail = big5::cut(text.mid(edit->cursorPosition()), bytes);
    const QString head = big5::cut(text.left(edit->cursorPosition()), bytes - big5::width(tail));
    edit->setText(head + tail);
    edit->setCursorPosition(static_cast<int>(head.size()));
}

getkey::getkey(stdforms& form, const QString& field, const QString& caption, const QString& className)
    : BoxEntry(form, className, field, caption, new QLineEdit) {
    declareProperty("pcalenform", "nvcalendar");
    declareProperty("pphotoform", "nvphoto");
    box_->setTextMargins(3, 0, 3, 0);
    QObject::connect(box_, &QLineEdit::textEdited, box_, [this] { textTyped(); });
}

getkey& getkey::secret() {
    box_->setEchoMode(QLineEdit::Password);
    return *this;
}

getkey& getkey::calendar() {
    penablecalendar_ = true;
    with(form()
             .iconButton(name() + "_calendar", "calendar", "萬年曆", [this] { chooseDate(); })
             .keepsEdit()
             .enabledWhen([this] { return takesInput(); }));
    return *this;
}

getkey& getkey::onTyping(std::function<void(const QString&)> handler) {
    typing_ = std::move(handler);
    return *this;
}

void getkey::place() {
    Entry::place();
    if (field().isNumber())
        box_->setAlignment(Qt::AlignRight);
}

void getkey::becomeColumn(Cursor& rows, Action stored) {
    Entry::becomeColumn(rows, std::move(stored));
    if (field().isNumber())
        box_->setAlignment(Qt::AlignRight);
}

void getkey::textTyped() {
    markTyped();
    justEntered_ = false;
    if (field().type == FieldType::Character && !isPath())
        limitWidth(box_, field().width);
    showWholePath();
    if (typing_)
        form().act([this] { typing_(box_->text()); });
}

Value getkey::typedValue() const {
    if (field().type == FieldType::Date) {
        const DateFormat format = station().dateFormat();
        if (const auto date = Date::parse(halfWidth(box_->text()), format))
            return *date;
        throw Refusal("W日期不正確,請依此格式輸入:" + station().today().toString(format));
    }
    if (!field().isNumber())
        return box_->text();
    const QString digits = halfWidth(box_->text());
    const auto number = digits.isEmpty() ? Decimal() : Decimal::parse(digits);
    if (!number)
        throw Refusal("W請輸入數字");
    if (!numberMask().isSet())
        return *number;
    const Decimal rounded = number->rounded(numberMask().decimals);
    if (numberMask().isTooWideFor(rounded))
        throw Refusal(QString("W數值 %1 超出此欄可輸入的 %2 位數").arg(digits).arg(numberMask().wholeDigits));
    return rounded;
}

void getkey::show(const Value& value) {
    const QString text = shownText(value, shownMask(value), station().dateFormat());
    if (text != box_->text())
        box_->setText(text);
    // A text longer than its box shows its beginning, also once the clerk has typed to its end and left.
    if (!box_->hasFocus() && box_->cursorPosition() != 0)
        box_->setCursorPosition(0);
    showWholePath();
}

NumberMask getkey::shownMask(const Value& value) const {
    if (numberMask().isSet() || value.kind() != Value::Kind::Number || !field().isNumber())
        return numberMask();
    // Without a mask a number shows its field's decimals, as a list column does, but never hides a figure typed.
    const QString figures = value.number().toString();
    const qsizetype point = figures.indexOf('.');
    const int own = point < 0 ? 0 : static_cast<int>(figures.size() - point - 1);
    return NumberMask::plain(std::max(field().decimals, own));
}

void getkey::showWholePath() {
    // A path may be longer than any box, which then shows its start: its tip shows the whole. A tip that the window
    // or the site's program gave the box stays.
    if (!isPath() || box_->toolTip() != pathTip_)
        return;
    pathTip_ = box_->text();
    box_->setToolTip(pathTip_);
}

void getkey::GotFocus(Arrival arrival) {
    const bool wasBlank = isBlank();
    Entry::GotFocus(arrival);
    if (arrival == Arrival::Back)
        return;
    const bool typedAfresh = !field().isText() || isTimeOfDay();
    const bool preset = wasBlank && !isBlank();
    justEntered_ = preset || (typedAfresh && (arrival != Arrival::Mouse || wasBlank));
    // What the box has put in itself on entry is there to be typed over.
    if (wasBlank)
        box_->selectAll();
    else
        box_->end(false);
}

void getkey::refused() {
    justEntered_ = false;
    box_->selectAll();
}

bool getkey::KeyPress(const QKeyEvent& key) {
    if (Entry::KeyPress(key))
        return true;
    // The first figure typed into a number or a date begins a new one; any other key starts to correct the old.
    const bool printable = !key.text().isEmpty() && key.text().front().isPrint();
    if (key.key() != Qt::Key_Shift && std::exchange(justEntered_, false) && printable)
        box_->selectAll();
    return false;
}

bool getkey::RightClick() {
    if (Entry::RightClick())
        return true;
    showEditMenu(form());
    return true;
}

bool getkey::doubleClicked() {
    if (Entry::doubleClicked())
        return true;
    if (penablecalendar_)
        chooseDate();
    else if (penablephoto_)
        choosePhoto();
    else if (penableexcel_)
        openWorkbook();
    return penablecalendar_ || penablephoto_ || penableexcel_;
}

void getkey::chooseDate() {
    const auto chosen = form().run(property("pcalenform").text(), {.arguments = {value()}});
    if (chosen && !chosen->isEmpty())
        enter(*chosen);
}

std::optional<QString> getkey::namedOrChosenFile() {
    const QString named = box_->text().trimmed();
    return named.isEmpty() ? station().ports().dialogs.chooseFileToOpen({}) : named;
}

void getkey::choosePhoto() {
    const QString start = namedOrChosenFile().value_or(QString());
    if (const auto path = form().run(property("pphotoform").text(), {.arguments = {start}}))
        enter(path->text().trimmed());
}

void getkey::openWorkbook() {
    const auto file = namedOrChosenFile();
    if (!file)
        return;
    if (!station().ports().documents.open(station().path(*file)))
        throw Refusal("W無法開啟檔案:" + *file);
    enter(*file);
}

bool getkey::putProperty(const QString& name, const Value& value) {
    if (name == "penablecalendar")
        penablecalendar_ = value.flag();
    else if (name == "penablephoto")
        penablephoto_ = value.flag();
    else if (name == "penableexcel")
        penableexcel_ = value.flag();
    else
        return Entry::putProperty(name, value);
    return true;
}

} // namespace nv
