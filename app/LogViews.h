#pragma once

class COrdovaApp;

// Makes the main frame open the logging view and the QZ2E device-log
// read-out view, which enables their menu commands and tool-bar buttons.
// Register before the frame is made.
void RegisterLogViews(COrdovaApp& app);
