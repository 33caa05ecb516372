#pragma once

#include "settings/ProjectFile.h"

#include <QString>
#include <functional>

class CMainFrame;
class COrdovaApp;
class QWidget;

// The File menu's Open, Save and Save As of project files, which work on
// the terminal settings view (opened for Open when it is not). A load or
// save that fails is reported; the file on disk and the view stay as they
// were.

// How the commands ask for a path; empty: the user cancelled.
struct ProjectFileDialogs {
    std::function<QString(QWidget* parent)> chooseOpen;
    std::function<QString(QWidget* parent)> chooseSave;  // asks before replacing a file
};
ProjectFileDialogs StandardProjectFileDialogs();

void RegisterProjectFileCommands(COrdovaApp& app, ProjectFileDialogs dialogs = StandardProjectFileDialogs());

void OnFileOpen(CMainFrame& frame, COrdovaApp& app, const ProjectFileDialogs& dialogs);
void OnFileSave(CMainFrame& frame, COrdovaApp& app, const ProjectFileDialogs& dialogs);
void OnFileSaveAs(CMainFrame& frame, COrdovaApp& app, const ProjectFileDialogs& dialogs);

// The message of a failed load or save; empty for none.
QString ProjectFileMessage(ProjectFile::Error error, const QString& path);
