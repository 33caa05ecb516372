#pragma once

class COrdovaApp;

// Makes the main frame open the terminal settings and measured-value reset
// views, which enables their menu commands and tool-bar buttons, and handle
// the project files of the File menu. Register before the frame is made.
void RegisterSettingsViews(COrdovaApp& app);
