/*
 * Keeps the value texts in a fixed grid and checks each unit and code before touching it, so a
 * position outside the table reads as empty and is ignored on writing.
 */
#include "settings/ItemTextTable.h"

QString ItemTextTable::At(int unit, int code) const
{
    if (!IsCell(unit, code))
        return {};
    return m_cells[static_cast<std::size_t>(unit)][static_cast<std::size_t>(code)];
}

void ItemTextTable::Set(int unit, int code, const QString& text)
{
    if (IsCell(unit, code))
        m_cells[static_cast<std::size_t>(unit)][static_cast<std::size_t>(code)] = text;
}

void ItemTextTable::Store(int unit, int code, const QString& text)
{
    if (!IsCell(unit, code))
        return;
    if (SettingItem::IsPerUnit(code)) {
        Set(unit, code, text);
        return;
    }
    for (int row = 0; row < kRows; ++row)
        Set(row, code, text);
}

void ItemTextTable::KeepOnlyUnit(int unit)
{
    if (unit < 0 || unit >= kRows)
        return;
    // The copy must come before the loop, which empties the source row. For unit 0 it changes
    // nothing.
    m_cells[0] = m_cells[static_cast<std::size_t>(unit)];
    for (int row = 1; row < kRows; ++row)
        m_cells[static_cast<std::size_t>(row)].fill(QString());
}

void ItemTextTable::Clear()
{
    for (auto& row : m_cells)
        row.fill(QString());
}
