#pragma once

#include <QString>

// Where the alarm sound goes: plays a wave file without waiting for it.
// Without an audio device, or without the file, nothing is heard and
// nothing fails.
class IAlarmSound
{
public:
    virtual ~IAlarmSound() = default;
    virtual void Play(const QString& wavePath) = 0;
};
