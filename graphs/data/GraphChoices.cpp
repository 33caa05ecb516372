/*
 * Derives from the loaded configuration what a user may pick for a graph, and turns the picked
 * stations into the list of terminals to draw. The group list is built from the same membership
 * flags that are offered separately, so both always agree on which groups exist. Stations and
 * groups are walked in ascending number, which fixes the order of every list.
 */
#include "graphs/data/GraphChoices.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

namespace {

constexpr int kFirstUnit = 1;

QString ChoiceText(int number, const QString& name)
{
    return QStringLiteral("%1 : %2").arg(number, 2, 10, QLatin1Char('0')).arg(name);
}

bool HasSecondChannel(int unitKind, int item)
{
    return (unitKind == UnitKind::Pulse && item == GraphItem::CountValue)
        || (unitKind == UnitKind::Analog && item == GraphItem::DigitalValue);
}

} // namespace

std::vector<GraphChoice> StationChoices(const CGraphConfig& config)
{
    std::vector<GraphChoice> choices;
    for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n) {
        const GraphTermSetting& t = config.m_terminals[static_cast<size_t>(n)];
        if (t.m_connected)
            choices.push_back({n, ChoiceText(n, t.m_comment)});
    }
    return choices;
}

std::array<bool, COrdovaApp::kGroupCount> GroupsWithRegisteredMember(const CGraphConfig& config)
{
    std::array<bool, COrdovaApp::kGroupCount> groups{};
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g)
        groups[static_cast<size_t>(g)] = config.HasConnectedGroupMember(g) == 1;
    return groups;
}

std::vector<GraphChoice> GroupChoices(const CGraphConfig& config)
{
    std::vector<GraphChoice> choices;
    const auto groups = GroupsWithRegisteredMember(config);
    // g counts from 0 while the user sees numbers from 1: index 0 is offered as "01 : name".
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g)
        if (groups[static_cast<size_t>(g)])
            choices.push_back({g + 1, ChoiceText(g + 1, config.m_groups[static_cast<size_t>(g)].m_name)});
    return choices;
}

bool IsStationPickable(int stationType, int kind, int item)
{
    if (stationType != StationType::QZ6D)
        return true;
    if (kind == GraphKind::PowerFactor)
        return false;
    return !(kind == GraphKind::Historical && item == HistoricalQuantity::Power);
}

std::vector<int> CollectStations(const std::array<bool, StationTable::kStationsPerUnit>& marked,
                                 const std::array<int, StationTable::kStationsPerUnit>& types,
                                 const UnitKindTable& unitKinds, int item)
{
    std::vector<int> terminals;
    // Further entries are dropped silently once the limit is reached; the walk itself goes on.
    const auto add = [&](int terminal) {
        if (static_cast<int>(terminals.size()) < kMaxGraphSelection)
            terminals.push_back(terminal);
    };
    for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n) {
        if (!marked[static_cast<size_t>(n)])
            continue;
        add(n);
        if (types[static_cast<size_t>(n)] != StationType::QZ5P)
            continue;
        // For digital values, a marked QZ5P station 5 whose unit 2 is analog gives 5, 105, 205,
        // 205, 305 and so on to 705. The two equal entries stand side by side, so a reader of the
        // list can tell the second channel only by its position after the first.
        for (int u = kFirstUnit; u <= StationTable::kLastUnit; ++u) {
            const int unit = StationTable::IndexOf(n, u);
            add(unit);
            if (HasSecondChannel(unitKinds[static_cast<size_t>(n)][static_cast<size_t>(u)], item))
                add(unit);
        }
    }
    return terminals;
}
