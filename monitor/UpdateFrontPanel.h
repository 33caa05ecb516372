#pragma once

class COrdovaApp;
class CVeltrameter1;

// Fills one front panel from the station table: the panel goes online (a
// panel that was dark puts its screen again, so that its labels light) and
// shows the value of its face and screen for the station's unit (0 for
// every model but the QZ5P), or empty cells while the station does not
// answer. A screen without a live value keeps what the panel shows. Takes
// the model's lock for the read; the panel is written without it.
void UpdateFrontPanel(CVeltrameter1& panel, const COrdovaApp& app, int station, int unit);

// The face whose mode property a station type's panels use (both QZ6C types
// the QZ6C face, the QZ2E its large face, which shares the small one's mode).
int FaceOfStationType(int stationType);
