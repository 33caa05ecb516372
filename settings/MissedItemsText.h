#pragma once

#include "settings/CSettingTransfer.h"

#include <QString>
#include <functional>
#include <vector>

// The message that ends a transfer whose writes were not all confirmed or
// whose reads did not all bring a value: the writes that went out without a
// confirmation, those that never went out, then the items not read, each a
// line per station (per unit of a QZ5P's expansion units) naming its items,
// stations in the order the requests were planned. itemName gives an item's
// name by the view index that made the request and its code.
QString MissedItemsText(const std::vector<CSettingTransfer::MissedItem>& missed,
                        const std::function<QString(int index, int item)>& itemName);

// How a transfer ended, as the user is told: the missed items named; only
// that the meter did not answer where it answered no read (and nothing
// else was missed); empty when nothing was missed.
QString TransferEndText(const CSettingTransfer& transfer, const std::function<QString(int index, int item)>& itemName);

// The message of a transfer that ended so: TransferEndText, or only that the
// meter did not answer where the queue stood still or a read of the meter's
// model or units failed with nothing else to name; empty when there is
// nothing to tell (every item done, or the transfer cancelled).
QString TransferOutcomeText(const CSettingTransfer& transfer, CSettingTransfer::Outcome outcome,
                            const std::function<QString(int index, int item)>& itemName);
