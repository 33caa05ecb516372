/*
 * Builds an alarm's line from three parts, the word for group or station, the number and the
 * kind's message, with the words loaded on each call so that they follow the current language.
 */
#include "graphs/menu/AlarmText.h"

#include "graphs/menu/AlarmIds.h"
#include "model/CodeSpaces.h"
#include "model/StationTable.h"
#include "platform/CResources.h"

namespace {

constexpr int kGroupString = 10129;        // "グループ"
constexpr int kStationString = 10118;      // "局番"
constexpr int kDemandAlarmString = 10206;  // "デマンド警報発生"
constexpr int kPfAlarmString = 10207;      // "力率警報発生"

QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The text ends in a space, because the kind's message is appended directly.
QString NumberText(int number, bool isGroup, int stationType)
{
    if (isGroup)
        return TwoDigits(number) + QLatin1Char(' ');
    if (number < StationTable::kStationsPerUnit)
        return TwoDigits(number) + (stationType == StationType::QZ5P ? QStringLiteral("(M) ") : QStringLiteral(" "));
    // A terminal index splits into station and unit: 312 gives station 12 and unit 3, shown as
    // "12(3) ".
    return QStringLiteral("%1(%2) ").arg(TwoDigits(number % StationTable::kStationsPerUnit))
        .arg(number / StationTable::kStationsPerUnit);
}

} // namespace

QString AlarmText(int kind, int number, bool isGroup, int stationType)
{
    return LoadResString(isGroup ? kGroupString : kStationString) + NumberText(number, isGroup, stationType)
        + LoadResString(kind == AlarmKind::Demand ? kDemandAlarmString : kPfAlarmString);
}
