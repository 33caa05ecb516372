#pragma once

#include "app/FrameServices.h"
#include "app/LanguageSetting.h"

#include <QStringList>
#include <memory>

class CNoticeListBox;
class CInstanceHandOver;
class CMainFrame;
class COrdovaApp;
class CScreenChangeWatch;
class CSingleInstance;

// Start-up and end of the program around the application object: the
// registry key, the language and its resources, the single instance, the
// application font, the working folder, the command line, the splash
// window, the main frame and the resume of the views.
class COrdovaProgram
{
public:
    // The message of a second start.
    static constexpr int kAlreadyRunningString = 3715;
    // The message naming the settings files that start-up could not read.
    static constexpr int kUnreadableSettingsString = 20010;
    // The notice of CommSetting.ini values read as others.
    static constexpr int kCommSettingReplacedString = 22420;

    explicit COrdovaProgram(COrdovaApp& app, FrameServices services = DefaultFrameServices());
    ~COrdovaProgram();
    COrdovaProgram(const COrdovaProgram&) = delete;
    COrdovaProgram& operator=(const COrdovaProgram&) = delete;

    // The start-up sequence; false ends the program at once (a second
    // instance, a frame that cannot be made). arguments: the command line
    // without the program name.
    bool InitInstance(const QStringList& arguments);
    int ExitInstance(int exitCode) { return exitCode; }

    // Refuses a second running instance: the running one is asked to show
    // its main window, and only when it does not answer message 3715 says
    // why this start ends. True when this one may run.
    bool CheckSingleInstance();

    CMainFrame* Frame() const { return m_pMainFrame.get(); }

    // Where the language libraries are loaded from (tests replace it).
    LanguageLibraryLoader m_libraryLoader = DefaultLanguageLibraryLoader();
    // The user's language as the locale names it (tests replace it).
    QString m_localeLanguageName = UserLocaleLanguageName();

private:
    void ChooseLanguage();
    void SetApplicationFont();
    void ListenForLaterStarts();
    void WaitForSplash();
    // Names the settings files of the working folder that could not be read.
    void ReportUnreadableSettings();
    // Names what CommSetting.ini held outside what the dialog allows.
    void ReportCommSettingReplacements();

    COrdovaApp& m_app;
    FrameServices m_services;
    std::unique_ptr<CSingleInstance> m_instanceMutex;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    // Where later starts ask for the main window, while it exists.
    std::unique_ptr<CInstanceHandOver> m_handOver;
    // Stands until the user closes it, without stopping anything meanwhile.
    std::unique_ptr<CNoticeListBox> m_commSettingNotice;
    // Puts the windows back onto the screens when these change.
    std::unique_ptr<CScreenChangeWatch> m_screenWatch;
};
