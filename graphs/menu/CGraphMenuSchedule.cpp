/*
 * Tests each countdown before it decrements it, so a full period passes before a fresh object
 * first reports work.
 */
#include "graphs/menu/CGraphMenuSchedule.h"

CGraphMenuSchedule::Work CGraphMenuSchedule::Tick()
{
    Work work;
    if (m_alarmCountdown <= 0) {
        work.checkAlarms = true;
        m_alarmCountdown = kAlarmCheckTicks;
    }
    --m_alarmCountdown;
    if (m_soundCountdown <= 0) {
        work.playSound = true;
        m_soundCountdown = kSoundTicks;
    }
    --m_soundCountdown;
    return work;
}
