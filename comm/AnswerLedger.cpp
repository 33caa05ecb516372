#include "comm/AnswerLedger.h"

#include "comm/AnswerFields.h"
#include "comm/AnswerFit.h"
#include "comm/CycleTiming.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr long kMsPerSecond = 1000;
// The command letters stand after "%", the station and "#".
constexpr std::size_t kCommandPos = 4;
constexpr std::size_t kCommandChars = 2;
// The commands whose answer times are kept apart; any other shares the last row.
constexpr std::string_view kKeptCommands[] = {"RD", "WD", "MD", "MG", "RT"};
// How much sooner than its fastest answer a station may still answer: the
// passes and the reader see a line up to a tick late or early.
constexpr long kSoonerToleranceMs = 100;

}  // namespace

long AnswerLedger::MarginOf(long answerMs)
{
    return std::max(kMarginMs, answerMs / 4);
}

std::size_t AnswerLedger::CommandIndex(std::string_view request)
{
    const std::string_view command = request.size() >= kCommandPos + kCommandChars
                                          ? request.substr(kCommandPos, kCommandChars)
                                          : std::string_view{};
    const auto found = std::find(std::begin(kKeptCommands), std::end(kKeptCommands), command);
    return static_cast<std::size_t>(found - std::begin(kKeptCommands));
}

static_assert(std::size(kKeptCommands) < 6, "a row for the other commands");

void AnswerLedger::NoteSent(int station, int channel, std::string_view request, long requestId, const SystemTime& at)
{
    if (!StationTable::IsStation(station))
        return;
    Station& s = StationOf(station);
    std::deque<Send>& owed = s.owed;
    owed.push_back({++m_lastSendId, channel, std::string(request), requestId, at});
    if (m_undecided && m_undecided->checkWanted && m_undecided->station == station
        && m_undecided->ownRequestId == requestId) {
        m_undecided->checkWanted = false;
        m_undecided->checkId = m_lastSendId;
        owed.back().check = true;
    }
    if (owed.size() > kMaxOwedSends)
        owed.pop_front();
    s.sent.push_back({m_lastSendId, at, std::string(request)});
    if (s.sent.size() > kMaxOwedSends)
        s.sent.pop_front();
}

// An answer cannot come sooner after its frame than the station has ever
// answered the command, or, to one it has not answered yet, any command.
bool AnswerLedger::IsSoonerThanEver(const Station& s, const Send& own, long ownMs) const
{
    long fastest = s.timing[CommandIndex(own.request)].fastestMs;
    return fastest >= 0 && ownMs + kSoonerToleranceMs < fastest;
}

// No later after the request's send than the station's fastest answer to
// the command (to one it has not answered yet, to any command): a meter
// back to answering at once. A line later than that, yet not as late as
// the station answers now, says nothing by its timing: the meter's pace
// may have changed after the older send's answer as well as before the
// request's, and a check could not tell them apart.
bool AnswerLedger::IsNoLaterThanEver(const Station& s, const Send& own, long ownMs)
{
    long fastest = s.timing[CommandIndex(own.request)].fastestMs;
    if (fastest < 0)
        for (const Timing& t : s.timing)
            if (t.fastestMs >= 0 && (fastest < 0 || t.fastestMs < fastest))
                fastest = t.fastestMs;
    return fastest < 0 || ownMs <= fastest + kSoonerToleranceMs;
}

// Later after the older send than the station has ever answered the
// command, by more than the margin of that answer time. A learned late time
// counts as an answer time too: it is the longest that the answers it was
// learned from may have taken. Without it a meter whose late answers all
// fitted several sends would have no slowest time, and once back to
// answering at once, each of its answers would be dropped as the answer to
// the send before, teaching it later each time.
bool AnswerLedger::IsLaterThanEver(const Station& s, const Send& older, long olderMs)
{
    const Timing& t = s.timing[CommandIndex(older.request)];
    const long slowest = t.lateMs > 0 ? std::max(t.slowestMs, t.lateMs) : t.slowestMs;
    return slowest >= 0 && olderMs > slowest + MarginOf(slowest);
}

// The station has answered the command at once, in time, every time of late
// and the line came as soon: the older sends it fits were lost (a meter
// that turns late on it just then is not told apart).
bool AnswerLedger::IsAsPromptAsAlways(const Station& s, const Send& own, long ownMs) const
{
    const Timing& t = s.timing[CommandIndex(own.request)];
    return t.lateMs == 0 && t.inTimeStreak >= kInTimeAnswersToTrust && ownMs <= t.slowestInTimeMs + kSoonerToleranceMs;
}

// How long after the older send it fits, of those before the request's
// own, the line came, for the one nearest the command's learned answer time.
long AnswerLedger::OlderNearestLateMs(const Station& s, const std::vector<std::size_t>& fits,
                                      std::vector<std::size_t>::const_iterator own, const SystemTime& at) const
{
    const long lateMs = s.timing[CommandIndex(s.owed[*own].request)].lateMs;
    long nearestMs = MillisecondsSince(s.owed[*(own - 1)].sentAt, at);
    for (auto it = fits.begin(); it != own; ++it) {
        const long olderMs = MillisecondsSince(s.owed[*it].sentAt, at);
        if (std::abs(olderMs - lateMs) < std::abs(nearestMs - lateMs))
            nearestMs = olderMs;
    }
    return nearestMs;
}

// The station answers the command about that long after its frame: in its
// learned answer time, or no later than it has answered in time so far (a
// late meter may be back to answering at once). A late meter that lost the
// request's own frame answers an older send at its learned time after that
// send: nearer it than the request's own, and within its margin. (A line
// far from that time after every send says nothing of which it answers.)
bool AnswerLedger::IsAsLateAsNow(const Station& s, const Send& own, long ownMs, long olderAtLateMs, long timeoutMs) const
{
    const Timing& t = s.timing[CommandIndex(own.request)];
    const long olderOffMs = std::abs(olderAtLateMs - t.lateMs);
    if (t.lateMs > 0 && olderOffMs <= MarginOf(t.lateMs) && olderOffMs < std::abs(ownMs - t.lateMs))
        return false;
    if (t.lateMs > 0 && std::abs(ownMs - t.lateMs) <= MarginOf(t.lateMs))
        return true;
    if (s.recentMs >= 0 && std::abs(ownMs - s.recentMs) <= MarginOf(s.recentMs))
        return true;
    // A station not heard yet answers within its time-out, if at all.
    if (t.slowestInTimeMs < 0 && t.lateMs == 0 && s.recentMs < 0)
        return ownMs <= timeoutMs;
    return t.slowestInTimeMs >= 0 && ownMs <= t.slowestInTimeMs + kSoonerToleranceMs;
}

// A command the station has not answered yet, the line in time after the
// request's send: the request's own is the likelier when the line came
// nearer the station's last answer time after it than after the newest
// older send. Else a station that answered its other commands late, and
// the first of this one at once, would have every answer to it dropped
// while older sends of it are still owed, and each of its requests so
// dropped leaves one more.
bool AnswerLedger::IsNearerNowThanOlder(const Station& s, const Send& own, long ownMs, long olderMs,
                                        long timeoutMs) const
{
    const Timing& t = s.timing[CommandIndex(own.request)];
    if (t.fastestMs >= 0 || s.recentMs < 0 || ownMs > timeoutMs)
        return false;
    return std::abs(ownMs - s.recentMs) < std::abs(olderMs - s.recentMs);
}

AnswerLedger::Verdict AnswerLedger::Place(std::string_view line, int channel, const SystemTime& at, long requestId,
                                          int timeoutSec)
{
    const std::optional<int> station = AnswerStation(line);
    if (!station || !StationTable::IsStation(*station))
        return Verdict::Unknown;
    Station& s = StationOf(*station);
    const Verdict verdict = PlaceOnStation(s, *station, line, channel, at, requestId, timeoutSec);
    // Noted once the line is placed: a check looks back to the line of its
    // form before it.
    s.lastLineOf[CommandIndex(line)] = at;
    return verdict;
}

AnswerLedger::Verdict AnswerLedger::PlaceOnStation(Station& s, int station, std::string_view line, int channel,
                                                   const SystemTime& at, long requestId, int timeoutSec)
{
    DropLost(s, at, timeoutSec);
    const std::optional<SystemTime> lineBefore = std::exchange(s.lastLineAt, at);
    if (m_undecided && m_undecided->checkId != 0 && m_undecided->station == station
        && m_undecided->channel == channel)
        if (const std::optional<Verdict> verdict = PlaceAfterCheck(s, station, line, at, timeoutSec))
            return *verdict;
    std::vector<std::size_t> fits;  // owed sends on the channel that the line may answer, oldest first
    for (std::size_t i = 0; i < s.owed.size(); ++i) {
        const Send& send = s.owed[i];
        if (send.channel == channel && CheckAnswerFit(line, send.request) == AnswerFit::Fits)
            fits.push_back(i);
    }
    if (fits.empty())
        return Verdict::Unknown;
    const auto ofRequest = [&](std::size_t i) { return requestId >= 0 && s.owed[i].requestId == requestId; };
    const auto own = std::find_if(fits.begin(), fits.end(), ofRequest);
    // Two sends of one request that the line fits alike: which of them it
    // answers is not known, nor therefore how long it took.
    const bool measured = fits.size() == 1 || s.owed[fits[1]].requestId != s.owed[fits[0]].requestId;
    if (own == fits.begin()) {
        if (measured)
            s.recentMs = MillisecondsSince(s.owed[fits.front()].sentAt, at);
        else
            LearnPaceChangeOverSends(s, fits, at);
        Answered(station, fits.front(), line, at, measured, timeoutSec);
        return Verdict::Own;
    }
    if (own == fits.end()) {
        if (s.owed[fits.front()].linkSilent)
            NoteChannelHeard(channel);
        AnsweredStray(station, fits.front(), line, at, measured, timeoutSec, requestId, fits.size() == 1);
        return Verdict::Stray;
    }
    const Send& ownSend = s.owed[*own];
    const long ownMs = MillisecondsSince(ownSend.sentAt, at);
    const Send& newestOlder = s.owed[*(own - 1)];
    const long olderMs = MillisecondsSince(newestOlder.sentAt, at);
    const long timeoutMs = static_cast<long>(timeoutSec) * kMsPerSecond;
    const long olderAtLateMs = OlderNearestLateMs(s, fits, own, at);
    // A link that seemed dead and is heard again most likely lost the frames
    // sent meanwhile, and its meters answer as they did: holding the line for
    // the answers of those frames would cost every station the time since
    // its last frame. But a meter that came back late answers them all the
    // same, and its line then comes later after the request's send than it
    // answers now: that line is the oldest send's, and the link carried the
    // frames. A station not heard yet has no pace to tell them by: its line
    // is held as any other.
    const bool olderOnSilentLink = std::all_of(fits.begin(), own, [&](std::size_t i) { return s.owed[i].linkSilent; });
    if (olderOnSilentLink && HasAnswered(s)) {
        if (IsAsLateAsNow(s, ownSend, ownMs, olderAtLateMs, timeoutMs))
            return TakeAsOwnUnlessChecked(line, station, channel, at, fits, own, ownMs, timeoutSec);
        NoteChannelHeard(channel);
        AnsweredStray(station, fits.front(), line, at, measured, timeoutSec, requestId, false);
        return Verdict::Stray;
    }
    // Sooner after the request's send than the station ever answered, and
    // later after the older one: its pace changed either way. A meter back
    // to answering at once is the likelier; were it late by that much, the
    // request's own answer follows.
    const bool soonerThanEver = IsSoonerThanEver(s, ownSend, ownMs);
    const bool paceChanged = soonerThanEver && IsLaterThanEver(s, newestOlder, olderMs);
    if (soonerThanEver && !paceChanged) {
        if (ownMs < timeoutMs && CheckCanTell(line, station, channel, at, fits, own, ownMs))
            return Verdict::Undecided;
        AnsweredStray(station, fits.front(), line, at, measured, timeoutSec, requestId, false);
        return Verdict::Stray;
    }
    // An older send whose request was answered reached the meter, which
    // answers it too: only sends of requests that got no answer at all are
    // taken for lost at once.
    const bool olderHeard = std::any_of(fits.begin(), own, [&](std::size_t i) { return s.owed[i].requestAnswered; });
    if (!paceChanged && !olderHeard && IsAsPromptAsAlways(s, ownSend, ownMs))
        return TakeAsOwnUnlessChecked(line, station, channel, at, fits, own, ownMs, timeoutSec);
    // Were it the answer of an older send, the request's own would follow it
    // at the latest as long after it as the newest of those sends took.
    const bool likely = paceChanged || IsAsLateAsNow(s, ownSend, ownMs, olderAtLateMs, timeoutMs)
                        || IsNearerNowThanOlder(s, ownSend, ownMs, olderMs, timeoutMs);
    if (likely)
        if (const std::optional<Verdict> checked = Check(line, station, channel, at, fits, own, ownMs))
            return *checked;
    if (!likely && ownMs < timeoutMs && IsNoLaterThanEver(s, ownSend, ownMs)
        && CheckCanTell(line, station, channel, at, fits, own, ownMs))
        return Verdict::Undecided;
    const long followMs = FollowingLineMs(s, s.owed[fits.front()], lineBefore, at, olderMs);
    m_undecided = Undecided{std::string(line), station, channel, at, s.owed[fits.front()].id, ownSend.id,
                            own + 1 == fits.end(), likely, followMs + MarginOf(followMs), olderMs, paceChanged};
    m_undecided->ownRequestId = ownSend.requestId;
    return Verdict::Undecided;
}

long AnswerLedger::CheckWindowMs(const Station& s, std::string_view line, std::size_t from, std::size_t to) const
{
    long window = -1;
    for (std::size_t i = from; i < to; ++i) {
        const Send& older = s.owed[i];
        if (CheckAnswerFit(line, older.request) != AnswerFit::Fits)
            continue;
        const auto next = std::find_if(s.sent.begin(), s.sent.end(), [&](const Sent& sent) {
            return sent.id > older.id && CheckAnswerFit(line, sent.request) == AnswerFit::Fits;
        });
        if (next == s.sent.end())
            continue;
        const long spacing = MillisecondsSince(older.sentAt, next->at);
        window = window < 0 ? spacing : std::min(window, spacing);
    }
    return window - kCheckSpreadMs;
}

std::optional<AnswerLedger::Verdict> AnswerLedger::Check(std::string_view line, int station, int channel,
                                                         const SystemTime& at, const std::vector<std::size_t>& fits,
                                                         std::vector<std::size_t>::const_iterator own, long ownMs)
{
    const Station& s = StationOf(station);
    const Send& ownSend = s.owed[*own];
    const bool checked = std::any_of(s.owed.begin(), s.owed.end(), [&](const Send& send) {
        return send.check && send.requestId == ownSend.requestId;
    });
    if (checked)
        return Verdict::Dropped;
    // The check's answer comes about as long after it as this line came
    // after the request's send. Too short a window for it: a line that
    // fits older sends whose requests were answered is placed by the
    // station's pace; one that may answer a send of a request that never
    // got an answer is not taken.
    long windowMs = CheckWindowMs(s, line, fits.front(), *own);
    // A meter working through frames that waited answers them one right
    // after the other: its next line may follow this one as soon as this
    // one followed the line of its form before.
    if (const std::optional<SystemTime>& formLineBefore = s.lastLineOf[CommandIndex(line)])
        windowMs = std::min(windowMs, MillisecondsSince(*formLineBefore, at) - kCheckSpreadMs);
    if (windowMs <= ownMs + kSoonerToleranceMs) {
        const bool olderAnswered = std::all_of(fits.begin(), own, [&](std::size_t i) { return s.owed[i].requestAnswered; });
        return olderAnswered ? std::nullopt : std::optional<Verdict>(Verdict::Dropped);
    }
    Undecided held;
    held.line = std::string(line);
    held.station = station;
    held.channel = channel;
    held.at = at;
    held.olderId = s.owed[fits.front()].id;
    held.ownId = ownSend.id;
    // Its answer comes about as long after it as the held line after the
    // request's send: the line is held for it no longer than that and a
    // margin, nor than the window.
    held.waitMs = std::min(windowMs, ownMs + MarginOf(ownMs));
    held.checkWanted = true;
    held.ownRequestId = ownSend.requestId;
    held.checkWindowMs = windowMs;
    held.heldOwnMs = ownMs;
    held.checksLeft = own - fits.begin() == 1 ? 1 : 2;
    held.olderTeaches = held.checksLeft == 1;
    m_undecided = std::move(held);
    return Verdict::Undecided;
}

bool AnswerLedger::CheckCanTell(std::string_view line, int station, int channel, const SystemTime& at,
                                const std::vector<std::size_t>& fits, std::vector<std::size_t>::const_iterator own,
                                long ownMs)
{
    return Check(line, station, channel, at, fits, own, ownMs) == Verdict::Undecided;
}

AnswerLedger::Verdict AnswerLedger::TakeAsOwnUnlessChecked(std::string_view line, int station, int channel,
                                                           const SystemTime& at, const std::vector<std::size_t>& fits,
                                                           std::vector<std::size_t>::const_iterator own, long ownMs,
                                                           int timeoutSec)
{
    if (const std::optional<Verdict> checked = Check(line, station, channel, at, fits, own, ownMs))
        return *checked;
    Answered(station, *own, line, at, own + 1 == fits.end(), timeoutSec);
    return Verdict::Own;
}

std::optional<AnswerLedger::Verdict> AnswerLedger::PlaceAfterCheck(Station& s, int station, std::string_view line,
                                                                   const SystemTime& at, int timeoutSec)
{
    const Undecided held = *std::exchange(m_undecided, std::nullopt);
    if (const std::optional<std::size_t> check = IndexOf(station, held.checkId)) {
        const Send& sent = s.owed[*check];
        const long checkMs = MillisecondsSince(sent.sentAt, at);
        if (MillisecondsSince(held.at, at) < held.checkWindowMs && CheckAnswerFit(line, sent.request) == AnswerFit::Fits
            && std::abs(checkMs - held.heldOwnMs) <= kCheckSpreadMs) {
            if (held.checksLeft > 1)
                return CheckAgain(s, held, line, at, timeoutSec);
            s.recentMs = checkMs;
            Answered(station, *check, line, at, true, timeoutSec);
            return Verdict::Own;
        }
    }
    // Another line of the meter came first: the one held back answered an
    // older send, and this one is placed as any other.
    PlaceHeldAsOlder(held, timeoutSec);
    return std::nullopt;
}

AnswerLedger::Verdict AnswerLedger::CheckAgain(Station& s, const Undecided& held, std::string_view line,
                                               const SystemTime& at, int timeoutSec)
{
    // Were the check's answer an older send's, the line held back answered
    // the oldest: it owes nothing either way, the request's own answer
    // having come if it did not. (A line checked twice teaches nothing.)
    PlaceHeldAsOlder(held, timeoutSec);
    // The check's answer is held in its turn, as the next older send's it
    // may be.
    const auto nextOlder = std::find_if(s.owed.begin(), s.owed.end(), [&](const Send& send) {
        return send.id < held.ownId && send.channel == held.channel && CheckAnswerFit(line, send.request) == AnswerFit::Fits;
    });
    Undecided again = held;
    again.line = std::string(line);
    again.at = at;
    again.olderId = nextOlder == s.owed.end() ? 0 : nextOlder->id;
    again.olderTeaches = false;
    again.checkWanted = true;
    again.checkId = 0;
    again.checksLeft = held.checksLeft - 1;
    m_undecided = std::move(again);
    return Verdict::Undecided;
}

void AnswerLedger::PlaceHeldAsOlder(const Undecided& held, int timeoutSec)
{
    if (const std::optional<std::size_t> older = IndexOf(held.station, held.olderId))
        Answered(held.station, *older, held.line, held.at, held.olderTeaches, timeoutSec, false);
}

// A line of the request in flight that fits several of its sends: sooner
// after the newest than the station ever answered, and later after each
// older one. Its pace changed either way; a meter back to answering at once
// is the likelier, and its answer time then is the fastest it has shown.
// So too when it came as soon after the newest as the station's last line
// after its newest frame: that is the pace it answers at now. Else its
// every later line would be sooner than ever, and the older sends still
// owed would have each taken for theirs.
void AnswerLedger::LearnPaceChangeOverSends(Station& s, const std::vector<std::size_t>& fits, const SystemTime& at)
{
    const long requestId = s.owed[fits.front()].requestId;
    auto newest = fits.begin();
    while (newest + 1 != fits.end() && s.owed[*(newest + 1)].requestId == requestId)
        ++newest;
    const Send& newestSend = s.owed[*newest];
    const long newestMs = MillisecondsSince(newestSend.sentAt, at);
    if (!IsSoonerThanEver(s, newestSend, newestMs))
        return;
    const bool asSoonAsLastLine = s.recentMs >= 0 && std::abs(newestMs - s.recentMs) <= kSoonerToleranceMs;
    const bool laterThanEverAfterOlder = std::all_of(fits.begin(), newest, [&](std::size_t i) {
        return IsLaterThanEver(s, s.owed[i], MillisecondsSince(s.owed[i].sentAt, at));
    });
    if (!asSoonAsLastLine && !laterThanEverAfterOlder)
        return;
    s.timing[CommandIndex(newestSend.request)].fastestMs = newestMs;
}

bool AnswerLedger::HasAnswered(const Station& s)
{
    return std::any_of(s.timing.begin(), s.timing.end(), [](const Timing& t) { return t.fastestMs >= 0; });
}

void AnswerLedger::NoteChannelSilent(int channel)
{
    for (Station& s : m_stations)
        for (Send& send : s.owed)
            send.linkSilent = send.linkSilent || send.channel == channel;
}

void AnswerLedger::NoteChannelHeard(int channel)
{
    for (Station& s : m_stations)
        for (Send& send : s.owed)
            send.linkSilent = send.linkSilent && send.channel != channel;
}

// How long after a line the next one would come were it the answer of the
// oldest send it fits: the newer sends' answers follow at the latest as long
// after it as the newest older send took. Behind a converter that queues
// frames they come one after the other at its pace, later each than the one
// before: when the line before came while that oldest send was owed, the
// meter was working through a queue, and the next follows at least as long
// after this one. A queue's pace is no slower than the station has answered
// a frame, though: lines that far apart came either side of an outage.
long AnswerLedger::FollowingLineMs(const Station& s, const Send& oldest, const std::optional<SystemTime>& lineBefore,
                                   const SystemTime& at, long olderMs)
{
    if (!lineBefore)
        return olderMs;
    const long beforeMs = MillisecondsSince(oldest.sentAt, *lineBefore);
    const long lineMs = MillisecondsSince(oldest.sentAt, at);
    if (beforeMs < 0 || beforeMs >= lineMs)
        return olderMs;
    long paceMs = lineMs - beforeMs;
    if (const long slowestMs = SlowestAnswerMs(s); slowestMs >= 0)
        paceMs = std::min(paceMs, slowestMs);
    return std::max(olderMs, paceMs);
}

long AnswerLedger::SlowestAnswerMs(const Station& s)
{
    long slowest = -1;
    for (const Timing& t : s.timing)
        slowest = std::max({slowest, t.slowestMs, t.lateMs});
    return slowest;
}

void AnswerLedger::DropLost(Station& s, const SystemTime& now, int timeoutSec)
{
    const long longestMs = static_cast<long>(kLongestAnswerTimeOuts) * std::max(1, timeoutSec) * kMsPerSecond;
    while (!s.owed.empty() && MillisecondsSince(s.owed.front().sentAt, now) > longestMs)
        s.owed.pop_front();
}

void AnswerLedger::SettleAsStray(int timeoutSec)
{
    if (!m_undecided)
        return;
    const Undecided u = *std::exchange(m_undecided, std::nullopt);
    // A meter whose pace changed may answer later than its sends come: the
    // time after the newest older send tells nothing of it.
    if (!u.paceChanged)
        StationOf(u.station).recentMs = u.newestOlderMs;
    if (const std::optional<std::size_t> older = IndexOf(u.station, u.olderId))
        AnsweredStray(u.station, *older, u.line, u.at, true, timeoutSec, u.ownRequestId, false);
}

void AnswerLedger::AnsweredStray(int station, std::size_t index, std::string_view line, const SystemTime& at,
                                 bool measured, int timeoutSec, long inFlightId, bool widensSlowest)
{
    Station& s = StationOf(station);
    const std::optional<long> leastMs = measured ? LeastAnswerMs(s, index, line, at, inFlightId) : std::nullopt;
    if (leastMs)
        LearnLateAtLeast(s, s.owed[index], *leastMs, timeoutSec);
    Answered(station, index, line, at, measured && !leastMs, timeoutSec, widensSlowest);
}

// A line that fits newer sends too, of other requests that never got an
// answer, may answer any of them: after an outage the meter lost the frames
// it missed, and answers the first it got. Its time after the oldest is
// only the longest it may have taken, after the newest the least. The
// request in flight, when the line was not taken for it, is left out.
std::optional<long> AnswerLedger::LeastAnswerMs(const Station& s, std::size_t index, std::string_view line,
                                                const SystemTime& at, long inFlightId) const
{
    const Send& placed = s.owed[index];
    for (std::size_t i = s.owed.size(); i-- > index + 1;) {
        const Send& newer = s.owed[i];
        if (newer.requestId != placed.requestId && newer.requestId != inFlightId && !newer.requestAnswered
            && newer.channel == placed.channel && CheckAnswerFit(line, newer.request) == AnswerFit::Fits)
            return MillisecondsSince(newer.sentAt, at);
    }
    return std::nullopt;
}

// The station took at least that long: late, if that is past the time-out,
// its requests wait that and a margin (or the longer time it was measured
// at). Waiting the longest it may have taken would hold the line for a whole
// outage; were it later still, its next request times out, and the answer
// teaches the time.
void AnswerLedger::LearnLateAtLeast(Station& s, const Send& send, long leastMs, int timeoutSec)
{
    if (leastMs <= static_cast<long>(timeoutSec) * kMsPerSecond)
        return;
    Timing& t = s.timing[CommandIndex(send.request)];
    t.lateMs = std::max(t.lateMs, leastMs);
    t.inTimeStreak = 0;
    t.answersSinceLate = -1;
}

std::optional<std::size_t> AnswerLedger::IndexOf(int station, long id) const
{
    const std::deque<Send>& owed = StationOf(station).owed;
    for (std::size_t i = 0; i < owed.size(); ++i)
        if (owed[i].id == id)
            return i;
    return std::nullopt;
}

std::optional<std::string> AnswerLedger::SettleAsOwnIfDue(const SystemTime& now, int timeoutSec)
{
    if (!m_undecided || MillisecondsSince(m_undecided->at, now) < m_undecided->waitMs)
        return std::nullopt;
    const Undecided u = *std::exchange(m_undecided, std::nullopt);
    // No answer proved the check within its window: the line held back
    // is not taken; the request waits on. A line that fits one older send
    // only is placed with it, and teaches its time: a meter late by about
    // as long as its sends are apart answers every check too late for it
    // to tell, and its every line would be checked again, none taken. (A
    // check's frame that was lost teaches a time too long, until the
    // station answers in time again.)
    if (u.checkWanted || u.checkId != 0) {
        if (u.checkId != 0 && u.olderTeaches)
            PlaceHeldAsOlder(u, timeoutSec);
        return std::nullopt;
    }
    const std::optional<std::size_t> own = IndexOf(u.station, u.ownId);
    if (!u.ownLikely) {
        // Not as the station answers now: an older send's answer, and the
        // request's own send was lost or its answer is still to come.
        // Whichever send it answered, the meter took at least as long as
        // since the request's own.
        Station& s = StationOf(u.station);
        const long leastMs = own ? MillisecondsSince(s.owed[*own].sentAt, u.at) : u.newestOlderMs;
        if (const std::optional<std::size_t> older = IndexOf(u.station, u.olderId)) {
            LearnLateAtLeast(s, s.owed[*older], leastMs, timeoutSec);
            Answered(u.station, *older, u.line, u.at, false, timeoutSec);
        }
        return std::nullopt;
    }
    if (!own)
        return std::nullopt;  // its send answered otherwise meanwhile
    Answered(u.station, *own, u.line, u.at, u.ownMeasured, timeoutSec);
    return u.line;
}

void AnswerLedger::Answered(int station, std::size_t index, std::string_view line, const SystemTime& at, bool measured,
                            int timeoutSec, bool widensSlowest)
{
    Station& s = StationOf(station);
    const Send send = s.owed[index];
    // The older sends that the line fits would have been answered before
    // it: they were lost. Those of other commands may still be answered, a
    // meter late on one command answering the others at once meanwhile.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.owed.size(); ++i) {
        const bool gone = i == index || (i < index && CheckAnswerFit(line, s.owed[i].request) == AnswerFit::Fits);
        if (!gone)
            s.owed[kept++] = s.owed[i];
    }
    s.owed.resize(kept);
    MarkRequestAnswered(s.owed, send.requestId);
    if (measured)
        Learn(s, send, MillisecondsSince(send.sentAt, at), timeoutSec, widensSlowest);
}

void AnswerLedger::MarkRequestAnswered(std::deque<Send>& owed, long requestId)
{
    for (Send& other : owed)
        other.requestAnswered = other.requestAnswered || other.requestId == requestId;
}

void AnswerLedger::Learn(Station& s, const Send& send, long answerMs, int timeoutSec, bool widensSlowest)
{
    Timing& t = s.timing[CommandIndex(send.request)];
    if (t.fastestMs < 0 || answerMs < t.fastestMs)
        t.fastestMs = answerMs;
    if (widensSlowest)
        t.slowestMs = std::max(t.slowestMs, answerMs);
    if (answerMs > static_cast<long>(timeoutSec) * kMsPerSecond) {
        t.lateMs = answerMs;
        t.inTimeStreak = 0;
        t.answersSinceLate = -1;
    } else {
        t.slowestInTimeMs = std::max(t.slowestInTimeMs, answerMs);
        // The streak began when it was last measured late.
        if (++t.inTimeStreak >= kInTimeAnswersToForget)
            t.lateMs = 0;
    }
    // A command that has not been answered late while the station answered
    // others for a while (one not sent again) is forgotten too.
    for (Timing& other : s.timing)
        if (++other.answersSinceLate >= kAnswersToForgetUnused)
            other.lateMs = 0;
}

bool AnswerLedger::NoteUnreadableAnswer(std::string_view line, int station, int channel, long requestId)
{
    // The station's digits, where they still read, tell whose line it was:
    // another station's says nothing of the request's sends.
    const std::optional<int> named = DecimalAt(line, kAnswerStationPos, kAnswerStationDigits);
    const bool ofRequestStation = !named || !StationTable::IsStation(*named) || *named == station;
    if (!ofRequestStation)
        station = *named;
    if (!StationTable::IsStation(station))
        return true;
    std::deque<Send>& owed = StationOf(station).owed;
    // A line whose command letters still read answers a send of that
    // command; one that shows none, the oldest send. A line that echoes a
    // command owed no more is the request's own with a wrong echo when it
    // has the length of that answer; else it may answer a send counted as
    // lost or answered: the request fails as for a wrong echo, but its send
    // stays owed, so that its answer, should it come, is taken for no other
    // request. It never takes an older send of another command.
    const std::string_view echo = line.size() >= kCommandPos + kCommandChars && line[kCommandPos - 1] == '$'
                                      ? line.substr(kCommandPos, kCommandChars)
                                      : std::string_view{};
    const auto answers = [&](const Send& s) {
        return s.channel == channel && (echo.empty() || s.request.substr(kCommandPos, kCommandChars) == echo);
    };
    auto oldest = std::find_if(owed.begin(), owed.end(), answers);
    if (oldest == owed.end() && !echo.empty()) {
        oldest = std::find_if(owed.begin(), owed.end(), [&](const Send& s) { return s.requestId == requestId; });
        if (oldest == owed.end())
            return owed.empty() && ofRequestStation;
        if (CheckAnswerFitButEcho(line, oldest->request) != AnswerFit::Fits) {
            oldest->answerRefused = true;
            return true;
        }
    }
    if (oldest == owed.end())
        return ofRequestStation;
    // Taking the oldest keeps any newer send owed: a later line is rather
    // dropped as a stray than taken for a request it does not answer.
    const bool own = oldest->requestId == requestId;
    if (oldest->linkSilent)
        NoteChannelHeard(channel);
    owed.erase(oldest);
    return own;
}

void AnswerLedger::NoteCutAnswer(std::string_view bytes, int channel)
{
    const std::optional<int> station = DecimalAt(bytes, kAnswerStationPos, kAnswerStationDigits);
    if (!station || !StationTable::IsStation(*station) || bytes.size() < kCommandPos + kCommandChars
        || bytes[kCommandPos - 1] != kNormalAnswer)
        return;
    const std::string_view echo = bytes.substr(kCommandPos, kCommandChars);
    std::deque<Send>& owed = StationOf(*station).owed;
    const auto oldest = std::find_if(owed.begin(), owed.end(), [&](const Send& s) {
        return s.channel == channel && s.request.substr(kCommandPos, kCommandChars) == echo;
    });
    if (oldest == owed.end())
        return;
    if (oldest->linkSilent)
        NoteChannelHeard(channel);
    const long requestId = oldest->requestId;
    owed.erase(oldest);
    MarkRequestAnswered(owed, requestId);
}

bool AnswerLedger::Owes(int station, long requestId) const
{
    if (!StationTable::IsStation(station))
        return false;
    const std::deque<Send>& owed = StationOf(station).owed;
    return std::any_of(owed.begin(), owed.end(),
                       [&](const Send& s) { return s.requestId == requestId && !s.answerRefused; });
}

void AnswerLedger::DropChannel(int channel)
{
    for (Station& s : m_stations)
        std::erase_if(s.owed, [&](const Send& send) { return send.channel == channel; });
    if (m_undecided && m_undecided->channel == channel)
        m_undecided.reset();
}

int AnswerLedger::ChannelOwed() const
{
    for (const Station& s : m_stations)
        if (!s.owed.empty())
            return s.owed.back().channel;
    return -1;
}

long AnswerLedger::WaitMs(int station, std::string_view request) const
{
    if (!StationTable::IsStation(station))
        return 0;
    const Timing& t = StationOf(station).timing[CommandIndex(request)];
    // A command the station has not answered yet is waited for as long as
    // the others it answers late.
    const long lateMs = t.lateMs > 0 || t.slowestInTimeMs >= 0 ? t.lateMs : LongestAnswerMs(station);
    return lateMs > 0 ? lateMs + MarginOf(lateMs) : 0;
}

long AnswerLedger::LongestAnswerMs(int station) const
{
    if (!StationTable::IsStation(station))
        return 0;
    long longest = 0;
    for (const Timing& t : StationOf(station).timing)
        longest = std::max(longest, t.lateMs);
    return longest;
}

void AnswerLedger::ForgetLateness(int station, std::string_view request)
{
    if (!StationTable::IsStation(station))
        return;
    Timing& t = StationOf(station).timing[CommandIndex(request)];
    t.lateMs = 0;
}
