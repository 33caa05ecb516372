#pragma once

#include "model/SettingRequest.h"

#include <vector>

struct SetTermFormState;

// The requests of one view index of the terminal settings form (0..46, or
// 100 and 101 for the two internal reads) for one station and one unit (the
// caller resolves the unit in hand), in the order of their codes.
//
// A read asks for every code of the index. A write takes each value from the
// text that the form keeps for it: in one-station mode the value table for
// the items it holds, else the form's edit or radio. A value text is read
// as a plain decimal number and scaled by the item's decimals ("12.3" for a
// two-decimal item is 1230); a blank text, or one that is no plain decimal
// number, writes nothing.
//
// The requests are made for a meter of the model (the form's model unless
// named): its rates, the scale of its JPY rate and its preset edit for all
// stations or a group. A rate goes only from a row that the form shows
// enabled, or from a loaded project file.
inline constexpr int kFormModel = -1;
std::vector<SettingRequest> ItemRequests(const SetTermFormState& form, int index, int station, bool read, int unit,
                                         int model = kFormModel);

// The setting item codes of a view index in request order (the rates by the
// form's model); empty for an index without items.
std::vector<int> CodesOfViewIndex(const SetTermFormState& form, int index);
