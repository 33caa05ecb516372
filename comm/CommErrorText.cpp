/*
 * Turns a link error into its message in two steps: a linear search of a fixed table gives the
 * string id, and LoadResString() gives the text.
 */
#include "comm/CommErrorText.h"

#include "platform/CCommChannel.h"
#include "platform/CResources.h"

namespace {

struct CommErrorMessage { int code; int stringId; };
constexpr CommErrorMessage kCommErrorMessages[] = {
    {kCommSerialOpenFailed, 3500},     {kCommSerialGetSettingsFailed, 3501},
    {kCommSerialSetSettingsFailed, 3502}, {kCommSerialTimeoutsFailed, 3503},
    {kCommTcpStartupFailed, 3504},     {kCommTcpSocketFailed, 3505},
    {kCommTcpNonBlockingFailed, 3506}, {kCommTcpConnectWaitFailed, 3507},
    {kCommTcpConnectTimeout, 3508},    {kCommTcpConnectFailed, 3509},
    {kCommTcpSendWaitFailed, 3510},
};

} // namespace

int CommErrorStringId(int commError)
{
    for (const auto& m : kCommErrorMessages)
        if (m.code == commError)
            return m.stringId;
    // Zero marks a code without an entry, so no entry may use 0 as its string id; CommErrorText()
    // then skips the resource lookup.
    return 0;
}

QString CommErrorText(int commError)
{
    const int id = CommErrorStringId(commError);
    return id != 0 ? LoadResString(id) : QString();
}
