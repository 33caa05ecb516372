#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

// An up-down button pair that steps a number within a range and writes it
// into its buddy edit, as the Windows spin button with a buddy does. The
// buddy's text is the position: typing into it moves the position too.
class CSpinButtonCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    // The up button steps toward upper, also when upper is below lower.
    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

    // Clamps pos to the range and writes it to the buddy.
    void SetPos(int pos);
    // The buddy's number when it holds one, else the last position set.
    int GetPos() const;

    // A QLineEdit (or any widget with a text); the arrow keys in it step too.
    void SetBuddy(QWidget* buddy);
    QWidget* GetBuddy() const { return m_buddy; }

signals:
    // After a step by the buttons or the arrow keys.
    void posChanged(int pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int direction);
    int Clamp(int pos) const;

    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    QPointer<QWidget> m_buddy;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
