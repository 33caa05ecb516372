#pragma once

#include "settings/ItemTextTable.h"

#include <span>

// Which setting items a model has: the groups that its form lays out shown
// and enabled (for a QZ5P on one of its pages, for the main unit or for an
// expansion unit), and of the rates those that its meter holds. A write goes
// to a meter only for the items its model has; anything else would land in a
// register that holds something else or nothing at all (a QZ6D keeps its CT
// ratio where the other models keep their CT type).

// The rate codes (8..13) of a model, in code order: QZ6C JPY..CO2, QZ6D
// JPY, $, EUR, QZ9H and QZ2E JPY, QZ3T and QZ5P CHG and CO2.
std::span<const int> RateCodesOf(int stationType);

// The edit that holds a rate of a model: the one-station rows 1743..1748,
// or, for all stations or a group, the six rows 2080..2085 and the single
// rate 2086 of the QZ9H and QZ2E.
int RateEditOf(int stationType, int code, bool shared);

// Whether the model has the item of a view index (0..46) for the unit. The
// all-stations rate and preset groups (21, 22) stand for the rate and preset
// of the model; the channel items of the analog and pulse input units exist on
// QZ5P expansion units only. Read-only indices have no write.
bool ModelOffersIndex(int stationType, int index, int unit);

// The same for a setting item code; rates by the model's rate codes.
bool ModelOffersItem(int stationType, int code, int unit);

// The value table with only the items the model has, the others emptied.
ItemTextTable OnlyItemsOf(const ItemTextTable& table, int stationType);
