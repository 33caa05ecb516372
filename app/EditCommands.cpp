/*
 * Sends an edit command to whichever text widget has the keyboard focus, and does nothing for
 * other widgets.
 */
#include "app/EditCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void RunEditCommand(int commandId)
{
    QWidget* focus = QApplication::focusWidget();
    // A combo box that is not editable has no line edit; it stays the focus and matches none of
    // the casts below.
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    auto run = [commandId](auto* edit) {
        switch (commandId) {
        case kEditUndo: edit->undo(); break;
        case kEditCut: edit->cut(); break;
        case kEditCopy: edit->copy(); break;
        // Any id other than the three above pastes, so callers must pass only the four edit
        // commands.
        default: edit->paste(); break;
        }
    };
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        run(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        run(plain);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        run(text);
}
