#include "Vostrel/services/keyboardeventmonitor.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

using namespace Vostrel;

TEST(KeyboardEventMonitorTest, RepeatsReachTextInputsAndPlainArrowsOnly)
{
    QLineEdit line;
    QTextEdit editable;
    QTextEdit readOnly;
    readOnly.setReadOnly(true);
    QPushButton button;
    QComboBox fixed;
    QComboBox editableCombo;
    editableCombo.setEditable(true);
    struct Press
    {
        int key;
        bool repeat;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    auto press = [](int key, bool repeat, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return Press{key, repeat, modifiers}; };
    const struct
    {
        const char *what;
        Press press;
        const QWidget *focus;
        bool delivered;
    } cases[] = {
        {"a first press", press(Qt::Key_A, false), &button, true},
        {"a repeat on a button", press(Qt::Key_A, true), &button, false},
        {"a repeat without focus", press(Qt::Key_A, true), nullptr, false},
        {"a repeat in a line edit", press(Qt::Key_A, true), &line, true},
        {"a repeat in an editable text", press(Qt::Key_Backspace, true), &editable, true},
        {"a repeat in read-only text", press(Qt::Key_A, true), &readOnly, false},
        {"a fixed combo box", press(Qt::Key_A, true), &fixed, false},
        {"an editable combo box", press(Qt::Key_A, true), &editableCombo, true},
        {"a plain arrow repeat", press(Qt::Key_Down, true), &button, true},
        {"a keypad arrow repeat", press(Qt::Key_Up, true, Qt::KeypadModifier), nullptr, true},
        {"a shifted arrow repeat", press(Qt::Key_Left, true, Qt::ShiftModifier), &button, false},
    };
    for (const auto &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.press.key, c.press.modifiers, QString(), c.press.repeat);
        EXPECT_EQ(KeyboardEventMonitor::shouldDeliver(event, c.focus), c.delivered) << c.what;
    }
}
