#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class CGraphConfig;

// What the user chose in the display setup window for a batch export: the
// graph, its day or month, and the stations or groups of the list, in list
// order (station numbers, or group numbers 1..16).
struct BatchRequest {
    int kind = 0;           // GraphKind
    bool isGroup = false;   // groups rather than stations
    int timeUnit = 0;       // TimeUnit
    bool fillGaps = false;
    int item = 0;           // GraphItem, HistoricalQuantity for historical graphs
    QDate start;
    QDate end;              // the last day of a monthly graph
    bool selectedOnly = false;  // only the terminals and groups marked for saving
    std::vector<int> entries;
};

// One sheet of the export: a station, an expansion unit (with its channel)
// or a group, and everything its builder is given besides the series.
struct BatchSheet {
    int number = 0;         // terminal index (station + 100 x unit) or group number 1..16
    int channel = 0;        // 1 for the second listing of an analog or pulse unit
    int unitKind = 0;       // UnitKind of an expansion unit, 0 for a station or group
    int stationType = 0;    // TYPE of the terminal (a unit has its station's), 0 for a group
    int decimals = 2;       // of the rounded values
    QString displayName;
    QString sheetName;
    double setValue = 0;    // demand target, or the power-factor set value
};

// One workbook and its sheets in order; path is where it is saved (.xlsx).
struct BatchWorkbook {
    QString path;
    std::vector<BatchSheet> sheets;
};

// A terminal left out because its model has no such graph.
struct BatchOmission {
    QString sheetName;
    int number = 0;
};

// The whole run, fixed before it starts: every workbook with every sheet,
// so that the progress counts each sheet once.
struct BatchPlan {
    std::vector<BatchWorkbook> workbooks;
    std::vector<BatchOmission> omitted;
    int SheetCount() const;
};

// The plan of a batch export from the graph settings (on the thread that
// owns them). One workbook for the run, or, with the group sub-folder mode,
// one per group in a folder named after the group; folder and file names
// are made safe for the file system and unique within the run, so that no
// workbook of the run replaces another. Workbooks without any sheet to save
// are left out.
BatchPlan PlanBatchExport(const CGraphConfig& config, const BatchRequest& request);

// The terminals that one list entry stands for: a group or a station alone;
// a QZ5P station, then each of its seven units, an analog unit a second time
// for the digital value of its second channel and a pulse unit for the count
// of its second channel.
std::vector<int> BatchTerminalList(const CGraphConfig& config, const BatchRequest& request, int entry);

// A file or folder name that the file system takes as one name: separators
// and control characters become "_", and "", "." and ".." become "_".
QString SafeFileName(const QString& name);
