#include "app/CMainFrame.h"
#include "app/COrdovaProgram.h"
#include "app/InstallationConfig.h"
#include "app/ProgramParts.h"
#include "app/TheApp.h"
#include "platform/ProcessMemory.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    // A file size limit then fails the write, which the recorder handles
    // like a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    // The program ends by its main frame's confirmed close only: hiding the
    // frame in resident mode, or closing the last message box, must not.
    QApplication::setQuitOnLastWindowClosed(false);
    AddInstallationConfigFolder(QApplication::applicationDirPath());

    RegisterProgramParts(theApp);
    COrdovaProgram program(theApp);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!program.InitInstance(arguments))
        return program.ExitInstance(0);
    QObject::connect(program.Frame(), &CMainFrame::frameClosed, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    return program.ExitInstance(QApplication::exec());
}
