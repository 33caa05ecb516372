#pragma once

class COrdovaApp;

// Lets the main frame make the CSV graph window when the graph menu asks for
// it, and plugs the workbook writer into its save command. Register before
// the frame is made.
void RegisterCsvGraphWindow(const COrdovaApp& app);
