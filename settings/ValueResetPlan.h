#pragma once

#include "settings/CSettingTransfer.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class COrdovaApp;

// The value rows of the measured-value reset view and what their buttons
// queue. Row index 0..10 names a counter; index 23 is the read of a unit's
// phase/wire system, which picks the QZ5P's energy display.
namespace ValueReset {

inline constexpr int kRows = 11;
inline constexpr int kWiringIndex = 23;

// One value row of the form (dialog 337).
struct Row {
    int index;
    int code;       // SettingItem
    int groupBox;   // also the id of its caption string
    int label;      // "設定値:"
    int edit;       // row 7: the edit of the other models (1811)
    int rangeLabel;
    int clearButton;
    int setButton;
};
// clang-format off
inline constexpr Row kRowTable[kRows] = {
    {0, 52, 1777, 1814, 1804, 1824, 1786, 1795},
    {1, 53, 1778, 1815, 1805, 1825, 1787, 1796},
    {2, 54, 1779, 1816, 1806, 1826, 1788, 1797},
    {3, 55, 1780, 1817, 1807, 1827, 1789, 1798},
    {4, 56, 1781, 1818, 1808, 1828, 1790, 1799},
    {5, 57, 1782, 1819, 1809, 1829, 1791, 1800},
    {6, 58, 1783, 1820, 1810, 1830, 1792, 1801},
    {7, 58, 1784, 1821, 1811, 1831, 1793, 1802},
    {8, 59, 1785, 1823, 1813, 1833, 1794, 1803},
    {9, 60, 2290, 2291, 2292, 2293, 2294, 2295},
    {10, 61, 2296, 2297, 2298, 2299, 2300, 2301},
};
// clang-format on
// Row 7's QZ2E part.
inline constexpr int kQZ2ECountLabel = 1822;
inline constexpr int kQZ2ECountEdit = 1812;
inline constexpr int kQZ2ECountRange = 1832;

// The setting item of a row index, or of index 23; -1 for any other.
int CodeOfIndex(int index);

// What the buttons take from the form when they are pressed.
struct Form {
    bool settingMode = false;
    int applyMode = 0;           // ApplyMode: 0 one station, 1 group, 2 all stations
    int station = 0;             // the station shown (one-station mode)
    int unit = 0;                // the selected unit 0..7
    QString selectorText;        // the group's name in group mode
    QHash<int, QString> edits;   // texts of the value edits by id
    QSet<int> enabledEdits;      // the value edits that are enabled

    QString Text(int id) const { return edits.value(id); }
};

// The value that a write of the row sends, from its edit text; the text is
// normally in the form the edit leaves it (two decimals for energies, one
// for a QZ6D's energy and for hours, none for counts).
int RequestValue(const Form& form, int index, int stationType);

// The request of one row for one station (-1: all stations at once); unit
// -1 is the unit selector's for a QZ5P, else 0. None when a write or read of
// a row with an empty edit is asked in setting mode.
std::optional<SettingRequest> ItemRequest(const COrdovaApp& app, const Form& form, int index, int station, bool read,
                                          int unit);

// The steps carry the row index (kWiringIndex for the wiring read) that
// names their item.
// A Set button (or a Clear button, once its edit says 0).
std::vector<TransferStep> PlanItemTransfer(const COrdovaApp& app, const Form& form, int index);
// The transfer-all button.
std::vector<TransferStep> PlanTransferAll(const COrdovaApp& app, const Form& form);
// The read of the shown unit's phase/wire system.
std::vector<TransferStep> PlanWiringRead(const COrdovaApp& app, const Form& form);

}  // namespace ValueReset
