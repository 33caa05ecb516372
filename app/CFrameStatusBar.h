#pragma once

#include "app/StatusTexts.h"

#include <QString>
#include <QStringList>

#include <array>

class CLogRecorder;
class COrdovaApp;
class CStatusPane;
class QFont;
class QStatusBar;

// What the recorder cannot do now: each stands in the status bar's notice
// pane for as long as it lasts.
struct RecorderTrouble {
    bool databaseFailing = false;  // rows could not be written to the database
    bool rowsWaiting = false;      // rows wait for a database another program holds
    bool logFilesFailing = false;  // lines wait for log files that could not take them

    static RecorderTrouble Of(const CLogRecorder& recorder);
};

// The main frame's status bar: the panes of the setting requests, the
// monitoring and logging states, the notice of links, stations and
// recorder in trouble, and the clock. The notice has a pane of its own, so
// that a passing message (the help of a button under the mouse, a view's
// note) covers it only while it stands and never wipes it.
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
    // What the recorder cannot do, for the notice; when the log files take
    // lines again after failing, a passing message says so.
    void ShowRecorderTrouble(const RecorderTrouble& trouble);
    // The notice in a pane of its own: while a link that the polls need
    // cannot be opened or was lost, it names it with its stations (and the
    // reason); while the recorder cannot write the database (as long as
    // logging runs) or its log files, or rows wait for the database, it says
    // so; a station that answers later than the time-out in force, with its
    // answer time and a time-out that would do; while the monitored station
    // does not answer, the station; while the line has waited for one
    // station's answer for more than a few seconds, that station. Nothing
    // is said of a station whose link is down. The panes of the running
    // jobs stay beside it.
    void ShowConnectionNotice();

private:
    QStringList RecorderNotices() const;
    // The monitored station that does not answer, 0 when none.
    int SilentStation() const;

    const COrdovaApp& m_app;
    QStatusBar* m_bar = nullptr;
    std::array<CStatusPane*, kStatusPaneCount> m_panes{};
    std::array<QString, kStatusPaneCount> m_texts;
    int m_stateWidth = 0;            // what the monitoring and logging panes ask for
    RecorderTrouble m_recorder;  // as the recorder last told
};
