#pragma once

#include "settings/CSettingTransfer.h"

#include <vector>

class COrdovaApp;
struct SetTermFormState;

// What a press of a transfer button of the terminal settings view queues,
// as steps for CSettingTransfer. The steps that depend on an answer (the
// units of a QZ5P after its expansion configuration was read) are worked out
// when that answer is in.

// The stations that a write reaches, in ascending order: all stations (the
// grouped ones as soon as one station has a group, else the registered
// ones), the members of the group named in the selector, or the selector's
// station.
std::vector<int> TransferTargets(const COrdovaApp& app, const SetTermFormState& form);

// The station in the selector in one-station mode; 0 when there is none.
int SelectedStation(const SetTermFormState& form);

// The requests of one view index (or 100, 101) for a station; unit -1 is
// the unit in hand: the unit selector's for a QZ5P station, else 0.
std::vector<TransferStep> IndexSteps(const COrdovaApp& app, const SetTermFormState& form, int index, int station,
                                     bool read, int unit, bool waitForRoom = false);

// A Read/Set button of view index 0..46, once the user has confirmed a write.
std::vector<TransferStep> PlanItemTransfer(const COrdovaApp& app, const SetTermFormState& form, int index);

// Button 1581, every item, once the user has confirmed a write.
std::vector<TransferStep> PlanTransferAll(const COrdovaApp& app, const SetTermFormState& form);
