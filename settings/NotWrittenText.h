#pragma once

#include "settings/CSettingTransfer.h"

#include <QString>
#include <functional>
#include <vector>

// The message that ends a transfer whose writes were not all confirmed: the
// writes that went out without a confirmation, then those that never went
// out, each a line per station (per unit of a QZ5P's expansion units)
// naming its items, stations in the order the writes were planned. itemName
// gives an item's name by the view index that wrote it and its code.
QString NotWrittenText(const std::vector<CSettingTransfer::MissedWrite>& missed,
                       const std::function<QString(int index, int item)>& itemName);
