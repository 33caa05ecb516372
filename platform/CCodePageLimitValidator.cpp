/*
 * Limits a line edit by the byte length of its text in a code page. validate() compares each
 * proposed text with m_accepted, which follows the edit's textChanged signal, and accepts, trims
 * or rejects it. SetText() raises m_setting around its call so that texts set by the program pass
 * unchecked.
 */
#include "platform/CCodePageLimitValidator.h"

#include "platform/CodePage.h"
#include "platform/CodePageText.h"

#include <QLineEdit>

CCodePageLimitValidator::CCodePageLimitValidator(int maxBytes, int codePage, QLineEdit* edit)
    : QValidator(edit),
      m_maxBytes(maxBytes),
      m_codePage(codePage == kSystemCodePage ? SystemCodePage() : codePage),
      m_edit(edit),
      m_accepted(edit ? edit->text() : QString())
{
    if (!edit)
        return;
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    edit->setValidator(this);
}

int CCodePageLimitValidator::Bytes(const QString& text) const
{
    return CodePageByteCount(text, m_codePage);
}

QValidator::State CCodePageLimitValidator::validate(QString& input, int& pos) const
{
    if (m_setting || input == m_accepted)
        return Acceptable;
    if (Bytes(input) <= m_maxBytes)
        return Acceptable;
    const int before = Bytes(m_accepted);
    // With a limit of 10 and 14 bytes held, an edit down to 13 passes although it is still too
    // long, while a different text of 14 is rejected.
    if (before > m_maxBytes)
        return Bytes(input) < before ? Acceptable : Invalid;
    // What was typed or pasted ends at the cursor; the text before it fit.
    while (pos > 0 && Bytes(input) > m_maxBytes) {
        // A surrogate pair is removed whole, so no half character is left. With a limit of 5
        // single-byte characters, pasting XYZ into abcd after b gives abXYZcd with the cursor at
        // 5; Z and Y go, leaving abXcd.
        const bool pair = pos >= 2 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate();
        const int unit = pair ? 2 : 1;
        input.remove(pos - unit, unit);
        pos -= unit;
    }
    return Bytes(input) <= m_maxBytes ? Acceptable : Invalid;
}

void CCodePageLimitValidator::SetText(const QString& text)
{
    if (!m_edit)
        return;
    m_setting = true;
    m_edit->setText(text);
    m_setting = false;
}

CCodePageLimitValidator* LimitEditBytes(QLineEdit* edit, int maxBytes, int codePage)
{
    return edit ? new CCodePageLimitValidator(maxBytes, codePage, edit) : nullptr;
}

void SetLimitedEditText(QLineEdit* edit, const QString& text)
{
    if (!edit)
        return;
    auto* limit = edit->findChild<CCodePageLimitValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (limit && edit->validator() == limit)
        limit->SetText(text);
    else
        edit->setText(text);
}
