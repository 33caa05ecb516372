/*
 * Keeps at most one message box alive through a guarded pointer, which becomes null by itself when
 * the box is deleted, be it by Close(), by its parent window or after the user dismisses it.
 */
#include "platform/CAsyncMsgBox.h"

#include "platform/TextCut.h"

#include <QMessageBox>

CAsyncMsgBox::~CAsyncMsgBox()
{
    Close();
}

void CAsyncMsgBox::Show(const QString& text, const QString& caption, QWidget* window)
{
    Close();
    m_text = CutText(text, kMaxTextLength);
    m_caption = CutText(caption, kMaxTextLength);
    auto* box = new QMessageBox(QMessageBox::NoIcon, m_caption, m_text, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    m_box = box;
    box->show();
}

void CAsyncMsgBox::Retext(const QString& text, const QString& caption)
{
    m_text = CutText(text, kMaxTextLength);
    m_caption = CutText(caption, kMaxTextLength);
    if (m_box) {
        m_box->setText(m_text);
        m_box->setWindowTitle(m_caption);
    }
}

void CAsyncMsgBox::Close()
{
    delete m_box.data();
}

bool CAsyncMsgBox::IsShown() const
{
    // A dismissed box is hidden at once but deleted only from the event loop, so a non-null
    // pointer alone does not mean shown.
    return m_box && m_box->isVisible();
}

QMessageBox* CAsyncMsgBox::Box() const
{
    return IsShown() ? m_box.data() : nullptr;
}
