#pragma once

#include "graphs/menu/IAlarmSound.h"

#include <QString>

#include <memory>

class QSoundEffect;

// The alarm sound through the system's audio output. The file is loaded
// once and played again from memory; a missing file, a file that is no
// wave and a machine without an audio device are all silent.
class CAlarmSoundEffect : public IAlarmSound
{
public:
    CAlarmSoundEffect();
    ~CAlarmSoundEffect() override;

    void Play(const QString& wavePath) override;
    // Whether the file is still being read into memory.
    bool IsLoading() const;

private:
    std::unique_ptr<QSoundEffect> m_effect;
    QString m_source;
};
