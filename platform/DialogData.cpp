/*
 * Maps a radio group to an int by walking consecutive control ids; if several buttons are checked,
 * the lowest wins.
 */
#include "platform/DialogData.h"

#include "platform/DialogResources.h"

int GetRadioValue(const QWidget* host, int firstId, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(host, firstId + i))
            return i;
    return -1;
}

void SetRadioValue(const QWidget* host, int firstId, int count, int value)
{
    for (int i = 0; i < count; ++i)
        CheckDlgButton(host, firstId + i, i == value);
}
