#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

// Answers the next modal window (a message box or a dialog) once it shows,
// keeping its text, so that a test can run what asks the user.
class BoxAnswer
{
public:
    static constexpr int kPollMs = 5;

    // buttonId: the message-box button to press (IDYES, IDNO, ...); 0 closes
    // a dialog through its own reject().
    explicit BoxAnswer(int buttonId, std::function<void(QWidget*)> inspect = {})
        : m_buttonId(buttonId), m_inspect(std::move(inspect))
    {
        m_timer.setInterval(kPollMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    int Count() const { return m_count; }
    const QString& Text() const { return m_text; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last)
            return;
        m_last = modal;
        ++m_count;
        if (m_inspect)
            m_inspect(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_text = box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->property("msgBoxId").toInt() == m_buttonId) {
                    button->click();
                    return;
                }
            }
            box->buttons().constLast()->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            m_text = dialog->windowTitle();
            dialog->reject();
        }
    }

    int m_buttonId;
    std::function<void(QWidget*)> m_inspect;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_count = 0;
    QString m_text;
};
