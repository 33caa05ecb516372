/*
 * Decides whether a received line can be the answer to a given request. AnswerStation settles that
 * the line came whole, then CheckFit compares station, status, echo and length in that order.
 * HasAnswerShape makes the same comparisons for lines that failed, leaving out the parts its
 * caller names. Both end in HasLength, which indexes the line unchecked, so the minimum length has
 * to be tested before it is called.
 */
#include "comm/AnswerFit.h"

#include "comm/AnswerFields.h"
#include "comm/PollAnswerDecoder.h"
#include "comm/ZenalinkFrames.h"

namespace {

constexpr char kTerminator = '\r';
// A request has its station and its command letters where its answer has them.
constexpr int kStationPos = kAnswerStationPos;
constexpr int kStationDigits = kAnswerStationDigits;
constexpr int kCommandPos = kAnswerEchoPos;
constexpr int kCommandChars = kAnswerEchoChars;
constexpr int kBlockCheckChars = 2;
constexpr int kWordChars = 4;
constexpr int kModelCodeChars = 4;
// "#RDD" then the first and the last register, five decimal digits each.
constexpr std::string_view kReadCommand = "#RDD";
// "%", two station digits and "#RDD" take positions 0 to 6, so the first register starts at 7 and
// the last at 12.
constexpr int kFirstRegisterPos = 7;
constexpr int kRegisterDigits = 5;
// "#MG" data: one character the program skips, N as four hexadecimal
// digits, then N characters of words.
constexpr int kMonitorHeaderChars = 1 + 4;

// Expects the line without its CR and at least eight characters long: six before the data and two
// of block check.
bool HasLength(std::string_view line, std::string_view request)
{
    const int data = static_cast<int>(line.size()) - kAnswerDataPos - kBlockCheckChars;
    // An error answer carries its code in place of the echo, so its length does not depend on the
    // request.
    if (line[kAnswerStatusPos] == kErrorAnswer)
        return data == 0;
    if (TextAt(request, kCommandPos, kCommandChars) == "MG") {
        // The answer states its own N here; if that cannot be read, the length counts as wrong.
        const std::optional<int> n = MonitorDataLength(line);
        return n && data == kMonitorHeaderChars + *n;
    }
    const std::optional<int> expected = AnswerDataLength(request);
    // A request whose answer length is not known lets any length pass.
    return !expected || data == *expected;
}

}  // namespace

std::optional<int> AnswerDataLength(std::string_view request)
{
    const std::string command = TextAt(request, kCommandPos, kCommandChars);
    if (command == "WD" || command == "MD")
        return 0;
    if (command == "RT")
        return kModelCodeChars;
    // The comparison starts at the "#", one before the command letters, and takes in the third
    // letter too.
    if (request.substr(kCommandPos - 1, kReadCommand.size()) != kReadCommand)
        return std::nullopt;
    const std::optional<int> first = DecimalAt(request, kFirstRegisterPos, kRegisterDigits);
    const std::optional<int> last = DecimalAt(request, kFirstRegisterPos + kRegisterDigits, kRegisterDigits);
    if (!first || !last || *last < *first)
        return std::nullopt;
    // Both registers are included: 00100 to 00109 is 10 registers, 40 characters.
    return (*last - *first + 1) * kWordChars;
}

std::optional<int> AnswerStation(std::string_view answer)
{
    if (answer.empty() || answer.back() != kTerminator || !IsBlockCheckSound(answer))
        return std::nullopt;
    const std::string_view line = answer.substr(0, answer.size() - 1);
    // CheckFit relies on this minimum when it reads the status character of a line whose station
    // was found.
    if (static_cast<int>(line.size()) < kAnswerDataPos + kBlockCheckChars)
        return std::nullopt;
    return DecimalAt(line, kAnswerStationPos, kAnswerStationDigits);
}

namespace {

// Soundness comes before the station, so OtherStation is returned only for a line with a good
// block check. A damaged station number therefore shows as Garbled and not as another meter.
AnswerFit CheckFit(std::string_view answer, std::string_view request, bool checkEcho)
{
    const std::optional<int> station = AnswerStation(answer);
    if (!station)
        return AnswerFit::Garbled;
    const std::string_view line = answer.substr(0, answer.size() - 1);
    if (station != DecimalAt(request, kStationPos, kStationDigits))
        return AnswerFit::OtherStation;
    const char status = line[kAnswerStatusPos];
    if (status != kNormalAnswer && status != kErrorAnswer)
        return AnswerFit::Garbled;
    // Only a normal answer has an echo to compare; an error answer has its code at that position.
    if (checkEcho && status == kNormalAnswer
        && TextAt(line, kAnswerEchoPos, kAnswerEchoChars) != TextAt(request, kCommandPos, kCommandChars))
        return AnswerFit::Garbled;
    return HasLength(line, request) ? AnswerFit::Fits : AnswerFit::Garbled;
}

}  // namespace

// AnswerStation cannot be used here, as it refuses a wrong block check that passedOver may allow.
// The CR, the minimum length, the status and the data length are tested whatever the flags say.
bool HasAnswerShape(std::string_view answer, std::string_view request, unsigned passedOver)
{
    if (answer.empty() || answer.back() != kTerminator)
        return false;
    const std::string_view line = answer.substr(0, answer.size() - 1);
    if (static_cast<int>(line.size()) < kAnswerDataPos + kBlockCheckChars)
        return false;
    if ((passedOver & AnswerPart::BlockCheck) == 0 && !IsBlockCheckSound(answer))
        return false;
    // With Station passed over, the digits are not read at all, so they need not even be a number.
    if ((passedOver & AnswerPart::Station) == 0
        && DecimalAt(line, kAnswerStationPos, kAnswerStationDigits) != DecimalAt(request, kStationPos, kStationDigits))
        return false;
    const char status = line[kAnswerStatusPos];
    if (status != kNormalAnswer && status != kErrorAnswer)
        return false;
    if ((passedOver & AnswerPart::Echo) == 0 && status == kNormalAnswer
        && TextAt(line, kAnswerEchoPos, kAnswerEchoChars) != TextAt(request, kCommandPos, kCommandChars))
        return false;
    return HasLength(line, request);
}

AnswerFit CheckAnswerFit(std::string_view answer, std::string_view request)
{
    return CheckFit(answer, request, true);
}

AnswerFit CheckAnswerFitButEcho(std::string_view answer, std::string_view request)
{
    return CheckFit(answer, request, false);
}
