#include "app/CStatusClock.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace {

constexpr long kNanosecondsPerSecond = 1'000'000'000;
constexpr long kNanosecondsPerMillisecond = 1'000'000;
// A leap second shows as the second before it.
constexpr int kLastSecond = 59;

} // namespace

// Without TZ set, tzset reads the zone file again when it has changed.
CStatusClock::ZoneSetting CStatusClock::SystemZone()
{
    return {QString::fromLatin1(kZoneFile), QString::fromLatin1(kZoneFolder), [] { tzset(); }};
}

CStatusClock::CStatusClock(QObject* parent) : CStatusClock(SystemZone(), parent) {}

CStatusClock::CStatusClock(ZoneSetting zone, QObject* parent) : QObject(parent), m_zone(std::move(zone))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CStatusClock::OnTick);
    // The zone file changes in place, or the link to it is replaced in its
    // folder; neither is asked about between changes.
    m_zoneWatcher.addPath(m_zone.file);
    m_zoneWatcher.addPath(m_zone.folder);
    connect(&m_zoneWatcher, &QFileSystemWatcher::fileChanged, this, &CStatusClock::OnZoneSettingChanged);
    connect(&m_zoneWatcher, &QFileSystemWatcher::directoryChanged, this, &CStatusClock::OnZoneSettingChanged);
}

void CStatusClock::Start() { Arm(); }

void CStatusClock::Stop() { m_timer.stop(); }

// localtime_r, unlike localtime and the functions that call tzset, takes
// the zone as it was read last.
CStatusClock::LocalTime CStatusClock::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, kLastSecond))};
}

void CStatusClock::Arm()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long untilTurn = (kNanosecondsPerSecond - now.tv_nsec) / kNanosecondsPerMillisecond;
    m_timer.start(int(untilTurn) + kAfterTurnMs);
}

void CStatusClock::OnTick()
{
    Arm();
    emit ticked();
}

void CStatusClock::OnZoneSettingChanged()
{
    if (m_zone.read)
        m_zone.read();
    // A replaced file is watched afresh.
    if (!m_zoneWatcher.files().contains(m_zone.file))
        m_zoneWatcher.addPath(m_zone.file);
    emit ticked();
}
