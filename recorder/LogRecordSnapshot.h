#pragma once

#include "comm/IRecordWriter.h"

class COrdovaApp;

// Copies what a record of station's unit needs, as the polling engine does
// for its records; the caller holds the model's lock. For the recorder's
// own users (tools, tests) that make records without the engine.
LogRecordSnapshot TakeLogRecordSnapshot(const COrdovaApp& app, int station, int unit, bool pollFailed,
                                        const SystemTime& time = {});
