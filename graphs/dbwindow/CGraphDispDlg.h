#pragma once

#include "graphs/dbwindow/CDbChartBuilder.h"
#include "graphs/dbwindow/CDbPageReader.h"
#include "graphs/dbwindow/DbGraphData.h"
#include "graphs/dbwindow/DbGraphReport.h"
#include "graphs/dbwindow/GraphSlot.h"
#include "graphs/dbwindow/IGraphDisplay.h"
#include "graphs/plot/CPlotrix.h"
#include "platform/CTemplateDialog.h"

#include <QDate>
#include <QRect>

#include <array>
#include <optional>
#include <vector>

class CExcelReport;
class CGraphConfig;
class QComboBox;
class QPrinter;

// The database graph window: daily, monthly, demand, historical and
// power-factor graphs of stations or groups, nine to a page. The user
// pages through them, selects a chart by clicking it (its options then show
// above), enlarges the selected chart by clicking it again, edits the
// options and rebuilds one chart or the page, steps a day back or forward,
// prints the window's charts and saves the selected graph as a workbook.
// A child dialog in its MDI frame; the graph display setup hands it the
// graphs (InitGraphs) and lends it the settings store and report object.
class CGraphDispDlg : public CTemplateDialog, public IGraphDisplay
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 408;
    static constexpr int kMaxGraphs = 800;
    static constexpr int kChartsPerPage = 9;
    static constexpr int kOptionColumns = GraphSlot::kOptionColumns;

    // Controls of the template.
    static constexpr int kListLabel = 2534;
    static constexpr int kStationList = 1579;
    static constexpr int kCommentLabel = 2560;
    static constexpr int kOptionsBox = 2562;
    static constexpr int kAutoLabel = 2565;
    static constexpr int kAutoMaxCheck = 2567;
    static constexpr int kAutoMinCheck = 2568;
    static constexpr int kAutoScaleCheck = 2569;
    static constexpr std::array<int, kOptionColumns> kHeadings = {2587, 2588, 2589};
    static constexpr std::array<int, kOptionColumns> kPenButtons = {2570, 2571, 2572};
    static constexpr std::array<int, kOptionColumns> kMaxEdits = {2573, 2574, 2575};
    static constexpr std::array<int, kOptionColumns> kMinEdits = {2576, 2577, 2578};
    static constexpr std::array<int, kOptionColumns> kScaleEdits = {2579, 2580, 2581};
    static constexpr int kTimeUnitBox = 2582;
    static constexpr int kFirstTimeUnitRadio = 2583;
    static constexpr int kTimeUnits = 2;
    static constexpr int kUpdateButton = 2126;
    static constexpr int kUpdateAllButton = 2134;
    static constexpr int kSaveButton = 1904;
    static constexpr int kPrintButton = 2556;
    static constexpr int kCloseButton = 2555;
    static constexpr int kPrevPageButton = 2120;
    static constexpr int kNextPageButton = 2121;
    static constexpr int kDateBox = 2123;
    static constexpr int kPrevDayButton = 2124;
    static constexpr int kNextDayButton = 2125;
    static constexpr int kSelectionFrame = 2122;
    static constexpr int kFirstChart = 2618;

    // The pen colours at start (COLORREF): blue, green, magenta.
    static constexpr std::array<unsigned, kOptionColumns> kDefaultPens = {0xFF0000, 0x00FF00, 0xFF00FF};
    // The group sheets of a workbook hold ten members.
    static constexpr int kMaxReportMembers = 10;


    explicit CGraphDispDlg(QWidget* parent = nullptr);

    void InitGraphs(CGraphConfig* config, CExcelReport* excel, const GraphRequest& request) override;

    // Places the charts of the page, rebuilding them when asked.
    void LayoutCharts(bool rebuild);

    // --- Commands ---------------------------------------------------------------
    void OnChartClicked(int position);
    void OnPrevPage();
    void OnNextPage();
    void OnSelChangeStation();
    void OnAutoMax();
    void OnAutoMin();
    void OnAutoScaleCount();
    void OnPenColour(int column);
    // The check of an axis edit when it loses the focus; false when its text
    // was refused (the message has been shown and the focus is back).
    bool OnAxisEditKillFocus(int id);
    void OnUpdateGraph();
    void OnUpdateAllGraphs();
    void OnPrevDay();
    void OnNextDay();
    void OnPrint();
    void OnSave();
    void OnCloseButton();

    // The options of the controls into the selected graph's settings.
    void StoreChartOptions();
    void SetPenColour(int column, unsigned colorRef);

    // Prints the charts on the window onto one page of printer; false when
    // the document could not be started.
    bool PrintGraphs(QPrinter& printer);
    // Writes the selected graph as a workbook at path; the message for the
    // user, empty when it was saved (and a note, see SaveNote).
    QString SaveGraph(QString& path);
    // The selected graph as the report sheet takes it, read anew.
    DbGraphReport ReportOf(int graph) const;
    // The initial path of the save dialog for a graph.
    QString DefaultSavePath(int graph) const;

    // --- State --------------------------------------------------------------------
    int GraphCount() const { return m_graphCount; }
    int Page() const { return m_page; }
    int Selected() const { return m_selected; }
    int SelectedGraph() const { return m_page * kChartsPerPage + m_selected; }
    bool IsEnlarged() const { return m_enlarged; }
    const GraphSlot& Slot(int graph) const { return m_slots[size_t(graph)]; }
    GraphSlot& Slot(int graph) { return m_slots[size_t(graph)]; }
    CPlotrix& Chart(int position) { return m_charts[size_t(position)]; }
    int Kind() const { return m_kind; }
    // A note for the user after a save that succeeded, else empty.
    const QString& SaveNote() const { return m_saveNote; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnOK() override {}
    void OnCancel() override {}
    // The frame's close box hides the window with its frame, as "閉じる"
    // does; a dialog would leave the close to OnCancel, which keeps it open.
    void closeEvent(QCloseEvent* event) override;
    void OnLanguageChange() override;

private slots:
    void OnChartCommand(quint32 wParam, QWidget* chart, const QPoint& position);

private:
    void ConnectControls();
    void SetCaptions();
    void FillStationList();
    void SetFrameTitle();
    void EnableKindButtons();
    void BuildChart(int position, int graph);
    // The charts at positions 0..count-1 of graphs first..first+count-1,
    // their data read side by side.
    void BuildCharts(int first, int count);
    void ShowChartData(int position, int graph, const DbGraphSpec& spec, const DbGraphData& data);
    void RebuildChart(int position, int graph);
    DbGraphSpec SpecOf(int graph) const;
    void ApplyOptionView(const DbOptionView& view);
    void ShowHeadings(const DbOptionView& view);
    void LoadOptionControls(int graph);
    void ApplyAutoRules();
    void ApplyPenFaces(int graph);
    void MoveSelectionFrame();
    void SelectListEntry(int number);
    bool CheckAxisRanges();
    void StepDays(int days);
    bool RefuseEdit(int id, int stringId);
    QDate Today() const;
    QWidget* ChartWidget(int position) const;
    int ChartPosition(const QWidget* chart) const;
    QComboBox* StationList() const;

    CGraphConfig* m_config = nullptr;
    CExcelReport* m_excel = nullptr;
    QRect m_chartArea;
    int m_kind = 0;
    int m_group = 0;
    std::vector<int> m_terminals;
    int m_graphCount = 0;
    std::vector<GraphSlot> m_slots;
    int m_fillGaps = 0;
    int m_item = 0;
    std::array<unsigned, kOptionColumns> m_pens = kDefaultPens;
    std::array<CPlotrix, kChartsPerPage> m_charts;
    // What each chart was last built of, so that it can be built again in
    // another language.
    struct ShownChart {
        int graph = 0;
        DbGraphSpec spec;
        GraphSlot slot;
        DbGraphData data;
    };
    std::array<std::optional<ShownChart>, kChartsPerPage> m_shownCharts;
    CDbPageReader m_pageReader;
    int m_page = 0;
    int m_selected = 0;
    int m_enlarged = 0;
    int m_shown = 0;
    int m_lastBuiltTerminal = 0;
    bool m_checkingEdit = false;
    QString m_saveNote;
};
