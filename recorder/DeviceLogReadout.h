#pragma once

class COrdovaApp;

// The read-out of a QZ2E's log memory as the application object holds it
// for the polling engine: one block read per record, each queued once the
// record before it was handed to the read-out view. Every function takes
// the model's lock itself.

inline constexpr int kDeviceLogRecords = 2160;

// Records 1..2160 of station from the first on: the read-out runs. The
// station is queued for its first block unless its link failed. A station
// that failed earlier is asked again (its error flag is cleared), and what
// an earlier read-out left in the queue goes.
void StartDeviceLogReadout(COrdovaApp& app, int station);

// After a record was handed over: the next block is queued (true), or the
// last record has come and the read-out ends (false).
bool AdvanceDeviceLogReadout(COrdovaApp& app);

// No further block is asked for; one already in flight still brings its
// record.
void StopDeviceLogReadout(COrdovaApp& app);

// The view goes: the read-out ends and its queue empties, so that the links
// may close again.
void AbandonDeviceLogReadout(COrdovaApp& app);

// The read-out runs but has nothing queued and nothing in flight: no
// record will come (a block failed, or the station's link had failed).
bool IsDeviceLogReadoutIdle(const COrdovaApp& app);

// The number of the next record to read (1..2160), 0 when none runs.
int DeviceLogNextRecord(const COrdovaApp& app);

// Tells a read-out that stalled from one whose next block is only about to
// be queued: a read-out is stalled when it stayed idle, without a record
// arriving, while the polling engine completed two whole scheduler passes
// (a record's hand-over belongs to the pass that decoded it).
class ReadoutStallWatch
{
public:
    static constexpr long kPassesToWait = 2;

    void Reset() { m_watching = false; }
    // idle: IsDeviceLogReadoutIdle now; passes: scheduler passes completed
    // so far; records: records handed over so far. True once stalled.
    bool Check(bool idle, long passes, int records);

private:
    bool m_watching = false;
    long m_passes = 0;
    int m_records = 0;
};
