#pragma once

#include "app/StatusTexts.h"

#include <QString>

#include <array>

class CLogRecorder;
class COrdovaApp;
class CStatusPane;
class QFont;
class QStatusBar;

// The main frame's status bar: the panes of the setting requests, the
// monitoring and logging states, the notice of links and stations in
// trouble, and the clock, and the recorder's messages that stand over the
// panes while they are true.
class CFrameStatusBar
{
public:
    explicit CFrameStatusBar(const COrdovaApp& app);

    // The panes on bar, in font; monitoring and logging start as stopped.
    void Create(QStatusBar* bar, const QFont& font);

    // A pane's text, tabs included: a leading tab centres it, two
    // right-align it. Set only where it changed.
    void SetText(int pane, const QString& text);
    QString TextOf(int pane) const;

    void ShowTime();
    // The setting pane's next step while requests wait.
    // Whether the indicator needs further ticks: requests are queued, or it
    // shows and has to go.
    bool ShowSettingQueue();
    // The recorder's notice of a database it could not write, once, and of
    // log files that cannot be written and then can again.
    void ShowRecorderTrouble(CLogRecorder* recorder);
    // The notice in a pane of its own: while a link that the polls need
    // cannot be opened or was lost, it names it with its stations (and the
    // reason); a station that answers later than the time-out, with its
    // answer time and a time-out that would do; while the monitored station
    // does not answer, the station; while the line has waited for one
    // station's answer for more than a few seconds, that station. The
    // panes of the running jobs stay beside it.
    void ShowConnectionNotice();

private:
    // The monitored station that does not answer, 0 when none.
    int SilentStation() const;

    const COrdovaApp& m_app;
    QStatusBar* m_bar = nullptr;
    std::array<CStatusPane*, kStatusPaneCount> m_panes{};
    std::array<QString, kStatusPaneCount> m_texts;
    int m_stateWidth = 0;            // what the monitoring and logging panes ask for
    bool m_logFilesFailing = false;  // as the status bar last said
    bool m_rowsWaiting = false;  // rows wait for a busy database
};
