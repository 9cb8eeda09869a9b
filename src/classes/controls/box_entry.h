#pragma once

#include "classes/controls/entry.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace nv {

/// An entry that the clerk types into through one labelled Qt box, which is read-only while the entry takes no input.
template <class Box>
class BoxEntry : public Entry {
protected:
    BoxEntry(stdforms& form, const QString& className, const QString& field, const QString& caption, Box* box);

    void showInputState(bool takesInput) override;

    Box* const box_;
};

extern template class BoxEntry<QComboBox>;
extern template class BoxEntry<QLineEdit>;
extern template class BoxEntry<QPlainTextEdit>;
extern template class BoxEntry<QSpinBox>;

} // namespace nv
