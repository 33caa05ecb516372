// The answer ledger alone: which send a line answers by the order in which
// the meter answers, when a station is out of step and what brings it back,
// what a line tells of the station's answer time, and which send a line that
// cannot be read, or one cut short, takes.

#include "PollingTestKit.h"

#include "comm/AnswerLedger.h"
#include "comm/ZenalinkFrames.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Verdict = AnswerLedger::Verdict;

constexpr int kStation = 3;
constexpr int kOther = 4;
constexpr int kChannel = 0;
constexpr int kTimeoutSec = 1;
const std::string kRates = "%03#RDD0005000055";
const std::string kEnergies = "%03#RDD0010000103";
const std::string kMonitor = "%03#MG";
const std::string kModelCode = "%03#RT";

SystemTime At(std::chrono::milliseconds ms)
{
    return SystemTime::FromTimePoint(std::chrono::system_clock::time_point{} + 1000h + ms);
}

std::string RatesAnswer(int station = kStation)
{
    std::string words;
    for (int reg = 0; reg < 6; ++reg)
        words += Word(100);
    return Answer(station, "RD", words);
}

std::string MonitorAnswer()
{
    return Answer(kStation, "MG", MonitorData(std::string(64, '1')));
}

std::string ModelCodeAnswer()
{
    return Answer(kStation, "RT", "9911");
}

// A ledger and the sends made to it, each a request of its own unless told.
struct Line {
    AnswerLedger ledger;
    long request = 0;

    long Send(const std::string& text, std::chrono::milliseconds at, bool resend = false)
    {
        if (!resend)
            ++request;
        ledger.NoteSent(std::stoi(text.substr(1, 2)), kChannel, text, request, At(at));
        return request;
    }
    // A model-code read in flight is answered by any line that fits it.
    Verdict Place(const std::string& line, std::chrono::milliseconds at, long inFlight)
    {
        return ledger.Place(line, kChannel, At(at), inFlight, kTimeoutSec, line.find("$RT") != std::string::npos);
    }
    long Wait(const std::string& text) const { return ledger.WaitMs(std::stoi(text.substr(1, 2)), text, kTimeoutSec); }
};

}  // namespace

// A meter answers in the order it was asked: a line answers the oldest send
// it fits, the sends before that one owe nothing any more, and a line whose
// request ended is dropped, never taken for the request in flight.
TEST(AnswerLedger, ALineAnswersTheOldestSendItFitsAndNeverAnotherRequest)
{
    Line l;
    const long lost = l.Send(kRates, 0ms);            // timed out, its answer still to come
    const long monitor = l.Send(kMonitor, 2000ms);    // answered
    EXPECT_EQ(l.Place(MonitorAnswer(), 2100ms, monitor), Verdict::Own);
    // The monitor answer came after the rates send: had the meter answered
    // that, its line would have come first. It was lost.
    EXPECT_FALSE(l.ledger.Owes(kStation, lost));
    EXPECT_FALSE(l.ledger.IsOutOfStepFor(kStation, kChannel, kRates));

    const long ended = l.Send(kRates, 3000ms);
    const long inFlight = l.Send(kRates, 5000ms);
    ASSERT_TRUE(l.ledger.IsOutOfStepFor(kStation, kChannel, kRates)) << "the request ended, its send still owed";
    EXPECT_EQ(l.Place(RatesAnswer(), 5100ms, inFlight), Verdict::Stray) << "the older send's, however soon";
    EXPECT_FALSE(l.ledger.Owes(kStation, ended));
    EXPECT_EQ(l.Place(RatesAnswer(), 5200ms, inFlight), Verdict::Own);
    EXPECT_EQ(l.Place(RatesAnswer(), 5300ms, inFlight), Verdict::Unknown) << "nothing owed any more";
}

// A station that owes a send of a request that ended is out of step for
// requests whose answers look like it; a request of another form goes at
// once. A model-code read brings it back: its answer settles every send
// before it, answered or lost.
TEST(AnswerLedger, AModelCodeReadsAnswerSettlesEverySendBeforeIt)
{
    Line l;
    const long rates = l.Send(kRates, 0ms);
    l.Send(kRates, 1500ms, true);
    ASSERT_EQ(l.Place(RatesAnswer(), 1600ms, rates), Verdict::Own) << "a resend's answer is its request's";
    EXPECT_TRUE(l.ledger.IsOutOfStepFor(kStation, kChannel, kRates)) << "one of its sends may still be answered";
    EXPECT_FALSE(l.ledger.IsOutOfStepFor(kStation, kChannel, kEnergies)) << "another length";
    EXPECT_FALSE(l.ledger.IsOutOfStepFor(kStation, kChannel, kMonitor));
    EXPECT_FALSE(l.ledger.IsOutOfStepFor(kOther, kChannel, kRates));

    const long read = l.Send(kModelCode, 1700ms);
    EXPECT_EQ(l.Place(ModelCodeAnswer(), 1800ms, read), Verdict::Own);
    EXPECT_FALSE(l.ledger.IsOutOfStepFor(kStation, kChannel, kRates));
    EXPECT_FALSE(l.ledger.Owes(kStation, rates));
}

// Tries of a failed station are model-code reads, one a cycle, and those it
// never got stay owed. Any model-code line answers the read in flight: its
// answer is the same whichever read it answers. It is placed with the
// oldest read all the same, and a send after that one that may still be
// answered stays owed: its line, should it come, goes to it and not to the
// request that follows the read. A line of another form is placed by the
// order alone.
TEST(AnswerLedger, AModelCodeLineAnswersTheReadInFlightAndSettlesOnlyWhatItMust)
{
    {
        Line l;
        l.Send(kMonitor, 0ms);
        for (int t = 1; t <= 5; ++t)
            l.Send(kModelCode, std::chrono::milliseconds(2000 * t));
        const long read = l.Send(kModelCode, 12000ms);
        EXPECT_EQ(l.Place(ModelCodeAnswer(), 12100ms, read), Verdict::Own);
        EXPECT_FALSE(l.ledger.IsOutOfStepFor(kStation, kChannel, kMonitor)) << "sent before every read";
    }
    {
        Line l;
        l.Send(kModelCode, 0ms);
        const long older = l.Send(kRates, 2000ms);
        const long read = l.Send(kModelCode, 4000ms);
        EXPECT_EQ(l.Place(ModelCodeAnswer(), 4100ms, read), Verdict::Own);
        EXPECT_TRUE(l.ledger.Owes(kStation, older)) << "the line may have answered the older read";
        const long rates = l.Send(kRates, 4200ms);
        EXPECT_EQ(l.Place(RatesAnswer(), 4300ms, rates), Verdict::Stray);
        EXPECT_EQ(l.Place(RatesAnswer(), 4400ms, rates), Verdict::Own);
    }
}

// Only a line that can answer one send measures the station. A station
// measured later than the time-out is waited for its answer time and a
// margin, on every command, until that command answers in time; three
// answers in time in a row and it counts as answering in time again.
TEST(AnswerLedger, AStationMeasuredLateIsWaitedForOnEveryCommandUntilItAnswersInTime)
{
    Line l;
    const long first = l.Send(kMonitor, 0ms);
    ASSERT_EQ(l.Place(MonitorAnswer(), 2500ms, first), Verdict::Own);
    EXPECT_EQ(l.ledger.LateAnswerMs(kStation, kTimeoutSec), 2500);
    EXPECT_EQ(l.ledger.LateAnswerMs(kStation, 3), 0) << "within a longer time-out";
    EXPECT_EQ(l.Wait(kMonitor), 2500 + AnswerLedger::MarginOf(2500));
    EXPECT_EQ(l.Wait(kRates), 2500 + AnswerLedger::MarginOf(2500)) << "a command not measured yet";
    EXPECT_EQ(l.Wait("%04#MG"), 0) << "another station";

    const long rates = l.Send(kRates, 3000ms);
    ASSERT_EQ(l.Place(RatesAnswer(), 3100ms, rates), Verdict::Own);
    EXPECT_EQ(l.Wait(kRates), 0) << "answered in time";
    EXPECT_EQ(l.Wait(kMonitor), 2500 + AnswerLedger::MarginOf(2500));
    EXPECT_EQ(l.ledger.LateAnswerMs(kStation, kTimeoutSec), 2500);
    for (int i = 0; i < AnswerLedger::kInTimeAnswersToForget - 1; ++i) {
        const long monitor = l.Send(kMonitor, std::chrono::milliseconds(4000 + 1000 * i));
        ASSERT_EQ(l.Place(MonitorAnswer(), std::chrono::milliseconds(4200 + 1000 * i), monitor), Verdict::Own);
    }
    EXPECT_EQ(l.ledger.LateAnswerMs(kStation, kTimeoutSec), 0);
    EXPECT_EQ(l.Wait(kMonitor), 0);
}

// A line that fits both sends of one request took at least as long as
// since the resend and at most as long as since the first send, which was
// answered late or lost. The station's next request waits the longest it
// may have taken, whatever its form, and its answer measures the station.
TEST(AnswerLedger, ALineThatFitsTwoSendsOfARequestHasTheNextRequestWaitForTheLongestItMayHaveTaken)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds line;        // after the first send; the resend went at 1.5 s
        long leastLate;                        // what the line tells for sure
        std::chrono::milliseconds nextAnswer;  // after the next request's send
        long lateAfter;
    };
    const Case cases[] = {
        {"3 s after the first send: later than the time-out either way", 3000ms, 1500, 3000ms, 3000},
        {"0.1 s after the resend: the first may have been lost", 1600ms, 0, 100ms, 0},
    };
    for (const Case& c : cases) {
        Line l;
        const long rates = l.Send(kRates, 0ms);
        l.Send(kRates, 1500ms, true);
        ASSERT_EQ(l.Place(RatesAnswer(), c.line, rates), Verdict::Own) << c.what;
        EXPECT_EQ(l.ledger.LateAnswerMs(kStation, kTimeoutSec), c.leastLate) << c.what;
        const long longest = c.line.count();
        EXPECT_EQ(l.Wait(kMonitor), longest + AnswerLedger::MarginOf(longest)) << c.what;
        const long monitor = l.Send(kMonitor, c.line + 100ms);
        ASSERT_EQ(l.Place(MonitorAnswer(), c.line + 100ms + c.nextAnswer, monitor), Verdict::Own) << c.what;
        EXPECT_EQ(l.ledger.LateAnswerMs(kStation, kTimeoutSec), c.lateAfter) << c.what;
        EXPECT_EQ(l.Wait(kMonitor), c.lateAfter > 0 ? c.lateAfter + AnswerLedger::MarginOf(c.lateAfter) : 0) << c.what;
    }
}

// A line that cannot be taken as it stands answered the send it fits but
// for what is wrong with it, when only one owed send can be that: a wrong
// block check, another command's echo, another station's number. A line
// that may be either of two stations' answers takes nothing; one of the
// request's station that looks like no answer fails an attempt, and takes
// no send.
TEST(AnswerLedger, ALineThatCannotBeReadTakesTheOneSendItFitsButForWhatIsWrong)
{
    std::string badCheck = RatesAnswer();
    badCheck[badCheck.size() - 2] ^= 1;
    const std::string rates = RatesAnswer();
    std::string echoed = rates.substr(0, rates.size() - 3);
    echoed.replace(4, 2, "WD");
    const std::string otherEcho = AppendBlockCheck(echoed);
    const std::string otherStation = RatesAnswer(kOther);
    constexpr auto Taken = AnswerLedger::Unreadable::SendTaken;
    constexpr auto Kept = AnswerLedger::Unreadable::SendKept;
    constexpr auto Nothing = AnswerLedger::Unreadable::Nothing;
    struct Case {
        const char* what;
        std::string line;
        bool otherStationOwes;  // station 5 owes a rates read too
        AnswerLedger::Unreadable tells;
    };
    const Case cases[] = {
        {"a wrong block check", badCheck, false, Taken},
        {"another command's echo", otherEcho, false, Taken},
        {"another station's number", otherStation, false, Taken},
        {"another station's number, a third station owing one like it", otherStation, true, Nothing},
        // The request's station answered something: an attempt failed, but
        // which send the line answered is not known.
        {"a line of its station like no answer", "%03$RD12\r", false, Kept},
    };
    for (const Case& c : cases) {
        Line l;
        if (c.otherStationOwes)
            l.Send("%05#RDD0005000055", 0ms);
        const long rates = l.Send(kRates, 1000ms);
        EXPECT_EQ(l.Place(c.line, 1100ms, rates), Verdict::Unknown) << c.what;
        EXPECT_EQ(l.ledger.NoteUnreadableAnswer(c.line, kStation, kChannel, rates), c.tells) << c.what;
        EXPECT_EQ(l.ledger.Owes(kStation, rates), c.tells != Taken) << c.what;
    }
}

// Bytes cut before their CR answered the oldest send of the station they
// name and the command they echo; bytes that name neither say nothing.
TEST(AnswerLedger, ACutAnswerTakesTheOldestSendOfItsStationAndCommand)
{
    Line l;
    const long ended = l.Send(kRates, 0ms);
    const long rates = l.Send(kRates, 2000ms);
    EXPECT_FALSE(l.ledger.NoteCutAnswer("%03$RD6400", kChannel, rates)) << "the older send's";
    EXPECT_FALSE(l.ledger.Owes(kStation, ended));
    EXPECT_FALSE(l.ledger.NoteCutAnswer("%0", kChannel, rates));
    EXPECT_FALSE(l.ledger.NoteCutAnswer("%03$MG", kChannel, rates));
    EXPECT_TRUE(l.ledger.NoteCutAnswer("%03$RD6400", kChannel, rates));
    EXPECT_FALSE(l.ledger.Owes(kStation, rates));
}
