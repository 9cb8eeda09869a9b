#include "classes/controls/box_entry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace nv {
namespace {

// Switching only when it changes spares the box the work of setting itself up again.
template <class Box>
void allowTyping(Box& box, bool takesInput) {
    if (box.isReadOnly() == takesInput)
        box.setReadOnly(!takesInput);
}

/// A drop-down that offers its list only has no text to type.
void allowTyping(QComboBox& box, bool takesInput) {
    if (box.isEditable())
        allowTyping(*box.lineEdit(), takesInput);
}

} // namespace

template <class Box>
BoxEntry<Box>::BoxEntry(stdforms& form, const QString& className, const QString& field, const QString& caption,
                        Box* box)
    : Entry(form, className, field, caption), box_(box) {
    setWidget(box_);
    makeLabel();
}

template <class Box>
void BoxEntry<Box>::showInputState(bool takesInput) {
    Entry::showInputState(takesInput);
    allowTyping(*box_, takesInput);
}

template class BoxEntry<QComboBox>;
template class BoxEntry<QLineEdit>;
template class BoxEntry<QPlainTextEdit>;
template class BoxEntry<QSpinBox>;

} // namespace nv
