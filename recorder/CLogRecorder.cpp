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

#include "platform/CResources.h"

#include <QDir>
#include <QFileInfo>

#include <pthread.h>

namespace {

// What a flush waits for at most when its caller names no limit.
constexpr std::chrono::seconds kFlushLimit{10};
// How long rows wait between two tries of a busy database (each try waits
// the connection's busy time-out too).
constexpr std::chrono::milliseconds kBusyRetry{500};
// How long the row writer still tries a busy database when the program ends.
constexpr std::chrono::seconds kRowsStopLimit{10};

// Tells a thread of the recorder to end, under the lock its flag is read
// with, and waits for it (none: nothing to wait for).
void StopThread(std::mutex& mutex, bool& stopping, std::condition_variable& changed, std::thread& thread)
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
}

std::int64_t WholeSeconds(std::chrono::system_clock::time_point when)
{
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

} // namespace

CLogRecorder::CLogRecorder(COrdovaApp& app, const CViewRegistry* views, Timing timing)
    : m_app(app), m_views(views), m_timing(std::move(timing)), m_periodStart(m_timing.steadyNow())
{
}

// However the recorder goes (the program's close, or a destruction right
// after a hand-over), every record handed over is written, lines and rows:
// the row writer ends only once the worker has ended and its queue is empty.
CLogRecorder::~CLogRecorder()
{
    {
        // From now on the row writer gives a locked database a last while
        // only, and takes rows beyond its backlog's size.
        const std::lock_guard lock(m_rowsMutex);
        m_rowsEnding = true;
    }
    m_rowsChanged.notify_all();
    StopWorker();
    StopRowWriter();
    {
        // A last try for lines that waited for room.
        const std::lock_guard lock(m_filesMutex);
        WriteWaitingLines();
    }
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
    if (!IsLogViewOpen())
        return {};
    return WriteStamped(Stamp(record), RowsPath::Here);
}

void CLogRecorder::WriteLogRecord(const LogRecordSnapshot& record)
{
    if (!IsLogViewOpen())
        return;
    LogRecordSnapshot stamped = Stamp(record);
    StartWorker();
    {
        const std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(stamped));
    }
    m_queueChanged.notify_all();
}

// The polling thread hands over a pass's records under the model's lock, so
// it never waits there; it waits here, unlocked, while the backlog is full.
void CLogRecorder::WaitForRoom()
{
    std::unique_lock lock(m_queueMutex);
    m_queueChanged.wait(lock, [this] { return m_queue.size() < kQueueCapacity || m_stopping; });
}

bool CLogRecorder::Flush(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (!FlushLines(limit))
        return false;
    return FlushRows(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
}

bool CLogRecorder::FlushLines(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_queueMutex);
    return m_queueChanged.wait_for(lock, limit, [this] { return m_queue.empty() && !m_writing; });
}

bool CLogRecorder::FlushRows(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_rowsMutex);
    return m_rowsChanged.wait_for(lock, limit, [this] { return m_rows.empty() && !m_rowsWriting; });
}

// The second is given when the record is handed over, so that the logging
// view, which hears of the pass next, shows the time the line will carry.
LogRecordSnapshot CLogRecorder::Stamp(const LogRecordSnapshot& record)
{
    LogRecordSnapshot stamped = record;
    const std::int64_t now = WholeSeconds(m_timing.now());
    const auto lock = m_app.LockModel();
    StationRecord& unitRecord = m_app.m_stationTable.Record(record.station, record.unit);
    const std::int64_t second = NextRecordSecond(unitRecord.lastRecordSystemTime.ToEpochSeconds(), now);
    stamped.time = SystemTime::FromTimePoint(std::chrono::system_clock::time_point(std::chrono::seconds(second)));
    unitRecord.lastRecordSystemTime = stamped.time;
    m_app.m_stationTable.Record(record.station, 0).lastRecordTime = second;
    return stamped;
}

CLogRecorder::RecordResult CLogRecorder::WriteStamped(const LogRecordSnapshot& record, RowsPath rowsPath)
{
    RecordResult result;
    result.taken = true;
    result.time = record.time.ToEpochSeconds();
    WaitUntilNotAhead(result.time);
    const Settings settings = ReadSettings();
    // The lines first: the database, busy or not, never holds them up.
    WriteLines(record, settings, result.time, result);
    if (record.pollFailed)
        return result;
    if (rowsPath == RowsPath::RowWriter)
        QueueRows(RowsOf(record, result.time));
    else
        result.rows = WriteOrQueueRows(RowsOf(record, result.time));
    return result;
}

// A record is never written more than a second before its time. Records
// that a logging cycle makes never are (NextRecordSecond); this keeps the
// promise should one come faster all the same (WaitsForClock).
void CLogRecorder::WaitUntilNotAhead(std::int64_t second)
{
    constexpr std::chrono::milliseconds kStep{50};
    while (WaitsForClock(second, WholeSeconds(m_timing.now())))
        m_timing.sleep(kStep);
}

// --- The worker ---------------------------------------------------------------------------

void CLogRecorder::StartWorker()
{
    const std::lock_guard lock(m_queueMutex);
    if (m_worker.joinable() || m_stopping)
        return;
    m_worker = std::thread([this] { RunWorker(); });
}

// Whatever was handed over is written before the worker ends.
void CLogRecorder::StopWorker()
{
    StopThread(m_queueMutex, m_stopping, m_queueChanged, m_worker);
}

// Lines that wait for room are tried again every few seconds, whether
// records keep coming (even a backlog of them) or not: those of a file that
// gets no new record (a unit no longer logged, logging stopped) would
// otherwise wait for good.
void CLogRecorder::RunWorker()
{
    constexpr std::chrono::seconds kRetryWaitingLines{2};
    pthread_setname_np(pthread_self(), "ordova-record");
    auto nextRetry = std::chrono::steady_clock::now() + kRetryWaitingLines;
    const auto ready = [this] { return !m_queue.empty() || m_stopping; };
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        const bool retryDue = std::chrono::steady_clock::now() >= nextRetry;
        if (m_linesWaiting && (retryDue || !m_queueChanged.wait_until(lock, nextRetry, ready))) {
            lock.unlock();
            {
                const std::lock_guard files(m_filesMutex);
                WriteWaitingLines();
            }
            nextRetry = std::chrono::steady_clock::now() + kRetryWaitingLines;
            lock.lock();
            continue;
        }
        // Lines kept by another thread (the logging view closing) wake it too.
        m_queueChanged.wait(lock, [&] { return ready() || m_linesWaiting; });
        if (m_queue.empty() && m_stopping)
            return;  // stopping, and all written
        if (m_queue.empty())
            continue;
        LogRecordSnapshot record = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        lock.unlock();
        m_queueChanged.notify_all();  // room for the polling thread
        WriteStamped(record, RowsPath::RowWriter);
        lock.lock();
        m_writing = false;
        m_queueChanged.notify_all();  // a flush may be waiting
    }
}

// --- The rows and their writer ------------------------------------------------------

CLogRecorder::PendingRows CLogRecorder::RowsOf(const LogRecordSnapshot& record, std::int64_t time)
{
    return {record.station, StationTable::IndexOf(record.station, record.unit),
            RowKindOf(record.stationRecord, record.unit), record.currency, time, record.unitRecord};
}

CLogRecorder::RowsOutcome CLogRecorder::WriteRows(const PendingRows& rows)
{
    std::int64_t lastMonthly = 0;
    {
        const auto lock = m_app.LockModel();
        lastMonthly = m_app.m_lastMonthlyTime[static_cast<std::size_t>(rows.station)];
    }
    bool written = false;
    bool busy = false;
    {
        const std::lock_guard lock(m_databaseMutex);
        written = m_database.IsOpen()
                  && WriteRecordRows(m_database, rows.currency, rows.n, rows.rowKind, rows.unitRecord, rows.time,
                                     lastMonthly);
        busy = !written && m_database.IsOpen() && m_database.LastFailureWasBusy();
    }
    if (busy)
        return RowsOutcome::Busy;
    if (!written) {
        NoteDatabaseFailure();
        return RowsOutcome::Failed;
    }
    m_databaseFailing = false;
    // The day's row is written: a later record of this day only updates it.
    const auto lock = m_app.LockModel();
    m_app.m_lastMonthlyTime[static_cast<std::size_t>(rows.station)] = rows.time;
    return RowsOutcome::Written;
}

bool CLogRecorder::WriteOrQueueRows(const PendingRows& rows)
{
    bool behindOthers = false;
    {
        const std::lock_guard lock(m_rowsMutex);
        behindOthers = !m_rows.empty() || m_rowsWriting;
    }
    if (!behindOthers) {
        const RowsOutcome outcome = WriteRows(rows);
        if (outcome != RowsOutcome::Busy)
            return outcome == RowsOutcome::Written;
        m_rowsWaiting = true;
    }
    QueueRows(rows);
    return false;
}

void CLogRecorder::QueueRows(PendingRows rows)
{
    StartRowWriter();
    {
        std::unique_lock lock(m_rowsMutex);
        m_rowsChanged.wait(lock, [this] { return m_rows.size() < kRowBacklogCapacity || m_rowsEnding; });
        m_rows.push_back(std::move(rows));
    }
    m_rowsChanged.notify_all();
}

void CLogRecorder::StartRowWriter()
{
    const std::lock_guard lock(m_rowsMutex);
    if (!m_rowWriter.joinable())
        m_rowWriter = std::thread([this] { RunRowWriter(); });
}

// Called once the record worker has ended, so that no rows come after: the
// row writer writes those queued and ends.
void CLogRecorder::StopRowWriter()
{
    StopThread(m_rowsMutex, m_rowsStopping, m_rowsChanged, m_rowWriter);
}

// The rows in the order of their records. A row that meets a busy database
// stays first and is tried again until the database frees; any other
// failure costs that record's rows (the database is damaged, missing or
// full: noticed once). When the program ends, a database still busy after
// a last while keeps the rows no longer.
void CLogRecorder::RunRowWriter()
{
    pthread_setname_np(pthread_self(), "ordova-rows");
    std::optional<std::chrono::steady_clock::time_point> giveUp;
    std::unique_lock lock(m_rowsMutex);
    for (;;) {
        m_rowsChanged.wait(lock, [this] { return !m_rows.empty() || m_rowsStopping; });
        if (m_rows.empty())
            return;
        // Only this thread takes rows out, and a deque keeps its elements
        // in place when more are added behind them.
        const PendingRows& rows = m_rows.front();
        m_rowsWriting = true;
        lock.unlock();
        const RowsOutcome outcome = WriteRows(rows);
        lock.lock();
        m_rowsWriting = false;
        if (outcome == RowsOutcome::Busy) {
            m_rowsWaiting = true;
            const auto now = std::chrono::steady_clock::now();
            if (m_rowsEnding && !giveUp)
                giveUp = now + kRowsStopLimit;
            if (giveUp && now >= *giveUp)
                m_rows.clear();
            else
                m_rowsChanged.wait_for(lock, kBusyRetry);
        } else {
            m_rows.pop_front();
        }
        if (m_rows.empty())
            m_rowsWaiting = false;
        m_rowsChanged.notify_all();  // room for the worker, a flush may be waiting
    }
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
    result.tempLog = AppendOrKeep(JoinPath(JoinPath(settings.workFolder, QLatin1String(kTempLogFolder)), name),
                                  line, header);
    result.twin =
        AppendOrKeep(JoinPath(JoinPath(settings.workFolder, QLatin1String(kTwinFolder)), name), line, header);
}

bool CLogRecorder::AppendOrKeep(const QString& path, const QByteArray& line, const std::function<QByteArray()>& header)
{
    const auto waiting = m_waitingLines.find(path);
    if (waiting == m_waitingLines.end()) {
        if (AppendLogRecord(path, line, header))
            return true;
        m_waitingLines[path] = {header(), line};
        m_linesWaiting = true;
        return false;
    }
    // Behind the lines that wait, in one write: a file never holds a newer
    // line before an older one, and never half of them.
    waiting->second.lines += line;
    if (!AppendLogRecord(path, waiting->second.lines, header))
        return false;
    m_waitingLines.erase(waiting);
    m_linesWaiting = !m_waitingLines.empty();
    return true;
}

void CLogRecorder::WriteWaitingLines()
{
    for (auto waiting = m_waitingLines.begin(); waiting != m_waitingLines.end();) {
        const QByteArray header = waiting->second.header;
        if (AppendLogRecord(waiting->first, waiting->second.lines, [&header] { return header; }))
            waiting = m_waitingLines.erase(waiting);
        else
            ++waiting;
    }
    m_linesWaiting = !m_waitingLines.empty();
}

void CLogRecorder::NoteDatabaseFailure()
{
    m_databaseFailing = true;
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
    m_databaseFailing = false;
    return true;
}

void CLogRecorder::CloseLogDatabase()
{
    Flush();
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
    m_databaseFailing = false;
    return RecreateResult::Done;
}

// --- Auto-save ---------------------------------------------------------------------------------

QDateTime CLogRecorder::LocalNow() const
{
    return QDateTime::fromSecsSinceEpoch(WholeSeconds(m_timing.now()));
}

bool CLogRecorder::AutoSaveTick()
{
    const std::chrono::steady_clock::time_point now = m_timing.steadyNow();
    const auto lock = m_app.LockModel();
    const std::chrono::seconds period(AutoSavePeriodSeconds(m_app.m_autoSavePeriod));
    if (now - m_periodStart < period)
        return false;
    // The next period ends a whole period after this one should have,
    // not after this late call: the periods keep their length.
    m_periodStart += period * ((now - m_periodStart) / period);
    m_app.m_logPeriodStart = WholeSeconds(m_timing.now());
    return true;
}

int CLogRecorder::AutoSaveLogs()
{
    FlushLines(kFlushLimit);
    const Settings settings = ReadSettings();
    const std::lock_guard lock(m_filesMutex);
    // Lines that wait for a twin go into it first, when there is room now;
    // otherwise they go into the next one, after the lines it holds now.
    WriteWaitingLines();
    return MoveTwinsToCsv(settings.workFolder, settings.saveFolder, [this] { return LocalNow(); });
}

void CLogRecorder::DeleteTmpLogs(Clearing clearing)
{
    FlushLines(kFlushLimit);
    const Settings settings = ReadSettings();
    bool linesKept = false;
    {
        const std::lock_guard lock(m_filesMutex);
        WriteWaitingLines();
        if (settings.autoSave && HasTwins(settings.workFolder))
            MoveTwinsToCsv(settings.workFolder, settings.saveFolder, [this] { return LocalNow(); });
        // Lines that still wait were never written anywhere: they stay, and
        // go into new files of their names once there is room. The files
        // the last closing kept them for stay when the view opens again, so
        // that its next save (or auto-save) takes them.
        std::vector<QString> waitingFiles;
        for (const auto& waiting : m_waitingLines)
            waitingFiles.push_back(waiting.first);
        QStringList spared;
        if (clearing == Clearing::ViewOpens) {
            spared = QStringList(m_keptFiles.begin(), m_keptFiles.end());
            spared += QStringList(waitingFiles.begin(), waitingFiles.end());
        }
        m_keptFiles = clearing == Clearing::ViewCloses ? waitingFiles : std::vector<QString>();
        DeleteTmpFolders(settings.workFolder, spared);
        linesKept = !m_waitingLines.empty();
    }
    // The worker tries them again every few seconds.
    if (linesKept)
        WakeWorker();
}

void CLogRecorder::WakeWorker()
{
    StartWorker();
    {
        // Taken once so that the worker is either before its check or waiting.
        const std::lock_guard lock(m_queueMutex);
    }
    m_queueChanged.notify_all();
}

void CLogRecorder::WriteKeptLines()
{
    FlushLines(kFlushLimit);
    const std::lock_guard lock(m_filesMutex);
    WriteWaitingLines();
}

QString CLogRecorder::KeptRecordsNotice()
{
    QStringList folders;
    {
        const std::lock_guard lock(m_filesMutex);
        for (const auto& waiting : m_waitingLines) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(waiting.first).absolutePath());
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    return folders.isEmpty() ? QString() : LoadResString(kRecordsKeptString).arg(folders.join(u'\n'));
}
