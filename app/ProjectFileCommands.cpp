/*
 * Carries out the project file commands on the terminal settings view. Registration binds each
 * handler to the application and to the dialogs that ask for a path. A handler gets its path from
 * a dialog or from m_projectPath, which is read and written under the model lock, then hands it to
 * the view's static load or save function. The error that comes back goes through Report(), which
 * shows a message box unless the text is empty.
 */
#include "app/ProjectFileCommands.h"

#include "app/CMainFrame.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CFrmSetTermView.h"

#include <QDir>
#include <QFileDialog>

namespace {

constexpr int kSaveFailedText = 20700;
constexpr int kNotProjectText = 20701;
constexpr int kOpenFailedText = 20702;
constexpr int kTooLargeText = 20703;

CFrmSetTermView* SetTermView(CMainFrame& frame)
{
    // Null when the frame holds no such view; the save commands then return without doing
    // anything.
    return qobject_cast<CFrmSetTermView*>(frame.m_pSetTermView.data());
}

void Report(ProjectFile::Error error, const QString& path)
{
    const QString text = ProjectFileMessage(error, path);
    if (!text.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, text);
}

void Save(CFrmSetTermView& view, COrdovaApp& app, const QString& path)
{
    {
        // The inner block releases the lock before the file is written and before a message box
        // may wait for the user.
        const auto lock = app.LockModel();
        app.m_projectPath = path;
    }
    Report(CFrmSetTermView::SaveProjectFile(&view, path), path);
}

QString FilterText()
{
    return QString::fromLatin1(ProjectFile::kFilter);
}

}  // namespace

ProjectFileDialogs StandardProjectFileDialogs()
{
    ProjectFileDialogs dialogs;
    dialogs.chooseOpen = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), FilterText(), nullptr,
                                            QFileDialog::ReadOnly);
    };
    dialogs.chooseSave = [](QWidget* parent) {
        QFileDialog dialog(parent, QString(), QString(), FilterText());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromLatin1(ProjectFile::kSuffix));
        // Both a cancelled dialog and an empty selection become an empty path, which the handlers
        // take as a cancel.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };
    return dialogs;
}

void RegisterProjectFileCommands(COrdovaApp& app, ProjectFileDialogs dialogs)
{
    // Each command keeps its own copy of the dialogs, since the parameter is gone when a command
    // runs. The application is held by reference and must outlive the registered commands.
    const auto bind = [&app, dialogs](void (*command)(CMainFrame&, COrdovaApp&, const ProjectFileDialogs&)) {
        return [&app, dialogs, command](IMainFrame& frame) { command(MainFrameOf(frame), app, dialogs); };
    };
    RegisterFrameCommand(CMainFrame::kFileOpenCommand, bind(&OnFileOpen));
    RegisterFrameCommand(CMainFrame::kFileSaveCommand, bind(&OnFileSave));
    RegisterFrameCommand(CMainFrame::kFileSaveAsCommand, bind(&OnFileSaveAs));
}

void OnFileOpen(CMainFrame& frame, COrdovaApp& app, const ProjectFileDialogs& dialogs)
{
    const QString path = dialogs.chooseOpen ? dialogs.chooseOpen(&frame) : QString();
    if (path.isEmpty())
        return;
    // Opened after the path is known, so cancelling the dialog does not leave a new view behind.
    frame.OpenView(ViewKind::SetTerm);
    CFrmSetTermView* view = SetTermView(frame);
    if (!view)
        return;
    {
        const auto lock = app.LockModel();
        app.m_projectPath = path;
    }
    // The view lays itself out when first shown; the file comes after that.
    if (!view->IsInitialized())
        view->OnInitialUpdate();
    Report(CFrmSetTermView::LoadProjectFile(view, path), path);
}

void OnFileSave(CMainFrame& frame, COrdovaApp& app, const ProjectFileDialogs& dialogs)
{
    CFrmSetTermView* view = SetTermView(frame);
    if (!view)
        return;
    const QString path = app.LockedCopy(app.m_projectPath);
    // Nothing has been loaded or saved under a name yet, so the user is asked for one.
    if (path.isEmpty()) {
        OnFileSaveAs(frame, app, dialogs);
        return;
    }
    // Must come before Save(), so that what the commit changes is part of the written file.
    view->CommitFocusedEdit();
    Save(*view, app, path);
}

void OnFileSaveAs(CMainFrame& frame, COrdovaApp& app, const ProjectFileDialogs& dialogs)
{
    CFrmSetTermView* view = SetTermView(frame);
    if (!view)
        return;
    const QString path = dialogs.chooseSave ? dialogs.chooseSave(&frame) : QString();
    if (path.isEmpty())
        return;
    view->CommitFocusedEdit();
    Save(*view, app, path);
}

QString ProjectFileMessage(ProjectFile::Error error, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (error) {
    case ProjectFile::Error::None: return {};
    case ProjectFile::Error::Missing:
    case ProjectFile::Error::Unreadable: return LoadResString(kOpenFailedText).arg(shown);
    case ProjectFile::Error::TooLarge: return LoadResString(kTooLargeText).arg(shown);
    case ProjectFile::Error::NotProject: return LoadResString(kNotProjectText).arg(shown);
    case ProjectFile::Error::WriteFailed: return LoadResString(kSaveFailedText).arg(shown);
    }
    // Reached only for a value outside the enumerators; it counts as no message.
    return {};
}
