#pragma once

#include <QDate>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <functional>

// The status bar's clock: ticks once a second, just after the second has
// turned, so that the shown time changes with the second and nothing wakes
// the program in between. The local time is worked out from the time zone
// read once; the zone is read again when the system's time-zone setting
// changes, not at every tick.
class CStatusClock : public QObject
{
    Q_OBJECT
public:
    // How long after the second turns a tick comes: the wall clock and the
    // timer's clock may differ by a little.
    static constexpr int kAfterTurnMs = 2;
    static constexpr auto kZoneFile = "/etc/localtime";
    static constexpr auto kZoneFolder = "/etc";

    struct LocalTime
    {
        QDate date;
        QTime time;
    };

    // Where the system keeps its time zone, and how the zone is read again.
    struct ZoneSetting
    {
        QString file;
        QString folder;
        std::function<void()> read;
    };
    static ZoneSetting SystemZone();

    explicit CStatusClock(QObject* parent = nullptr);
    explicit CStatusClock(ZoneSetting zone, QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsActive() const { return m_timer.isActive(); }

    // The local time now, to the second.
    static LocalTime Now();

signals:
    void ticked();

private:
    void Arm();
    void OnTick();
    void OnZoneSettingChanged();

    QTimer m_timer;
    ZoneSetting m_zone;
    QFileSystemWatcher m_zoneWatcher;
};
