/*
 * Turns failures into results, and results into text for the user. FileFailure sorts an errno into
 * a ReportError; Message later looks that error up in kErrorTexts and loads its string, so a
 * result carries just codes and a detail until its message is asked for.
 */
#include "reports/ReportResult.h"

#include "platform/CResources.h"
#include "reports/ReportStrings.h"

#include <cerrno>

namespace {

struct ErrorText {
    ReportError error;
    int stringId;
};

// A ReportError added to the enum needs a row here: without one, Message returns an empty text.
constexpr ErrorText kErrorTexts[] = {
    {ReportError::NotOpen, ReportStrings::kNotOpen},
    {ReportError::InvalidInput, ReportStrings::kInvalidInput},
    {ReportError::NoSeries, ReportStrings::kNoSeries},
    {ReportError::NoSheets, ReportStrings::kNoSheets},
    {ReportError::FolderMissing, ReportStrings::kFolderMissing},
    {ReportError::NoPermission, ReportStrings::kNoPermission},
    {ReportError::DiskFull, ReportStrings::kDiskFull},
    {ReportError::NameTooLong, ReportStrings::kNameTooLong},
    {ReportError::WriterFailed, ReportStrings::kWriterFailed},
    {ReportError::WriteFailed, ReportStrings::kSaveFailed},
};

} // namespace

ReportResult ReportResult::Skip(ReportError why, const QString& detail)
{
    return ReportResult(ReportStatus::Skipped, why, detail);
}

ReportResult ReportResult::Fail(ReportError why, const QString& detail)
{
    return ReportResult(ReportStatus::Failed, why, detail);
}

ReportResult ReportResult::FileFailure(int error, const QString& path)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EEXIST:   // a file stands where a folder of the path should be
        return Fail(ReportError::FolderMissing, path);
    case EACCES:
    case EPERM:
    // A read-only file system counts as missing permission.
    case EROFS:
        return Fail(ReportError::NoPermission, path);
    case ENOSPC:
    case EDQUOT:
        return Fail(ReportError::DiskFull, path);
    case ENAMETOOLONG:
        return Fail(ReportError::NameTooLong, path);
    default:
        // The detail holds the path and, on a new line, the system's text, since WriteFailed alone
        // does not tell the cause.
        return Fail(ReportError::WriteFailed, path + u'\n' + qt_error_string(error));
    }
}

QString ReportResult::Message() const
{
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.error != m_error)
            continue;
        QString text = LoadResString(entry.stringId);
        // Texts without a place for the detail are shown as they stand.
        return text.contains(QLatin1String("%1")) ? text.arg(m_detail) : text;
    }
    // None has no row in the table, so an Ok result ends here.
    return {};
}
