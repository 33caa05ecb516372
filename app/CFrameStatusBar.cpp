#include "app/CFrameStatusBar.h"

#include "app/CStatusClock.h"
#include "app/CStatusPane.h"
#include "comm/AwaitedStation.h"
#include "comm/FailedLinks.h"
#include "comm/LateStations.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "recorder/CLogRecorder.h"
#include "recorder/FormViewItems.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>

#include <algorithm>

namespace {

// Room beside the clock's text, so that it never touches the bar's edge.
constexpr int kClockPaneMargin = 4;
// How long the news that the log files take lines again stands.
constexpr int kRecorderNoticeMs = 60000;
constexpr int kSilentStationString = 20201;
constexpr int kAwaitedStationString = 22412;

// A leading tab centres a pane's text, two right-align it.
Qt::Alignment PaneAlignment(const QString& text, QString* shown)
{
    int tabs = 0;
    while (tabs < text.size() && tabs < 2 && text[tabs] == QLatin1Char('\t'))
        ++tabs;
    *shown = text.mid(tabs);
    switch (tabs) {
    case 1: return Qt::AlignCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int WorkAreaWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

// The clock's pane holds the time whole in the bar's font, whatever its
// digits: each drawn as wide as the font's widest.
int ClockPaneWidth(const QFont& font)
{
    const QFontMetrics metrics(font);
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    QString time = ClockPaneText(QDate(2000, 1, 1), QTime(0, 0)).trimmed();
    for (QChar& c : time)
        if (c.isDigit())
            c = widest;
    return std::max(kClockPaneWidth, metrics.horizontalAdvance(time) + kClockPaneMargin);
}

} // namespace

CFrameStatusBar::CFrameStatusBar(const COrdovaApp& app) : m_app(app) {}

void CFrameStatusBar::Create(QStatusBar* bar, const QFont& font)
{
    m_bar = bar;
    m_stateWidth = StatePaneWidth(WorkAreaWidth());
    const std::array<int, kStatusPaneCount> widths{kSettingPaneWidth, m_stateWidth, m_stateWidth, 0,
                                                   ClockPaneWidth(font)};
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        // Each pane asks for its width and gives way in a narrower window,
        // its text cut short rather than drawn over its neighbour's; the
        // clock's pane takes its new text every second without laying out
        // the status bar again.
        auto* label = new CStatusPane(widths[static_cast<std::size_t>(pane)], bar);
        label->setFont(font);
        // A status bar message (a note, the help text of a menu entry or a
        // button) is drawn where the normal panes are, which it hides while
        // it stands, so it has the width of the bar up to the clock. The
        // notice's pane stretches no more than the others: a layout takes
        // the room it lacks from a stretching pane alone, and the notice is
        // to give way only as much as the others.
        if (pane == kClockPane)
            bar->addPermanentWidget(label);
        else
            bar->addWidget(label);
        m_panes[static_cast<std::size_t>(pane)] = label;
    }
    m_panes[kNoticePane]->SetGivesWayFirst(true);
    SetText(kMonitorPane, StatePaneText(LoadResString(kMonitorStoppedText)));
    SetText(kLoggingPane, StatePaneText(LoadResString(kLoggingStoppedText)));
}

void CFrameStatusBar::SetText(int pane, const QString& text)
{
    CStatusPane* label = m_panes[static_cast<std::size_t>(pane)];
    if (label && text == m_texts[static_cast<std::size_t>(pane)])
        return;
    m_texts[static_cast<std::size_t>(pane)] = text;
    if (!label)
        return;
    QString shown;
    const Qt::Alignment alignment = PaneAlignment(text, &shown);
    label->SetText(shown, alignment);
}

QString CFrameStatusBar::TextOf(int pane) const
{
    return pane >= 0 && pane < kStatusPaneCount ? m_texts[static_cast<std::size_t>(pane)] : QString();
}

void CFrameStatusBar::ShowTime()
{
    const CStatusClock::LocalTime now = CStatusClock::Now();
    SetText(kClockPane, ClockPaneText(now.date, now.time));
}

bool CFrameStatusBar::ShowSettingQueue()
{
    bool queued = false;
    bool writeAtHead = false;
    {
        const auto lock = m_app.LockModel();
        const SettingRequestQueue& queue = m_app.m_settingQueue;
        queued = !queue.IsEmpty();
        writeAtHead = queued && queue.At(0).value != SettingRequest::kReadValue;
    }
    SetText(kSettingPane, NextSettingPaneText(TextOf(kSettingPane), writeAtHead));
    return queued || TextOf(kSettingPane).trimmed() == LoadResString(kSettingPendingText);
}

RecorderTrouble RecorderTrouble::Of(const CLogRecorder& recorder)
{
    return {recorder.DatabaseFailing(), recorder.RowsWaiting(), recorder.LogFilesFailing()};
}

void CFrameStatusBar::ShowRecorderTrouble(const RecorderTrouble& trouble)
{
    const bool filesBack = m_recorder.logFilesFailing && !trouble.logFilesFailing;
    m_recorder = trouble;
    if (filesBack && m_bar)
        m_bar->showMessage(LoadResString(CLogRecorder::kLogFilesBackString), kRecorderNoticeMs);
}

QStringList CFrameStatusBar::RecorderNotices() const
{
    bool logging = false;
    {
        const auto lock = m_app.LockModel();
        logging = m_app.m_logging;
    }
    QStringList parts;
    // A database that failed says nothing more once no record is made.
    if (m_recorder.databaseFailing && logging)
        parts << LoadResString(CLogRecorder::kDatabaseFailureString);
    if (m_recorder.rowsWaiting)
        parts << LoadResString(CLogRecorder::kRowsWaitingString);
    if (m_recorder.logFilesFailing)
        parts << LoadResString(CLogRecorder::kLogFilesFailingString);
    return parts;
}

int CFrameStatusBar::SilentStation() const
{
    const auto lock = m_app.LockModel();
    const int station = m_app.m_monitorStation;
    if (!m_app.m_monitoring || !StationTable::IsStation(station))
        return 0;
    // Behind a lost or refused link the link's notice says why it is silent.
    if (IsStationLinkFailed(m_app, station))
        return 0;
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    return record.connState == ConnState::Failed ? station : 0;
}

// The notice stands in a pane of its own, beside the panes of the
// running jobs, which then ask only for their texts' room: the notice has
// the rest, and where that is too little it is cut with an ellipsis and
// shown whole in its tip.
void CFrameStatusBar::ShowConnectionNotice()
{
    if (!m_bar)
        return;
    // The status bar has one line: a link per part.
    QStringList parts = FailedLinkLines(m_app) + RecorderNotices() + LateStationLines(m_app);
    if (const int station = SilentStation())
        parts << WithTwoDigits(LoadResString(kSilentStationString), station);
    if (const int station = StationAwaitedTooLong(m_app, SystemTime::Now()))
        parts << WithTwoDigits(LoadResString(kAwaitedStationString), station);
    const QString text = parts.join(QStringLiteral(" / "));
    if (text == TextOf(kNoticePane))
        return;
    SetText(kNoticePane, text);
    const int stateWidth = text.isEmpty() ? m_stateWidth : 0;
    for (const int pane : {kMonitorPane, kLoggingPane})
        if (CStatusPane* label = m_panes[static_cast<std::size_t>(pane)])
            label->SetAskedWidth(stateWidth);
}
