#pragma once

#include <QString>
#include <functional>

class CLogRecorder;
class COrdovaApp;
class CViewRegistry;
class QWidget;

// What the logging view, its save dialog and the device-log read-out view
// need of the program around them.
struct LogViewContext
{
    explicit LogViewContext(COrdovaApp& application) : app(application) {}

    COrdovaApp& app;
    // Where the polling engine finds the views to notify (none: never notified).
    CViewRegistry* registry = nullptr;
    // The frame's recorder, which owns the temporary logs and auto-save
    // (none: the views work on the folders themselves).
    CLogRecorder* recorder = nullptr;
    // Writes the view-state file, as a resident program ended from the tray does.
    std::function<void()> saveViewState;
    // Scheduler passes that the polling thread has completed so far, which
    // tells a read-out that stalled (none: a stall goes unnoticed).
    std::function<long()> schedulerPasses;
    // Wakes the polling thread for a pass: it sleeps while nothing is due,
    // and a stalled read-out leaves nothing due.
    std::function<void()> wakeScheduler;
    // Asks for the file to save to, suggesting a path; empty: cancelled.
    // None: the file dialog.
    std::function<QString(const QString& suggested)> chooseSaveFile;
    // Asks for a folder, starting at one; empty: cancelled. None: the folder dialog.
    std::function<QString(QWidget* owner, const QString& start)> chooseFolder;
};

// The context's choosers, or the dialogs where it has none.
QString ChooseSaveFile(const LogViewContext& context, const QString& suggested);
QString ChooseFolder(const LogViewContext& context, QWidget* owner, const QString& start);
