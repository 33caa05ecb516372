#pragma once

#include <QString>
#include <QtGlobal>

// The history of the demonstration folder: a few days of logging written
// into the folder's measurement database through the recorder's own row
// writer, so that the graph windows have something to show before the
// first logging run.
//
// It is the history of the meters the simulator plays for the folder (its
// metersim.conf: the same seed and stations), logged every two minutes up
// to nowMs, the moment the simulator is about to start: each meter's loads
// are the simulator's, and its counters end where the simulator's meters
// begin, so that the first live readings follow the history without a
// step. Only the stations that the folder's Terminal.ini registers and the
// simulator plays get a history. A database that holds rows already is left
// as it is.
class DemoHistory
{
public:
    enum class Result { Written, LeftAsItWas, Failed };

    static constexpr int kDefaultDays = 3;

    // message: what was done, or why it failed.
    static Result Write(const QString& workFolder, int days, qint64 nowMs, QString* message);
};
