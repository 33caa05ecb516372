#pragma once

class COrdovaApp;

// Plugs every part of the program into the main frame: the views, the graph
// windows and commands, the workbook writers, the front-panel and chart
// controls of the dialog templates. The program does it once at start;
// tests that run the whole program do the same.
void RegisterProgramParts(COrdovaApp& app);
