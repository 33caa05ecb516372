#pragma once

#include "app/CFrameStatusBar.h"
#include "app/CGraphWindowHost.h"
#include "app/CStatusClock.h"
#include "app/CWindowMenuModel.h"
#include "app/FrameServices.h"
#include "app/LanguageSetting.h"
#include "model/IMainFrame.h"
#include "model/ViewKinds.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class CChannelLinks;
class CChildFrame;
class CGraphMenuDlg;
class CLogRecorder;
class COrdovaApp;
class CPollingEngine;
class CPollingThread;
class CViewRegistry;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QToolBar;

// The program's MDI main window. It owns what runs for the whole run: the
// tool bar and status bar, the window timers, the start and stop of the
// polling engine, the tray icon, the Window menu and the pointers to the
// open views, which other parts read and set directly.
//
// Views register by kind (model/FrameExtensions.h); the frame opens each kind
// at most once in a CChildFrame, keeps its pointer while it lives, lists it
// in the Window menu and checks its entry when it is activated. It hosts
// the graph windows as CGraphWindowHost.
class CMainFrame : public QMainWindow, public IMainFrame, public CGraphWindowHost
{
    Q_OBJECT
public:
    // Window timers. The status timer is the clock's tick, once a second
    // just after the second turns, which also looks for the serial device of
    // channel 0; the states are shown as they change. The setting timer runs
    // while setting requests are queued or its indicator shows.
    static constexpr int kStatusTimer = 500;
    static constexpr int kSettingTimer = 502;
    static constexpr int kSettingTimerMs = 500;
    // How long after the graph menu opens a graph window is drawn ahead:
    // the menu has been drawn by then, and the user has not chosen yet.
    static constexpr int kDrawGraphWindowAheadMs = 250;

    // Resources of the frame.
    static constexpr int kMainMenu = 128;
    static constexpr int kToolBar = 128;
    static constexpr int kAccelerators = 128;
    static constexpr int kTrayMenu = 362;
    static constexpr int kWindowMenuPlaceholder = 32878;

    // Commands the frame handles itself.
    static constexpr int kFileOpenCommand = 57601;
    static constexpr int kFileSaveCommand = 32887;
    static constexpr int kFileSaveAsCommand = 32888;
    static constexpr int kExitCommand = 57665;
    static constexpr int kAboutCommand = 57664;
    static constexpr int kResidentOnCommand = 32867;
    static constexpr int kResidentOffCommand = 32868;
    static constexpr int kTrayRestoreCommand = 32875;
    static constexpr int kTrayExitCommand = 32876;
    static constexpr int kQuitQuestion = 3000;
    // What the resident option adds to its text where no tray exists.
    static constexpr int kNoTrayNote = 20110;

    explicit CMainFrame(COrdovaApp& app, FrameServices services = DefaultFrameServices(), QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Creates the frame's bars, reads the configuration, starts the polling
    // engine and the timers, adds the tray icon and applies the language and
    // the resident mode. False when the frame cannot be made.
    bool LoadFrame();

    // What plugs into the frame opens its dialogs over this window.
    QWidget* Window() override { return this; }

    // --- Commands --------------------------------------------------------
    void OnCommand(int commandId);
    bool IsCommandEnabled(int commandId) const;
    // The language menu: takes effect and is stored only when the
    // language's resources load.
    void OnLanguage(int commandId);
    // Menu 128 and tool bar 128 from the current resources; the Window menu
    // lists the open views and graph windows again, in the current language.
    void ReloadMainMenu();
    void OnResidentOn();
    void OnResidentOff();
    void OnTrayRestore();
    void OnTrayExit();
    // File > Exit.
    void OnAppExit();
    // A second start of the program asked for this window.
    void ShowFromSecondStart();
    void OnAppAbout();
    void OnFileNew();
    // The command of a view kind: activates its open view, else opens it.
    void OpenView(ViewKind kind);
    // A start with "-s": opens the views that Ordova.ini marks as open.
    void ReopenSavedViews();

    // --- Graph windows ---------------------------------------------------
    // The graph menu window: created on first use, shown again later.
    void ShowGraphMenu();

    // --- Window menu -----------------------------------------------------
    void AddWindowMenuItem(int titleId);
    void RemoveWindowMenuItem(int titleId);
    void CheckWindowMenuItem(int titleId);
    void OnWindowMenuItem(int entryId);
    const CWindowMenuModel& WindowMenu() const { return m_windowMenuModel; }
    QMenu* WindowPopup() const;

    // --- Timers ----------------------------------------------------------
    void OnTimer(int timerId);
    // The states, the tray's tip and the clock, each where it changed.
    void UpdateStatusBar();
    void UpdateSettingPane();
    bool IsSettingIndicatorTicking() const { return m_settingTimer.isActive(); }
    // The recorder's notice of a database it could not write, once, and of
    // log files that cannot be written and then can again.
    void ShowRecorderNotice();

    // --- Views -----------------------------------------------------------
    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The pointer of a kind's open view (the member of that kind).
    QPointer<QWidget>& ViewPointer(ViewKind kind);
    // The child frame of a kind's open view, or nullptr.
    CChildFrame* ViewFrame(ViewKind kind) const;

    // The status bar pane's text as set, tabs included.
    QString PaneText(int pane) const;
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    QString TrayTip() const { return m_trayTip; }
    // True once the confirmed close has run.
    bool IsClosed() const { return m_closed; }

    // The registry of the open views that the polling engine notifies: each
    // view registers there for its role while it is open.
    CViewRegistry& ViewRegistry() const { return *m_viewRegistry; }
    CPollingEngine& PollingEngine() const { return *m_engine; }
    // The polling thread: running from the frame's creation to its
    // confirmed close.
    CPollingThread& PollingThread() const { return *m_pollingThread; }
    // The recorder with the measurement database, or none (a frame made
    // without one records nothing).
    CLogRecorder* Recorder() const { return m_pRecorder.get(); }

    // Where the frame loads the language libraries (tests replace it).
    LanguageLibraryLoader m_libraryLoader = DefaultLanguageLibraryLoader();

    // --- Members that other parts read and set directly -------------------
    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QFont m_statusFont;
    QMenu* m_trayMenu = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    // The open views, or none; a view sets its pointer while it is made and
    // it clears itself when the view goes.
    QPointer<QWidget> m_pSetTermView;
    QPointer<QWidget> m_pSetValueView;
    QPointer<QWidget> m_pMonitorView;
    QPointer<QWidget> m_pGMonitorView;
    QPointer<QWidget> m_pLogView;
    QPointer<QWidget> m_pLog2EView;
    QPointer<QWidget> m_pConnMonitorDlg;
    // The graph menu window, or none.
    QPointer<CGraphMenuDlg> m_pGraphMenuDlg;

signals:
    // The confirmed close has run: the program may end.
    void frameClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the desktop shows tray icons; without one a resident close
    // minimises, so that the program stays reachable.
    virtual bool IsTrayAvailable() const;

private:
    int OnCreate();
    bool CreateToolBar();
    void CreateStatusBar();
    void CreateTrayIcon();
    void StartTimers();
    // Close steps; false when the window stays.
    bool OnClose();
    void OpenDatabase();
    void CloseDatabase();
    void AutoSaveLogs();
    // The language step: false, changing nothing, when the language's
    // resources do not load.
    bool SwitchLanguage(int language);
    // The open views and graph windows hear of the new language.
    void TellWindowsOfLanguage();
    void ApplyResident(bool resident);
    // The resident option says whether a resident close hides to the tray
    // or, without one, minimises.
    void UpdateResidentText();
    void UpdateCommandStates();
    void SyncWindowMenu();
    void OnInitMenuPopup(QMenu* popup, int index);
    bool CanSaveProjectFile() const;
    void OnTrayMenuAboutToShow();
    // Menu 362 from the current resources into the tray icon's menu.
    void LoadTrayMenu();
    // Runs a command chosen in a menu after the menu has finished with the click.
    void PostCommand(std::function<void()> command);
    void ForwardEditCommand(int commandId);
    void RemoveWindowMenuItemOf(int titleId, const QMdiSubWindow* leaving);
    void OnSubWindowActivated(QMdiSubWindow* window);
    // Monitoring and logging in their panes and the tray's tip, where they
    // changed; looked at whenever the user-interface thread has done its
    // work, since the views change them only there.
    void UpdateStates();
    void ShowClock();
    void UpdateViewArea();
    void FitFrameToWorkArea();
    // How far the window manager's frame reaches beyond the window.
    QMargins FrameMargins() const;
    // The state and normal geometry the window had when it was minimised or
    // hidden, and their return.
    void RememberShownState(Qt::WindowStates state);
    void RestoreShownState();
    void MinimiseKeepingState();
    QString ActiveViewText(const QMdiSubWindow* leaving) const;

    COrdovaApp& m_app;
    FrameServices m_services;
    // In this order: the thread goes first, then what it uses.
    std::unique_ptr<CViewRegistry> m_viewRegistry;
    // The recorder, which holds the measurement database's connection.
    std::unique_ptr<CLogRecorder> m_pRecorder;
    std::unique_ptr<CChannelLinks> m_links;
    std::unique_ptr<CPollingEngine> m_engine;
    std::unique_ptr<CPollingThread> m_pollingThread;
    QMdiArea* m_mdiArea = nullptr;
    CFrameStatusBar m_status;
    CStatusClock m_clock;
    QTimer m_settingTimer;
    QString m_trayTip;
    QMenu* m_trayContextMenu = nullptr;
    QPointer<QMenu> m_windowMenu;
    CWindowMenuModel m_windowMenuModel;
    std::array<QPointer<CChildFrame>, kViewKindCount> m_viewFrames;
    QPointer<QWidget> m_pOrdovaView;
    bool m_fitFrameOnRestore = false;
    Qt::WindowStates m_shownState = Qt::WindowMaximized;
    QRect m_shownNormalGeometry;
    QMargins m_shownFrameMargins;
    bool m_keepShownState = false;
    bool m_closing = false;
    bool m_closed = false;
};

// The program's main window while it exists, else nullptr.
CMainFrame* MainFrame();
// The frame that calls what is registered with it (model/FrameExtensions.h):
// the program has one kind of frame.
CMainFrame& MainFrameOf(IMainFrame& frame);
