#include "app/COrdovaProgram.h"

#include "app/CMainFrame.h"
#include "app/CScreenChangeWatch.h"
#include "app/CSplashWnd.h"
#include "app/CommandLine.h"
#include "app/CreateAppFont.h"
#include "app/ViewStateFile.h"
#include "config/SettingsCommands.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "model/COrdovaApp.h"
#include "platform/AppFont.h"
#include "platform/CInstanceHandOver.h"
#include "platform/CNoticeListBox.h"
#include "platform/CPrivateProfile.h"
#include "platform/CResources.h"
#include "platform/CRegistry.h"
#include "platform/CSingleInstance.h"
#include "platform/FontSubstitutions.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/ProgramWindowGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

COrdovaProgram::COrdovaProgram(COrdovaApp& app, FrameServices services)
    : m_app(app), m_services(std::move(services))
{
}

COrdovaProgram::~COrdovaProgram()
{
    // No later start may reach a frame that is going.
    m_handOver.reset();
}

void COrdovaProgram::ChooseLanguage()
{
    const CRegistry registry;
    PrepareRegistryKey(registry, m_localeLanguageName);
    const int wanted = LoadLanguageSetting(registry, m_localeLanguageName);
    // The language whose resources did load, so that the language step of
    // the frame stores and checks that one.
    m_app.m_language = ChooseLanguageResources(registry, wanted, m_libraryLoader).language;
}

bool COrdovaProgram::CheckSingleInstance()
{
    m_instanceMutex = std::make_unique<CSingleInstance>();
    if (m_instanceMutex->TryAcquire())
        return true;
    if (CInstanceHandOver(QLatin1String(CSingleInstance::kDefaultName)).AskToShow())
        return false;
    LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kAlreadyRunningString);
    return false;
}

void COrdovaProgram::ListenForLaterStarts()
{
    if (!m_instanceMutex || !m_instanceMutex->IsHeld())
        return;
    m_handOver = std::make_unique<CInstanceHandOver>(QLatin1String(CSingleInstance::kDefaultName));
    QObject::connect(m_handOver.get(), &CInstanceHandOver::showRequested, m_pMainFrame.get(),
                     &CMainFrame::ShowFromSecondStart);
    m_handOver->Listen();
}

void COrdovaProgram::SetApplicationFont()
{
    InstallFontSubstitutions();
    m_app.m_appFontSize = kAppFontPointSize;
    m_app.m_appFontName = GetAppFontName();
    QFont font;
    if (CreateAppFont(&font, m_app.m_appFontSize, m_app.m_appFontName))
        SetAppFont(font);
}

void COrdovaProgram::WaitForSplash()
{
    while (m_app.m_splashWait && CSplashWnd::Instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_app.m_splashWait = false;
}

bool COrdovaProgram::InitInstance(const QStringList& arguments)
{
    ChooseLanguage();
    if (!CheckSingleInstance())
        return false;
    SetApplicationFont();
    // No question or dialog opens under the graph menu or an alarm.
    StandDialogsAboveProgramWindows();
    RegisterSettingsCommands(m_app);

    m_app.m_splashWait = true;
    m_app.m_workFolder = QDir::currentPath();
    m_app.m_windowMenuCount = 0;
    m_app.m_resumeViews = ResumeRequested(arguments);
    if (CSplashWnd::ShowSplashScreen(m_app, SplashAllowed(arguments)))
        WaitForSplash();
    m_app.m_splashWait = false;

    m_pMainFrame = std::make_unique<CMainFrame>(m_app, m_services);
    if (!m_pMainFrame->LoadFrame()) {
        m_pMainFrame.reset();
        return false;
    }
    SetMessageBoxOwner(m_pMainFrame.get());
    // Alarms that the windows put back onto a smaller screen would cover
    // move to free places.
    m_screenWatch = std::make_unique<CScreenChangeWatch>([this] {
        if (CGraphMenuDlg* menu = m_pMainFrame ? m_pMainFrame->m_pGraphMenuDlg.data() : nullptr)
            menu->SpreadAlarms();
    });
    // Maximized, the window manager fits the frame, title bar included, into
    // the work area: the status bar stays in sight.
    m_pMainFrame->showMaximized();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
    ListenForLaterStarts();

    m_app.m_vsLog.stNo = -1;
    m_app.m_vsLog.exNo = -1;
    if (m_app.m_resumeViews) {
        LoadViewState(m_app);
        m_pMainFrame->ReopenSavedViews();
        m_app.m_resumeViews = false;
    }
    ReportUnreadableSettings();
    ReportCommSettingReplacements();
    return true;
}

// A time-out of hours or a port that does not exist would hold the polls up
// without a word: the values taken instead are named once, every one of
// them, in a box that keeps nothing waiting, so an unattended start logs all
// the same.
void COrdovaProgram::ReportCommSettingReplacements()
{
    const QStringList replaced = m_app.LockedCopy(m_app.m_commSettingReplacements);
    if (replaced.isEmpty())
        return;
    // The text names the list at its end; here the list stands under it.
    const QString text = LoadResString(kCommSettingReplacedString).arg(QString()).trimmed();
    m_commSettingNotice = std::make_unique<CNoticeListBox>();
    m_commSettingNotice->Show(text, replaced, LoadResString(kAppTitleString), m_pMainFrame.get());
}

// A settings file that cannot be read leaves the program with its defaults,
// which look like settings lost: the user is told which file it is, and
// that the program leaves it alone.
void COrdovaProgram::ReportUnreadableSettings()
{
    // Without a resume the view-state file is read only later; it counts all the same.
    (void)CPrivateProfile(ViewStateFilePath(m_app.m_workFolder)).IsReadable();
    const QDir workFolder(m_app.m_workFolder);
    QStringList files;
    for (const QString& path : CPrivateProfile::UnreadableFiles())
        if (QFileInfo(path).absoluteDir() == workFolder)
            files << QDir::toNativeSeparators(path);
    if (!files.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kUnreadableSettingsString).arg(files.join(u'\n')));
}
