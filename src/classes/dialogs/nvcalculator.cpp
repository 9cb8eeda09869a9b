/*
 * Feeds mouse clicks and keystrokes as one-character codes to a single Calculator, which holds all
 * the state. The keypad's lambdas and KeyPress both end in calculator_.press, and the two text
 * lines and the copy button read their values back from the same object. A new operation therefore
 * needs a code that Calculator understands, plus a button, a key or both.
 */
#include "classes/dialogs/nvcalculator.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>

namespace nv {

nvcalculator::nvcalculator(const Opening& opening)
    : stdforms(opening, opening.desk.station().text("計算機", "Calculator")) {
    setKind(WindowKind::Floating);
    showCloseBox();
    slabel& display = label({}).showing([this] { return calculator_.display(); }).named("display");
    QFont large = display.widget()->font();
    large.setPixelSize(22);
    display.widget()->setFont(large);
    // The blank keeps the line's height while nothing is pending.
    body().card().lineAtRight(note({}).showing([this] { return ' ' + calculator_.pending(); })).lineAtRight(display);
    declareKeys();

    // Copies the number itself, not the text of the display. KeyPress reaches it by clicking the
    // button, so mouse and Ctrl+C share one path.
    const auto copy = [this] { QApplication::clipboard()->setText(calculator_.number().toString()); };
    footer().line({&button("copybtn", "複製", copy).icon("copy_row").tip("複製結果 (Ctrl+C)")},
                  {&cancelButton("離開")});
}

void nvcalculator::declareKeys() {
    constexpr int keysInRow = 4;
    // The order here is the layout, read row by row. A caption may differ from the code it sends:
    // "÷" sends '/' and "×" sends '*'.
    const std::pair<const char*, char> keys[] = {{"C", Calculator::clearAll},
                                                 {"CE", Calculator::clearEntry},
                                                 {"%", '%'},
                                                 {"÷", '/'}, //
                                                 {"7", '7'},
                                                 {"8", '8'},
                                                 {"9", '9'},
                                                 {"×", '*'}, //
                                                 {"4", '4'},
                                                 {"5", '5'},
                                                 {"6", '6'},
                                                 {"-", '-'}, //
                                                 {"1", '1'},
                                                 {"2", '2'},
                                                 {"3", '3'},
                                                 {"+", '+'}, //
                                                 {"±", Calculator::changeSign},
                                                 {"0", '0'},
                                                 {".", '.'},
                                                 {"=", '='}};
    auto* pad = new QGridLayout;
    pad->setSpacing(4);
    body().layout()->addLayout(pad);
    for (const auto& [caption, key] : keys) {
        // The init-capture gives each button its own copy of the code, since the array is gone
        // once this method returns.
        scmdbtn& made = button({}, caption, [this, key = key] { calculator_.press(key); });
        if (key == '=')
            made.prominent();
        made.place();
        made.widget()->setMinimumSize(66, 40);
        made.widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // count() is read before the widget is added, so it equals the key's index. "5" has index
        // 9 and lands in row 9 / 4 = 2, column 9 % 4 = 1.
        pad->addWidget(made.widget(), pad->count() / keysInRow, pad->count() % keysInRow);
    }
}

// Returns true when the key was used and false when it means nothing to the calculator.
bool nvcalculator::KeyPress(const QKeyEvent& key) {
    static const std::map<int, char> special{{Qt::Key_Return, '='},
                                             {Qt::Key_Enter, '='},
                                             {Qt::Key_Backspace, Calculator::backspace},
                                             {Qt::Key_Delete, Calculator::clearEntry},
                                             {Qt::Key_C, Calculator::clearAll}};
    // Must come before the table below: Ctrl+C also carries Qt::Key_C, which would clear
    // everything instead of copying.
    if (key.matches(QKeySequence::Copy))
        return static_cast<scmdbtn&>(control("copybtn")).Click();
    // Keys without a usable character go by key code, the rest by the text they type, so shifted
    // signs work on any keyboard layout. The length test is needed because contains() is true for
    // an empty text, such as that of Shift alone, and front() would then have nothing to read.
    if (special.contains(key.key()))
        calculator_.press(special.at(key.key()));
    else if (key.text().size() == 1 && QString("0123456789.+-*/%=").contains(key.text()))
        calculator_.press(key.text().front().toLatin1());
    else
        return false;
    return true;
}

} // namespace nv
