/*
 * Checks that the code has a message text before opening the box.
 */
#include "comm/ShowCommError.h"

#include "comm/CommErrorText.h"
#include "platform/LocalizedMessageBox.h"

void ShowCommError(int commError)
{
    if (CommErrorStringId(commError) != 0)
        AppMessageBox(CommErrorText(commError), MB_OK | MB_ICONHAND);
}
