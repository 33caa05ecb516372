#pragma once

#include "comm/ICommLinks.h"

class CCommChannel;
class COrdovaApp;

// The polling engine's links: the 17 channels of the application object.
// A channel number outside 0..16 is a link that is never open.
class CChannelLinks : public ICommLinks
{
public:
    explicit CChannelLinks(COrdovaApp& app) : m_app(app) {}

    bool IsOpen(int channel) const override;
    int Open(int channel) override;
    int Write(int channel, const std::string& frame) override;
    int ReadLine(int channel, std::string& bytes) override;
    std::string PartialLine(int channel) const override;
    void DiscardInput(int channel) override;
    bool WaitForInput(int channel, std::uint32_t timeoutMs) override;

private:
    CCommChannel* Channel(int channel) const;

    COrdovaApp& m_app;
};
