#pragma once

#include "graphs/csvwindow/CCsvChartBuilder.h"
#include "graphs/csvwindow/CCsvTable.h"
#include "graphs/csvwindow/CsvChartData.h"
#include "graphs/csvwindow/CsvGraphReport.h"
#include "graphs/csvwindow/CsvSampleSet.h"
#include "graphs/csvwindow/CsvSlotTable.h"
#include "graphs/csvwindow/ICsvGraphDisplay.h"
#include "graphs/plot/CPlotrix.h"
#include "platform/CTemplateDialog.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class CCsvRowList;
class CCsvRowModel;
class CExcelReport;
class CGraphConfig;
class COrdovaApp;
class QDateTime;
class QListWidget;
class QPrinter;

// The CSV graph window: the user opens a log of this program, a device or
// detail log, or an RQX logger file, chooses an item, a time unit and the
// display range, and sees the item's slots on the chart; the chart prints
// and saves as a workbook. A child dialog in its MDI frame.
//
// The file is read into a CCsvTable once; a graph takes its samples from
// the parsed lines (kept while only the range, the unit or the colours
// change) and lays the slots over the display range.
class CGraphCsvDlg : public CTemplateDialog, public ICsvGraphDisplay
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 409;

    // Controls of the template.
    static constexpr int kFileKindGroup = 2590;
    static constexpr int kFileKindRadios[kCsvLogKindCount] = {2591, 2592, 2606, 2593};
    static constexpr int kStationEdit = 2594;
    static constexpr int kOpenButton = 2595;
    static constexpr int kDataStartEdit = 2597;
    static constexpr int kDataEndEdit = 2598;
    static constexpr int kViewStartEdit = 2600;
    static constexpr int kViewEndEdit = 2601;
    static constexpr int kStartDatePicker = 2602;
    static constexpr int kStartTimePicker = 2603;
    static constexpr int kEndDatePicker = 2604;
    static constexpr int kEndTimePicker = 2605;
    static constexpr int kItemList = 2607;
    static constexpr int kFirstTimeUnitRadio = 2539;
    static constexpr int kPenButtons[kCsvPenCount] = {2570, 2571, 2572};
    static constexpr int kNotes = 2619;
    static constexpr int kShowGraphButton = 2609;
    static constexpr int kCloseButton = 2610;
    static constexpr int kPrintButton = 2611;
    static constexpr int kSaveButton = 1904;
    static constexpr int kSettingsButton = 2128;
    static constexpr int kRowList = 2516;
    static constexpr int kSeparator = 2617;
    static constexpr int kChart = 2618;

    // The message of a file that cannot be opened, the same in every language.
    static constexpr const char* kFileOpenError = "File open error!";

    // app: the model whose interface language decides the code page of the
    // files and whose working folder the open dialog starts in.
    explicit CGraphCsvDlg(const COrdovaApp* app = nullptr, QWidget* parent = nullptr);
    ~CGraphCsvDlg() override;

    // Lends the window the graph settings and the report object; called
    // by the graph menu window each time it shows the window.
    void InitCsvGraph(CGraphConfig* config, CExcelReport* excel) override;

    // --- Commands ---------------------------------------------------------------
    void OnOpenFile();
    // Reads a file of the chosen kind; false (with a message shown) when it
    // could not be read.
    bool ReadCsvFile(const QString& path);
    void OnShowGraph();
    void OnCloseWindow();
    void OnPrint();
    void OnSave();
    void OnPenColor(int pen);
    void OnFileKind();
    void OnGraphSettings();
    void OnRangeDateTimeChange(int controlId);
    // A click on a data-range field makes its time the display start or end.
    void OnDataRangeClick(int controlId);

    // --- What the commands are made of ------------------------------------------
    // The open dialog's filter for the chosen kind and station.
    QString FileFilter(int fileKind, int station) const;
    // The station number of a file title (No05_20121231235959 gives 5).
    static int StationFromFileName(const QString& fileTitle);
    // Prints the chart on one landscape page; false when the job could not start.
    bool PrintChart(QPrinter& printer);
    // The workbook of the shown graph; path gets the name it was saved
    // under. The message for the user, empty when the workbook was saved.
    QString SaveWorkbook(QString& path);
    // What the workbook of the shown graph holds.
    CsvGraphReport WorkbookReport() const;
    QString DefaultWorkbookName(const QDateTime& now) const;
    void SetPenColor(int pen, unsigned colorRef);

    // --- State ------------------------------------------------------------------------
    const CCsvTable& Table() const { return m_table; }
    const CsvSlotTable& Slots() const { return m_slots; }
    const CsvChartData& ChartData() const { return m_chartData; }
    CPlotrix& Chart() { return m_chart; }
    CCsvRowList* RowList() const { return m_rowList; }
    QListWidget* ItemList() const;
    int FileKind() const { return m_fileKind; }
    int TimeUnit() const { return m_timeUnit; }
    qint64 ViewStart() const { return m_viewStart; }
    qint64 ViewEnd() const { return m_viewEnd; }
    const QString& FilePath() const { return m_filePath; }
    CGraphConfig* Config() const { return m_config; }
    CExcelReport* Report() const { return m_excel; }
    unsigned PenColor(int pen) const { return m_penColor[size_t(pen)]; }

    // Sub-kind and kind of the last graph's item.
    int m_subKind = -1;
    int m_itemKind = kCsvNotGraphable;
    int m_station = 0;

protected:
    // The window lives in its frame: Enter and Escape close nothing.
    void OnOK() override {}
    void OnCancel() override {}
    // The frame's close box and "閉じる" close the window with its frame;
    // a dialog would leave the close to OnCancel, which keeps it open.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnLanguageChange() override;

private:
    // The samples of a graph are built again only when one of these changed.
    struct SampleKey {
        int generation = -1;
        int column = -1;
        CsvChannelScales channels{};
        bool operator==(const SampleKey& other) const;
    };

    void ConnectControls();
    void ReplaceRowList();
    void UpdateData();
    void OnSize(int cx, int cy);
    void ClearListView();
    void FillItemList();
    void ShowFileNotes();
    QString FileNotes() const;
    QString GraphNotes() const;
    void ShowNotes();
    bool ReportReadFailure(int status);
    void ForgetFile();
    void SetViewTime(bool start, qint64 time);
    qint64 PickerTime(int dateId, int timeId) const;
    int SelectedColumn() const;
    CsvChannelScales ChannelScales() const;
    const CsvSampleSet& Samples(int column);
    void ReleaseShownSlots(int rows);
    // What the chart of the selected item is built of, as the controls are set.
    CCsvChartBuilder::Request GraphRequest() const;
    void RetitleChart();
    void ApplyChart(const CsvChartData& data);
    void ShowPens(int visible);
    QString RangeText() const;
    int Language() const;
    QString WorkFolder() const;

    const COrdovaApp* m_app;
    CGraphConfig* m_config = nullptr;
    CExcelReport* m_excel = nullptr;
    QRect m_listRect;
    QRect m_separatorRect;
    QRect m_chartRect;
    CCsvTable m_table;
    int m_tableGeneration = 0;
    CsvSampleSet m_samples;
    SampleKey m_sampleKey;
    CsvSlotTable m_slots;
    CsvChartData m_chartData;
    CCsvChartBuilder::Request m_graphRequest;
    qint64 m_viewStart = 0;
    qint64 m_viewEnd = 0;
    QString m_filePath;
    std::array<unsigned, kCsvPenCount> m_penColor;
    int m_fileKind = kCsvProgramLog;
    int m_timeUnit = kCsvMinute;
    // The time unit and the item of the graph shown.
    int m_graphTimeUnit = kCsvMinute;
    QString m_graphItemName;
    QString m_fileNotes;
    QString m_graphNotes;
    CPlotrix m_chart;
    CCsvRowList* m_rowList = nullptr;
    CCsvRowModel* m_rowModel = nullptr;
};
