#pragma once

#include <atomic>

// What the polling engine asks of the recorder. The engine calls these on the
// polling thread while it holds the model's lock, at the points where a
// logging poll ends or a failed station's logging cycle falls due.
class IRecordWriter
{
public:
    virtual ~IRecordWriter() = default;

    // One record of a logged unit (unit 0 for every model but the QZ5P). An
    // answered poll (error false) writes the unit's database rows first and
    // then the line of its values to the temporary log and its twin; a failed
    // poll writes a line of error cells and no rows. Nothing happens while no
    // logging view is registered.
    virtual void WriteLogRecord(int station, int unit, bool error) = 0;

    // Called once a second, whether logging runs or not; true when the
    // auto-save period has elapsed.
    virtual bool AutoSaveTick() = 0;
};

// Raised by the polling thread when AutoSaveTick reports a due period; the
// main frame's window timer consumes it on the user-interface thread.
inline std::atomic<bool> g_bAutoSaveDue{false};
