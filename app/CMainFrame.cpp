#include "app/CMainFrame.h"

#include "app/AppIcon.h"
#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/COrdovaView.h"
#include "app/CreateAppFont.h"
#include "app/EditCommands.h"
#include "app/FramePlacement.h"
#include "app/MdiFrames.h"
#include "app/ResidentSetting.h"
#include "app/StatusTexts.h"
#include "app/ViewStateFile.h"
#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/IRecordWriter.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/FrameExtensions.h"
#include "platform/CRegistry.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MenuResources.h"
#include "platform/ProgramWindowGroup.h"
#include "recorder/CLogRecorder.h"
#include "recorder/InitDatabaseCommand.h"
#include "reports/CExcelReport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QHideEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <ctime>

namespace {

CMainFrame* g_mainFrame = nullptr;

constexpr double kStatusFontPoints = 12.0;
constexpr auto kInitialTrayTip = "Ordova";

// The check box of the terminal settings view that applies a transfer to
// one station only, and the property that gives its selected station.
constexpr int kOneStationOnlyRadio = 1575;
constexpr auto kSetTermStationProperty = "station";

constexpr int kFilePopupIndex = 0;

// The commands that are always there.
constexpr std::array kBuiltInCommands{
    CMainFrame::kExitCommand,       CMainFrame::kAboutCommand,       kFileNewCommand,
    CMainFrame::kResidentOnCommand, CMainFrame::kResidentOffCommand, CMainFrame::kTrayRestoreCommand,
    CMainFrame::kTrayExitCommand,   kEditUndo,                       kEditCut,
    kEditCopy,                      kEditPaste,
};

bool IsBuiltInCommand(int commandId)
{
    if (commandId >= kFirstLanguageCommand && commandId <= kLastLanguageCommand)
        return true;
    return std::find(kBuiltInCommands.begin(), kBuiltInCommands.end(), commandId) != kBuiltInCommands.end();
}

void EnableCommands(const QWidget* container, const std::function<bool(int)>& enabled)
{
    for (QAction* action : container->actions()) {
        if (const int id = CommandId(action))
            action->setEnabled(enabled(id));
        if (action->menu())
            EnableCommands(action->menu(), enabled);
    }
}

} // namespace

CMainFrame* MainFrame()
{
    return g_mainFrame;
}

CMainFrame& MainFrameOf(IMainFrame& frame)
{
    return dynamic_cast<CMainFrame&>(frame);
}

CMainFrame::CMainFrame(COrdovaApp& app, FrameServices services, QWidget* parent)
    : QMainWindow(parent),
      m_app(app),
      m_services(std::move(services)),
      m_viewRegistry(std::make_unique<CViewRegistry>()),
      m_pRecorder(m_services.makeRecorder ? m_services.makeRecorder(app, *m_viewRegistry) : nullptr),
      m_links(std::make_unique<CChannelLinks>(app)),
      m_engine(std::make_unique<CPollingEngine>(app, *m_links)),
      m_pollingThread(std::make_unique<CPollingThread>(app, *m_engine, m_viewRegistry.get())),
      m_status(app),
      m_windowMenuModel(app.m_windowMenuCount)
{
    m_engine->SetViews(m_viewRegistry.get());
    m_engine->SetRecorder(m_pRecorder ? m_pRecorder.get() : m_services.recorder);
    g_mainFrame = this;
}

CMainFrame::~CMainFrame()
{
    // A frame that goes without its confirmed close (start-up failed, a
    // test) still leaves no polling behind.
    m_pollingThread->Stop();
    // The graph menu window reaches the frame as it goes; the
    // connection-status window leaves the registry while it is there.
    delete m_pGraphMenuDlg.data();
    delete m_pConnMonitorDlg.data();
    // The views leave the frame while it is whole: they may still reach it.
    if (m_mdiArea) {
        const auto windows = m_mdiArea->subWindowList();
        for (QMdiSubWindow* window : windows)
            delete window;
    }
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

bool CMainFrame::LoadFrame()
{
    setWindowTitle(LoadResString(kAppTitleString));
    setWindowIcon(AppIcon());
    return OnCreate() == 0;
}

int CMainFrame::OnCreate()
{
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    m_mdiArea->viewport()->installEventFilter(this);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    m_pConnMonitorDlg = nullptr;
    m_app.m_exitRequested = false;
    m_app.m_resident = false;

    if (!CreateToolBar())
        return -1;
    CreateStatusBar();
    HostGraphWindows({m_mdiArea, m_wndStatusBar, [this](int title) { AddWindowMenuItem(title); },
                      [this](int title, const QMdiSubWindow* leaving) { RemoveWindowMenuItemOf(title, leaving); }});

    FitFrameToWorkArea();
    UpdateViewArea();

    if (m_services.loadConfiguration)
        m_services.loadConfiguration(m_app);
    m_pollingThread->Start();
    StartTimers();

    for (ViewKind kind : {ViewKind::SetTerm, ViewKind::SetValue, ViewKind::Monitor, ViewKind::GMonitor, ViewKind::Log,
                          ViewKind::Log2E})
        ViewPointer(kind) = nullptr;

    OpenDatabase();
    {
        const auto lock = m_app.LockModel();
        const std::int64_t now = std::time(nullptr);
        for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station)
            m_app.m_lastMonthlyTime[static_cast<std::size_t>(station)] = now;
    }

    CreateTrayIcon();
    // A command chosen in a menu runs once the menu has closed, as it does on
    // Windows: the language command rebuilds the menus, and the Window menu
    // its entries, while the menu that delivers the click still uses them.
    connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* action) {
        if (const int id = CommandId(action))
            PostCommand([this, id] { OnCommand(id); });
        else if (m_windowMenu && action->parent() == m_windowMenu)
            PostCommand([this, entryId = action->data().toInt()] { OnWindowMenuItem(entryId); });
    });
    // A language whose library no longer loads would leave the frame
    // without menus; the built-in Japanese always loads.
    if (!SwitchLanguage(m_app.m_language))
        SwitchLanguage(kJapanese);
    return 0;
}

bool CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar%1").arg(kToolBar));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    if (!LoadToolBar(m_wndToolBar, kToolBar))
        return false;
    connect(m_wndToolBar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        if (const int id = CommandId(action))
            OnCommand(id);
    });
    return true;
}

void CMainFrame::CreateStatusBar()
{
    m_wndStatusBar = statusBar();
    // The application's face, larger.
    CreateAppFont(&m_statusFont, kStatusFontPoints, GetAppFontName());
    m_wndStatusBar->setFont(m_statusFont);

    m_status.Create(m_wndStatusBar, m_statusFont);
}

void CMainFrame::CreateTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(AppIcon(), this);
    m_trayTip = QLatin1String(kInitialTrayTip);
    m_trayIcon->setToolTip(m_trayTip);
    // Menu 362 is loaded when the menu is first wanted, in the language of
    // that moment, and again with the main menu at each language change.
    m_trayContextMenu = new QMenu(this);
    connect(m_trayContextMenu, &QMenu::aboutToShow, this, &CMainFrame::OnTrayMenuAboutToShow);
    connect(m_trayContextMenu, &QMenu::triggered, this, [this](QAction* action) {
        if (const int id = CommandId(action))
            PostCommand([this, id] { OnCommand(id); });
    });
    m_trayIcon->setContextMenu(m_trayContextMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            OnTrayRestore();
    });
    // Asked for even while the desktop has no tray yet (a start with the
    // session may come before the panel): the icon appears with the tray.
    m_trayIcon->show();
}

void CMainFrame::OnTrayMenuAboutToShow()
{
    if (!m_trayMenu)
        LoadTrayMenu();
}

void CMainFrame::LoadTrayMenu()
{
    const auto shown = m_trayContextMenu->actions();
    for (QAction* action : shown)
        m_trayContextMenu->removeAction(action);
    if (m_trayMenu)
        m_trayMenu->deleteLater();
    m_trayMenu = LoadMenu(kTrayMenu, this);
    if (!m_trayMenu || m_trayMenu->actions().isEmpty() || !m_trayMenu->actions().constFirst()->menu())
        return;
    m_trayContextMenu->addActions(m_trayMenu->actions().constFirst()->menu()->actions());
}

void CMainFrame::StartTimers()
{
    connect(&m_clock, &CStatusClock::ticked, this, [this] { OnTimer(kStatusTimer); });
    // The views set the states on this thread: they are shown once the
    // thread has done its work, before it waits again, without a timer.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainFrame::UpdateStates);
    connect(&m_settingTimer, &QTimer::timeout, this, [this] { OnTimer(kSettingTimer); });
    m_settingTimer.setInterval(kSettingTimerMs);
    m_clock.Start();
    ShowClock();
}

// --- Commands -----------------------------------------------------------------

bool CMainFrame::IsCommandEnabled(int commandId) const
{
    if (commandId == kInitDatabaseCommand)
        return m_pRecorder != nullptr;
    if (commandId == kFileSaveCommand || commandId == kFileSaveAsCommand)
        return FindFrameCommand(commandId) && CanSaveProjectFile();
    if (IsBuiltInCommand(commandId))
        return true;
    if (const ViewKindInfo* kind = FindViewKindByCommand(commandId))
        return FindViewFactory(kind->kind) != nullptr;
    return FindFrameCommand(commandId) != nullptr;
}

void CMainFrame::OnCommand(int commandId)
{
    if (!IsCommandEnabled(commandId))
        return;
    if (commandId >= kFirstLanguageCommand && commandId <= kLastLanguageCommand) {
        OnLanguage(commandId);
        return;
    }
    switch (commandId) {
    case kExitCommand: OnAppExit(); return;
    case kAboutCommand: OnAppAbout(); return;
    case kFileNewCommand: OnFileNew(); return;
    case kResidentOnCommand: OnResidentOn(); return;
    case kResidentOffCommand: OnResidentOff(); return;
    case kTrayRestoreCommand: OnTrayRestore(); return;
    case kTrayExitCommand: OnTrayExit(); return;
    case kInitDatabaseCommand: OnInitDatabase(*m_pRecorder); return;
    case kEditUndo:
    case kEditCut:
    case kEditCopy:
    case kEditPaste: ForwardEditCommand(commandId); return;
    default: break;
    }
    if (const ViewKindInfo* kind = FindViewKindByCommand(commandId)) {
        OpenView(kind->kind);
        return;
    }
    if (const FrameCommand* command = FindFrameCommand(commandId))
        (*command)(*this);
}

void CMainFrame::PostCommand(std::function<void()> command)
{
    QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

void CMainFrame::ForwardEditCommand(int commandId)
{
    // The edits handle these keys themselves while they have the focus; the
    // commands reach here only from elsewhere, and go to the focused edit.
    RunEditCommand(commandId);
}

void CMainFrame::UpdateCommandStates()
{
    const auto enabled = [this](int id) { return IsCommandEnabled(id); };
    EnableCommands(menuBar(), enabled);
    EnableCommands(m_wndToolBar, enabled);
}

void CMainFrame::OnLanguage(int commandId)
{
    SwitchLanguage(commandId - kFirstLanguageCommand);
}

bool CMainFrame::SwitchLanguage(int language)
{
    if (language < 0 || language >= kLanguageCount)
        return false;
    if (!LoadLanguageDll(language, m_libraryLoader))
        return false;
    m_app.m_language = language;
    const CRegistry registry;
    SaveLanguageSetting(registry, language);
    ReloadMainMenu();
    // The tray's tip follows the language at once; its menu goes with it.
    if (m_trayMenu)
        LoadTrayMenu();
    for (int i = 0; i < kLanguageCount; ++i)
        SetCommandChecked(FindCommandAction(menuBar(), kLanguages[static_cast<std::size_t>(i)].commandId), i == language);
    ApplyResident(LoadResidentSetting(registry) != 0);
    TellWindowsOfLanguage();
    return true;
}

// Every open window takes the new language at once: the texts that follow
// it (captions of the templates, texts set from strings) are made anew, then
// every window hears of it by Qt's own event and renews what it made of them
// otherwise; a view whose title follows the language takes the new one
// before the polling engine looks for it again.
void CMainFrame::TellWindowsOfLanguage()
{
    RenewFollowedTexts();
    const QList<QWidget*> widgets = QApplication::allWidgets();
    QEvent change(QEvent::LanguageChange);
    for (const QPointer<QWidget>& widget : QList<QPointer<QWidget>>(widgets.begin(), widgets.end()))
        if (widget)
            QCoreApplication::sendEvent(widget, &change);
}

void CMainFrame::ReloadMainMenu()
{
    LoadMenuBar(menuBar(), kMainMenu);
    // The Window popup is the one whose entries the placeholder stands for.
    QAction* placeholder = FindCommandAction(menuBar(), kWindowMenuPlaceholder);
    m_windowMenu = placeholder ? qobject_cast<QMenu*>(placeholder->parent()) : nullptr;
    delete placeholder;
    // The open views and graph windows are listed again, in the new language.
    m_windowMenuModel.Retitle();
    SyncWindowMenu();
    const QList<QAction*> popups = menuBar()->actions();
    if (popups.size() > kFilePopupIndex) {
        if (QMenu* file = popups[kFilePopupIndex]->menu())
            connect(file, &QMenu::aboutToShow, this, [this, file] { OnInitMenuPopup(file, kFilePopupIndex); });
    }
    LoadToolBar(m_wndToolBar, kToolBar);
    InstallAccelerators(this, kAccelerators, [this](int id) { OnCommand(id); });
    UpdateCommandStates();
}

void CMainFrame::ApplyResident(bool resident)
{
    SetCommandChecked(FindCommandAction(menuBar(), kResidentOnCommand), resident);
    SetCommandChecked(FindCommandAction(menuBar(), kResidentOffCommand), !resident);
    m_app.m_resident = resident;
    SaveResidentSetting(CRegistry(), resident ? 1 : 0);
    UpdateStartupShortcut(resident, QCoreApplication::applicationFilePath(), m_app.m_workFolder);
    UpdateResidentText();
}

// A desktop without a tray (or a panel that starts after the program) is
// found out when the option shows.
void CMainFrame::UpdateResidentText()
{
    QAction* on = FindCommandAction(menuBar(), kResidentOnCommand);
    if (!on)
        return;
    constexpr auto kMenuText = "menuText";
    if (!on->property(kMenuText).isValid()) {
        on->setProperty(kMenuText, on->text());
        if (auto* popup = qobject_cast<QMenu*>(on->parent()))
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateResidentText);
    }
    const QString text = on->property(kMenuText).toString();
    on->setText(IsTrayAvailable() ? text : text + LoadResString(kNoTrayNote));
}

void CMainFrame::OnResidentOn()
{
    ApplyResident(true);
}

void CMainFrame::OnResidentOff()
{
    ApplyResident(false);
}

void CMainFrame::OnTrayRestore()
{
    showNormal();
    raise();
    activateWindow();
}

// The window comes back as it was left (maximised, full screen or at its
// normal place and size), from the tray or from the task bar, in front of
// the others. The state is the one remembered when the window went, since
// the window system may forget part of it while the window is minimised.
void CMainFrame::ShowFromSecondStart()
{
    if (isHidden() || isMinimized())
        RestoreShownState();
    raise();
    activateWindow();
}

void CMainFrame::RememberShownState(Qt::WindowStates state)
{
    m_shownState = state & ~Qt::WindowMinimized;
    m_shownNormalGeometry = normalGeometry();
    m_shownFrameMargins = FrameMargins();
}

// On X11 the toolkit takes a maximised or full-screen window out of that
// state before it asks for the minimise, and puts it back after: on the way
// the window reports the normal state. The state is therefore taken here,
// before, and kept until the window is in use again.
void CMainFrame::MinimiseKeepingState()
{
    if (!isMinimized())
        RememberShownState(windowState());
    m_keepShownState = true;
    showMinimized();
}

void CMainFrame::RestoreShownState()
{
    if (m_shownState & Qt::WindowFullScreen) {
        showFullScreen();
    } else if (m_shownState & Qt::WindowMaximized) {
        showMaximized();
    } else {
        showNormal();
        // The screens may have changed since: the frame goes onto one that
        // exists now, whether its size changes or not.
        if (m_shownNormalGeometry.isValid()) {
            const QRect frame = m_shownNormalGeometry.marginsAdded(m_shownFrameMargins);
            setGeometry(FrameOnScreens(frame, ScreenWorkAreas()).marginsRemoved(m_shownFrameMargins));
        }
        // The window manager frames the window as it maps it again.
        m_fitFrameOnRestore = true;
    }
}

void CMainFrame::OnTrayExit()
{
    m_app.m_exitRequested = true;
    close();
}

// Resident with a tray, Exit closes like the close box and the program
// stays in the tray. Without a tray the close box only minimises, so Exit
// is the way out, as the tray's exit would be.
void CMainFrame::OnAppExit()
{
    if (m_app.m_resident && !IsTrayAvailable())
        OnTrayExit();
    else
        close();
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.DoModal();
}

void CMainFrame::OnFileNew()
{
    auto* frame = new CChildFrame;
    auto* view = new COrdovaView;
    frame->setWidget(view);
    m_mdiArea->addSubWindow(frame);
    m_pOrdovaView = view;
    frame->show();
}

bool CMainFrame::CanSaveProjectFile() const
{
    if (!m_pSetTermView || m_app.m_windowMenuCount <= 0)
        return false;
    const QMdiSubWindow* active = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
    if (!active || active->widget() != m_pSetTermView.data())
        return false;
    if (!IsDlgButtonChecked(m_pSetTermView, kOneStationOnlyRadio))
        return false;
    const auto lock = m_app.LockModel();
    if (m_app.m_projectStationType == StationType::QZ5P)
        return true;
    const int station = m_pSetTermView->property(kSetTermStationProperty).toInt();
    return StationTable::IsStation(station) && m_app.m_stationTable.Record(station, 0).type == StationType::QZ5P;
}

void CMainFrame::OnInitMenuPopup(QMenu* popup, int index)
{
    if (index != kFilePopupIndex)
        return;
    for (int id : {kFileSaveCommand, kFileSaveAsCommand}) {
        if (QAction* action = FindCommandAction(popup, id))
            action->setEnabled(IsCommandEnabled(id));
    }
}

// --- Views ------------------------------------------------------------------------

QPointer<QWidget>& CMainFrame::ViewPointer(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Monitor: return m_pMonitorView;
    case ViewKind::SetTerm: return m_pSetTermView;
    case ViewKind::SetValue: return m_pSetValueView;
    case ViewKind::Log: return m_pLogView;
    case ViewKind::Log2E: return m_pLog2EView;
    case ViewKind::GMonitor: return m_pGMonitorView;
    case ViewKind::Ordova: break;
    }
    return m_pOrdovaView;
}

CChildFrame* CMainFrame::ViewFrame(ViewKind kind) const
{
    return m_viewFrames[static_cast<std::size_t>(kind)];
}

// --- Graph windows -------------------------------------------------------------

void CMainFrame::ShowGraphMenu()
{
    if (m_pGraphMenuDlg) {
        m_pGraphMenuDlg->CopyLoggingState();
        // Minimised on its own, it comes back as well.
        m_pGraphMenuDlg->setWindowState(m_pGraphMenuDlg->windowState() & ~Qt::WindowMinimized);
        m_pGraphMenuDlg->show();
        m_pGraphMenuDlg->raise();
        m_pGraphMenuDlg->activateWindow();
        // A notice or settings window shown before it stays over it.
        RaiseDialogsAboveProgramWindows();
        return;
    }
    GraphMenuServices services;
    services.report = std::make_shared<CExcelReport>();
    auto* menu = new CGraphMenuDlg(m_app, *this, this, std::move(services));
    m_pGraphMenuDlg = menu;
    menu->CopyLoggingState();
    menu->Create();
    RaiseDialogsAboveProgramWindows();
    menu->LoadGraphSettings();
    menu->m_pConfig->OpenDatabase();
    // While the user chooses a graph, so that its page is read at once.
    menu->m_pConfig->OpenPageReaders();
    // And drawn at once: once the menu itself has been drawn.
    QTimer::singleShot(kDrawGraphWindowAheadMs, menu, [this] { DrawGraphWindowAhead(); });
}

void CMainFrame::OpenView(ViewKind kind)
{
    if (kind == ViewKind::Ordova) {
        OnFileNew();
        return;
    }
    const ViewKindInfo& info = ViewKindInfoOf(kind);
    if (ViewPointer(kind)) {
        ActivateSubWindow(ViewFrame(kind));
        return;
    }
    const ViewFactory* factory = FindViewFactory(kind);
    if (!factory)
        return;
    QWidget* view = (*factory)(*this);
    // A view that could not be made gets no Window menu entry, which would
    // otherwise stay there with nothing behind it.
    if (!view)
        return;
    auto* frame = new CChildFrame;
    frame->setWidget(view);
    m_mdiArea->addSubWindow(frame);
    ViewPointer(kind) = view;
    m_viewFrames[static_cast<std::size_t>(kind)] = frame;
    connect(frame, &CChildFrame::frameDestroying, this, [this, titleId = info.titleStringId](CChildFrame* leaving) {
        RemoveWindowMenuItemOf(titleId, leaving);
    });
    frame->setGeometry(m_app.m_viewArea);
    frame->show();
    AddWindowMenuItem(info.titleStringId);
    m_mdiArea->setActiveSubWindow(frame);
}

void CMainFrame::ReopenSavedViews()
{
    const SavedOpenViews open = LoadSavedOpenViews(m_app.m_workFolder);
    if (open.monitor)
        OpenView(ViewKind::Monitor);
    if (open.groupMonitor)
        OpenView(ViewKind::GMonitor);
    if (open.log)
        OpenView(ViewKind::Log);
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    for (const ViewKindInfo& info : kViewKinds) {
        if (window && window == ViewFrame(info.kind) && info.titleStringId != 0)
            CheckWindowMenuItem(info.titleStringId);
    }
    if (const int graphTitle = GraphTitleOf(window))
        CheckWindowMenuItem(graphTitle);
}

// --- Window menu --------------------------------------------------------------------

QMenu* CMainFrame::WindowPopup() const
{
    return m_windowMenu;
}

void CMainFrame::SyncWindowMenu()
{
    if (!m_windowMenu)
        return;
    const QList<QAction*> old = m_windowMenu->actions();
    for (QAction* action : old) {
        m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    for (const CWindowMenuModel::Entry& entry : m_windowMenuModel.Entries()) {
        auto* action = new QAction(entry.text, m_windowMenu);
        action->setData(entry.id);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        // Choosing an entry activates its view; the check mark follows the
        // activation, not the click.
        connect(action, &QAction::triggered, action, [action](bool checked) { action->setChecked(!checked); });
        m_windowMenu->addAction(action);
    }
}

void CMainFrame::AddWindowMenuItem(int titleId)
{
    m_windowMenuModel.Add(titleId);
    SyncWindowMenu();
}

void CMainFrame::RemoveWindowMenuItem(int titleId)
{
    RemoveWindowMenuItemOf(titleId, nullptr);
}

QString CMainFrame::ActiveViewText(const QMdiSubWindow* leaving) const
{
    const QMdiSubWindow* active = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
    if (!active || active == leaving || !active->widget())
        return QString();
    // A graph window's caption names its graphs; its entry, the window.
    if (const int graphTitle = GraphTitleOf(active))
        return LoadResString(graphTitle);
    return active->widget()->windowTitle();
}

void CMainFrame::RemoveWindowMenuItemOf(int titleId, const QMdiSubWindow* leaving)
{
    m_windowMenuModel.Remove(titleId, ActiveViewText(leaving));
    SyncWindowMenu();
}

void CMainFrame::CheckWindowMenuItem(int titleId)
{
    m_windowMenuModel.Check(titleId);
    SyncWindowMenu();
}

void CMainFrame::OnWindowMenuItem(int entryId)
{
    const int title = m_windowMenuModel.TitleOfEntry(entryId);
    if (QMdiSubWindow* graph = GraphFrameOf(title)) {
        ActivateSubWindow(graph);
        return;
    }
    const ViewKindInfo* kind = FindViewKindByTitle(title);
    if (kind && ViewPointer(kind->kind))
        ActivateSubWindow(ViewFrame(kind->kind));
}

// --- Timers and status bar -------------------------------------------------------------

void CMainFrame::OnTimer(int timerId)
{
    if (timerId == kStatusTimer) {
        UpdateStatusBar();
        if (m_services.checkSerialDevice)
            m_services.checkSerialDevice(m_app);
    } else if (timerId == kSettingTimer) {
        UpdateSettingPane();
    }
    // The period ends on the clock, looked at here as well as on the polling
    // thread, so that neither thread's delays move it.
    if (m_pRecorder && m_pRecorder->AutoSaveTick())
        g_bAutoSaveDue = true;
    // The period is due once, whether auto-save is on or not.
    if (g_bAutoSaveDue.exchange(false))
        AutoSaveLogs();
    ShowRecorderNotice();
    // While a link cannot be opened or a monitored station does not
    // answer, the status bar names them.
    m_status.ShowConnectionNotice();
}

void CMainFrame::AutoSaveLogs()
{
    bool autoSave = false;
    {
        const auto lock = m_app.LockModel();
        autoSave = m_app.m_autoSave;
    }
    if (!autoSave)
        return;
    if (m_pRecorder)
        m_pRecorder->AutoSaveLogs();
    else if (m_services.autoSaveLogs)
        m_services.autoSaveLogs(m_app);
}

void CMainFrame::ShowRecorderNotice()
{
    if (m_pRecorder)
        m_status.ShowRecorderTrouble(RecorderTrouble::Of(*m_pRecorder));
}

void CMainFrame::OpenDatabase()
{
    if (m_pRecorder)
        m_pRecorder->OpenLogDatabase();
    else if (m_services.openDatabase)
        m_services.openDatabase(m_app);
}

void CMainFrame::CloseDatabase()
{
    if (m_pRecorder)
        m_pRecorder->CloseLogDatabase();
    else if (m_services.closeDatabase)
        m_services.closeDatabase(m_app);
}

QString CMainFrame::PaneText(int pane) const
{
    return m_status.TextOf(pane);
}

void CMainFrame::UpdateStatusBar()
{
    UpdateStates();
    ShowClock();
}

void CMainFrame::UpdateStates()
{
    bool monitoring = false;
    bool groupMonitoring = false;
    bool logging = false;
    bool settingsQueued = false;
    {
        const auto lock = m_app.LockModel();
        monitoring = m_app.m_monitoring;
        groupMonitoring = m_app.m_groupMonitoring;
        logging = m_app.m_logging;
        settingsQueued = !m_app.m_settingQueue.IsEmpty();
    }
    // The views queue setting requests on this thread.
    if (settingsQueued && !m_settingTimer.isActive() && !m_closed)
        m_settingTimer.start();
    const QString monitoringText = MonitoringText(monitoring, groupMonitoring);
    const QString loggingText = LoggingText(logging);
    m_status.SetText(kMonitorPane, StatePaneText(monitoringText));
    m_status.SetText(kLoggingPane, StatePaneText(loggingText));
    // The desktop redraws the tray at every change of the tip.
    const QString tip = TrayTipText(monitoringText, loggingText);
    if (tip != m_trayTip) {
        m_trayTip = tip;
        if (m_trayIcon)
            m_trayIcon->setToolTip(tip);
    }
}

void CMainFrame::ShowClock()
{
    m_status.ShowTime();
}

void CMainFrame::UpdateSettingPane()
{
    if (!m_status.ShowSettingQueue())
        m_settingTimer.stop();
}

// The normal placement is the work area with the frame inside it, so that
// the title bar never pushes the status bar off the screen. Until the
// window is shown nobody knows the frame, and the window is sized as if it
// had none; the program starts maximized, which the window manager fits,
// and the first restore fits the frame here.
void CMainFrame::FitFrameToWorkArea()
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    setGeometry(shownOn->availableGeometry().marginsRemoved(FrameMargins()));
}

QMargins CMainFrame::FrameMargins() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back in use: a later minimise is remembered afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized())
        m_keepShownState = false;
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
    if ((windowState() & Qt::WindowMinimized) && !(change->oldState() & Qt::WindowMinimized) && !m_keepShownState)
        RememberShownState(change->oldState());
    if ((change->oldState() & Qt::WindowMaximized) && windowState() == Qt::WindowNoState)
        m_fitFrameOnRestore = true;
}

void CMainFrame::hideEvent(QHideEvent* event)
{
    // Hidden by the program (a resident close): a minimised window keeps
    // the state it had before it was minimised.
    if (!event->spontaneous() && !isMinimized())
        RememberShownState(windowState());
    QMainWindow::hideEvent(event);
}

// The window manager restores the size the window had before it was
// maximized, and only then is the frame known.
void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!m_fitFrameOnRestore || windowState() != Qt::WindowNoState)
        return;
    m_fitFrameOnRestore = false;
    // The frame (title bar included) goes back onto the work area.
    KeepFrameOnScreens(*this);
}

void CMainFrame::UpdateViewArea()
{
    if (m_mdiArea)
        m_app.m_viewArea = QRect(QPoint(0, 0), m_mdiArea->viewport()->size());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (m_mdiArea && watched == m_mdiArea->viewport() && event->type() == QEvent::Resize)
        UpdateViewArea();
    return QMainWindow::eventFilter(watched, event);
}

// --- Close ------------------------------------------------------------------------------

bool CMainFrame::IsTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // The tray menu stays usable while the question is asked; a second
    // close meanwhile asks nothing more.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    const bool closed = OnClose();
    m_closing = false;
    if (closed)
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::OnClose()
{
    if (m_app.m_resident && !m_app.m_exitRequested) {
        if (IsTrayAvailable())
            hide();
        else
            MinimiseKeepingState();
        return false;
    }
    if (LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, kQuitQuestion) != IDYES) {
        m_app.m_exitRequested = false;
        return false;
    }
    // The polling engine first, and all of it: a pass that runs now ends
    // before the links and the database close under it.
    m_pollingThread->Stop();
    if (m_services.saveTerminalStatus)
        m_services.saveTerminalStatus(m_app);
    SaveOpenViews(m_app.m_workFolder, {!m_pMonitorView.isNull(), !m_pGMonitorView.isNull(), !m_pLogView.isNull()});
    delete ViewFrame(ViewKind::Log);
    delete ViewFrame(ViewKind::Log2E);
    // What was logged since the last period goes to its CSV files too.
    AutoSaveLogs();
    if (m_services.closeChannels)
        m_services.closeChannels(m_app);
    CloseDatabase();
    if (m_trayIcon)
        m_trayIcon->hide();
    delete m_pConnMonitorDlg.data();
    m_clock.Stop();
    m_settingTimer.stop();
    const auto windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        delete window;
    m_closed = true;
    emit frameClosed();
    return true;
}
