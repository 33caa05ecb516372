#pragma once

#include <optional>
#include <string_view>

// The tag of a poll queue entry and the kind it belongs to. A tag beginning
// with "L" is a logging poll, "M" a front-panel monitor poll, "G" or the
// empty tag a group-monitor poll: the group monitor empties the tag of every
// entry of a cycle but the last, so that it is notified once per cycle.
namespace PollTag {
inline constexpr std::string_view Monitor = "M";
inline constexpr std::string_view GroupMonitor = "G";
inline constexpr std::string_view GroupMonitorContinued = "";
inline constexpr std::string_view Logging = "LD";
}  // namespace PollTag

// The kind indexes StationRecord::pendingPolls; its mask is the bit of
// StationRecord::answeredKinds.
enum class PollKind : int { Monitor = 0, GroupMonitor = 1, Logging = 2 };
inline constexpr int kPollKinds = 3;

constexpr int IndexOf(PollKind kind) { return static_cast<int>(kind); }

constexpr unsigned AnsweredMask(PollKind kind)
{
    constexpr unsigned kMasks[kPollKinds] = {1u, 2u, 4u};
    return kMasks[IndexOf(kind)];
}

// The kind of a tag; no kind for a tag that begins with anything else.
constexpr std::optional<PollKind> KindOfTag(std::string_view tag)
{
    if (tag.empty() || tag.front() == 'G')
        return PollKind::GroupMonitor;
    if (tag.front() == 'L')
        return PollKind::Logging;
    if (tag.front() == 'M')
        return PollKind::Monitor;
    return std::nullopt;
}
