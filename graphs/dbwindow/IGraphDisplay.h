#pragma once

#include <QDate>

#include <vector>

class CExcelReport;
class CGraphConfig;

// One set of graphs of one kind that the graph display setup hands to the
// database graph window.
struct GraphRequest {
    // Terminal indexes (station + 100 x unit; a unit with two channels of
    // the quantity twice in a row) or group numbers 1..16; at most 800.
    std::vector<int> terminals;
    int kind = 0;      // GraphKind
    int isGroup = 0;   // 1: terminals holds group numbers
    int timeUnit = 0;  // TimeUnit of daily, historical and power-factor graphs
    int fillGaps = 0;  // non-zero: missing points are filled
    int item = 0;      // GraphItem (daily, monthly), HistoricalQuantity (historical), 0 otherwise
    QDate firstDate;   // the day shown, or the first day of a monthly range; null for demand
    QDate secondDate;  // the last day of a monthly range; null otherwise
};

// The database graph window as the graph display setup sees it. The window
// (CGraphDispDlg) implements it; the main frame creates the window, and the
// setup then lends it the settings store and the report object, which stay
// owned by the graph menu window, and hands over the request.
class IGraphDisplay
{
public:
    virtual ~IGraphDisplay() = default;
    virtual void InitGraphs(CGraphConfig* config, CExcelReport* excel, const GraphRequest& request) = 0;
};
