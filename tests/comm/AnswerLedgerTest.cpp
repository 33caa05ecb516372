// The answer ledger alone: which send a line is placed with after a link
// seemed dead, when a line is checked, and which send a line that cannot be
// read, or one cut short, takes.

#include "PollingTestKit.h"

#include "comm/AnswerLedger.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Verdict = AnswerLedger::Verdict;

constexpr int kStation = 3;
constexpr int kChannel = 0;
constexpr int kTimeoutSec = 1;
const std::string kRates = "%03#RDD0005000055";
const std::string kMonitor = "%03#MG";

SystemTime At(std::chrono::milliseconds ms)
{
    return SystemTime::FromTimePoint(std::chrono::system_clock::time_point{} + 1000h + ms);
}

std::string RatesAnswer()
{
    std::string words;
    for (int reg = 0; reg < 6; ++reg)
        words += Word(100);
    return Answer(kStation, "RD", words);
}

std::string MonitorAnswer()
{
    return Answer(kStation, "MG", MonitorData(std::string(64, '1')));
}

// A ledger whose station has answered its rates read at once a few times.
struct PromptStation {
    AnswerLedger ledger;
    long request = 0;
    std::chrono::milliseconds now{0};

    PromptStation()
    {
        for (int i = 0; i < 3; ++i) {
            ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
            now += 100ms;
            EXPECT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec), Verdict::Own);
            now += 900ms;
        }
    }
};

// The line that comes now fits an older send and the request's own alike:
// it is held back while the request's frame goes again.
void HoldForCheck(AnswerLedger& ledger, long request, std::chrono::milliseconds now)
{
    ASSERT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec), Verdict::Undecided);
    ASSERT_TRUE(ledger.WantsCheck());
    ledger.NoteSent(kStation, kChannel, kRates, request, At(now));
    EXPECT_TRUE(ledger.IsChecking());
}

// A send whose frame the meter lost, the next request's send `apart` after
// it, and that request's line 100 ms later, held for a check. The lost
// send's id.
long LoseASendAndHoldTheNext(AnswerLedger& ledger, long& request, std::chrono::milliseconds& now,
                             std::chrono::milliseconds apart)
{
    ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
    const long lost = request;
    now += apart;
    ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
    now += 100ms;
    HoldForCheck(ledger, request, now);
    return lost;
}

// The check's answer comes at once after it (`answered`): it is the
// request's own, and the older send was lost. Or no line comes for `wait`,
// and the held line is not taken. Whether the answer came.
bool ExpectTheCheck(AnswerLedger& ledger, long request, long lost, std::chrono::milliseconds& now, bool answered,
                    std::chrono::milliseconds wait)
{
    if (answered) {
        EXPECT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now + 100ms), request, kTimeoutSec), Verdict::Own);
        EXPECT_FALSE(ledger.Owes(kStation, lost));
        EXPECT_FALSE(ledger.Owes(kStation, request));
        return true;
    }
    now += wait;
    EXPECT_EQ(ledger.SettleAsOwnIfDue(At(now), kTimeoutSec), std::nullopt);
    return false;
}

// A prompt station whose meter was off for a while: `lost` sends 2 s
// apart got nothing. Then the next request's send.
void LoseSendsThenSend(PromptStation& station, int lost)
{
    auto& [ledger, request, now] = station;
    for (int i = 0; i < lost; ++i) {
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
        now += 2s;
    }
    ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
}

}  // namespace

// Sends that went out while the link seemed dead most likely never reached
// the meter: a line as soon after the request's send as the station answers
// is the request's own at once. A meter that came back late answers them
// all the same: its line, later after the request's send than it answers,
// is the oldest send's and is taken for no request.
TEST(AnswerLedger, AfterADeadSeemingLinkALineIsTheRequestsOwnOnlyAtTheStationsPace)
{
    for (const bool late : {false, true}) {
        PromptStation station;
        auto& [ledger, request, now] = station;
        for (int i = 0; i < 4; ++i) {
            ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
            ledger.NoteChannelSilent(kChannel);
            now += 2s;
        }
        const long firstSilent = request - 3;
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
        now += late ? 700ms : 100ms;
        if (!late) {
            // The prompt line is checked, twice, for it fits several older
            // sends: the second check's answer is taken.
            for (int check = 0; check < 2; ++check) {
                HoldForCheck(ledger, request, now);
                now += 100ms;
            }
        }
        const Verdict verdict = ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec);
        EXPECT_EQ(verdict, late ? Verdict::Stray : Verdict::Own) << late;
        // A late meter's line showed the link carried the frames: the sends
        // after the oldest are owed still; a prompt one's took them as lost.
        EXPECT_EQ(ledger.Owes(kStation, firstSilent + 1), late) << late;
        EXPECT_EQ(ledger.Owes(kStation, request), late) << late;
    }
}

// A prompt station lost a frame: the next request's line fits that send and
// its own alike. Its frame goes again at once; the check's answer, sooner
// after the held line than the meter could answer the next send were the
// held line the lost send's late answer, is taken. When no line comes in
// that time, the held line is not taken: it answered the lost send, 2.1 s
// late, and teaches that time, so that the meter's next line, the
// request's own (it answers in order), is taken, and its next requests wait
// for it. (A meter late by about its requests' spacing would else have its
// every line checked, and none taken.)
TEST(AnswerLedger, ALineThatOnlyItsTimingWouldTakeIsCheckedByTheFrameSentAgain)
{
    for (const bool answered : {true, false}) {
        PromptStation station;
        auto& [ledger, request, now] = station;
        const long lost = LoseASendAndHoldTheNext(ledger, request, now, 2s);
        if (ExpectTheCheck(ledger, request, lost, now, answered, 2s))
            continue;
        EXPECT_FALSE(ledger.IsUndecided());
        EXPECT_FALSE(ledger.Owes(kStation, lost));
        EXPECT_EQ(ledger.WaitMs(kStation, kRates), 2100 + AnswerLedger::MarginOf(2100));
        EXPECT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now + 100ms), request, kTimeoutSec), Verdict::Own);
    }
}

// The check's answer comes about as long after it as the held line came
// after the request's send. A line much later than that, though sooner
// than an older send's answer could follow at the meter's old pace, is a
// meter back from an outage at another pace working through older sends:
// it is not taken.
TEST(AnswerLedger, ALineAtAnotherPaceThanTheHeldOneIsNoCheckAnswer)
{
    PromptStation station;
    auto& [ledger, request, now] = station;
    LoseSendsThenSend(station, 2);
    now += 100ms;
    HoldForCheck(ledger, request, now);
    EXPECT_NE(ledger.Place(RatesAnswer(), kChannel, At(now + 500ms), request, kTimeoutSec), Verdict::Own);
}

// A meter off for a while, back at another pace, may work through the
// older sends one right after the other: one of their answers may come as
// soon after the check as the held line after the request's send. A line
// that fits several older sends is taken only when a second check is
// answered as soon in turn. A line at another time then answers the third
// older send, and is not taken.
TEST(AnswerLedger, ALineThatFitsSeveralOlderSendsIsTakenWhenTwoChecksAreAnsweredInTurn)
{
    for (const bool inTurn : {true, false}) {
        PromptStation station;
        auto& [ledger, request, now] = station;
        LoseSendsThenSend(station, 3);
        now += 100ms;
        HoldForCheck(ledger, request, now);
        now += 100ms;
        HoldForCheck(ledger, request, now);
        now += inTurn ? 100ms : 900ms;
        EXPECT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec) == Verdict::Own, inTurn);
    }
}

// A meter that answered 5 s late at TIMEOUT 1 and then lost a frame: its
// next line comes 100 ms after the request's send, sooner than it ever
// answered, and 5.1 s after the lost send, as late as it answers. By its
// pace that is the lost send's answer, and the request would wait out the
// late time again, as would every request while a send of the late time
// is owed. The line is checked instead: a meter back to answering at once
// answers the check as soon, and that answer is taken; a meter still late
// sends nothing within the window, and neither line is taken.
TEST(AnswerLedger, AMeterBackToAnsweringAtOnceAfterAnsweringLateIsChecked)
{
    for (const bool backAtOnce : {true, false}) {
        AnswerLedger ledger;
        long request = 0;
        std::chrono::milliseconds now{0};
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
        now += 5s;
        ASSERT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now), -1, kTimeoutSec), Verdict::Stray);
        now += 1s;
        const long lost = LoseASendAndHoldTheNext(ledger, request, now, 5s);
        if (ExpectTheCheck(ledger, request, lost, now, backAtOnce, 5s))
            continue;
        EXPECT_TRUE(ledger.Owes(kStation, request));
    }
}

// A meter that answered its rates read 7 s late only, back to answering at
// once: its "#MG" answer came 50 ms after its frame, and the rates request,
// sent twice, got a line 50 ms after the second send (and 1.05 s after the
// first, no later than ever). Which send it answered cannot be told, but the
// meter answers as soon as its last line showed: that is its pace now.
// Else the second send, still owed, would take the next request's line,
// "sooner than ever" after its own send, and so on for every request.
TEST(AnswerLedger, ALineAsSoonAfterTheNewestSendAsTheStationsLastTeachesItsPace)
{
    for (const bool asSoonAsLast : {true, false}) {
        AnswerLedger ledger;
        long request = 0;
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(0ms));
        ASSERT_EQ(ledger.Place(RatesAnswer(), kChannel, At(7s), request, kTimeoutSec), Verdict::Own);
        ledger.NoteSent(kStation, kChannel, kMonitor, ++request, At(8s));
        const auto monitorMs = asSoonAsLast ? 50ms : 600ms;
        ASSERT_EQ(ledger.Place(MonitorAnswer(), kChannel, At(8s + monitorMs), request, kTimeoutSec), Verdict::Own);
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(9s));
        ledger.NoteSent(kStation, kChannel, kRates, request, At(10s));
        ASSERT_EQ(ledger.Place(RatesAnswer(), kChannel, At(10s + 50ms), request, kTimeoutSec), Verdict::Own);
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(10s + 100ms));
        const Verdict verdict = ledger.Place(RatesAnswer(), kChannel, At(10s + 150ms), request, kTimeoutSec);
        EXPECT_EQ(verdict != Verdict::Stray, asSoonAsLast);
    }
}

// A line of another command came while a rates read was still owed, then
// the meter was off for twenty seconds, then back: its first line, held
// while nothing can tell whose it is, is not held for the outage as if the
// meter were working through a queue at one line every twenty seconds: it
// has never answered that slowly. It is held as long as the newest older send
// took, and a margin.
TEST(AnswerLedger, ALineAfterAnOutageIsNotHeldForTheOutage)
{
    PromptStation station;
    auto& [ledger, request, now] = station;
    ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));  // lost
    now += 1s;
    ledger.NoteSent(kStation, kChannel, kMonitor, ++request, At(now));
    now += 100ms;
    ASSERT_EQ(ledger.Place(MonitorAnswer(), kChannel, At(now), request, kTimeoutSec), Verdict::Own);
    LoseSendsThenSend(station, 10);
    now += 850ms;
    ASSERT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec), Verdict::Undecided);
    ASSERT_FALSE(ledger.WantsCheck());
    const auto newestOlderMs = 2850ms;
    const auto heldMs = newestOlderMs + std::chrono::milliseconds(AnswerLedger::MarginOf(newestOlderMs.count()));
    EXPECT_EQ(ledger.SettleAsOwnIfDue(At(now + heldMs), kTimeoutSec), std::nullopt);
    EXPECT_FALSE(ledger.IsUndecided());
}

// A line that cannot be read, on a station owed an older "#MG" send and the
// request's own: an "RD" line of a read no longer owed fails the request but
// takes neither send, so the older send's answer, should it come, is taken
// for no other request; one with the length of the request's answer is its
// own with a wrong echo; one whose digits name another station takes nothing.
TEST(AnswerLedger, AnUnreadableLineTakesNoOlderSendOfAnotherCommand)
{
    const std::string wrongEcho = Answer(kStation, "RD", MonitorData(std::string(64, '1')));
    std::string otherStation = Answer(4, "MG", MonitorData(std::string(64, '1')));
    otherStation[otherStation.size() - 2] ^= 1;
    struct Case {
        const char* what;
        std::string line;
        bool failsRequest;
        bool olderOwed;
        bool ownOwed;
    };
    const Case cases[] = {
        {"a late rates answer", RatesAnswer(), true, true, false},
        {"the request's answer with a wrong echo", wrongEcho, true, true, false},
        {"another station's, its block check spoiled", otherStation, false, true, true},
    };
    for (const Case& c : cases) {
        AnswerLedger ledger;
        ledger.NoteSent(kStation, kChannel, kMonitor, 1, At(0ms));
        ledger.NoteSent(kStation, kChannel, kMonitor, 2, At(2s));
        EXPECT_EQ(ledger.NoteUnreadableAnswer(c.line, kStation, kChannel, 2), c.failsRequest) << c.what;
        EXPECT_EQ(ledger.Owes(kStation, 1), c.olderOwed) << c.what;
        EXPECT_EQ(ledger.Owes(kStation, 2), c.ownOwed) << c.what;
        // The older send's answer still comes: it answers that send.
        ledger.NoteSent(kStation, kChannel, kMonitor, 3, At(3s));
        EXPECT_NE(ledger.Place(MonitorAnswer(), kChannel, At(3s + 50ms), 3, kTimeoutSec), Verdict::Own) << c.what;
    }
}

// A line later after the request's send than the meter ever answered, yet
// within the time-out, after sends that got nothing: the request's own at a
// new pace, or an older send's answer at the pace the meter came back with.
// A check cannot tell them apart, for the meter's next line may then follow
// as soon as the check's answer would. Nor can it when lines of the form
// come one right after the other, as from a meter working through frames
// that waited. Neither the line nor the one that follows is taken.
TEST(AnswerLedger, ALineNoCheckCanTellIsNotChecked)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds lineAfterSend;
        std::chrono::milliseconds sinceLineOfItsForm;  // 0 for none since the send
    };
    const Case cases[] = {
        {"later than ever", 850ms, 0ms},
        {"at once, right after another line", 100ms, 50ms},
    };
    for (const Case& c : cases) {
        PromptStation station;
        auto& [ledger, request, now] = station;
        LoseSendsThenSend(station, 6);
        if (c.sinceLineOfItsForm > 0ms) {
            ASSERT_EQ(ledger.Place(RatesAnswer(), kChannel, At(now + c.lineAfterSend - c.sinceLineOfItsForm),
                                   request, kTimeoutSec),
                      Verdict::Undecided)
                << c.what;
            ledger.SettleAsStray(kTimeoutSec);
        }
        now += c.lineAfterSend;
        EXPECT_NE(ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec), Verdict::Own) << c.what;
        EXPECT_FALSE(ledger.WantsCheck()) << c.what;
        ledger.SettleAsStray(kTimeoutSec);
        now += 880ms;
        EXPECT_NE(ledger.Place(RatesAnswer(), kChannel, At(now), request, kTimeoutSec), Verdict::Own) << c.what;
    }
}

// Bytes of an answer whose CR never came: the meter answered the oldest send
// of its station and command, and the next request's line, fitting no older
// send, is taken at once. Bytes of another station's answer, or that echo no
// command, take nothing: the line fits the older send as well, and is checked.
TEST(AnswerLedger, ACutAnswerAnswersTheOldestSendOfItsStationAndCommand)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool answers;
    };
    const Case cases[] = {
        {"its own answer, cut", RatesAnswer().substr(0, 12), true},
        {"another station's answer, cut", Answer(4, "RD", Word(100)).substr(0, 12), false},
        {"bytes that echo no command", "%03$", false},
    };
    for (const Case& c : cases) {
        PromptStation station;
        auto& [ledger, request, now] = station;
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
        const long cut = request;
        ledger.NoteCutAnswer(c.bytes, kChannel);
        EXPECT_EQ(ledger.Owes(kStation, cut), !c.answers) << c.what;
        now += 2s;
        ledger.NoteSent(kStation, kChannel, kRates, ++request, At(now));
        const Verdict verdict = ledger.Place(RatesAnswer(), kChannel, At(now + 100ms), request, kTimeoutSec);
        EXPECT_EQ(verdict, c.answers ? Verdict::Own : Verdict::Undecided) << c.what;
    }
}
