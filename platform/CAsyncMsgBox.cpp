#include "platform/CAsyncMsgBox.h"

#include <QMessageBox>

namespace {

// Cuts at a character boundary: half of a surrogate pair is never kept.
QString Cut(const QString& text)
{
    if (text.size() <= CAsyncMsgBox::kMaxTextLength)
        return text;
    qsizetype length = CAsyncMsgBox::kMaxTextLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

CAsyncMsgBox::~CAsyncMsgBox()
{
    Close();
}

void CAsyncMsgBox::Show(const QString& text, const QString& caption)
{
    Close();
    m_text = Cut(text);
    m_caption = Cut(caption);
    auto* box = new QMessageBox(QMessageBox::NoIcon, m_caption, m_text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    m_box = box;
    box->show();
}

void CAsyncMsgBox::Close()
{
    delete m_box.data();
}

bool CAsyncMsgBox::IsShown() const
{
    return m_box && m_box->isVisible();
}

QMessageBox* CAsyncMsgBox::Box() const
{
    return IsShown() ? m_box.data() : nullptr;
}
