#pragma once

// The graph menu command (and its tool bar button) of the main frame.
inline constexpr int kGraphMenuCommand = 32792;

// Registers the graph side's commands with the main frame; call before the
// frame is created.
void RegisterGraphCommands();
