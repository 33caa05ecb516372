/*
 * Keeps in constant tables how the settings form differs between the models other than the QZ5P,
 * and hands out one set by station type. A ModelLayout owns none of its lists: its spans point
 * into the arrays defined before it, so a change to an array reaches the layouts that name it.
 * ModelLayoutOf returns a reference to a static object, which callers may keep for the whole run.
 * InitialEditLimits gives the lengths the form starts with, before a model's own limits replace
 * some of them.
 */
#include "settings/ModelLayouts.h"

#include "model/CodeSpaces.h"

namespace {

// clang-format off
// CT-T "1A" 1667, "600A" 1673; PL-P 1682 power alarm, 1683 current alarm,
// 1684 stand-by alarm, 1685 counter, 2314 demand; RATE rows r: label 1749+r,
// edit 1743+r, range 1755+r.
constexpr int kQZ6CDisabled[] = {1667, 1673, 1683, 1684, 1685, 2314};
// The second line is rows r = 3, 4 and 5 by the formula above: r = 3 gives label 1752, edit 1746
// and range 1758.
constexpr int kQZ6DDisabled[] = {1682, 1683, 1684, 1685, 2314,
                                 1752, 1746, 1758, 1753, 1747, 1759, 1754, 1748, 1760};
constexpr int kQZ9HDisabled[] = {1667, 1673, 1685, 2314};
constexpr int kQZ3TDisabled[] = {1667, 1749, 1743, 1755, 1750, 1744, 1756, 1751, 1745, 1757, 1752, 1746, 1758};
// The QZ9H and QZ2E keep one rate: its edit and range, without a currency label.
constexpr int kSingleRateHidden[] = {1749, 1750, 1744, 1756, 1751, 1745, 1757, 1752, 1746, 1758,
                                     1753, 1747, 1759, 1754, 1748, 1760};

constexpr RangeLabel kQZ6CRanges[] = {
    {1732, "A (1", "4000)"}, {1735, "% (1.0", "50.0)"}, {1736, "kW (0", "9999.99)"},
    {1739, "(0", "999999)"}, {1755, "(0", "99.9)"},
};
constexpr RangeLabel kQZ6DRanges[] = {
    {1732, "A (100", "950)"}, {1735, "% (1.0", "50.0)"}, {1739, "(0", "999999)"}, {1755, "(0", "99.9)"},
};
constexpr RangeLabel kQZ9HRanges[] = {
    {1732, "A (1", "4000)"}, {1735, "% (1.0", "50.0)"}, {1736, "kW (0", "999999.99)"},
    {1739, "(0", "999999)"}, {1741, "% (1.0", "100.0)"}, {1755, "(0", "99.99)"},
};
constexpr RangeLabel kQZ2ERanges[] = {
    {1732, "A (1", "4000)"}, {1735, "% (1.0", "50.0)"}, {1736, "kW (0", "999999.99)"},
    {1737, "% (1.0", "100.0)"}, {1739, "(0", "99999999)"}, {1741, "% (1.0", "100.0)"}, {1755, "(0", "99.99)"},
};
constexpr RangeLabel kQZ3TRanges[] = {
    {1732, "A (1", "4000)"}, {1735, "% (1.0", "50.0)"}, {1736, "kW (0", "9999.99)"},
    {1737, "% (1.0", "100.0)"}, {1739, "(0", "999999)"}, {1741, "% (1.0", "100.0)"},
};

// A length fits the largest value of the matching range label, decimal point included: 7
// characters for 9999.99 on the QZ6C, 9 for 999999.99 on the QZ9H. Change a range and its length
// together.
constexpr EditLimit kQZ6CLimits[] = {{1639, 4}, {1645, 7}, {1743, 4}, {1651, 6}};
constexpr EditLimit kQZ6DLimits[] = {{1639, 3}, {1743, 4}, {1651, 6}};
constexpr EditLimit kQZ9HLimits[] = {{1639, 4}, {1645, 9}, {1743, 5}, {1651, 6}};
constexpr EditLimit kQZ2ELimits[] = {{1639, 4}, {1645, 9}, {1743, 5}, {1651, 8}};
constexpr EditLimit kQZ3TLimits[] = {{1639, 4}};

constexpr EditLimit kInitialLimits[] = {
    {1719, 6}, {1720, 8}, {1652, 2}, {1772, 2}, {1773, 2}, {1774, 2}, {1775, 2}, {1776, 2},
    {1743, 6}, {1744, 6}, {1745, 6}, {1746, 6}, {1747, 6}, {1748, 6},
};

// String numbers, although 1583 and 1591 are also the ids of the boxes that show such captions.
constexpr int kCt1Caption = 1583, kGeneralCtCaption = 1422, kCt1Or5Caption = 1421;
constexpr int kRateCaption = 1424, kChargeCaption = 1591;

const ModelLayout kQZ6C{kQZ6CDisabled, {}, kCt1Caption, kRateCaption, kQZ6CRanges, kQZ6CLimits, 4000};
// The maximum 950 has to agree with range label 1732 and with the 3 characters of edit 1639.
const ModelLayout kQZ6D{kQZ6DDisabled, {}, kGeneralCtCaption, kChargeCaption, kQZ6DRanges, kQZ6DLimits, 950};
const ModelLayout kQZ9H{kQZ9HDisabled, kSingleRateHidden, kCt1Caption, kChargeCaption, kQZ9HRanges, kQZ9HLimits, 4000};
const ModelLayout kQZ2E{{}, kSingleRateHidden, kCt1Or5Caption, kChargeCaption, kQZ2ERanges, kQZ2ELimits, 4000};
const ModelLayout kQZ3T{kQZ3TDisabled, {}, kCt1Caption, kRateCaption, kQZ3TRanges, kQZ3TLimits, 4000};
// clang-format on

}  // namespace

const ModelLayout& ModelLayoutOf(int stationType)
{
    switch (stationType) {
    case StationType::QZ6D: return kQZ6D;
    case StationType::QZ9H: return kQZ9H;
    case StationType::QZ2E: return kQZ2E;
    case StationType::QZ3T: return kQZ3T;
    default: return kQZ6C;
    }
}

std::span<const EditLimit> InitialEditLimits()
{
    return kInitialLimits;
}
