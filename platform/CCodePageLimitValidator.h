#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>

class QLineEdit;

// Limits a line edit to the bytes that a file's text buffer holds in the
// file's code page, counted as the user types: what an insertion adds beyond
// the limit is dropped from its end, as an edit with a text limit does. A text
// that was already longer when it was set (from an older file) is shown whole
// and may only get shorter. Characters the code page lacks count as one byte
// here; the dialog refuses them when it stores the text.
class CCodePageLimitValidator : public QValidator
{
    Q_OBJECT
public:
    // codePage may be kSystemCodePage; it is resolved once, here. The
    // validator belongs to the edit and is installed on it.
    CCodePageLimitValidator(int maxBytes, int codePage, QLineEdit* edit);

    State validate(QString& input, int& pos) const override;

    // Sets the edit's text as it stands, also when it is longer than the limit.
    void SetText(const QString& text);

    int MaxBytes() const { return m_maxBytes; }
    int CodePage() const { return m_codePage; }

private:
    int Bytes(const QString& text) const;

    int m_maxBytes;
    int m_codePage;
    QPointer<QLineEdit> m_edit;
    QString m_accepted;     // the text the edit holds
    bool m_setting = false; // SetText is under way
};

// Installs a limit on edit, keeping its text; nullptr for a null edit.
CCodePageLimitValidator* LimitEditBytes(QLineEdit* edit, int maxBytes, int codePage);

// Sets an edit's text through its limit when it has one, so that a text
// longer than the limit is shown whole; a plain setText otherwise.
void SetLimitedEditText(QLineEdit* edit, const QString& text);
