/*
 * Passes the engine's link calls on to the application's channel objects, looked up by number at
 * each call. Where a number has none, nothing is sent or read and no error is reported, so callers
 * must ask IsOpen.
 */
#include "comm/CChannelLinks.h"

#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"

#include <algorithm>
#include <chrono>
#include <thread>

CCommChannel* CChannelLinks::Channel(int channel) const
{
    if (channel < 0 || channel >= COrdovaApp::kChannelCount)
        return nullptr;
    return m_app.m_channels[static_cast<std::size_t>(channel)].get();
}

bool CChannelLinks::IsOpen(int channel) const
{
    const CCommChannel* link = Channel(channel);
    return link && link->IsOpen();
}

int CChannelLinks::Open(int channel)
{
    CCommChannel* link = Channel(channel);
    // Success here does not prove the link open: ReviveFailedStation asks IsOpen afterwards as
    // well.
    return link ? link->Open() : kCommOk;
}

int CChannelLinks::Write(int channel, const std::string& frame)
{
    CCommChannel* link = Channel(channel);
    return link ? link->WriteText(frame.c_str()) : kCommOk;
}

int CChannelLinks::ReadLine(int channel, std::string& bytes)
{
    CCommChannel* link = Channel(channel);
    if (!link)
        return kCommOk;
    CommLineBuffer buffer{};
    int count = 0;
    const CommError result = link->ReadLine(buffer, count);
    // Bytes are handed on even when the read failed, since the engine counts them as a line given
    // up; the clamp keeps the copy within the buffer.
    bytes.append(buffer.data(), static_cast<std::size_t>(std::clamp(count, 0, kCommLineBytes)));
    return result;
}

std::string CChannelLinks::PartialLine(int channel) const
{
    const CCommChannel* link = Channel(channel);
    return link ? link->PartialLine() : std::string();
}

void CChannelLinks::DiscardInput(int channel)
{
    if (CCommChannel* link = Channel(channel))
        link->DiscardInput();
}

bool CChannelLinks::WaitForInput(int channel, std::uint32_t timeoutMs)
{
    if (const CCommChannel* link = Channel(channel))
        return link->WaitForInput(timeoutMs);
    // The time-out is slept out so that a caller waiting in a loop does not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}
