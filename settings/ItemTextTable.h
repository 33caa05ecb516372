#pragma once

#include "model/SettingItem.h"
#include "model/StationRecord.h"

#include <QString>
#include <array>

// The terminal settings view's value table: the value text of every item
// 0..64 for each unit 0..7 (row 0 the station itself or a QZ5P main unit).
// An empty text means that no value is held. Station-wide items hold the
// same text in every row; per-unit items stand in their unit's row.
class ItemTextTable
{
public:
    static constexpr int kRows = StationRecord::kUnits;
    static constexpr int kColumns = SettingItem::kValueSlots;

    static constexpr bool IsCell(int unit, int code)
    {
        return unit >= 0 && unit < kRows && code >= 0 && code < kColumns;
    }

    // The text of a cell; empty outside the table.
    QString At(int unit, int code) const;
    // Writes one cell; nothing outside the table.
    void Set(int unit, int code, const QString& text);
    // An answered read or a loaded value: a per-unit item into the unit's
    // row, any other into all eight rows. Nothing outside the table.
    void Store(int unit, int code, const QString& text);
    // Copies the unit's row into row 0 and empties the expansion units' rows.
    void KeepOnlyUnit(int unit);
    void Clear();

private:
    std::array<std::array<QString, kColumns>, kRows> m_cells;
};
