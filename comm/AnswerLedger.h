#pragma once

#include "model/StationTable.h"
#include "model/SystemTime.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Which send each answer line answers. Answers carry no register address,
// so two requests of one station with the same command and length get
// answers that look alike; but a meter answers the frames it got in the
// order it got them. The ledger keeps every send whose answer has not come,
// by station and oldest first, whether its request is still in flight or
// ended (timed out, failed, cancelled), and places each line that comes:
// the oldest send it fits answered it, and the sends of its form before that
// one were lost. A line that answers a send of a request that ended is a stray: it
// is dropped, never taken for another request, and it teaches the station's
// answer time (only the least it took, when it fits newer sends of other
// requests that got no answer: after an outage it may answer any of them).
// The answer times are kept by station and command.
//
// When a line fits both an older send that is still owed and the request in
// flight, and nothing tells them apart (an answer cannot come sooner after
// its frame than the station has ever answered, unless it came later after
// the older send than the station ever answered too: then its pace changed,
// and the line waits as likely the request's own), the line waits undecided:
// when another line of the station follows it within the newest older
// send's answer time (or, behind a queue, the time the line before it took
// to come), the first was the oldest send's answer (the second is
// then placed in turn, and is the request's own when the meter lost
// nothing); when none does, it was the request's own and the older sends
// were lost, provided it came as long after the request's send as the
// station answers now (within the time-out as it has answered so far, or
// its learned answer time, and nearer that time after the request's send
// than after the newest older one); else it is dropped and the request
// runs on. A line that was a stray costs no more wait than the request's
// own answer takes anyway; one that was not costs that answer time once.
//
// Where those rules would take the line for the request's own by its
// timing alone, it is checked instead: the request's frame goes again at
// once. Were the line an older send's answer, the meter's next line would
// answer a later send, no sooner after the line than the sends were apart;
// the check's answer comes sooner, and is taken. Any other line, or none
// within that time, and the line held back is not taken (nor is any such
// line again for the request); the request waits on. When none came and the
// line fitted one older send only, it answered that send, and teaches that
// time. A line that fits several older sends, after an outage, is checked
// twice. A check costs one answer time more after a lost frame, two after
// an outage.
class AnswerLedger
{
public:
    // A station that answered late is waited for its answer time and the
    // larger of this and a quarter of that time.
    static constexpr long kMarginMs = 500;
    // Answers in time in a row, to one command, after which a station's
    // answer time to it is forgotten.
    static constexpr int kInTimeAnswersToForget = 3;
    // Answers in time in a row to a command after which a line that comes
    // as soon after the request's send as those did is taken at once, though
    // it would fit an older send too: that one was lost.
    static constexpr int kInTimeAnswersToTrust = 3;
    // Answers of the station to any command after which a command's answer
    // time is forgotten unless it was measured late again meanwhile.
    static constexpr int kAnswersToForgetUnused = 12;
    // Sends kept unanswered for one station; the oldest go first.
    static constexpr std::size_t kMaxOwedSends = 48;
    // A send unanswered for this many time-outs counts as lost: a meter
    // that answers later still is not told from one that lost frames while
    // it was off, and its answers would be taken as the strays of sends lost
    // long before.
    static constexpr int kLongestAnswerTimeOuts = 25;

    // How much a meter's answer time may differ from one frame to the
    // next. A check's answer is taken only sooner after the held line than
    // the meter could answer the next older send by this much, and only
    // when it came within this much as long after the check as the held
    // line after the request's send.
    static constexpr long kCheckSpreadMs = 200;

    static long MarginOf(long answerMs);

    enum class Verdict {
        Own,        // answers the request in flight
        Stray,      // answers a send of a request that ended: dropped
        Unknown,    // answers no send that is owed
        Undecided,  // held back until the next line of its station or its time
        Dropped,    // fits an older send and the request's own alike, and no check can tell
    };

    // A frame that awaits an answer went out; requestId tells the requests
    // apart (a resend keeps its request's).
    void NoteSent(int station, int channel, std::string_view request, long requestId, const SystemTime& at);

    // A complete line came on the channel at `at`; requestId is the request
    // in flight there (-1 for none). The time-out in seconds tells an answer
    // in time from a late one.
    Verdict Place(std::string_view line, int channel, const SystemTime& at, long requestId, int timeoutSec);

    // The line held back undecided, while it is.
    bool IsUndecided() const { return m_undecided.has_value(); }
    // The line held back fits an older send and the request's own alike,
    // and would be taken for the request's own: the request's frame is to
    // go again at once. Its answer comes sooner after the held line than
    // any later answer of the meter could, were the held line an older
    // send's answer; then it is taken, else the held line is dropped.
    bool WantsCheck() const { return m_undecided && m_undecided->checkWanted; }
    // The check went out: a line that follows the held one is placed, for
    // it may be the check's answer.
    bool IsChecking() const { return m_undecided && m_undecided->checkId != 0; }
    int UndecidedStation() const { return m_undecided ? m_undecided->station : 0; }
    int UndecidedChannel() const { return m_undecided ? m_undecided->channel : -1; }
    // Another line of its station came: the one held back was a stray.
    void SettleAsStray(int timeoutSec);
    // No line followed it in its time: it answers the request in flight,
    // and is handed back to be taken.
    std::optional<std::string> SettleAsOwnIfDue(const SystemTime& now, int timeoutSec);
    // The request in flight ended otherwise: what was held back goes.
    void DropUndecided() { m_undecided.reset(); }

    // A line came for the request in flight to the station that cannot be
    // read (a wrong block check, another echo, two answers run together):
    // it answered the oldest owed send on the channel of the station its
    // digits name (the request's, when they do not read) and of the command
    // it echoes, if that reads. True when the request failed by it.
    bool NoteUnreadableAnswer(std::string_view line, int station, int channel, long requestId);
    // Bytes of an answer on the channel whose CR never came, given up: the
    // meter answered a send, and only its line was cut. A meter answers in
    // the order it was asked, so the oldest owed send of the station they
    // name and the command they echo was answered by them, or lost before
    // the one they answer: it owes nothing any more. Bytes that name no
    // station or echo no command say nothing.
    void NoteCutAnswer(std::string_view bytes, int channel);
    // Whether a send of the request still owes its answer that the request
    // waits for.
    bool Owes(int station, long requestId) const;
    // Sends on a link that closed owe nothing any more.
    void DropChannel(int channel);
    // The link seems dead: the sends on it most likely never reached a
    // meter. A line that fits one of them and the request in flight, as
    // soon after the request's send as the station answers now, is the
    // request's own at once; any other line of the station shows that the
    // link carried its frames after all, and they are owed as before.
    void NoteChannelSilent(int channel);
    // A channel on which answers are still owed, -1 for none.
    int ChannelOwed() const;

    // How long a request with this text waits for its answer: 0 for the
    // time-out alone, else the station's answer time to the command (to a
    // command it has not answered yet, its longest) and its margin.
    long WaitMs(int station, std::string_view request) const;
    // The longest answer time learned by any station to any command.
    long LongestAnswerMs(int station) const;
    // A station that let a request go unanswered with no word from it: its
    // answer time to the command is learned again from its next answers.
    void ForgetLateness(int station, std::string_view request);

private:
    struct Send {
        long id = 0;
        int channel = 0;
        std::string request;  // the text, without block check and CR
        long requestId = 0;
        SystemTime sentAt;
        bool requestAnswered = false;  // another send of its request was answered: the meter heard it
        bool linkSilent = false;       // went out on a link that seemed dead
        bool answerRefused = false;    // a line of another command failed its request
        bool check = false;            // went again to tell an answer from an older send's
    };
    // What the ledger knows of a station's answers to one command.
    struct Timing {
        long fastestMs = -1;  // the fastest answer ever measured
        long slowestMs = -1;  // the slowest answer ever measured
        long lateMs = 0;      // the answer time, while it is later than the time-out
        int answersSinceLate = 0;  // the station's answers to any command since
        long slowestInTimeMs = -1;  // the slowest answer measured within the time-out
        int inTimeStreak = 0;       // answers in time in a row, whatever was learned
    };
    static constexpr std::size_t kCommands = 6;
    struct Sent {
        long id = 0;
        SystemTime at;
        std::string request;
    };
    struct Station {
        std::deque<Send> owed;
        std::deque<Sent> sent;  // its latest sends, answered or not, oldest first
        std::array<Timing, kCommands> timing{};
        // How long after its newest frame the last line found a stray came:
        // as long as the station's answers take now, when it lost nothing.
        long recentMs = -1;
        // When its last complete line came, if one did.
        std::optional<SystemTime> lastLineAt;
        // When its last line of each command came.
        std::array<std::optional<SystemTime>, kCommands> lastLineOf{};
    };
    struct Undecided {
        std::string line;
        int station = 0;
        int channel = 0;
        SystemTime at;
        long olderId = 0;            // the oldest older send it may answer
        long ownId = 0;              // the request's own send it may answer
        bool ownMeasured = false;    // that send is the request's only one it fits
        bool ownLikely = false;      // as long after that send as the station answers now
        long waitMs = 0;             // how long after it the request's own answer would follow
        long newestOlderMs = 0;      // how long after the newest older send it came
        bool paceChanged = false;    // sooner after its send than ever, later after the older
        bool checkWanted = false;    // the request's frame is to go again at once
        long ownRequestId = 0;       // the request in flight
        long checkId = 0;            // the send that went again
        long checkWindowMs = 0;      // how long after the line its answer proves the check
        long heldOwnMs = 0;          // how long after the request's send the held line came
        // The line fits one older send only: a failed check makes it that
        // send's answer, and its time after it is learned.
        bool olderTeaches = false;
        // Checks still to be answered before the line is taken: a line that
        // fits several older sends is checked twice (see PlaceAfterCheck).
        int checksLeft = 1;
    };

    static std::size_t CommandIndex(std::string_view request);
    Station& StationOf(int station) { return m_stations[static_cast<std::size_t>(station)]; }
    static void DropLost(Station& s, const SystemTime& now, int timeoutSec);
    const Station& StationOf(int station) const { return m_stations[static_cast<std::size_t>(station)]; }
    // The line answered owed[index]: the sends before it that it fits were
    // lost. A line that fitted older sends too measured only the longest it
    // may have taken, which widens not the slowest answer time: taught as
    // that, a meter back to answering at once would seem later each time its
    // answer is taken for the one before.
    void Answered(int station, std::size_t index, std::string_view line, const SystemTime& at, bool measured,
                  int timeoutSec, bool widensSlowest = true);
    // As Answered, for a line that answers no request in flight; what it
    // teaches allows for the sends after owed[index] it may answer instead.
    void AnsweredStray(int station, std::size_t index, std::string_view line, const SystemTime& at, bool measured,
                       int timeoutSec, long inFlightId, bool widensSlowest);
    std::optional<long> LeastAnswerMs(const Station& s, std::size_t index, std::string_view line,
                                      const SystemTime& at, long inFlightId) const;
    static void LearnLateAtLeast(Station& s, const Send& send, long leastMs, int timeoutSec);
    Verdict PlaceOnStation(Station& s, int station, std::string_view line, int channel, const SystemTime& at,
                           long requestId, int timeoutSec);
    // Another send of the request was answered: the meter heard it.
    static void MarkRequestAnswered(std::deque<Send>& owed, long requestId);
    void Learn(Station& s, const Send& send, long answerMs, int timeoutSec, bool widensSlowest);
    void LearnPaceChangeOverSends(Station& s, const std::vector<std::size_t>& fits, const SystemTime& at);
    bool IsSoonerThanEver(const Station& s, const Send& own, long ownMs) const;
    static bool IsLaterThanEver(const Station& s, const Send& older, long olderMs);
    static bool IsNoLaterThanEver(const Station& s, const Send& own, long ownMs);
    long OlderNearestLateMs(const Station& s, const std::vector<std::size_t>& fits,
                            std::vector<std::size_t>::const_iterator own, const SystemTime& at) const;
    bool IsAsLateAsNow(const Station& s, const Send& own, long ownMs, long olderAtLateMs, long timeoutMs) const;
    bool IsNearerNowThanOlder(const Station& s, const Send& own, long ownMs, long olderMs, long timeoutMs) const;
    bool IsAsPromptAsAlways(const Station& s, const Send& own, long ownMs) const;
    void NoteChannelHeard(int channel);
    static bool HasAnswered(const Station& s);
    static long FollowingLineMs(const Station& s, const Send& oldest, const std::optional<SystemTime>& lineBefore,
                                const SystemTime& at, long olderMs);
    // The slowest the station has answered any command, measured or
    // learned late; -1 before its first measured answer.
    static long SlowestAnswerMs(const Station& s);

    // How soon after a line that answered one of the older sends owed[from,
    // to) the meter's next line of its form could come at the least: the
    // shortest time from one of them to the station's next send that the
    // line fits too, less the spread. (A line of another form between shows
    // the held line was an older send's.)
    long CheckWindowMs(const Station& s, std::string_view line, std::size_t from, std::size_t to) const;
    // Holds the line back while the request's frame goes again
    // (Undecided). A request checked already takes no such line (Dropped).
    // None when no check can tell, the meter answering slower than the
    // window: the line is then placed by the station's pace alone.
    std::optional<Verdict> Check(std::string_view line, int station, int channel, const SystemTime& at,
                                 const std::vector<std::size_t>& fits, std::vector<std::size_t>::const_iterator own,
                                 long ownMs);
    // A line in time after the request's send that the station's pace
    // would place as an older send's, or leave undecided: a meter back to
    // answering at once after an outage, whose late answers taught it a
    // long answer time. Until the older sends count as lost its every line
    // would fit them, and each request would wait out that time, learning
    // it again. It is checked where a check can tell (true); else it is
    // placed as before.
    bool CheckCanTell(std::string_view line, int station, int channel, const SystemTime& at,
                      const std::vector<std::size_t>& fits, std::vector<std::size_t>::const_iterator own, long ownMs);
    // The line is the request's own by its timing: it is checked, or, when
    // no check can tell, taken.
    Verdict TakeAsOwnUnlessChecked(std::string_view line, int station, int channel, const SystemTime& at,
                                   const std::vector<std::size_t>& fits, std::vector<std::size_t>::const_iterator own,
                                   long ownMs, int timeoutSec);
    // A line of the station after the check went out: the check's answer,
    // when it came within the window, and about as long after the check as
    // the held line after the request's send (were the held line an older
    // send's answer, a meter that changed its pace meanwhile might answer
    // the next older send right after it). Else the held line was an older
    // send's. After an outage several older sends are owed, and a meter
    // back at another pace may work through them one right after the
    // other: one of their answers may come at the check's time, but not
    // two in a row at the checks' times. Such a line is checked again.
    std::optional<Verdict> PlaceAfterCheck(Station& s, int station, std::string_view line, const SystemTime& at,
                                           int timeoutSec);
    // The check's answer came, and the line fitted several older sends: the
    // request's frame goes again, the check's answer held back in its turn.
    Verdict CheckAgain(Station& s, const Undecided& held, std::string_view line, const SystemTime& at,
                       int timeoutSec);
    // The check failed: the line held back answered its older send.
    void PlaceHeldAsOlder(const Undecided& held, int timeoutSec);

    // The position of the send among the station's owed ones, if it is owed still.
    std::optional<std::size_t> IndexOf(int station, long id) const;

    std::array<Station, StationTable::kLastStation + 1> m_stations{};
    long m_lastSendId = 0;
    std::optional<Undecided> m_undecided;
};
