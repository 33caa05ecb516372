#pragma once

#include <optional>
#include <string_view>

// Whether a complete answer line (up to and including its CR) is the answer
// to the request in flight (its text without block check and CR). An
// answer is "%", the station, "$" and the command's echo, the data, a
// two-character block check and CR; an error answer has "!" and the
// two-digit code in place of the echo and no data.
enum class AnswerFit {
    // Station, command and length are what the request implies.
    Fits,
    // A sound answer of another meter: on a shared line, a late answer to a
    // request that already timed out. It tells nothing about the request in
    // flight, which waits on for its own answer.
    OtherStation,
    // A wrong block check, a station field that is no number, a status that
    // is neither "$" nor "!", another command's echo, or a length that the
    // request does not imply (among them a late answer of the same meter to
    // an earlier request): the attempt failed.
    Garbled,
};
AnswerFit CheckAnswerFit(std::string_view answer, std::string_view request);
// The same, whatever command the answer echoes: a meter that echoes
// another command to the request is told from a late answer to a request
// of that command by its length.
AnswerFit CheckAnswerFitButEcho(std::string_view answer, std::string_view request);

// The parts of a line that HasAnswerShape passes over, any of them together.
namespace AnswerPart {
enum : unsigned { BlockCheck = 1, Station = 2, Echo = 4 };
}
// Whether a complete line that cannot be taken would be an answer to the
// request but for those parts: a wrong block check, another station's number
// or another command's echo. Its length must be the answer's.
bool HasAnswerShape(std::string_view answer, std::string_view request, unsigned passedOver);

// The station that a complete answer line names, when the line came whole
// (a sound block check) and names one by number; nothing otherwise.
std::optional<int> AnswerStation(std::string_view answer);

// The data characters that a normal answer to the request carries between
// its echo and its block check: four per register a "#RDD" reads, four for
// the model code of "#RT", none for "#WDD" and "#MD". None for "#MG", whose
// answer states its own length, and for a request the meters do not know.
std::optional<int> AnswerDataLength(std::string_view request);
