#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;
class QPlainTextEdit;
class QWidget;

// A notice that names every item of a list whole, however long the list is:
// the items stand one to a line under the text, in a list that scrolls once
// they fill the room the screen has. Like CAsyncMsgBox it does not make its
// caller wait, and it comes up over its owner window but not over the boxes
// opened after it. The owner keeps the object; closing or destroying it
// closes a box that is still shown.
class CNoticeListBox
{
public:
    CNoticeListBox() = default;
    ~CNoticeListBox();
    CNoticeListBox(const CNoticeListBox&) = delete;
    CNoticeListBox& operator=(const CNoticeListBox&) = delete;

    // Shows the box over window (none: a window of its own) and returns at
    // once. A box of an earlier call that is still shown is closed.
    void Show(const QString& text, const QStringList& items, const QString& caption, QWidget* window = nullptr);
    void Close();
    bool IsShown() const;

    // The box while it is shown, else nullptr; its list of items.
    QDialog* Box() const;
    QPlainTextEdit* List() const;

private:
    QPointer<QDialog> m_box;
    QPointer<QPlainTextEdit> m_list;
};
