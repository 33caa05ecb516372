#pragma once

#include <QString>

// What became of one step of an export: a sheet written, a sheet left out on
// purpose (the batch export counts it as skipped), or a failure with its real
// cause. Builders and the report object never show a message themselves: they
// may run on a worker thread, so the caller turns a result into a message box.
enum class ReportStatus {
    Ok,
    Skipped,
    Failed,
};

enum class ReportError {
    None,
    NotOpen,          // a builder or a save without an open workbook
    InvalidInput,     // counts or arrays that do not fit together
    NoSeries,         // a historical graph without any series to show
    NoSheets,         // a save of a workbook that holds no report sheet
    FolderMissing,    // the target folder does not exist (or a part of it is a file)
    NoPermission,     // the folder or the file may not be written by this user
    DiskFull,
    NameTooLong,
    WriterFailed,     // the workbook writer refused a call
    WriteFailed,      // any other failure of the file system
};

class ReportResult
{
public:
    ReportResult() = default;

    static ReportResult Done() { return {}; }
    static ReportResult Skip(ReportError why, const QString& detail = {});
    static ReportResult Fail(ReportError why, const QString& detail = {});
    // A failure of the file system by its errno: a missing folder, no
    // permission, a full disk, a name too long, or any other with the
    // system's own text after path.
    static ReportResult FileFailure(int error, const QString& path);

    ReportStatus Status() const { return m_status; }
    ReportError Error() const { return m_error; }
    // The technical detail: the system's error text, the path, the writer's message.
    const QString& Detail() const { return m_detail; }

    bool IsOk() const { return m_status == ReportStatus::Ok; }
    bool IsSkipped() const { return m_status == ReportStatus::Skipped; }
    bool IsFailed() const { return m_status == ReportStatus::Failed; }

    // The message for the user, from the string table of the current language.
    // Empty for a result that is Ok.
    QString Message() const;

private:
    ReportResult(ReportStatus status, ReportError error, QString detail)
        : m_status(status), m_error(error), m_detail(std::move(detail))
    {
    }

    ReportStatus m_status = ReportStatus::Ok;
    ReportError m_error = ReportError::None;
    QString m_detail;
};
