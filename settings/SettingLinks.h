#pragma once

#include <functional>

class COrdovaApp;
struct SetTermFormState;

// What opening the links of a settings transfer reports to the user.
struct LinkNotices {
    std::function<void(int commError)> commError;   // a link that failed to open
    std::function<void(int station)> noGroup;       // Ethernet: the station has no group
};

// Opens the links that the targets of a transfer need and are not open: on
// a serial or USB line channel 0; on Ethernet the links of the groups in use
// (all stations), of the selected group, or of the selected station. A link
// that fails is reported and the transfer goes on; connecting happens
// without the model's lock.
void CheckSettingLinks(COrdovaApp& app, const SetTermFormState& form, const LinkNotices& notices);
