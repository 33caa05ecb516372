#pragma once

class COrdovaApp;

// Makes the main frame open the terminal settings view, which enables its
// menu command and tool-bar button. Register before the frame is made.
void RegisterSettingsViews(COrdovaApp& app);
