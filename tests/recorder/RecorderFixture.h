#pragma once

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CodePage.h"
#include "platform/CAdoConnection.h"
#include "recorder/CLogRecorder.h"
#include "model/DatabaseFiles.h"
#include "recorder/LogRecordSnapshot.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>

// A wall clock that moves only when told, or by the recorder's pacing wait.
class FakeWallClock
{
public:
    explicit FakeWallClock(const QDateTime& local)
        : m_now(std::chrono::system_clock::time_point(std::chrono::milliseconds(local.toMSecsSinceEpoch())))
    {
    }
    RecorderTiming Timing()
    {
        return {[this] { return m_now; }, [this](std::chrono::milliseconds wait) {
                    m_now += wait;
                    ++sleeps;
                }};
    }
    void Advance(std::chrono::milliseconds step) { m_now += step; }
    void Set(const QDateTime& local)
    {
        m_now = std::chrono::system_clock::time_point(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
    }
    std::int64_t Seconds() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(m_now.time_since_epoch()).count();
    }
    int sleeps = 0;

private:
    std::chrono::system_clock::time_point m_now;
};

// A clock a second further at every reading, for records that never wait
// for each other; safe from any thread.
inline RecorderTiming SteppingTiming(std::atomic<std::int64_t>& seconds)
{
    return {[&seconds] { return std::chrono::system_clock::time_point(std::chrono::seconds(seconds.fetch_add(1))); },
            [](std::chrono::milliseconds) {}};
}

inline QDateTime LocalTime(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// A working folder (with the db folder beside it inside a temporary
// folder), a model and a recorder with a clock of its own, its database open.
class RecorderFixture : public ::testing::Test
{
protected:
    static constexpr auto kStart = "2024-05-01T10:15:30";

    void SetUp() override
    {
        QDir(m_root.path()).mkpath(QStringLiteral("work"));
        // The build's template, so that no test waits for one to be made.
        QDir(m_root.path()).mkpath(QStringLiteral("db"));
        QFile::copy(QStringLiteral(ORDOVA_DB_TEMPLATE), LogTemplatePath(Work()));
        m_app->m_workFolder = Work();
        m_app->m_logInterval = 10;
        for (std::int64_t& time : m_app->m_lastMonthlyTime)
            time = m_clock.Seconds();
        m_recorder = std::make_unique<CLogRecorder>(*m_app, nullptr, m_clock.Timing());
        ASSERT_TRUE(m_recorder->OpenLogDatabase());
    }

    QString Work() const { return m_root.filePath(QStringLiteral("work")); }
    QString WorkFile(const QString& name) const { return Work() + u'/' + name; }
    QString Db() const { return LogDatabasePath(Work()); }

    StationRecord& Station(int station, int unit = 0) { return m_app->m_stationTable.Record(station, unit); }

    // A registered meter of a type with some values.
    StationRecord& AddMeter(int station, int type)
    {
        StationRecord& record = Station(station);
        record.registered = true;
        record.type = type;
        record.activePower = 1.5;
        record.activeEnergy = 100.25;
        record.rate = {2, 3, 4, 5, 6, 7};
        return record;
    }

    CLogRecorder::RecordResult Record(int station, int unit = 0, bool error = false)
    {
        LogRecordSnapshot snapshot;
        {
            const auto lock = m_app->LockModel();
            snapshot = TakeLogRecordSnapshot(*m_app, station, unit, error);
        }
        return m_recorder->WriteRecord(snapshot);
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A log file as text (Japanese code page).
    QString LogText(const QString& relative) const
    {
        return DecodeCodePage(Read(WorkFile(relative)), kCodePageJapanese);
    }
    QStringList LogLines(const QString& relative) const
    {
        QStringList lines = LogText(relative).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The first column of a query on a connection of the test's own.
    QStringList Query(const QString& sql, const SqlParams& params = {}) const
    {
        CAdoConnection db;
        QStringList values;
        if (!db.Open(Db()))
            return {QStringLiteral("no database")};
        const RecordsetPtr rs = db.OpenStatic(sql, params);
        for (; rs && !rs->IsEOF(); rs->MoveNext())
            values << rs->GetText(0);
        return values;
    }
    bool Exec(const QString& sql, const SqlParams& params = {}) const
    {
        CAdoConnection db;
        return db.Open(Db()) && db.Execute(sql, params) == 1;
    }
    int NextId(int typeId) const
    {
        return Query(QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = ?"), {typeId}).value(0).toInt();
    }

    QTemporaryDir m_root;
    FakeWallClock m_clock{QDateTime::fromString(QLatin1String(kStart), Qt::ISODate)};
    std::unique_ptr<COrdovaApp> m_app = std::make_unique<COrdovaApp>();
    std::unique_ptr<CLogRecorder> m_recorder;
};
