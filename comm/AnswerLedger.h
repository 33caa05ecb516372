#pragma once

#include "model/StationTable.h"
#include "model/SystemTime.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which send each answer line answers. Answers carry no register address,
// but a meter answers the frames it gets in the order it gets them:
//
// - A line answers the oldest send of its station still owed that it fits,
//   and every send before that one was answered already or lost. A line
//   whose send belongs to a request that ended is a stray: it is dropped,
//   never taken for another request.
// - A station is out of step while it owes an answer to a send whose request
//   ended: a line may then answer that send as well as a newer one alike in
//   form. Such a station gets no request whose answer would look like an
//   owed one until a read that brings it back in step has been answered: by
//   the order, that answer settles every send before the read. Such a read
//   (a model code, or values that are dropped) is answered by any line that
//   fits it, even where older reads like it are owed (tries while the
//   station did not answer): the line is placed with the oldest of them all
//   the same, and what it cannot settle stays owed, placed before the next
//   request's own line.
// - A station's answer time is measured where a line can answer one send
//   only. Where it may answer any send of one request (the first send was
//   lost, or answered late), the station's next request waits for the
//   longest it may have taken, so that its answer is measured in turn;
//   where it may answer reads of several requests, only the least it took
//   is sure.
//   Only a station measured later than the time-out is waited for longer,
//   for its answer time and a margin, on every command until that command
//   answers in time again.
class AnswerLedger
{
public:
    // A station that answered late is waited for its answer time and the
    // larger of this and a quarter of that time.
    static constexpr long kMarginMs = 500;
    // Answers in time in a row after which a station counts as answering in
    // time again, whatever it was measured at before.
    static constexpr int kInTimeAnswersToForget = 3;
    // Sends kept unanswered for one station; the oldest go first.
    static constexpr std::size_t kMaxOwedSends = 48;

    static long MarginOf(long answerMs);

    enum class Verdict {
        Own,      // answers the request in flight
        Stray,    // answers a send of a request that ended: dropped
        Unknown,  // answers no send that is owed
    };

    // A frame that awaits an answer went out; requestId tells the requests
    // apart (a resend keeps its request's).
    void NoteSent(int station, int channel, std::string_view request, long requestId, const SystemTime& at);

    // A complete line came on the channel at `at`; requestId is the request
    // in flight there (-1 for none). The time-out in seconds tells an answer
    // in time from a late one. A read whose answer is the same whichever
    // read of its kind it answers (a model code; values that are dropped)
    // is answered by any line that fits it (anyFitAnswers): the line is
    // still placed with the oldest send it fits.
    Verdict Place(std::string_view line, int channel, const SystemTime& at, long requestId, int timeoutSec,
                  bool anyFitAnswers = false);

    // What a line that cannot be taken as it stands tells of the request in flight.
    enum class Unreadable {
        Nothing,   // it says nothing of the request, which waits on
        SendTaken, // it answered a send of the request, which owes nothing more
        SendKept,  // an attempt of the request failed; which send it answered is not known
    };
    // A line came for the request in flight to the station that cannot be
    // taken as it stands. Where it would be the answer to one owed send but
    // for one thing wrong with it (a wrong block check, another command's
    // echo, another station's number) and no other send can be that, it
    // answered that send. Another line of the request's station (or one
    // naming none) is taken for a failed attempt, its sends kept owed: were
    // it no answer of theirs, a send counted as answered could still bring
    // its line and have it taken for a later request.
    Unreadable NoteUnreadableAnswer(std::string_view line, int station, int channel, long requestId);
    // Bytes of an answer on the channel whose CR never came, given up: the
    // meter answered the oldest send of the station they name and of the
    // command they echo; only its line was cut. Bytes that name no station
    // or echo no command say nothing. True when that send is the request's.
    bool NoteCutAnswer(std::string_view bytes, int channel, long requestId);
    // Whether a send of the request still owes its answer, and how many do.
    bool Owes(int station, long requestId) const { return OwedSends(station, requestId) > 0; }
    int OwedSends(int station, long requestId) const;
    // Whether a request about to go (its text, without block check and CR)
    // must wait until its station is brought back in step: the station owes
    // an answer to a send of a request that ended, and it would look like
    // the request's own. Where: the oldest such send's place among the
    // station's owed sends, oldest first (a line answering it settles every
    // send before it).
    bool IsOutOfStepFor(int station, int channel, std::string_view request) const
    {
        return OldestOwedLike(station, channel, request).has_value();
    }
    std::optional<std::size_t> OldestOwedLike(int station, int channel, std::string_view request) const;
    // Sends on a link that closed owe nothing any more.
    void DropChannel(int channel);
    // A channel on which answers are still owed, -1 for none.
    int ChannelOwed() const;

    // How long a request with this text waits for its answer: 0 for the
    // time-out alone, else the station's answer time and its margin.
    long WaitMs(int station, std::string_view request, int timeoutSec) const;
    // The station's measured answer time while it answers later than the
    // time-out; 0 when it answers in time.
    long LateAnswerMs(int station, int timeoutSec) const;
    // A station that let a request go unanswered with no word from it is
    // waited for the time-out again until it has answered late again.
    void ForgetLateness(int station);

private:
    struct Send {
        int channel = 0;
        std::string request;  // the text, without block check and CR
        long requestId = 0;
        SystemTime sentAt;
    };
    static constexpr std::size_t kCommands = 6;
    struct Station {
        std::deque<Send> owed;  // oldest first
        // The answer time measured last while it was later than the time-out
        // (or the least it has taken since, where that is all a line tells).
        long lateMs = 0;
        // By command: answered in time since the station was found late.
        std::array<bool, kCommands> inTime{};
        int inTimeStreak = 0;
        // The longest the station's last answer may have taken, where the
        // line fitted several sends of one request: its next request waits
        // that long (all its sends), and its answer measures the station.
        long unsureMs = 0;
        long unsureRequest = 0;  // that next request, once it went
    };

    static std::size_t CommandIndex(std::string_view request);
    Station& StationOf(int station) { return m_stations[static_cast<std::size_t>(station)]; }
    const Station& StationOf(int station) const { return m_stations[static_cast<std::size_t>(station)]; }

    // The owed sends on the channel that the line fits, oldest first.
    static std::vector<std::size_t> Fits(const Station& s, std::string_view line, int channel);
    // Whether the line fits a send of the request in flight.
    static bool FitsRequest(const Station& s, const std::vector<std::size_t>& fits, long requestId);
    // What the line tells of the station's answer time, by the sends it may answer.
    void Learn(Station& s, const std::vector<std::size_t>& fits, const SystemTime& at, int timeoutSec);
    void LearnMeasured(Station& s, std::string_view request, long answerMs, int timeoutSec);
    static void LearnLateAtLeast(Station& s, long leastMs, int timeoutSec);
    // The send at index answered: it and every send before it on its
    // channel owe nothing any more.
    static void Settle(Station& s, std::size_t index);

    std::array<Station, StationTable::kLastStation + 1> m_stations{};
};
