/*
 * Turns one request frame into the timed writes that answer it. handleFrame checks the frame and
 * finds the addressed meters; execute then runs the command on a station's image, and deliver
 * builds the bytes and applies the fault. queueReplies and keepAnswerOrder afterwards only push
 * the delays back. Each station carries its busy, queue and late-answer times from frame to frame,
 * so frames must come in order of arrival with a monotonic time that does not go back. Nothing
 * here locks, so the caller must keep calls apart.
 */
#include "tools/metersim/ProtocolEngine.h"

#include "tools/metersim/Wire.h"

#include <algorithm>

namespace metersim {

namespace {

constexpr int kMinFrame = 5;                 // "%", station, block check
constexpr int kRegisterDigits = 5;
constexpr int kRangeDigits = 2 * kRegisterDigits;
constexpr QByteArrayView kClearMonitorSet = "FFFFFF";
constexpr char kMonitorEntry = 'D';
constexpr int kMonitorEntryLength = 1 + kRegisterDigits;

// Fault defaults, where the fault does not say.
constexpr int kDefaultLateMs = 2500;
constexpr int kDefaultDuplicateMs = 1500;
constexpr int kDefaultQueueMs = 2500;
constexpr int kDefaultSplitPieces = 3;
constexpr int kDefaultSplitGapMs = 30;
constexpr int kDefaultErrorCode = 62;
constexpr int kDefaultWrongN = 0x14;
constexpr QByteArrayView kDefaultGarbage = "~#?";
constexpr QByteArrayView kDefaultPercentStandIn = "&";

// The echo doubles as the key that execute and the fault plan go by. No text is the start of
// another, so the order of the table does not matter.
struct Command {
    QByteArrayView text;   // as sent, after the station
    QByteArrayView echo;
};

constexpr std::array kCommands{
    Command{"#RDD", "RD"},
    Command{"#WDD", "WD"},
    Command{"#MD", "MD"},
    Command{"#MG", "MG"},
    Command{"#RT", "RT"},
};

// Pads but does not cut: 7 gives "07", while 100 would give three characters and shift the rest of
// the answer.
QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

// The mask keeps the field four characters wide for larger or negative values; 20 gives "0014".
QByteArray fourHex(int value)
{
    return QByteArray::number(value & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

} // namespace

// The "%05d%05d" register range at the start of fields.
std::optional<ProtocolEngine::Range> ProtocolEngine::parseRange(QByteArrayView fields)
{
    // The min keeps first() inside a view shorter than five characters. "0010000103" gives first
    // 100 and count 4. Text after the ten digits is ignored here, so the callers check the total
    // length.
    const std::optional<int> first = wire::decimalField(fields.first(std::min<qsizetype>(kRegisterDigits, fields.size())), kRegisterDigits);
    const std::optional<int> last = fields.size() >= kRangeDigits
        ? wire::decimalField(fields.sliced(kRegisterDigits, kRegisterDigits), kRegisterDigits) : std::nullopt;
    if (!first || !last || *last < *first)
        return std::nullopt;
    return Range{*first, *last - *first + 1};
}

// Keeps a reference, so the map must outlive the engine, and stations added later are seen at the
// next frame.
ProtocolEngine::ProtocolEngine(StationMap& stations)
    : m_stations(stations)
{
}

// Station 0 selects every meter behind the link, and any other number at most one, which is why
// handleFrame can use front() for a single request.
std::vector<int> ProtocolEngine::targets(int station, const QList<int>& served) const
{
    std::vector<int> out;
    for (const auto& [number, s] : m_stations) {
        const bool behindLink = served.isEmpty() || served.contains(number);
        if (behindLink && (station == 0 || station == number))
            out.push_back(number);
    }
    return out;
}

FrameOutcome ProtocolEngine::handleFrame(QByteArrayView frame, const QList<int>& served, qint64 clockMs, qint64 monotonicMs)
{
    FrameOutcome outcome;
    // Too short to hold a station and a check, or no start character: the frame is dropped with
    // station -1 and is not counted as a bad block check.
    if (frame.size() < kMinFrame || frame[0] != wire::kStart)
        return outcome;
    const QByteArrayView stationField = frame.sliced(1, 2);
    if (stationField == wire::kBroadcast)
        outcome.station = 0;
    else if (const std::optional<int> n = wire::decimalField(stationField, 2); n && *n >= kFirstStation)
        outcome.station = *n;

    const QByteArrayView body = frame.first(frame.size() - 2);
    const QByteArrayView check = frame.last(2);
    // The check covers everything before it, the start character included. A sender may put
    // kNoBlockCheck there instead of a computed value.
    outcome.blockCheckOk = check == wire::kNoBlockCheck || check == wire::hexByte(wire::blockCheck(body));
    const std::vector<int> addressed = outcome.station >= 0 ? targets(outcome.station, served) : std::vector<int>{};
    outcome.addressed = !addressed.empty();
    if (!outcome.blockCheckOk) {
        // A meter cannot trust the address of a damaged frame; it counts it and stays quiet.
        ++m_badBlockChecks;
        // A damaged broadcast or an unknown station raises only the total, since there is no one
        // meter to count it on.
        if (outcome.station > 0 && m_stations.count(outcome.station))
            ++m_stations.at(outcome.station).badBlockChecks;
        return outcome;
    }
    if (addressed.empty())
        return outcome;

    // Skips the start character and the station. "#RDD0010000103" then splits into echo "RD" and
    // fields "0010000103".
    const QByteArrayView rest = body.sliced(3);
    QByteArrayView echo;   // empty for a command no meter knows
    QByteArrayView fields;
    for (const Command& c : kCommands) {
        if (rest.startsWith(c.text)) {
            echo = c.echo;
            fields = rest.sliced(c.text.size());
            break;
        }
    }
    // An unknown command goes on as it came, to be refused.
    const QByteArrayView command = echo.isEmpty() ? rest : echo;
    if (outcome.station == 0) {
        broadcast(addressed, command, fields, clockMs, monotonicMs);
        return outcome;
    }

    SimStation& answering = m_stations.at(addressed.front());
    // A busy meter ignores the frame. This comes before the fault is taken, so an ignored frame
    // does not touch the fault plan.
    if (monotonicMs < answering.busyUntilMs)
        return outcome;

    const std::optional<Fault> fault = answering.faults.take(echo);
    if (fault)
        outcome.fault = Fault::kindName(fault->kind);
    Answer answer;
    // Done before the command runs, so an MG hit by this fault already reads the cleared set.
    if (fault && fault->kind == FaultKind::ForgetMonitorSet)
        answering.image.clearMonitorSet();
    if (fault && (fault->kind == FaultKind::Silence || fault->kind == FaultKind::CloseLink)) {
        // Lost on the way: the meter never heard it.
    } else if (fault && fault->kind == FaultKind::ErrorAnswer) {
        // The command is not carried out here, so a write refused by this fault leaves the
        // registers as they were. LostAnswer differs: it runs the command and drops only the
        // answer.
        answer.status = wire::kError;
        answer.echo = twoDigits(fault->value >= 0 ? fault->value : kDefaultErrorCode);
    } else {
        answer = execute(answering, command, fields, clockMs);
    }
    // Echoes the station characters as received. It must be set before deliver, which may replace
    // them for WrongStation.
    answer.station = stationField.toByteArray();
    // Set from the command's own delay, whatever the fault does to the answer. A write at 1000
    // with a delay of 800 makes the meter ignore frames until 1800; one at exactly 1800 is heard.
    if (answer.delayMs > 0)
        answering.busyUntilMs = monotonicMs + answer.delayMs;
    outcome.replies = deliver(answer, fault, addressed.front());
    if (fault && fault->kind == FaultKind::QueueFrames)
        queueReplies(answering, outcome.replies, fault->delayMs >= 0 ? fault->delayMs : kDefaultQueueMs, monotonicMs);
    const bool late = fault && (fault->kind == FaultKind::LateAnswer || fault->delaysAnswer());
    if (fault && fault->kind == FaultKind::LostAnswer) {
        // The meter was busy sending the answer that never arrived.
        const qint64 sentMs = monotonicMs + answer.delayMs + std::max(fault->delayMs, 0);
        // There is no reply for keepAnswerOrder to take a time from, so the time the lost answer
        // would have ended is noted here. A negative fault delay counts as 0.
        answering.lateAnswerDueMs = std::max(answering.lateAnswerDueMs, sentMs);
    }
    // Must come last, because it compares the final delays, including those queueReplies added.
    keepAnswerOrder(answering, outcome.replies, late, monotonicMs);
    return outcome;
}

// A meter carries its frames out one after another: while a late answer is
// still owed, the answers to the frames after it wait for it.
void ProtocolEngine::keepAnswerOrder(SimStation& station, std::vector<Reply>& replies, bool late, qint64 monotonicMs)
{
    // With an answer owed at 3500, a reply made at 2000 with delay 10 is moved to delay 1500 and
    // marked afterOwed. A due time that has passed has no effect, so it needs no reset. Late
    // replies push the due time on as they go, so the pieces of one late answer also keep their
    // order.
    for (Reply& reply : replies) {
        const qint64 dueMs = monotonicMs + reply.delayMs;
        if (station.lateAnswerDueMs > monotonicMs && dueMs <= station.lateAnswerDueMs) {
            reply.delayMs = static_cast<int>(station.lateAnswerDueMs - monotonicMs);
            reply.afterOwed = true;
        }
        if (late)
            station.lateAnswerDueMs = std::max(station.lateAnswerDueMs, monotonicMs + reply.delayMs);
    }
}

// The converter passes frames on one at a time: each is answered the
// converter's time after the answer before it, or after its own arrival when
// the converter was idle then.
void ProtocolEngine::queueReplies(SimStation& station, std::vector<Reply>& replies, int periodMs, qint64 monotonicMs)
{
    // With a period of 2500, frames at 0 and 100 are answered at 2500 and 5000, so the second gets
    // 4900 added to its delay. A queue time already past counts as idle.
    const qint64 answerMs = std::max(station.queuedAnswerMs, monotonicMs) + periodMs;
    station.queuedAnswerMs = answerMs;
    for (Reply& reply : replies)
        reply.delayMs += static_cast<int>(answerMs - monotonicMs);
}

// A frame to all stations: every meter behind the link that is not busy
// carries it out, and none answers, since on a shared line the answers would
// run into each other. Faults wait for a request that gets an answer.
void ProtocolEngine::broadcast(const std::vector<int>& addressed, QByteArrayView command, QByteArrayView fields,
                               qint64 clockMs, qint64 monotonicMs)
{
    // Refusals are dropped along with the answers; only the delay is kept, so a slow write makes
    // each meter busy just as a request of its own would.
    for (int number : addressed) {
        SimStation& station = m_stations.at(number);
        if (monotonicMs < station.busyUntilMs)
            continue;
        const Answer done = execute(station, command, fields, clockMs);
        if (done.delayMs > 0)
            station.busyUntilMs = monotonicMs + done.delayMs;
    }
}

// The code takes the place of the echo and the data stays empty. The station is left for
// handleFrame to fill in.
ProtocolEngine::Answer ProtocolEngine::errorAnswer(MeterError error)
{
    Answer answer;
    answer.status = wire::kError;
    answer.echo = twoDigits(static_cast<int>(error));
    return answer;
}

ProtocolEngine::Answer ProtocolEngine::execute(SimStation& station, QByteArrayView command, QByteArrayView fields, qint64 clockMs)
{
    if (command == "RD")
        return readRegisters(station, fields, clockMs);
    if (command == "WD")
        return writeRegisters(station, fields, clockMs);
    if (command == "MD")
        return registerMonitor(station, fields);
    if (command == "MG")
        return readMonitorSet(station, fields, clockMs);
    if (command != "RT")
        return errorAnswer(MeterError::UnknownCommand);
    if (!fields.isEmpty())
        return errorAnswer(MeterError::BadFields);
    Answer answer;
    answer.echo = "RT";
    answer.data = QByteArray::number(station.image.modelCode()).rightJustified(4, '0');
    return answer;
}

MeterError ProtocolEngine::checkRange(const SimStation& station, const std::optional<Range>& range)
{
    if (!range)
        return MeterError::BadFields;
    // Tested before the loop, so a huge range costs no register lookups: 00100 to 00124 is 25
    // registers and is refused as TooMany. One register outside the space refuses the whole range.
    if (range->count > kMaxWordsPerFrame)
        return MeterError::TooMany;
    for (int i = 0; i < range->count; ++i) {
        if (station.image.access(range->first + i) == StationImage::Access::Outside)
            return MeterError::NoSuchRegister;
    }
    return MeterError::None;
}

ProtocolEngine::Answer ProtocolEngine::readRegisters(SimStation& station, QByteArrayView fields, qint64 clockMs)
{
    // A read carries nothing after its range, so extra characters count as bad fields.
    const std::optional<Range> range = fields.size() == kRangeDigits ? parseRange(fields) : std::nullopt;
    if (const MeterError error = checkRange(station, range); error != MeterError::None)
        return errorAnswer(error);
    Answer answer;
    answer.echo = "RD";
    for (int i = 0; i < range->count; ++i)
        answer.data += wire::encodeWord(station.image.read(range->first + i, clockMs));
    return answer;
}

ProtocolEngine::Answer ProtocolEngine::writeRegisters(SimStation& station, QByteArrayView fields, qint64 clockMs)
{
    std::optional<Range> range = parseRange(fields);
    const QByteArrayView data = fields.size() > kRangeDigits ? fields.sliced(kRangeDigits) : QByteArrayView();
    // Four characters per register: 00100 to 00101 needs exactly eight. Clearing the range sends a
    // wrong length, or no data at all, down the BadFields path of checkRange.
    if (range && data.size() != range->count * 4)
        range.reset();
    if (const MeterError error = checkRange(station, range); error != MeterError::None)
        return errorAnswer(error);
    // All words are decoded before the image is touched, so a bad word late in the frame leaves no
    // half-done write.
    std::vector<uint16_t> words;
    for (int i = 0; i < range->count; ++i) {
        const std::optional<uint16_t> word = wire::decodeWord(data.sliced(4 * i, 4));
        if (!word)
            return errorAnswer(MeterError::BadFields);
        words.push_back(*word);
    }
    const StationImage::WriteResult result = station.image.write(range->first, words, clockMs);
    if (result.error != MeterError::None)
        return errorAnswer(result.error);
    Answer answer;
    answer.echo = "WD";
    answer.delayMs = result.answerDelayMs;
    return answer;
}

ProtocolEngine::Answer ProtocolEngine::registerMonitor(SimStation& station, QByteArrayView fields)
{
    Answer answer;
    answer.echo = "MD";
    // Has to come before the entry checks: it is as long as one entry and would be refused there
    // for not starting with 'D'.
    if (fields == kClearMonitorSet) {
        station.image.clearMonitorSet();
        return answer;
    }
    if (fields.isEmpty() || fields.size() % kMonitorEntryLength != 0)
        return errorAnswer(MeterError::BadFields);
    // "D00100D00101" gives 100 and 101. The image gets the list only once every entry has parsed,
    // so a malformed frame keeps the old set.
    std::vector<int> regs;
    for (qsizetype at = 0; at < fields.size(); at += kMonitorEntryLength) {
        const std::optional<int> reg = wire::decimalField(fields.sliced(at + 1, kRegisterDigits), kRegisterDigits);
        if (fields[at] != kMonitorEntry || !reg)
            return errorAnswer(MeterError::BadFields);
        regs.push_back(*reg);
    }
    if (const MeterError error = station.image.registerMonitor(regs); error != MeterError::None)
        return errorAnswer(error);
    return answer;
}

ProtocolEngine::Answer ProtocolEngine::readMonitorSet(SimStation& station, QByteArrayView fields, qint64 clockMs)
{
    if (!fields.isEmpty())
        return errorAnswer(MeterError::BadFields);
    QByteArray words;
    // Values are read when the set is asked for, not when it was registered, and go out in the
    // order of the set.
    for (int reg : station.image.monitorSet())
        words += wire::encodeWord(station.image.read(reg, clockMs));
    // One character the program skips, then N, the count of data characters.
    Answer answer;
    answer.echo = "MG";
    // N counts characters, not registers: three words of four characters give "000C". An empty set
    // gives "0000" and no words.
    answer.data = "0" + fourHex(static_cast<int>(words.size())) + words;
    return answer;
}

// The order of the steps decides what the receiver sees. Changes to station, echo or N come before
// the block check, so that those answers carry a valid check over wrong content. Changes to the
// finished bytes come after it.
std::vector<Reply> ProtocolEngine::deliver(Answer answer, const std::optional<Fault>& fault, int station)
{
    const auto is = [&fault](FaultKind kind) { return fault && fault->kind == kind; };
    // A negative value or delay means the fault does not say, so 0 is a real setting and not a
    // request for the default.
    const auto valueOr = [&fault](int fallback) { return fault && fault->value >= 0 ? fault->value : fallback; };
    const auto delayOr = [&fault](int fallback) { return fault && fault->delayMs >= 0 ? fault->delayMs : fallback; };
    const auto textOr = [&fault](QByteArrayView fallback) {
        return fault && fault->text ? *fault->text : fallback.toByteArray();
    };
    if (is(FaultKind::Silence) || is(FaultKind::LostAnswer))
        return {};
    if (is(FaultKind::CloseLink))
        return {Reply{0, {}, true}};

    // The default is the next station, wrapping at the last: 5 answers as 6, and 99 as 1.
    if (is(FaultKind::WrongStation))
        answer.station = twoDigits(valueOr(station % kLastStation + 1));
    // The default is chosen to differ from the true echo, whichever command was sent.
    if (is(FaultKind::WrongEcho))
        answer.echo = textOr(answer.echo == "RD" ? "WD" : "RD");
    // Characters 1 to 4 hold N in an MG answer, behind the skipped one. Data too short to hold
    // them is left alone.
    if (is(FaultKind::WrongN) && answer.data.size() >= 5)
        answer.data.replace(1, 4, fourHex(valueOr(kDefaultWrongN)));

    const QByteArray text = wire::kStart + answer.station + answer.status + answer.echo + answer.data;
    QByteArray bytes = wire::withBlockCheck(text);
    if (is(FaultKind::NoPercent))
        bytes.replace(0, 1, textOr(kDefaultPercentStandIn));
    // Flipping all bits gives a check that differs from the right one, for example C5 in place of
    // 3A.
    if (is(FaultKind::BadBlockCheck))
        bytes.replace(text.size(), 2, wire::hexByte(wire::blockCheck(text) ^ 0xFF));
    // Cuts at least one byte and at most all of them; the default takes only the last.
    if (is(FaultKind::CutBeforeCr))
        bytes.chop(std::clamp(valueOr(1), 1, static_cast<int>(bytes.size())));
    if (is(FaultKind::GarbageBeforePercent))
        bytes.prepend(textOr(kDefaultGarbage));
    if (is(FaultKind::Noise))
        bytes += textOr({});   // the plan drew the noise

    // LateAnswer is left out because its delay, or the default for it, is added just below and
    // would count twice.
    const int delay = answer.delayMs + (fault && fault->delaysAnswer() && !is(FaultKind::LateAnswer) ? fault->delayMs : 0);
    if (is(FaultKind::LateAnswer))
        return {Reply{delay + delayOr(kDefaultLateMs), bytes, false}};
    // The first copy goes out on time and the second follows after the fault's delay.
    if (is(FaultKind::LateDuplicate))
        return {Reply{delay, bytes, false}, Reply{delay + delayOr(kDefaultDuplicateMs), bytes, false}};
    if (!is(FaultKind::SplitAnswer))
        return {Reply{delay, bytes, false}};
    // No more pieces than bytes, so none is empty.
    const int pieces = std::clamp(valueOr(kDefaultSplitPieces), 1, static_cast<int>(bytes.size()));
    const int gap = delayOr(kDefaultSplitGapMs);
    std::vector<Reply> replies;
    const qsizetype size = bytes.size();
    for (int i = 0; i < pieces; ++i) {
        // Computing both ends from the total spreads the remainder without gaps or overlaps: 20
        // bytes in 3 pieces split at 6 and 13, giving 6, 7 and 7 bytes. With a gap of 30 they
        // leave 0, 30 and 60 ms after the base delay.
        const qsizetype from = size * i / pieces;
        const qsizetype to = size * (i + 1) / pieces;
        replies.push_back(Reply{delay + i * gap, bytes.mid(from, to - from), false});
    }
    return replies;
}

} // namespace metersim
