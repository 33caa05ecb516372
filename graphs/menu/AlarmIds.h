#pragma once

// The identity of an alarm window: kind x 10000 + group flag x 1000 +
// number, the number being the terminal index (station + 100 x unit) or the
// group number 1..16. Station 5 has the demand alarm 5 and the power-factor
// alarm 10005; group 3's demand alarm is 1003.

namespace AlarmKind {
enum Code : int { Demand = 0, PowerFactor = 1 };
}  // namespace AlarmKind

inline constexpr int kAlarmKindFactor = 10000;
inline constexpr int kAlarmGroupFactor = 1000;

constexpr int AlarmId(int kind, bool isGroup, int number)
{
    return kind * kAlarmKindFactor + (isGroup ? kAlarmGroupFactor : 0) + number;
}

struct AlarmIdParts {
    int kind = 0;
    bool isGroup = false;
    int number = 0;
};

constexpr AlarmIdParts DecodeAlarmId(int id)
{
    return {id / kAlarmKindFactor, (id / kAlarmGroupFactor) % 10 != 0, id % kAlarmGroupFactor};
}

static_assert(AlarmId(AlarmKind::PowerFactor, false, 5) == 10005);
static_assert(DecodeAlarmId(AlarmId(AlarmKind::Demand, true, 16)).number == 16);
static_assert(DecodeAlarmId(AlarmId(AlarmKind::Demand, true, 16)).isGroup);
static_assert(!DecodeAlarmId(AlarmId(AlarmKind::PowerFactor, false, 799)).isGroup);
