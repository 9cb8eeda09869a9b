#include "classes/controls/choices.h"

#include "classes/controls/getkey.h"
#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace nv {
namespace {

constexpr int arrowWidth = 18;

/// Enter closes an open list also when nothing in it is highlighted, as Escape does: Qt keeps such a list open, and
/// it would swallow every key that the clerk types next, into the following cells.
class ClosesOnEnter : public QObject {
public:
    explicit ClosesOnEnter(QComboBox& box) : QObject(&box), box_(box) { box.view()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || box_.view()->currentIndex().isValid())
            return false;
        box_.hidePopup();
        return true;
    }

private:
    QComboBox& box_;
};
/// Between an option and its note.
constexpr int noteGap = 16;

} // namespace

combo::combo(stdforms& form, const QString& field, const QString& caption, const QStringList& items)
    : BoxEntry(form, "combo", field, caption, new QComboBox) {
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setCompleter(nullptr);
    box_->setMaxVisibleItems(14);
    new ClosesOnEnter(*box_);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setItems(items);
    QObject::connect(box_->lineEdit(), &QLineEdit::textEdited, box_, [this] {
        markTyped();
        if (this->field().type == FieldType::Character)
            limitWidth(box_->lineEdit(), this->field().width);
    });
    QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
        box_->setEditText(box_->itemData(index).toString());
        storeChoice();
    });
}

combo& combo::from(const QString& table, const QString& valueField, const QString& orderBy,
                   const QString& besideField) {
    const TableDefinition& source = station().store().catalogue().table(table);
    const QString sql = "select * from %1 order by %2, rid";
    form().readForControl({sql.arg(source.name, source.columns->field(orderBy).name), {}},
                          [this, valueField, besideField](const Cursor& rows) {
                              box_->clear();
                              for (const Row& row : rows) {
                                  const QString value = row.text(valueField);
                                  box_->addItem(
                                      besideField.isEmpty() ? value : value + "\u3000" + row.text(besideField), value);
                              }
                              box_->view()->setMinimumWidth(box_->view()->sizeHintForColumn(0) + 2 * arrowWidth);
                          });
    return *this;
}

combo& combo::listOnly() {
    box_->setEditable(false);
    return *this;
}

void combo::setItems(const QStringList& items) {
    box_->clear();
    for (const QString& item : items)
        box_->addItem(item, item);
}

QStringList combo::items() const {
    QStringList values;
    for (int index = 0; index < box_->count(); ++index)
        values << box_->itemData(index).toString();
    return values;
}

Value combo::typedValue() const {
    return box_->isEditable() ? box_->currentText() : box_->currentData().toString();
}

void combo::show(const Value& value) {
    const QString text = value.text();
    int index = -1;
    for (int item = box_->count() - 1; item >= 0; --item)
        if (field().fitted(box_->itemData(item).toString()) == value)
            index = item;
    // A stored text that the list no longer offers is still shown.
    if (!box_->isEditable())
        box_->setPlaceholderText(text);
    if (box_->currentIndex() != index)
        box_->setCurrentIndex(index);
    if (box_->isEditable() && box_->currentText() != text)
        box_->setEditText(text);
    // As a text box does, it shows the beginning of a long text once it is left.
    if (box_->isEditable() && !box_->lineEdit()->hasFocus())
        box_->lineEdit()->setCursorPosition(0);
}

void combo::fitWidth() {
    Entry::fitWidth();
    if (box_->minimumWidth() == box_->maximumWidth())
        box_->setFixedWidth(box_->minimumWidth() + arrowWidth);
}

chkbox::chkbox(stdforms& form, const QString& field, const QString& caption)
    : Entry(form, "chkbox", field, caption), box_(new QCheckBox(theme::tidy(caption))) {
    setWidget(box_);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { storeChoice(); });
}

Value chkbox::typedValue() const {
    return field().type == FieldType::Logical ? Value(box_->isChecked()) : Value(box_->isChecked() ? 1 : 0);
}

void chkbox::show(const Value& value) {
    box_->setChecked(value.flag());
}

void chkbox::showCaption() {
    box_->setText(theme::tidy(caption()));
}

void chkbox::fitWidth() {
    box_->setFixedHeight(theme::lineHeight);
    box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

opkey::opkey(stdforms& form, const QString& field, const QString& caption, const QStringList& options)
    : Entry(form, "opkey", field, caption) {
    setWidget(new QWidget);
    makeLabel();
    group_ = new QButtonGroup(widget());
    group_->setExclusive(false); // An exclusive group could not show "none".
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const QString& option : options) {
        auto* button = new QRadioButton(theme::tidy(option));
        button->setFixedHeight(theme::lineHeight);
        group_->addButton(button, optionCount() + 1);
        layout->addWidget(button);
    }
    QObject::connect(group_, &QButtonGroup::idClicked, widget(), [this](int option) {
        show(option);
        storeChoice();
    });
    if (field.contains(' '))
        initial(1);
}

opkey& opkey::stacked() {
    auto* layout = static_cast<QBoxLayout*>(widget()->layout());
    layout->setDirection(QBoxLayout::TopToBottom);
    layout->setSpacing(0);
    return *this;
}

opkey& opkey::noted(const QStringList& notes) {
    stacked();
    auto* layout = static_cast<QBoxLayout*>(widget()->layout());
    int widest = 0;
    for (QAbstractButton* button : group_->buttons())
        widest = std::max(widest, button->sizeHint().width());
    for (int option = 1; option <= optionCount(); ++option) {
        QAbstractButton* button = group_->button(option);
        layout->removeWidget(button);
        button->setMinimumWidth(widest);
        auto* line = new QHBoxLayout;
        line->setSpacing(noteGap);
        line->addWidget(button);
        auto* note = new QLabel(notes.value(option - 1));
        note->setFixedHeight(theme::lineHeight);
        theme::setTextColour(note, theme::mutedInk);
        line->addWidget(note);
        line->addStretch();
        layout->insertLayout(option - 1, line);
    }
    return *this;
}

int opkey::optionCount() const {
    return static_cast<int>(group_->buttons().size());
}

Value opkey::typedValue() const {
    for (QAbstractButton* button : group_->buttons())
        if (button->isChecked())
            return group_->id(button);
    return 0;
}

void opkey::show(const Value& value) {
    for (QAbstractButton* button : group_->buttons())
        button->setChecked(group_->id(button) == value.integer());
}

void opkey::fitWidth() {
    widget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void opkey::GotFocus(Arrival arrival) {
    Entry::GotFocus(arrival);
    group_->button(std::clamp(integer(), 1, optionCount()))->setFocus(Qt::TabFocusReason);
}

bool opkey::KeyPress(const QKeyEvent& key) {
    const bool back = key.key() == Qt::Key_Left || key.key() == Qt::Key_Up;
    if (!back && key.key() != Qt::Key_Right && key.key() != Qt::Key_Down)
        return Entry::KeyPress(key);
    const int option = std::clamp(integer() + (back ? -1 : 1), 1, optionCount());
    if (takesInput() && enter(option))
        group_->button(option)->setFocus(Qt::TabFocusReason);
    return true;
}

spin::spin(stdforms& form, const QString& field, const QString& caption, int lowest, int highest)
    : BoxEntry(form, "spin", field, caption, new QSpinBox) {
    box_->setRange(lowest, highest);
    box_->setAlignment(Qt::AlignRight);
    QObject::connect(box_, &QSpinBox::valueChanged, box_, [this] { markTyped(); });
}

Value spin::typedValue() const {
    return box_->value();
}

void spin::show(const Value& value) {
    const QSignalBlocker quiet(box_);
    if (box_->value() != value.integer())
        box_->setValue(value.integer());
}

void spin::fitWidth() {
    const int digits = static_cast<int>(QString::number(box_->maximum()).size());
    box_->setFixedSize(theme::widthOf(std::max(digits, 2)) + arrowWidth, theme::lineHeight);
}

void spin::GotFocus(Arrival arrival) {
    Entry::GotFocus(arrival);
    box_->selectAll();
}

} // namespace nv
