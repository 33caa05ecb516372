#pragma once

#include "platform/CTemplateDialog.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>

// The small window of one demand or power-factor alarm ("警報"): its text
// flashes white on red and black on white every 500 ms while it is open.
// The graph menu window owns it; closing it destroys it, and the next alarm
// check opens it again while the condition holds.
class CGraphAlarm : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 410;
    static constexpr int kFlashMs = 500;
    static constexpr int kFontPixels = 24;
    static constexpr int kTextMargin = 10;

    explicit CGraphAlarm(QWidget* owner);

    // Stores the alarm and builds its text. stationType: the StationType of
    // the station (a QZ5P main unit is shown as "(M)").
    void SetAlarm(int kind, int number, int isGroup, int stationType);
    // One flash: the colours change over.
    void OnTimer();

    int m_alarmId = 0;
    QColor m_textColour = Qt::white;
    QColor m_backColour = Qt::red;
    QString m_text;
    QFont m_font;
    int m_kind = 0;
    int m_isGroup = 0;
    int m_number = 0;
    int m_stationType = 0;

protected:
    void OnInitDialog() override;
    // The text is made anew in the new language, the window widened to it.
    void OnLanguageChange() override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitToText();

    QTimer m_timer;
};
