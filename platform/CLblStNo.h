#pragma once

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QString>

// A station label of the group dialogs: a static text of a dialog template
// that the dialog attaches at its position (0..159) and whose text and font
// it sets. It draws nothing itself.
class CLblStNo
{
public:
    CLblStNo() = default;
    CLblStNo(const CLblStNo&) = delete;
    CLblStNo& operator=(const CLblStNo&) = delete;

    // Takes over the label; a null label leaves this one detached.
    void Attach(QLabel* label, int index);
    QLabel* Label() const { return m_label; }

    void SetWindowText(const QString& text);
    QString GetWindowText() const { return m_text; }

    // Gives the label a font of its own.
    void SetFont(const QFont& font);
    bool HasFont() const { return m_hasFont; }
    const QFont& Font() const { return m_font; }

    int m_index = -1;      // position among the labels of the dialog
    QString m_text;        // the text shown
    QString m_tipText;     // the text of its tool tip

private:
    QPointer<QLabel> m_label;
    QFont m_font;
    bool m_hasFont = false;
};
