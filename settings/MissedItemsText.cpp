#include "settings/MissedItemsText.h"

#include "platform/CResources.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// A write that went out may have been carried out by its meter: only its
// answer is missing. One that never went out was not.
constexpr int kNoAnswerString = 20500;          // "The meter did not answer."
constexpr int kNotConfirmedString = 20502;      // "...sent, but ... did not confirm them:\n%1"
constexpr int kNotSentString = 20505;           // "...not sent to the meters:\n%1"
constexpr int kNotReadString = 20506;           // "...could not be read:\n%1"
constexpr int kStationItemsString = 20503;       // "Station %1: %2"
constexpr int kStationUnitItemsString = 20504;   // "Station %1, unit %2: %3"

using MissedItem = CSettingTransfer::MissedItem;

// A request to all stations that reached none is named as the frames name it.
QString StationText(int station)
{
    return station < 0 ? QStringLiteral("FF") : QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
}

// A line per station and unit, in the order they first appear, naming the
// items given.
QStringList StationLines(const std::vector<const MissedItem*>& items,
                         const std::function<QString(int index, int item)>& itemName)
{
    std::vector<std::pair<std::pair<int, int>, QStringList>> groups;
    for (const MissedItem* missed : items) {
        const std::pair<int, int> key{missed->station, missed->unit};
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {key, {}});
        const QString name = itemName(missed->index, missed->item);
        if (!group->second.contains(name))
            group->second << name;
    }
    QStringList lines;
    for (const auto& [key, names] : groups) {
        const auto [station, unit] = key;
        const QString list = JoinListItems(names);
        lines << (unit > 0 ? LoadResString(kStationUnitItemsString).arg(StationText(station), QString::number(unit), list)
                           : LoadResString(kStationItemsString).arg(StationText(station), list));
    }
    return lines;
}

}  // namespace

QString MissedItemsText(const std::vector<MissedItem>& missed, const std::function<QString(int index, int item)>& itemName)
{
    const struct {
        int string;
        std::function<bool(const MissedItem&)> holds;
    } sections[] = {
        {kNotConfirmedString, [](const MissedItem& m) { return !m.read && m.sent; }},
        {kNotSentString, [](const MissedItem& m) { return !m.read && !m.sent; }},
        {kNotReadString, [](const MissedItem& m) { return m.read; }},
    };
    QStringList parts;
    for (const auto& section : sections) {
        std::vector<const MissedItem*> items;
        for (const MissedItem& item : missed)
            if (section.holds(item))
                items.push_back(&item);
        if (!items.empty())
            parts << LoadResString(section.string).arg(StationLines(items, itemName).join(u'\n'));
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString TransferEndText(const CSettingTransfer& transfer, const std::function<QString(int index, int item)>& itemName)
{
    const std::vector<MissedItem>& missed = transfer.Missed();
    if (missed.empty())
        return QString();
    const bool readsOnly = std::all_of(missed.begin(), missed.end(), [](const MissedItem& m) { return m.read; });
    // Not one value came back: the list would only repeat every item asked for.
    if (readsOnly && transfer.ReadsAnswered() == 0)
        return LoadResString(kNoAnswerString);
    return MissedItemsText(missed, itemName);
}

QString TransferOutcomeText(const CSettingTransfer& transfer, CSettingTransfer::Outcome outcome,
                            const std::function<QString(int index, int item)>& itemName)
{
    using Outcome = CSettingTransfer::Outcome;
    if (outcome == Outcome::Cancelled)
        return QString();
    const QString missed = TransferEndText(transfer, itemName);
    if (missed.isEmpty() && (outcome == Outcome::NoAnswer || outcome == Outcome::Failed))
        return LoadResString(kNoAnswerString);
    return missed;
}
