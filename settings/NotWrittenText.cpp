#include "settings/NotWrittenText.h"

#include "platform/CResources.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// A write that went out may have been carried out by its meter: only its
// answer is missing. One that never went out was not.
constexpr int kNotConfirmedString = 20502;      // "...sent, but ... did not confirm them:\n%1"
constexpr int kNotSentString = 20505;           // "...not sent to the meters:\n%1"
constexpr int kStationItemsString = 20503;       // "Station %1: %2"
constexpr int kStationUnitItemsString = 20504;   // "Station %1, unit %2: %3"

// A request to all stations that reached none is named as the frames name it.
QString StationText(int station)
{
    return station < 0 ? QStringLiteral("FF") : QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
}

// A line per station and unit, in the order they first appear, naming the
// items of the writes given.
QStringList StationLines(const std::vector<const CSettingTransfer::MissedWrite*>& writes,
                         const std::function<QString(int index, int item)>& itemName)
{
    std::vector<std::pair<std::pair<int, int>, QStringList>> groups;
    for (const CSettingTransfer::MissedWrite* write : writes) {
        const std::pair<int, int> key{write->station, write->unit};
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {key, {}});
        const QString name = itemName(write->index, write->item);
        if (!group->second.contains(name))
            group->second << name;
    }
    QStringList lines;
    for (const auto& [key, names] : groups) {
        const auto [station, unit] = key;
        const QString items = JoinListItems(names);
        lines << (unit > 0 ? LoadResString(kStationUnitItemsString).arg(StationText(station), QString::number(unit), items)
                           : LoadResString(kStationItemsString).arg(StationText(station), items));
    }
    return lines;
}

}  // namespace

QString NotWrittenText(const std::vector<CSettingTransfer::MissedWrite>& missed,
                       const std::function<QString(int index, int item)>& itemName)
{
    QStringList parts;
    for (const bool sent : {true, false}) {
        std::vector<const CSettingTransfer::MissedWrite*> writes;
        for (const CSettingTransfer::MissedWrite& write : missed)
            if (write.sent == sent)
                writes.push_back(&write);
        if (!writes.empty())
            parts << LoadResString(sent ? kNotConfirmedString : kNotSentString)
                         .arg(StationLines(writes, itemName).join(u'\n'));
    }
    return parts.join(QStringLiteral("\n\n"));
}
