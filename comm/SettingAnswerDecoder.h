#pragma once

#include <QString>
#include <optional>
#include <string_view>

class COrdovaApp;

// The data of answered setting requests, stored where the settings views
// pick them up; the queue, the notifications and the station's state are
// the engine's business.

struct SettingReadOutcome {
    // The answer cannot be taken (a field that is no number, a highest unit
    // above 7): nothing is stored and the request waits for its time-out
    // like one that got no answer.
    bool refused = false;
    // The value as the terminal settings view shows it, for the items that
    // have a display text.
    std::optional<QString> text;
};

// A "#RDD" answer to a read of item for the unit, answered by station: the
// number into COrdovaApp::m_readValue, the meter's clock into
// COrdovaApp::m_calendarText, the expansion configuration into the
// station's highest unit. Item codes without a row store nothing.
SettingReadOutcome DecodeSettingRead(COrdovaApp& app, int station, int unit, int item, std::string_view answer);

// A "#RT" answer: the model code, as the station type it names, into
// COrdovaApp::m_projectStationType. False, and nothing stored, when the code
// is no number.
bool DecodeModelCode(COrdovaApp& app, std::string_view answer);
