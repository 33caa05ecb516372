#include "recorder/CLogRecorder.h"

#include "comm/CViewRegistry.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CodePage.h"
#include "platform/WorkFolder.h"
#include "recorder/AutoSave.h"
#include "model/DatabaseFiles.h"
#include "recorder/LogFiles.h"
#include "recorder/LogLayout.h"
#include "recorder/LogPacing.h"
#include "recorder/LogRecordText.h"
#include "recorder/MeasurementRows.h"

#include <QFileInfo>

namespace {

std::int64_t WholeSeconds(std::chrono::system_clock::time_point when)
{
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

} // namespace

CLogRecorder::CLogRecorder(COrdovaApp& app, const CViewRegistry* views, Timing timing)
    : m_app(app), m_views(views), m_timing(std::move(timing))
{
}

CLogRecorder::~CLogRecorder()
{
    CloseLogDatabase();
}

CLogRecorder::Settings CLogRecorder::ReadSettings() const
{
    const auto lock = m_app.LockModel();
    Settings settings;
    settings.workFolder = m_app.m_workFolder;
    settings.language = m_app.m_language;
    settings.saveFolder = m_app.m_saveFolder;
    settings.autoSave = m_app.m_autoSave || m_app.m_vsLog.autoSave != 0;
    return settings;
}

bool CLogRecorder::IsLogViewOpen() const
{
    return !m_views || m_views->IsRegistered(ViewRole::Log);
}

// --- One record ----------------------------------------------------------------------

CLogRecorder::RecordResult CLogRecorder::WriteRecord(const LogRecordSnapshot& record)
{
    RecordResult result;
    if (!IsLogViewOpen())
        return result;
    result.taken = true;
    const Settings settings = ReadSettings();
    // The record's time, before any part of it is written: the clock once
    // the station's previous record is a second behind. Moving the pass's
    // own time on instead, without waiting, would let the records of a
    // QZ5P's units, made faster than one a second, run ahead of the clock.
    result.time = WholeSeconds(Pace(record.station));
    {
        const auto lock = m_app.LockModel();
        m_app.m_stationTable.Record(record.station, 0).lastRecordTime = result.time;
    }
    if (!record.pollFailed)
        result.rows = WriteRows(record, result.time);
    WriteLines(record, settings, result.time, result);
    return result;
}

// Waits, while the previous record of the station fell into this very
// second, until the next second begins; the records of all units of a QZ5P
// share the wait. The model is not locked meanwhile.
std::chrono::system_clock::time_point CLogRecorder::Pace(int station)
{
    SystemTime last;
    {
        const auto lock = m_app.LockModel();
        last = m_app.m_stationTable.Record(station, 0).lastRecordSystemTime;
    }
    const std::chrono::system_clock::time_point now = WaitForNewSecond(last, m_timing.now, m_timing.sleep);
    const auto lock = m_app.LockModel();
    m_app.m_stationTable.Record(station, 0).lastRecordSystemTime = SystemTime::FromTimePoint(now);
    return now;
}

bool CLogRecorder::WriteRows(const LogRecordSnapshot& record, std::int64_t time)
{
    std::int64_t lastMonthly = 0;
    {
        const auto lock = m_app.LockModel();
        lastMonthly = m_app.m_lastMonthlyTime[static_cast<std::size_t>(record.station)];
    }
    bool written = false;
    {
        const std::lock_guard lock(m_databaseMutex);
        written = m_database.IsOpen()
                  && WriteRecordRows(m_database, record.currency, StationTable::IndexOf(record.station, record.unit),
                                     RowKindOf(record.stationRecord, record.unit), record.unitRecord, time, lastMonthly);
    }
    if (!written) {
        NoteDatabaseFailure();
        return false;
    }
    // The day's row is written: a later record of this day only updates it.
    const auto lock = m_app.LockModel();
    m_app.m_lastMonthlyTime[static_cast<std::size_t>(record.station)] = time;
    return true;
}

void CLogRecorder::WriteLines(const LogRecordSnapshot& record, const Settings& settings, std::int64_t time,
                              RecordResult& result)
{
    const LogLayout& layout = ChooseLogLayout(record.stationRecord, record.unitRecord, record.unit);
    const QString cells = record.pollFailed
                              ? FormatErrorValues(layout)
                              : FormatLogValues(layout, {record.unitRecord, record.stationRecord, record.currency});
    const int codePage = CodePageForLanguage(settings.language);
    const QByteArray line = EncodeCodePage(LogRecordLine(time, cells), codePage);
    const bool minuteUnit = m_minuteUnit;
    const auto header = [&] { return EncodeCodePage(LogHeader(record, minuteUnit), codePage); };
    const QString name = TempLogFileName(record.station, record.unit, record.stationType == StationType::QZ5P);

    const std::lock_guard lock(m_filesMutex);
    result.tempLog = AppendLogRecord(JoinPath(JoinPath(settings.workFolder, QLatin1String(kTempLogFolder)), name),
                                     line, header);
    result.twin =
        AppendLogRecord(JoinPath(JoinPath(settings.workFolder, QLatin1String(kTwinFolder)), name), line, header);
}

void CLogRecorder::NoteDatabaseFailure()
{
    if (!m_failureNoticed.exchange(true))
        m_noticePending = true;
}

// --- The database ------------------------------------------------------------------------

bool CLogRecorder::OpenLogDatabase()
{
    const QString workFolder = ReadSettings().workFolder;
    const std::lock_guard lock(m_databaseMutex);
    // The logs do not depend on it: a database that cannot be made is
    // reported by the first record that misses it.
    EnsureLogDatabase(workFolder, nullptr);
    if (!m_database.Open(LogConnectionString(workFolder)))
        return false;
    CreateUnitTables(m_database);
    m_failureNoticed = false;
    return true;
}

void CLogRecorder::CloseLogDatabase()
{
    const std::lock_guard lock(m_databaseMutex);
    m_database.Close();
}

bool CLogRecorder::IsDatabaseOpen()
{
    const std::lock_guard lock(m_databaseMutex);
    return m_database.IsOpen();
}

CLogRecorder::RecreateResult CLogRecorder::RecreateDatabase(QString* error)
{
    const QString workFolder = ReadSettings().workFolder;
    const std::lock_guard lock(m_databaseMutex);
    if (!QFileInfo::exists(LogDatabasePath(workFolder)))
        return RecreateResult::NoDatabase;
    m_database.Close();
    const bool restored = RestoreDatabaseFromTemplate(workFolder, error);
    // Reopened whatever happened: a database that was not replaced goes on
    // taking records.
    const bool reopened = m_database.Open(LogConnectionString(workFolder)) == 1;
    if (!reopened && error && restored)
        *error = m_database.LastError();
    if (!restored || !reopened)
        return RecreateResult::Failed;
    m_failureNoticed = false;
    return RecreateResult::Done;
}

// --- Auto-save ---------------------------------------------------------------------------------

QDateTime CLogRecorder::LocalNow() const
{
    return QDateTime::fromSecsSinceEpoch(WholeSeconds(m_timing.now()));
}

bool CLogRecorder::AutoSaveTick()
{
    const auto lock = m_app.LockModel();
    const int period = AutoSavePeriodSeconds(m_app.m_autoSavePeriod);
    if (++m_autoSaveTicks < period)
        return false;
    m_app.m_logPeriodStart = WholeSeconds(m_timing.now());
    m_autoSaveTicks = 0;
    return true;
}

int CLogRecorder::AutoSaveLogs()
{
    const Settings settings = ReadSettings();
    const std::lock_guard lock(m_filesMutex);
    return MoveTwinsToCsv(settings.workFolder, settings.saveFolder, [this] { return LocalNow(); });
}

void CLogRecorder::DeleteTmpLogs()
{
    const Settings settings = ReadSettings();
    const std::lock_guard lock(m_filesMutex);
    if (settings.autoSave && HasTwins(settings.workFolder)) {
        MoveTwinsToCsv(settings.workFolder, settings.saveFolder, [this] { return LocalNow(); });
    }
    DeleteTmpFolders(settings.workFolder);
}
