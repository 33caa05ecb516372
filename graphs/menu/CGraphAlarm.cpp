#include "graphs/menu/CGraphAlarm.h"

#include "graphs/menu/AlarmIds.h"
#include "graphs/menu/AlarmText.h"
#include "platform/ProgramWindowGroup.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
const QString kAlarmFace = QStringLiteral("MS UI Gothic");
}

CGraphAlarm::CGraphAlarm(QWidget* owner)
    : CTemplateDialog(kTemplate, owner)
{
    m_font = font();
    m_font.setFamily(kAlarmFace);
    m_font.setPixelSize(kFontPixels);
    m_font.setBold(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_timer, &QTimer::timeout, this, &CGraphAlarm::OnTimer);
}

void CGraphAlarm::SetAlarm(int kind, int number, int isGroup, int stationType)
{
    m_kind = kind;
    m_number = number;
    m_isGroup = isGroup;
    m_stationType = stationType;
    m_alarmId = AlarmId(kind, isGroup != 0, number);
    m_text = AlarmText(kind, number, isGroup != 0, stationType);
    setObjectName(QStringLiteral("alarm%1").arg(m_alarmId));
    FitToText();
}

// The template's window holds the Japanese text; a longer one in another
// language widens it, so that the alarm is read whole.
void CGraphAlarm::FitToText()
{
    const int textWidth = QFontMetrics(m_font).horizontalAdvance(m_text);
    setFixedWidth(std::max(width(), kTextMargin + textWidth + kTextMargin));
}

void CGraphAlarm::OnInitDialog()
{
    // An alarm stays in sight above the main window; as a window of the menu
    // it would go with the menu when that is minimised.
    StandAboveProgramWindows(this);
    m_timer.start(kFlashMs);
}

void CGraphAlarm::OnLanguageChange()
{
    m_text = AlarmText(m_kind, m_number, m_isGroup != 0, m_stationType);
    FitToText();
    update();
}

void CGraphAlarm::OnTimer()
{
    if (m_textColour == QColor(Qt::white)) {
        m_textColour = Qt::black;
        m_backColour = Qt::white;
    } else {
        m_textColour = Qt::white;
        m_backColour = Qt::red;
    }
    update();
}

// Escape closes the window as its close box does: the alarm is dismissed
// until the next check finds it again.
void CGraphAlarm::OnCancel()
{
    close();
}

// Closing is no cancel here: the window just goes.
void CGraphAlarm::closeEvent(QCloseEvent* event)
{
    event->accept();
}

void CGraphAlarm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColour);
    painter.setFont(m_font);
    painter.setPen(m_textColour);
    painter.drawText(rect().adjusted(kTextMargin, kTextMargin, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_text);
}
