#pragma once

#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

// A notice that does not make its caller wait: an OK box, not modal, on the
// user-interface thread, with the system's button caption and font. It
// comes up over the window given as its owner, and as every dialog of the
// program over the graph menu and the alarms (StandDialogsAboveProgramWindows),
// but not over the boxes opened after it, which ask or tell something of
// their own. The owner keeps the object; closing or destroying it closes a
// box that is still shown.
class CAsyncMsgBox
{
public:
    // Texts longer than this are cut.
    static constexpr int kMaxTextLength = 254;

    CAsyncMsgBox() = default;
    ~CAsyncMsgBox();
    CAsyncMsgBox(const CAsyncMsgBox&) = delete;
    CAsyncMsgBox& operator=(const CAsyncMsgBox&) = delete;

    // Copies the texts (cut to kMaxTextLength characters), shows the box over
    // window (none: a window of its own) and returns at once. A box of an
    // earlier call that is still shown is closed.
    void Show(const QString& text, const QString& caption, QWidget* window = nullptr);
    // Gives a box still shown new texts where it stands, as at a language
    // switch: the box is not made anew, so a switch that is still telling
    // its owner's children meets no child that went.
    void Retext(const QString& text, const QString& caption);
    void Close();
    bool IsShown() const;

    const QString& Text() const { return m_text; }
    const QString& Caption() const { return m_caption; }
    // The box while it is shown, else nullptr.
    QMessageBox* Box() const;

private:
    QString m_text;
    QString m_caption;
    QPointer<QMessageBox> m_box;
};
