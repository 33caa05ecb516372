#pragma once

#include "model/SettingRequest.h"

class COrdovaApp;

// What the settings views call to hand requests to the polling engine. The
// caller holds the model's lock. The views build the requests (items,
// units, values) and wait themselves while the queue is full.

// Appends one request by the settings views' rule: nothing for a station
// whose last poll failed (PollState 101); the first request of an empty
// queue clears its station's error flag. A read of item 100 or 101 sets its
// done flag to pending, or to failed when the request could not be queued,
// so that a view waiting for it always stops waiting. False when nothing
// was queued.
bool QueueSettingRequest(COrdovaApp& app, const SettingRequest& request);
// The same, watched (see SettingRequestQueue): the request's ticket, or 0
// when nothing was queued.
long QueueWatchedSettingRequest(COrdovaApp& app, const SettingRequest& request);

// A request of the item ended without a value: when it was a read of item
// 100 or 101, its done flag says failed, so that a view waiting for it stops
// waiting.
void FailDoneRead(COrdovaApp& app, int item);

// Marks the reads of item 100 and 101 that are still queued as failed, for
// a caller about to drop the queue, so that a view waiting for one of them
// stops waiting.
void FailQueuedDoneReads(COrdovaApp& app);

// At the start of every transfer: a memory initialisation starts with none
// of its retry rounds used.
void BeginSettingTransfer(COrdovaApp& app);
