/*
 * Tests a text against the system's code page and builds the message that refuses one it cannot
 * hold.
 */
#include "config/TerminalIniText.h"

#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/CodePageText.h"

namespace {
constexpr int kUnwritableTextString = 20100;
}

bool TerminalIniHolds(const QString& text)
{
    return CodePageHolds(text, kSystemCodePage);
}

QString UnwritableTextMessage(const QString& text)
{
    return LoadResString(kUnwritableTextString).arg(text).arg(SystemCodePage());
}
