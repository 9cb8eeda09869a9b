#include "classes/controls/entry.h"

#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"
#include "platform/values/big5.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace nv {
namespace {

/// Text fields of this many bytes and more fill their place in a row, so that the rows end in one line.
constexpr int fillingBytes = 20;

void runAll(const std::vector<Action>& actions) {
    for (const Action& action : actions)
        action();
}

/// A time of day as it is stored, with two figures to each part; nothing when the text is no time.
std::optional<QString> parsedTime(const QString& typed) {
    static const QRegularExpression pattern(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)");
    const QRegularExpressionMatch parts = pattern.match(typed.normalized(QString::NormalizationForm_KC).trimmed());
    if (!parts.hasMatch())
        return std::nullopt;
    const bool seconds = parts.hasCaptured(3);
    const QTime time(parts.captured(1).toInt(), parts.captured(2).toInt(), seconds ? parts.captured(3).toInt() : 0);
    if (!time.isValid())
        return std::nullopt;
    return time.toString(seconds ? "HH:mm:ss" : "HH:mm");
}

} // namespace

Entry::Entry(stdforms& form, const QString& className, const QString& field, const QString& caption)
    : ControlOf(form, className, field.section(' ', 0, 0), caption), fieldName_(name()), cursor_(form.record()) {
    declareProperty("pshowrow", stdforms::pickListRow);
    declareProperty("pshowcol", stdforms::pickListColumn);
    if (field.contains(' ')) {
        ownField_ = Field::parse(field);
        ownValue_ = ownField_->emptyValue();
    }
}

Entry& Entry::in(Cursor& cursor) {
    cursor_ = &cursor;
    return *this;
}

Entry& Entry::computedBy(std::function<Value(const Row&)> compute) {
    compute_ = std::move(compute);
    return *this;
}

Entry& Entry::initial(const Value& value) {
    store(value);
    return *this;
}

Entry& Entry::readOnly() {
    readOnly_ = true;
    return *this;
}

Entry& Entry::readOnlyWhen(Condition condition) {
    readOnlyWhen_ = std::move(condition);
    return *this;
}

Entry& Entry::readOnlyIn(std::function<bool(const Row&)> test) {
    readOnlyIn_ = std::move(test);
    return *this;
}

Entry& Entry::chars(int bytes) {
    chars_ = bytes;
    return *this;
}

Entry& Entry::mask(const QString& picture) {
    mask_ = NumberMask::of(picture);
    return *this;
}

Entry& Entry::phrases() {
    phrases_ = true;
    return *this;
}

Entry& Entry::todayWhenEmpty() {
    todayWhenEmpty_ = true;
    return *this;
}

Entry& Entry::holdsPath() {
    holdsPath_ = true;
    return *this;
}

Entry& Entry::skipped() {
    skipped_ = true;
    return *this;
}

Entry& Entry::timeOfDay() {
    timeOfDay_ = true;
    return *this;
}

Entry& Entry::onGotFocus(Action action) {
    gotFocus_.push_back(std::move(action));
    return *this;
}

Entry& Entry::onClick(Action action) {
    clicked_.push_back(std::move(action));
    return *this;
}

void Entry::Click() {
    if (takesInput())
        runAll(clicked_);
}

Entry& Entry::onValid(Condition condition) {
    valid_.push_back(std::move(condition));
    return *this;
}

Entry& Entry::onChange(Action action) {
    changed_.push_back(std::move(action));
    return *this;
}

Entry& Entry::onLeave(Action action) {
    left_.push_back(std::move(action));
    return *this;
}

Entry& Entry::onDoubleClick(Action action) {
    doubleClick_ = std::move(action);
    return *this;
}

Entry& Entry::onKey(Qt::Key key, Action action) {
    keys_[key] = std::move(action);
    return *this;
}

Entry& Entry::onRightClick(Action action) {
    rightClick_ = std::move(action);
    return *this;
}

bool Entry::RightClick() {
    if (!rightClick_ || !takesInput())
        return false;
    rightClick_();
    return true;
}

const Field& Entry::field() const {
    if (ownField_)
        return *ownField_;
    if (!cursor_)
        throw Error("欄位沒有資料來源:" + fieldName_);
    return cursor_->columns().field(fieldName_);
}

Value Entry::value() const {
    if (cursor_)
        return valueIn(std::as_const(*cursor_).current());
    return compute_ ? compute_(Cursor().current()) : ownValue_;
}

Value Entry::valueIn(const Row& row) const {
    if (compute_)
        return compute_(row);
    return ownField_ ? ownValue_ : row[fieldName_];
}

void Entry::store(const Value& value) {
    if (ownField_)
        ownValue_ = ownField_->fitted(value);
    else
        cursor_->current().set(field().name, value);
}

void Entry::setValue(const Value& value) {
    store(value);
    dropEdit();
}

bool Entry::enter(const Value& value) {
    return accept(value);
}

/// Checks the new value, or with none the one in place. A value that is refused is not kept, so that no way out of
/// the window can leave it in the record.
bool Entry::accept(const std::optional<Value>& value) {
    if (value && holdsPath_ && big5::width(value->text().trimmed()) > field().width)
        throw Refusal(QString("W檔案路徑太長,最多%1個字元(中文字算2個)").arg(field().width));
    const Value before = this->value();
    if (value)
        store(timeOfDay_ ? Value(timeIn(*value)) : *value);
    const auto holds = [](const Condition& condition) { return condition(); };
    bool accepted = false;
    const auto takeBack = qScopeGuard([&] {
        if (value && !accepted)
            store(before);
    });
    accepted = check() && std::ranges::all_of(valid_, holds);
    if (!accepted)
        return false;
    dropEdit();
    if (value && (this->value() != before || this->value().text() != before.text())) {
        if (cellStored_)
            cellStored_();
        runAll(changed_);
    }
    return true;
}

void Entry::propose(const Value& value) {
    show(value);
    markTyped();
}

QString Entry::timeIn(const Value& value) const {
    if (value.text().trimmed().isEmpty())
        return {};
    if (const auto time = parsedTime(value.text()))
        return *time;
    throw Refusal("W時間不正確,請依此格式輸入:" + station().now().time().toString("HH:mm:ss"));
}

void Entry::storeChoice() {
    form().act([&] {
        if (takesInput())
            accept(typedValue());
    });
}

bool Entry::isReadOnly() const {
    const bool rowLocks = readOnlyIn_ && cursor_ && readOnlyIn_(std::as_const(*cursor_).current());
    return rowLocks || readOnly_ || compute_ || (readOnlyWhen_ && readOnlyWhen_());
}

bool Entry::isReadOnlyIn(const Row& row) const {
    return readOnly_ || compute_ || (readOnlyWhen_ && readOnlyWhen_()) || (readOnlyIn_ && readOnlyIn_(row));
}

bool Entry::takesInput() const {
    return form().isEditing() && isEnabled() && !isReadOnly();
}

int Entry::bytesWide() const {
    if (chars_ > 0)
        return chars_;
    switch (field().type) {
    case FieldType::Date:
    case FieldType::Integer:
        return 10;
    case FieldType::Logical:
        return 2;
    case FieldType::Memo:
        return 40;
    default:
        return field().width;
    }
}

void Entry::becomeColumn(Cursor& rows, Action stored) {
    cursor_ = &rows;
    cellStored_ = std::move(stored);
}

void Entry::place() {
    Control::place();
    fitWidth();
}

void Entry::fitWidth() {
    const int bytes = bytesWide();
    widget()->setFixedHeight(theme::lineHeight);
    if (hasOwnWidth() || bytes < fillingBytes) {
        widget()->setFixedWidth(theme::widthOf(bytes));
    } else {
        widget()->setMinimumWidth(theme::widthOf(bytes < 40 ? 16 : 24));
        widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void Entry::refresh() {
    Control::refresh();
    if (!takesInput())
        typed_ = false;
    showInputState(takesInput());
    if (!typed_)
        show(value());
}

void Entry::showInputState(bool takesInput) {
    const QColor wanted = takesInput ? QColor(Qt::white) : theme::lockedBox;
    QPalette palette = widget()->palette();
    if (palette.color(QPalette::Active, QPalette::Base) == wanted)
        return;
    palette.setColor(QPalette::Active, QPalette::Base, wanted);
    palette.setColor(QPalette::Inactive, QPalette::Base, wanted);
    widget()->setPalette(palette);
}

bool Entry::When() {
    return isVisible() && takesInput();
}

bool Entry::Valid() {
    if (!takesInput())
        return true;
    bool accepted = false;
    const auto markRefusal = qScopeGuard([&] {
        if (!accepted)
            refused();
    });
    accepted = accept(typed_ ? std::optional(typedValue()) : std::nullopt);
    if (!accepted)
        return false;
    runAll(left_);
    return true;
}

void Entry::GotFocus(Arrival arrival) {
    Control::GotFocus(arrival);
    if (arrival == Arrival::Back || !takesInput())
        return;
    if (todayWhenEmpty_ && isBlank())
        enter(station().today());
    runAll(gotFocus_);
}

void Entry::dropEdit() {
    typed_ = false;
    show(value());
}

bool Entry::KeyPress(const QKeyEvent& key) {
    const auto found = keys_.find(key.key());
    if (found == keys_.end() || !takesInput())
        return false;
    if (!typed_ || accept(typedValue()))
        found->second();
    return true;
}

bool Entry::DblClick() {
    if (!takesInput())
        return false;
    if (!doubleClick_)
        return doubleClicked();
    doubleClick_();
    return true;
}

std::optional<Value> Entry::pick(const QString& pickList, const Value& start) {
    return form().pick(pickList, start, property("pshowrow").integer(), property("pshowcol").integer());
}

bool Entry::doubleClicked() {
    if (!phrases_)
        return false;
    const QString written = (typed_ ? typedValue() : value()).text().trimmed();
    if (const auto phrase = pick("seekphra", written))
        enter(written + phrase->text().trimmed());
    return true;
}

std::optional<Value> Entry::getProperty(const QString& name) {
    if (name == "value")
        return value();
    if (name == "readonly")
        return isReadOnly();
    if (name == "penablephrase")
        return phrases_;
    return Control::getProperty(name);
}

bool Entry::putProperty(const QString& name, const Value& value) {
    if (name == "value")
        setValue(value);
    else if (name == "readonly")
        readOnly_ = value.flag();
    else if (name == "penablephrase")
        phrases_ = value.flag();
    else
        return Control::putProperty(name, value);
    return true;
}

} // namespace nv
