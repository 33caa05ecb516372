#pragma once

// The graph menu's one-second ticks: the alarm check (with the refresh of
// the display setup's date lists) at the 61st tick and every 60 ticks after
// it, the alarm sound at the 4th tick and every 3 ticks after it.
class CGraphMenuSchedule
{
public:
    static constexpr int kAlarmCheckTicks = 60;
    static constexpr int kSoundTicks = 3;

    // What one tick is due to run.
    struct Work {
        bool checkAlarms = false;
        bool playSound = false;
    };

    Work Tick();

    int m_alarmCountdown = kAlarmCheckTicks;  // ticks until the next alarm check
    int m_soundCountdown = kSoundTicks;       // ticks until the next sound
};
