#pragma once

// Message pumps for code that runs long on the user-interface thread and must
// keep the windows alive meanwhile.

inline constexpr int kPumpNoKey = 0;
inline constexpr int kPumpEnter = 1;
inline constexpr int kPumpEscape = 2;

// Handles every event that is pending now (without waiting for more) and
// tells whether a key press of Enter (kPumpEnter) or Escape (kPumpEscape)
// went by among them, the later of the two winning; kPumpNoKey otherwise.
int PumpPendingMessages();

// Handles the events that are pending now, without waiting when there are
// none. Qt hands out one pass of its event loop at a time, not one event.
void PumpOneMessage();
