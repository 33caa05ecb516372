#pragma once

#include <cstdint>
#include <string>

// The 17 links as the polling engine uses them, by channel number 0..16.
// The program's implementation drives the channels of the application
// object; tests put links of their own in its place. Results are CommError
// codes, 0 for success.
class ICommLinks
{
public:
    virtual ~ICommLinks() = default;

    virtual bool IsOpen(int channel) const = 0;
    virtual int Open(int channel) = 0;
    // The whole frame, block check and CR included.
    virtual int Write(int channel, const std::string& frame) = 0;
    // Appends what the link has of one answer line (up to and including its
    // CR) to bytes; nothing when nothing waits.
    virtual int ReadLine(int channel, std::string& bytes) = 0;
    // Bytes of an answer line whose CR has not come yet, which the link
    // keeps back from ReadLine while the rest may still come; empty when
    // it holds none.
    virtual std::string PartialLine(int channel) const = 0;
    // Drops whatever the link received and nobody read.
    virtual void DiscardInput(int channel) = 0;
    // Sleeps until the link has something to read, for at most timeoutMs;
    // true when it has. A link that is not open sleeps the whole time.
    virtual bool WaitForInput(int channel, std::uint32_t timeoutMs) = 0;
};
