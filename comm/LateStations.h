#pragma once

#include <QStringList>
#include <vector>

class COrdovaApp;

// The stations whose answers come later than the time-out allows, as the
// polling engine measured them: the line waits their own answer time for
// each of their requests, and a longer time-out would spare it the holds
// that taught it.
struct LateStation {
    int station = 0;
    long answerMs = 0;
    int sufficientTimeoutSec = 0;  // a time-out within which its answers come
};

// A time-out in whole seconds (at most the dialog's 99) that waits at
// least the answer time and a half-second margin.
int SufficientTimeoutSec(long answerMs);

// Nothing while no job needs the links. Takes the model's lock.
std::vector<LateStation> FindLateStations(const COrdovaApp& app);

// A line per late station: its answer time, the time-out and one that would do.
QStringList LateStationLines(const COrdovaApp& app);
