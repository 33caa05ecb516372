/*
 * Plays a wave file through one QSoundEffect, created at the first existing file and kept for
 * later calls.
 */
#include "graphs/menu/CAlarmSoundEffect.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

CAlarmSoundEffect::CAlarmSoundEffect() = default;
// Defined here, where QSoundEffect is a complete type, as the unique_ptr needs to delete it.
CAlarmSoundEffect::~CAlarmSoundEffect() = default;

void CAlarmSoundEffect::Play(const QString& wavePath)
{
    if (!QFileInfo(wavePath).isFile())
        return;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    // The source is set again only for a new path, as setting it starts another load.
    if (wavePath != m_source) {
        m_source = wavePath;
        m_effect->setSource(QUrl::fromLocalFile(wavePath));
    }
    // A sound still playing from the last alarm tick is not started over.
    if (m_effect->status() == QSoundEffect::Error || m_effect->isPlaying())
        return;
    m_effect->play();
}

bool CAlarmSoundEffect::IsLoading() const
{
    return m_effect && m_effect->status() == QSoundEffect::Loading;
}
