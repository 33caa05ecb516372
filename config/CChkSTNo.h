#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

// The check button of one station in the station dialogs. It takes over a
// check box of a dialog template, which shows the station number ("07"),
// paints it in the colour of the station's type, draws the number bold while
// the station has a comment (a disabled button is greyed, in normal weight), and, when m_typeMenu is 1, opens the type menu
// on a right click: choosing a type recolours the button, and the last entry
// edits the comment. The owning dialog sets station, type, comment and
// m_typeMenu after attaching, and reads them back when it stores.
class CChkSTNo : public QObject
{
    Q_OBJECT
public:
    CChkSTNo() = default;
    ~CChkSTNo() override;
    CChkSTNo(const CChkSTNo&) = delete;
    CChkSTNo& operator=(const CChkSTNo&) = delete;

    // Takes over a check box (nullptr detaches); m_ticked follows its check
    // mark from now on.
    void Attach(QAbstractButton* button);
    QAbstractButton* Button() const { return m_button; }

    // Sets the check mark and m_ticked together.
    void SetTicked(bool ticked);
    void SetComment(const QString& comment);
    // m_typeLabel := the name of m_type; also repaints the button, so a type
    // set directly shows with its colour.
    void UpdateTypeLabel();
    // Bold while there is a comment and the button is enabled, normal
    // weight otherwise.
    void UpdateFont();
    // m_typeLabel, and ":" and the comment when there is one.
    QString ToolTipText() const;

    // What a type menu command does: a type command sets the type, the
    // comment command asks for the comment in the comment dialog.
    void OnTypeCommand(int commandId);

    int m_ticked = 0;        // 1 while the box is ticked
    int m_station = 0;       // 0..99
    int m_type = 0;          // StationType
    QString m_typeLabel;     // name of the type; empty for a type outside the seven
    QString m_comment;
    int m_typeMenu = 0;      // 1: a right click opens the type menu
    QFont m_font;            // the button's own font

signals:
    // After the type or the comment changed through the menu.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnRButtonDown(const QPoint& globalPos);
    void UpdateColor();

    QPointer<QAbstractButton> m_button;
};
