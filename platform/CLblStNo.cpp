/*
 * Keeps the text and font beside the label, so both stay readable while none is attached or after
 * it is destroyed.
 */
#include "platform/CLblStNo.h"

#include <QLabel>

void CLblStNo::Attach(QLabel* label, int index)
{
    m_label = label;
    m_index = index;
    if (label)
        m_text = label->text();
}

void CLblStNo::SetWindowText(const QString& text)
{
    m_text = text;
    if (m_label)
        m_label->setText(text);
}

void CLblStNo::SetFont(const QFont& font)
{
    m_font = font;
    m_hasFont = true;
    if (m_label)
        m_label->setFont(font);
}
