/*
 * Asks for confirmation, has the recorder re-create its database and reports the outcome in a
 * message box. Any answer other than Yes returns before the recorder is touched.
 */
#include "recorder/InitDatabaseCommand.h"

#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"
#include "recorder/CLogRecorder.h"

namespace {

constexpr int kInitQuestion = 3611;
constexpr int kNoDatabaseFile = 3612;
constexpr int kInitDone = 3613;
constexpr int kInitFailed = 20301;

} // namespace

void OnInitDatabase(CLogRecorder& recorder)
{
    if (LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, kInitQuestion) != IDYES)
        return;
    QString error;
    switch (recorder.RecreateDatabase(&error)) {
    case CLogRecorder::RecreateResult::Done: LocalizedMessageBoxId(MB_OK | MB_ICONINFORMATION, kInitDone); break;
    case CLogRecorder::RecreateResult::NoDatabase:
        LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kNoDatabaseFile);
        break;
    case CLogRecorder::RecreateResult::Failed:
        // Only this case shows the recorder's error text, on a line of its own below the localized
        // message.
        LocalizedMessageBox(MB_OK | MB_ICONSTOP, LoadResString(kInitFailed) + QStringLiteral("\n") + error);
        break;
    }
}
