/*
 * Maps each view index of the terminal settings form to its dialog controls, and decides whether
 * that group is shown, disabled or hidden. The control lists are constant arrays gathered in one
 * table that is read by index. The states come from letter tables: one with a column per station
 * type, and one for the QZ5P with a column per page and kind of unit. Both state lookups turn a
 * table letter into a GroupState through the same helper, which is where setting mode comes in.
 * Nothing here touches a widget or keeps state, so the functions can be called in any order.
 */
#include "settings/SettingGroups.h"

#include "model/CodeSpaces.h"
#include "settings/SetTermIds.h"

#include <algorithm>
#include <array>

namespace {

namespace Id = SetTermId;

// clang-format off
constexpr int kGroup0[] = {1582, 1667, 1668, 1669, 1670, 1671, 1672, 1673, 1610};
constexpr int kGroup1[] = {1583, 1721, 1639, 1732, 1611};
constexpr int kGroup2[] = {1584, 1674, 1675, 1612};
constexpr int kGroup3[] = {1585, 1722, 1641, 1733, 1613};
constexpr int kGroup4[] = {1586, 1723, 1642, 1734, 1614};
constexpr int kGroup5[] = {1587, 1724, 1643, 1735, 1615};
// The demand radio 2314 lies outside the run 1676..1685, so a loop over consecutive ids from the
// first radio would miss it.
constexpr int kGroup6[] = {1588, 1676, 1677, 1678, 1679, 1680, 1681, 1682, 1683, 1684, 1685, 2314, 1616};
constexpr int kGroup7[] = {1589, 1725, 1645, 1736, 1617};
constexpr int kGroup8[] = {1590, 1726, 1646, 1737, 1618};
// Six rates as triples with the typed edit in the middle, for example 1749, 1743, 1755 for JPY.
// The holder 1647 is left out, as are the value edits of the radio groups, so walking a list never
// touches those holders.
constexpr int kGroup9[] = {1591, 1749, 1743, 1755, 1750, 1744, 1756, 1751, 1745, 1757,
                           1752, 1746, 1758, 1753, 1747, 1759, 1754, 1748, 1760, 1619};
constexpr int kGroup10[] = {1592, 1727, 1648, 1738, 1620};
constexpr int kGroup11[] = {1593, 1686, 1687, 1621};
constexpr int kGroup12[] = {1594, 1688, 1689, 1690, 1691, 1622};
constexpr int kGroup13[] = {1595, 1728, 1651, 1739, 1623};
constexpr int kGroup14[] = {1596, 1729, 1652, 1740, 1624};
constexpr int kGroup15[] = {1597, 1761, 1762, 1763, 1764, 1765, 1766, 1767, 1768, 1769, 1770, 1771,
                            1772, 1773, 1774, 1775, 1776, 1625};
constexpr int kGroup16[] = {1598, 1692, 1693, 1694, 1695, 1696, 1697, 1626};
constexpr int kGroup17[] = {1599, 1375, 1376, 1377, 1698, 1699, 1700, 1701, 1702, 1703, 1627};
constexpr int kGroup18[] = {1600, 1730, 1656, 1741, 1628};
constexpr int kGroup19[] = {1601, 1731, 1657, 1742, 1629};
constexpr int kGroup20[] = {1602, 1704, 1705, 1630};
// Carries the six rate edits 2080..2085 as well as the single rate 2086 that QZ9H and QZ2E use.
// Showing every id listed would put both variants on the form at once.
constexpr int kGroup21[] = {1603, 1387, 1388, 2074, 2075, 2076, 2077, 2078, 2079, 2080, 2081, 2082, 2083, 2084,
                            2085, 2087, 2088, 2089, 2090, 2091, 2092, 2086, 2093, 1631};
constexpr int kGroup22[] = {1604, 2094, 1719, 2098, 2095, 1720, 2099, 1632};
constexpr int kGroup23[] = {1605, 1706, 1707, 1708, 1633};
constexpr int kGroup24[] = {1606, 1709, 1710, 1711, 1712, 1713, 1634};
constexpr int kGroup25[] = {1607, 1717, 1718, 1635};
constexpr int kGroup26[] = {1608, 2096, 1664, 2100, 1636};
constexpr int kGroup27[] = {1609, 2097, 1665, 2101, 1637};
constexpr int kGroup28[] = {1715, 1777, 1666, 1778, 2140};
constexpr int kGroup29[] = {2139, 2141, 2142, 2143, 2144, 1779};
constexpr int kGroup30[] = {2200, 2230, 2231, 2246, 2247, 2248, 2249, 2210};
constexpr int kGroup31[] = {2201, 2232, 2233, 2250, 2251, 2252, 2253, 2211};
constexpr int kGroup32[] = {2202, 2234, 2235, 2222, 2212};
constexpr int kGroup33[] = {2203, 2236, 2237, 2223, 2213};
constexpr int kGroup34[] = {2204, 2238, 2239, 2224, 2214};
constexpr int kGroup35[] = {2205, 2240, 2241, 2225, 2215};
constexpr int kGroup36[] = {2206, 2302, 2303, 2304, 2305, 2306, 2307, 2216};
constexpr int kGroup37[] = {2207, 2308, 2309, 2310, 2311, 2312, 2313, 2217};
constexpr int kGroup38[] = {2208, 2254, 2255, 2256, 2257, 2258, 2218};
constexpr int kGroup39[] = {2209, 2259, 2260, 2261, 2262, 2263, 2219};
constexpr int kGroup40[] = {2264, 2280, 2281, 2268};
constexpr int kGroup41[] = {2265, 2282, 2283, 2269};
// Here and in the next group the Read/Set button (2270, 2271) is not the last id. Take a button
// from SetTermId::ControlsOf, not from the end of a list.
constexpr int kGroup42[] = {2266, 2274, 2270, 2276, 2277};
constexpr int kGroup43[] = {2267, 2275, 2271, 2278, 2279};
constexpr int kGroup44[] = {2284, 2287, 2288, 2293, 2296};
constexpr int kGroup45[] = {2285, 2289, 2290, 2294, 2297};
constexpr int kGroup46[] = {2286, 2291, 2292, 2295, 2298};

// The position in this table is the view index, so the order must not change. An entry too few
// would still compile and leave an empty span at the end.
constexpr std::array<std::span<const int>, Id::kViewIndices> kGroups = {
    kGroup0,  kGroup1,  kGroup2,  kGroup3,  kGroup4,  kGroup5,  kGroup6,  kGroup7,  kGroup8,  kGroup9,
    kGroup10, kGroup11, kGroup12, kGroup13, kGroup14, kGroup15, kGroup16, kGroup17, kGroup18, kGroup19,
    kGroup20, kGroup21, kGroup22, kGroup23, kGroup24, kGroup25, kGroup26, kGroup27, kGroup28, kGroup29,
    kGroup30, kGroup31, kGroup32, kGroup33, kGroup34, kGroup35, kGroup36, kGroup37, kGroup38, kGroup39,
    kGroup40, kGroup41, kGroup42, kGroup43, kGroup44, kGroup45, kGroup46,
};

// S shown, D disabled, H hidden; F: the memory initialisation, shown,
// usable in setting mode only.
constexpr char S = 'S', D = 'D', H = 'H', F = 'F';

// Groups 0..20 by model: QZ6C (both kinds), QZ6D, QZ9H, QZ2E, QZ3T.
constexpr std::array<std::array<char, 5>, 21> kModelStates = {{
    {S, D, S, S, S},  // 0 CT-T
    {S, S, S, S, S},  // 1 CT-1
    {D, D, D, S, S},  // 2 VOLT
    {S, D, S, S, S},  // 3 VT
    {S, D, D, S, S},  // 4 HM-A
    {S, D, S, S, S},  // 5 CUTA
    {S, S, S, S, S},  // 6 PL-P
    {S, S, S, S, S},  // 7 AL-P
    {H, H, H, S, S},  // 8 AL-C
    {S, S, S, S, S},  // 9 RATE
    {S, D, D, S, S},  // 10 PSCL
    {S, D, D, S, S},  // 11 Hz
    {S, D, D, D, D},  // 12 UNIT
    {S, D, D, S, S},  // 13 CNT
    {S, D, S, S, S},  // 14 OFF
    {H, H, H, S, S},  // 15 CAL
    {H, H, H, S, S},  // 16 LOG
    {H, H, H, H, S},  // 17 FILE
    {H, H, S, S, S},  // 18 AL-S1
    {H, H, S, S, S},  // 19 AL-S2
    {H, H, H, F, F},  // 20 S.FMT
}};
// The demand alarm, 44..46.
constexpr std::array<char, 5> kDemandStates = {H, H, H, S, S};

// QZ5P, by page and unit: page 0 main, page 0 unit, page 1 main, page 1 unit.
constexpr std::array<std::array<char, 4>, 30> kQZ5PStates = {{
    {D, D, S, S},  // 0 CT-T
    {D, D, S, S},  // 1 CT-1
    {D, D, D, D},  // 2 VOLT
    {D, D, S, S},  // 3 VT
    {D, D, D, D},  // 4 HM-A
    {D, D, S, S},  // 5 CUTA
    {S, D, S, S},  // 6 PL-P
    {S, D, S, S},  // 7 AL-P
    {S, D, S, S},  // 8 AL-C
    {S, S, D, D},  // 9 RATE
    {S, D, S, D},  // 10 PSCL
    {S, D, S, D},  // 11 Hz
    {D, D, D, D},  // 12 UNIT
    {S, D, S, D},  // 13 CNT
    {S, D, S, D},  // 14 OFF
    {S, D, D, D},  // 15 CAL
    {S, D, D, D},  // 16 LOG
    {S, D, D, D},  // 17 FILE
    {S, D, S, S},  // 18 AL-S1
    {S, D, S, S},  // 19 AL-S2
    {F, D, D, D},  // 20 S.FMT
    {H, H, H, H},  // 21 rates, all stations or a group
    {H, H, H, H},  // 22 preset, all stations or a group
    {H, H, H, H},  // 23 SYST
    {D, D, S, S},  // 24 AVG
    {S, S, D, D},  // 25 SIMP
    {S, S, D, D},  // 26 S.VLT
    {S, S, D, D},  // 27 S.PF
    {S, D, S, S},  // 28 pulse output width
    {S, S, S, S},  // 29 unit kind
}};

// H falls under the default, and so does any letter not listed, so a mistyped table entry hides
// its group. F is the one letter that depends on the mode: Shown in setting mode, Disabled
// otherwise.
GroupState StateOf(char code, bool settingMode)
{
    switch (code) {
    case 'S': return GroupState::Shown;
    case 'D': return GroupState::Disabled;
    case 'F': return settingMode ? GroupState::Shown : GroupState::Disabled;
    default: return GroupState::Hidden;
    }
}

// Column 0 serves QZ6C and also every type not named here, so a QZ5P passed in would get the QZ6C
// states. Its groups have to go through QZ5PGroupState.
int ModelColumn(int stationType)
{
    switch (stationType) {
    case StationType::QZ6D: return 1;
    case StationType::QZ9H: return 2;
    case StationType::QZ2E: return 3;
    case StationType::QZ3T: return 4;
    default: return 0;
    }
}

// Pages 0 and 1 are columns of kQZ5PStates; these two are decided by index range instead.
constexpr int kAnalogPage = 2;
constexpr int kPulsePage = 3;

}  // namespace

// The span refers to constant arrays that live as long as the program, so callers may keep it.
std::span<const int> ControlsOfGroup(int index)
{
    // An index outside 0..46 gives an empty span, so a loop over the result does nothing. The test
    // must come before the cast, which would turn -1 into a huge position.
    if (index < 0 || index >= Id::kViewIndices)
        return {};
    return kGroups[static_cast<std::size_t>(index)];
}

// For the types other than QZ5P. Index 8 on a QZ9H reads row 8, column 2, an H, and gives Hidden.
GroupState ModelGroupState(int stationType, int index, bool settingMode)
{
    const auto column = static_cast<std::size_t>(ModelColumn(stationType));
    if (index >= 0 && index < static_cast<int>(kModelStates.size()))
        return StateOf(kModelStates[static_cast<std::size_t>(index)][column], settingMode);
    // The three demand groups share one row, so they always have the same state on a given model.
    if (index >= Id::kFirstDemandIndex && index <= Id::kLastDemandIndex)
        return StateOf(kDemandStates[column], settingMode);
    // Reached by 21..43 and by indices outside the form.
    return GroupState::Hidden;
}

GroupState QZ5PGroupState(int page, bool mainUnit, int index, bool settingMode)
{
    // The channel pages show their own index range plus the unit kind. Neither mainUnit nor
    // settingMode plays a part here: index 35 is Shown on page 2 and Hidden on page 3.
    if (page == kAnalogPage || page == kPulsePage) {
        const bool analog = index >= Id::kFirstAnalogIndex && index <= Id::kLastAnalogIndex;
        const bool pulse = index >= Id::kFirstPulseIndex && index <= Id::kLastPulseIndex;
        if (index == Id::kUnitKindIndex || (page == kAnalogPage ? analog : pulse))
            return GroupState::Shown;
        return GroupState::Hidden;
    }
    // Indices from 30 up, the demand groups among them, are Hidden on pages 0 and 1.
    if (page < 0 || page >= kQZ5PPages || index < 0 || index >= static_cast<int>(kQZ5PStates.size()))
        return GroupState::Hidden;
    // Two columns per page, main unit first: page 1 with an expansion unit gives 1 * 2 + 1 = 3,
    // where index 10 holds D and is Disabled. A row has four columns, so only pages 0 and 1 may
    // get this far. Pages 2 and 3 have already returned, and a further page would need columns of
    // its own or a branch above.
    const auto column = static_cast<std::size_t>(page * 2 + (mainUnit ? 0 : 1));
    return StateOf(kQZ5PStates[static_cast<std::size_t>(index)][column], settingMode);
}
