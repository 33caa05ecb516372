#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace metersim {

enum class FaultKind {
    Silence,            // the request is lost: not carried out, not answered
    LateAnswer,         // carried out, answered after a delay (past the program's time-out)
    LateDuplicate,      // answered at once and the same answer again after a delay
    WrongStation,       // the answer names another station
    WrongEcho,          // the answer echoes another command
    NoPercent,          // the answer's leading "%" is replaced (or dropped)
    ErrorAnswer,        // refused with an error answer ("!62" unless a code is given)
    WrongN,             // a "#MG" answer with another data length N
    CutBeforeCr,        // the answer's last bytes, its CR among them, never come
    GarbageBeforePercent,
    SplitAnswer,        // the answer comes in several writes with gaps between
    BadBlockCheck,      // the answer's block check is wrong
    ForgetMonitorSet,   // the meter was power-cycled just before: its monitor set is gone
    CloseLink,          // the link is closed instead of answering
    QueueFrames,        // a converter that keeps frames in order: each answered the delay after the one before
    LostAnswer,         // carried out, but the answer is lost on its way back
    Noise,              // bytes of line noise follow the answer
};

inline constexpr int kForever = -1;

// One fault of a station, hitting the requests that match it.
struct Fault {
    Fault() = default;
    explicit Fault(FaultKind faultKind)
        : kind(faultKind)
    {
    }

    FaultKind kind = FaultKind::Silence;
    int count = 1;                   // requests it hits; kForever until cleared
    int skip = 0;                    // matching requests it lets through first
    QByteArray command;              // "RD", "WD", "MD", "MG" or "RT"; empty: any
    int delayMs = -1;                // late answers, duplicates, split gaps, answer times; -1: default
    int delayMaxMs = -1;             // above delayMs: each hit draws its delay from the range
    double chancePercent = 100;      // the chance that a matching request is hit
    int value = -1;                  // error code, N, station, pieces, bytes cut, noise bytes; -1: default
    std::optional<QByteArray> text;  // echo, garbage, stand-in for "%", fixed noise

    // "KIND[:count=N|forever][:skip=N][:cmd=XX][:chance=P][:delay=MS|MIN-MAX][:value=N][:code=NN][:text=T]",
    // e.g. "late:delay=3000", "error:code=62:cmd=MG", "silence:chance=2.5:forever", "late:delay=50-500:forever".
    static std::optional<Fault> parse(QStringView spec, QString* error);
    static QString kindName(FaultKind kind);
    // Whether delay is the time the meter takes to answer, rather than a
    // gap, a copy's or a converter's time: the answers to the frames after
    // it then wait for it.
    bool delaysAnswer() const;
};

// The faults waiting for a station's requests, in the order they were added.
// Chances, delay ranges and noise are drawn from the plan's own seed, so
// that the same requests meet the same faults on every run.
class FaultPlan {
public:
    explicit FaultPlan(uint64_t seed = 1)
        : m_random(seed)
    {
    }

    void add(const Fault& fault);
    void clear() { m_faults.clear(); }
    bool isEmpty() const { return m_faults.empty(); }
    // The fault that hits the next request with this command echo, if any,
    // with its delay and noise drawn. Counts the request against every
    // fault it matches; a fault whose chance missed lets the next one hit.
    std::optional<Fault> take(QByteArrayView command);

private:
    uint64_t next();
    bool draw(double chancePercent);
    Fault drawn(Fault fault);

    std::vector<Fault> m_faults;
    uint64_t m_random;
};

} // namespace metersim
