#pragma once

class CExcelReport;
class CGraphConfig;

// The CSV graph window as the graph menu window sees it. The window
// (CGraphCsvDlg) implements it; once the main frame has created it, the
// menu lends it the settings store and the report object, which stay owned
// by the menu window.
class ICsvGraphDisplay
{
public:
    virtual ~ICsvGraphDisplay() = default;
    virtual void InitCsvGraph(CGraphConfig* config, CExcelReport* excel) = 0;
};
