/*
 * Shows the graphs of one request as pages of charts and lets the user select, enlarge, adjust,
 * date, print and save them. InitGraphs comes first: it fills one GraphSlot per graph, and from
 * then on SpecOf turns a slot into the spec that is read. BuildChart and BuildCharts read the
 * data, and ShowChartData hands it to CDbChartBuilder and keeps a copy for OnLanguageChange. The
 * option controls are shared by all graphs and describe the selected one, so StoreChartOptions has
 * to run before the selection or page moves. A graph's index is the page times kChartsPerPage plus
 * its position.
 */
#include "graphs/dbwindow/CGraphDispDlg.h"

#include "graphs/dbwindow/DbGraphReportData.h"
#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphNames.h"
#include "graphs/plot/CSaveProgress.h"
#include "graphs/plot/GraphPrinting.h"
#include "model/CodeSpaces.h"
#include "model/StationTable.h"
#include "platform/CBusyWindow.h"
#include "platform/CResources.h"
#include "platform/DialogData.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Strings of the window.
constexpr int kGraphWindowTitle = 10275;  // グラフ表示
constexpr int kStationsLabel = 10149;     // 個別
constexpr int kGroupLabel = 10150;        // グループ
constexpr int kExcelFileFilter = 10173;   // Excel ファイル
constexpr int kOutOfUnitRange = 10217;    // 数値 0～1を入力して下さい。
constexpr int kNoQz6dPowerFactor = 10222;
constexpr int kWholeNumber = 10224;       // 整数値の1～20を入力してください。
constexpr int kEnterNumber = 10225;       // 数値を入力して下さい。
constexpr int kDateNotToday = 10226;
constexpr int kUpdateToToday = 10227;
constexpr int kMaxNotAboveMin = 21001;
constexpr int kMembersNotSaved = 21002;
constexpr int kNoWorkbookWriter = 21004;

// Item names of the frame title: daily and monthly items, historical quantities.
constexpr int kEnergyItemNames[] = {10239, 10240, 10241};
constexpr int kDigitalValueName = 3054;
constexpr int kCountValueName = 3055;
constexpr int kHistoricalNames[] = {10168, 10169, 10170};

// Captions loaded from the string table: control, string.
constexpr std::pair<int, int> kCaptions[] = {
    {2123, 10280}, {2124, 10281}, {2125, 10282}, {2562, 10283}, {2565, 10284}, {2567, 10285},
    {2568, 10286}, {2569, 10287}, {2582, 10288}, {2583, 10289}, {2584, 10290}, {2126, 10291},
    {2134, 10292}, {2555, 3202},  {2556, 10294}, {2120, 2120},  {2121, 2121},
};

// Least width and height in pixels that the charts are laid out in: LayoutCharts raises a smaller
// area to it, and resizeEvent leaves the layout alone below it.
constexpr int kMinArea = 50;
// Up to this many graphs use the small grid, more use the large one. The whole request is counted,
// not the page in sight.
constexpr int kGridLimit = 4;
constexpr int kSmallGridColumns = 2;
constexpr int kLargeGridColumns = 3;
// Shifts handed to a chart control for its plot and its legend; each layout has its own set.
struct ChartOffsets {
    int chartX;
    int chartY;
    int legendX;
};
constexpr ChartOffsets kSingleOffsets = {0, 0, 50};
constexpr ChartOffsets kSmallGridOffsets = {-10, 0, 20};
constexpr ChartOffsets kLargeGridOffsets = {-50, 10, 10};
// Pixels by which the selection frame stands out from its chart on every side.
constexpr int kFrameMargin = 2;

// Limits of the axis edits.
constexpr double kDigitalLimit = 999999.0;
// Written into the edit once kDigitalLimit is reached. It lies beyond the limit, so checking the
// clamped text again gives the same text.
constexpr double kDigitalClamp = 1000000.0;
constexpr double kEnergyLimit = 99999999.0;
constexpr double kEnergyClamp = 100000000.0;
// Both ends of the scale count range are allowed.
constexpr int kMinScaleCount = 1;
constexpr int kMaxScaleCount = 20;


// A colour number holds red in its lowest byte, then green, then blue: 0xC88000 gives red 0, green
// 128, blue 200.
QColor ColourOf(unsigned colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

// The inverse of ColourOf, with red in the lowest byte; an alpha value is dropped.
unsigned ColorRefOf(const QColor& colour)
{
    return unsigned(colour.red()) | (unsigned(colour.green()) << 8) | (unsigned(colour.blue()) << 16);
}

// The caption of kCaptions[index]: its string, or the caption before it
// where the language lacks the string.
QString CaptionText(size_t index)
{
    // Counts down to entry 0 without the unsigned index wrapping: for index 2 the body runs with
    // 2, 1 and 0, and the test then fails.
    for (size_t i = index + 1; i-- > 0;)
        if (QString text = LoadResString(kCaptions[i].second); !text.isEmpty())
            return text;
    // Reached when neither the entry nor one before it has a string.
    return {};
}

// The frame's title: the window, the graph kind and, where the kind has
// one, the item graphed.
QString FrameTitle(int kind, int item)
{
    const QString kindName = GraphKindName(kind);
    QString itemName;
    if (kind == GraphKind::Daily || kind == GraphKind::Monthly) {
        // The item itself is the index into kEnergyItemNames, so this range of items has to match
        // the table's order and length.
        if (item >= GraphItem::ActiveEnergy && item <= GraphItem::ApparentEnergy)
            itemName = LoadResString(kEnergyItemNames[item]);
        else if (item == GraphItem::DigitalValue)
            itemName = LoadResString(kDigitalValueName);
        else if (item == GraphItem::CountValue)
            itemName = LoadResString(kCountValueName);
    } else if (kind == GraphKind::Historical && item >= 0 && item < int(std::size(kHistoricalNames))) {
        itemName = LoadResString(kHistoricalNames[item]);
    }
    // The parts join as "window kind(item)"; without an item name the brackets are left out too.
    QString title = LoadResString(kGraphWindowTitle) + QLatin1Char(' ') + kindName;
    if (!itemName.isEmpty())
        title += QLatin1Char('(') + itemName + QLatin1Char(')');
    return title;
}

// The number at the start of a text, as the edits read it: 0 when there is none.
double LeadingNumber(const QString& text)
{
    // The bytes need a name of their own, as strtod reads through a pointer into them. "12.5abc"
    // gives 12.5 and "abc" gives 0; OnAxisEditKillFocus is the stricter check.
    const QByteArray latin = text.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

} // namespace

// Done once per window, while InitGraphs runs again for each request. The slots are created for
// the largest request here, so later code can index them without growing the vector.
CGraphDispDlg::CGraphDispDlg(QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
    , m_slots(size_t(kMaxGraphs))
{
    // A child window that follows the size of its frame.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The slots start with the window's pens; InitGraphs carries each slot's colours over to the
    // next request.
    for (GraphSlot& slot : m_slots)
        slot.colours = m_pens;
    // The first chart's place in the template marks where the chart area begins. LayoutCharts
    // takes its left and top from here and the extent from the window's current size.
    if (QWidget* first = GetDlgItem(kFirstChart))
        m_chartArea = first->geometry();
    // The chart controls need consecutive ids from kFirstChart on, in position order.
    for (int k = 0; k < kChartsPerPage; ++k) {
        m_charts[size_t(k)].Attach(GetDlgItem(kFirstChart + k));
        // A connection by SLOT text is matched at run time, so a change to the signature of
        // OnChartCommand has to be repeated here or clicks stop arriving, without a compile error.
        m_charts[size_t(k)].ConnectCommand(this, SLOT(OnChartCommand(quint32, QWidget*, QPoint)));
    }
    if (auto* frame = Item<QLabel>(kSelectionFrame)) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Kept at the bottom of the stacking order, so that the frame shows around the chart
        // instead of covering it.
        frame->lower();
    }
    for (int column = 0; column < kOptionColumns; ++column)
        SetPenColour(column, m_pens[size_t(column)]);
    ConnectControls();
}

// A control the template does not have is skipped, here and in most of the methods below, so a
// template may leave some out.
void CGraphDispDlg::ConnectControls()
{
    const auto onClick = [this](int id, auto handler) {
        if (auto* button = Item<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kAutoMaxCheck, [this] { OnAutoMax(); });
    onClick(kAutoMinCheck, [this] { OnAutoMin(); });
    onClick(kAutoScaleCheck, [this] { OnAutoScaleCount(); });
    for (int column = 0; column < kOptionColumns; ++column)
        onClick(kPenButtons[size_t(column)], [this, column] { OnPenColour(column); });
    onClick(kUpdateButton, [this] { OnUpdateGraph(); });
    onClick(kUpdateAllButton, [this] { OnUpdateAllGraphs(); });
    onClick(kPrevDayButton, [this] { OnPrevDay(); });
    onClick(kNextDayButton, [this] { OnNextDay(); });
    onClick(kSaveButton, [this] { OnSave(); });
    onClick(kPrintButton, [this] { OnPrint(); });
    onClick(kCloseButton, [this] { OnCloseButton(); });
    onClick(kPrevPageButton, [this] { OnPrevPage(); });
    onClick(kNextPageButton, [this] { OnNextPage(); });
    // The activated signal comes from the user's choice, not from setCurrentIndex. Code that
    // selects an entry therefore calls OnSelChangeStation itself.
    if (QComboBox* list = StationList())
        connect(list, &QComboBox::activated, this, [this] { OnSelChangeStation(); });
    // The edits are watched for losing the focus; eventFilter then has their text checked.
    for (const auto& edits : {kMaxEdits, kMinEdits, kScaleEdits})
        for (int id : edits)
            if (QWidget* edit = GetDlgItem(id))
                edit->installEventFilter(this);
}

// --- Setting up ---------------------------------------------------------------------

void CGraphDispDlg::InitGraphs(CGraphConfig* config, CExcelReport* excel, const GraphRequest& request)
{
    // The window is hidden, not destroyed, between requests, so each member that depends on the
    // request is set again here.
    m_config = config;
    m_excel = excel;
    m_kind = request.kind;
    m_group = request.isGroup ? 1 : 0;
    // The setup never asks for more than the window holds; a longer list is cut.
    m_graphCount = std::min(int(request.terminals.size()), kMaxGraphs);
    m_terminals.assign(request.terminals.begin(), request.terminals.begin() + m_graphCount);
    m_fillGaps = request.fillGaps;
    m_item = request.item;
    m_page = 0;
    m_selected = 0;
    m_enlarged = 0;
    // Keeps resizeEvent from laying out charts while the state is half set. It becomes 1 at the
    // end, and stays 0 for a request without graphs.
    m_shown = 0;
    // Drops the former request's charts, so that a change of language does not build them again.
    m_shownCharts.fill(std::nullopt);
    // Every slot goes back to its defaults except for the pen colours, which are saved around the
    // reset.
    for (GraphSlot& slot : m_slots) {
        const std::array<unsigned, kOptionColumns> colours = slot.colours;
        slot = GraphSlot();
        slot.colours = colours;
        slot.timeUnit = request.timeUnit;
        slot.firstDate = QDateTime(request.firstDate, QTime(0, 0));
        slot.secondDate = QDateTime(request.secondDate, QTime(0, 0));
    }
    SetFrameTitle();
    FillStationList();
    // The edits start disabled; ApplyAutoRules below enables those whose automatic check box is
    // off.
    for (const auto& edits : {kMaxEdits, kMinEdits, kScaleEdits})
        for (int id : edits)
            if (QWidget* edit = GetDlgItem(id))
                edit->setEnabled(false);
    // One scale count serves the whole chart, so just the first column's edit is used.
    for (int id : {kScaleEdits[1], kScaleEdits[2]})
        if (QWidget* edit = GetDlgItem(id))
            edit->hide();
    EnableKindButtons();
    SetCaptions();
    if (m_graphCount == 0) {
        // With nothing to graph the charts are hidden and the window stays without a layout; the
        // captions and the list are already set.
        for (int k = 0; k < kChartsPerPage; ++k)
            if (QWidget* chart = ChartWidget(k))
                chart->hide();
        return;
    }
    // The order matters: the check boxes are loaded from the slot first, as ApplyAutoRules decides
    // from the boxes, not from the slot.
    LoadOptionControls(0);
    LayoutCharts(true);
    ApplyAutoRules();
    ApplyPenFaces(SelectedGraph());
    m_shown = 1;
}

// Both titles follow the language.
void CGraphDispDlg::SetFrameTitle()
{
    // The kind is captured by value, so the title keeps to the request it was set for until the
    // next call.
    SetWindowTitleFrom(this, [kind = m_kind] { return GraphKindName(kind); });
    // Finds the nearest MDI frame around the dialog; without one, just the dialog's own title is
    // set.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(ancestor)) {
            SetWindowTitleFrom(frame, [kind = m_kind, item = m_item] { return FrameTitle(kind, item); });
            break;
        }
}

// Fills the list with the groups or stations that are connected. The label's function captures the
// group flag by value, as it does not read the member again.
void CGraphDispDlg::FillStationList()
{
    SetDlgItemTextFrom(this, kListLabel, [group = m_group != 0] {
        return LoadResString(group ? kGroupLabel : kStationsLabel) + QLatin1Char(':');
    });
    QComboBox* list = StationList();
    if (!list || !m_config)
        return;
    list->clear();
    if (m_group) {
        // Groups are numbered from 1 but looked up from 0, so group 1 asks for index 0. The entry
        // shows two digits, as in "07", and carries the number as its data, which SelectListEntry
        // and OnSelChangeStation go by.
        for (int g = 1; g <= int(m_config->m_groups.size()); ++g)
            if (m_config->HasConnectedGroupMember(g - 1))
                list->addItem(QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0')), g);
    } else {
        // A station's number is itself the index into m_terminals, so nothing is subtracted here.
        for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n)
            if (m_config->m_terminals[size_t(n)].m_connected)
                list->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), n);
    }
    if (m_graphCount > 0)
        SelectListEntry(m_terminals[0]);
    // Selecting in code does not trigger the handler, so the name label is filled by this call.
    OnSelChangeStation();
}

// The update of all graphs sets a single first date, which does not fit a monthly range. Stepping
// by days is off for monthly graphs and for demand graphs, whose dates come back from the read
// data.
void CGraphDispDlg::EnableKindButtons()
{
    const bool monthly = m_kind == GraphKind::Monthly;
    const bool dayless = monthly || m_kind == GraphKind::Demand;
    if (QWidget* all = GetDlgItem(kUpdateAllButton))
        all->setEnabled(!monthly);
    for (int id : {kPrevDayButton, kNextDayButton})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(!dayless);
}

void CGraphDispDlg::SetCaptions()
{
    // The index is captured by value because the function outlives this pass of the loop: it is
    // asked again when the language changes.
    for (size_t i = 0; i < std::size(kCaptions); ++i)
        SetDlgItemTextFrom(this, kCaptions[i].first, [i] { return CaptionText(i); });
}

// The captions and titles followed the language on their own. The charts
// in sight and the option headings of the selected one are made of the
// language's texts too: they are built again from the data and settings
// they were built with, which are not read again; what the user typed into
// the options stays.
void CGraphDispDlg::OnLanguageChange()
{
    // The language can change before the first InitGraphs, when there is nothing to build from.
    if (!m_config)
        return;
    const CDbChartBuilder builder(*m_config, m_graphCount, m_enlarged != 0);
    for (int k = 0; k < kChartsPerPage; ++k) {
        // What is remembered for a position may belong to another page or to a chart now hidden,
        // so the graph index is compared with the page in sight before building.
        const std::optional<ShownChart>& shown = m_shownCharts[size_t(k)];
        const QWidget* chart = ChartWidget(k);
        if (!shown || !chart || chart->isHidden() || shown->graph != m_page * kChartsPerPage + k)
            continue;
        const DbOptionView view = builder.Build(m_charts[size_t(k)], shown->spec, shown->slot, shown->data);
        // ShowHeadings alone, since ApplyOptionView would overwrite the edits with the limits in
        // use.
        if (shown->graph == SelectedGraph())
            ShowHeadings(view);
    }
}

// --- Layout -----------------------------------------------------------------------------

void CGraphDispDlg::LayoutCharts(bool rebuild)
{
    // Index of the last page: with nine charts a page, 9 graphs give 0 and 10 give 1. The max
    // keeps an empty request on page 0.
    const int lastPage = std::max(m_graphCount - 1, 0) / kChartsPerPage;
    if (QWidget* prev = GetDlgItem(kPrevPageButton))
        prev->setEnabled(m_page != 0);
    if (QWidget* next = GetDlgItem(kNextPageButton))
        next->setEnabled(m_page < lastPage);
    // The charts take what lies right of and below the chart area's corner. A window smaller than
    // that would give a negative size, hence the lower bound.
    const int width = std::max(this->width() - m_chartArea.left(), kMinArea);
    const int height = std::max(this->height() - m_chartArea.top(), kMinArea);
    if (QWidget* comment = GetDlgItem(kCommentLabel))
        comment->setEnabled(true);
    const int first = m_page * kChartsPerPage;
    // Moves one chart and sets its offsets while it is hidden, so that no state in between is
    // painted.
    const auto place = [this](int k, const QRect& rect, const ChartOffsets& offsets) {
        QWidget* chart = ChartWidget(k);
        if (!chart)
            return;
        chart->hide();
        chart->setGeometry(rect);
        m_charts[size_t(k)].SetChartOfsX(offsets.chartX);
        if (offsets.chartY != 0)
            m_charts[size_t(k)].SetChartOfsY(offsets.chartY);
        m_charts[size_t(k)].SetExpOfsX(offsets.legendX);
        chart->show();
    };
    const QRect whole(m_chartArea.left(), m_chartArea.top(), width, height);
    // Enlarged, the selected chart fills the area and the others are hidden but keep their
    // positions. Only this one graph is read, not the page.
    if (m_enlarged) {
        for (int k = 0; k < kChartsPerPage; ++k) {
            if (k == m_selected && first + k < m_graphCount) {
                place(k, whole, kSingleOffsets);
                if (rebuild)
                    BuildChart(k, first + k);
            } else if (QWidget* chart = ChartWidget(k)) {
                chart->hide();
            }
        }
        MoveSelectionFrame();
        return;
    }
    // Counts the positions that got a chart; the positions from there on are hidden, and the same
    // number goes to BuildCharts.
    int placed = 0;
    if (m_graphCount == 1) {
        place(0, whole, kSingleOffsets);
        placed = 1;
    } else {
        // The grid follows the size of the request, so the last page keeps the cell size of the
        // others: with 10 graphs, a tenth alone on its page still gets one cell of the 3 by 3
        // grid.
        const bool small = m_graphCount <= kGridLimit;
        const int columns = small ? kSmallGridColumns : kLargeGridColumns;
        // With 900 pixels and 3 columns a cell is 300 wide. The division rounds down, so up to two
        // pixels at the right or bottom edge stay free.
        const int cellWidth = width / columns;
        const int cellHeight = height / columns;
        if (QWidget* comment = GetDlgItem(kCommentLabel))
            comment->setEnabled(false);
        for (int k = 0; k < kChartsPerPage && first + k < m_graphCount && k < columns * columns; ++k) {
            // Fills row by row: in 3 columns, k = 4 lies in column 1 and row 1, both counted from
            // 0.
            const QRect cell(m_chartArea.left() + (k % columns) * cellWidth,
                             m_chartArea.top() + (k / columns) * cellHeight, cellWidth, cellHeight);
            place(k, cell, small ? kSmallGridOffsets : kLargeGridOffsets);
            placed = k + 1;
        }
    }
    for (int k = placed; k < kChartsPerPage; ++k)
        if (QWidget* chart = ChartWidget(k))
            chart->hide();
    // The page is read in one go after the placing, so that its graphs can be fetched side by
    // side. Without rebuild just the geometry changes and nothing is read.
    if (rebuild)
        BuildCharts(first, placed);
    MoveSelectionFrame();
    LoadOptionControls(SelectedGraph());
}

// Has to run after the selected chart was placed and shown, as it copies both the chart's
// rectangle and its visibility.
void CGraphDispDlg::MoveSelectionFrame()
{
    QWidget* frame = GetDlgItem(kSelectionFrame);
    QWidget* chart = ChartWidget(m_selected);
    if (!frame || !chart)
        return;
    frame->setGeometry(chart->geometry().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin));
    frame->setVisible(chart->isVisible());
    frame->lower();
}

// A resize moves the charts but does not read or build them again. Nothing is laid out before
// InitGraphs has finished or while the area is below kMinArea.
void CGraphDispDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    if (m_shown && width() - m_chartArea.left() >= kMinArea && height() - m_chartArea.top() >= kMinArea)
        LayoutCharts(false);
}

void CGraphDispDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc neither close the window nor press a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CTemplateDialog::keyPressEvent(event);
}

// --- Building ---------------------------------------------------------------------------

DbGraphSpec CGraphDispDlg::SpecOf(int graph) const
{
    // Expects an index below m_graphCount, which the callers check; m_terminals has no entries
    // beyond it.
    const GraphSlot& slot = m_slots[size_t(graph)];
    DbGraphSpec spec;
    spec.kind = m_kind;
    spec.isGroup = m_group != 0;
    spec.number = m_terminals[size_t(graph)];
    spec.timeUnit = slot.timeUnit;
    spec.fillGaps = m_fillGaps != 0;
    spec.item = m_item;
    // The graph before this one in the request, even if it is on the page before; -1 for the
    // first.
    spec.previousNumber = graph > 0 ? m_terminals[size_t(graph - 1)] : -1;
    spec.firstDate = slot.firstDate;
    spec.secondDate = slot.secondDate;
    return spec;
}

// Reads one graph on the calling thread; an index outside the request is ignored.
void CGraphDispDlg::BuildChart(int position, int graph)
{
    if (!m_config || graph < 0 || graph >= m_graphCount)
        return;
    const DbGraphSpec spec = SpecOf(graph);
    ShowChartData(position, graph, spec, FetchDbGraph(*m_config, spec));
}

void CGraphDispDlg::BuildCharts(int first, int count)
{
    // Trims the count to the graphs that are left: with 10 graphs, first 9 and count 9, one
    // remains.
    count = std::min(count, m_graphCount - first);
    if (!m_config || first < 0 || count <= 0)
        return;
    std::vector<DbGraphSpec> specs;
    for (int k = 0; k < count; ++k)
        specs.push_back(SpecOf(first + k));
    // Fetch returns after all reads are finished and keeps the order of specs, so index k pairs
    // spec, data and position. The charts themselves are touched just by this thread.
    const std::vector<DbGraphData> data = m_pageReader.Fetch(*m_config, specs);
    for (int k = 0; k < count; ++k)
        ShowChartData(k, first + k, specs[size_t(k)], data[size_t(k)]);
}

void CGraphDispDlg::ShowChartData(int position, int graph, const DbGraphSpec& spec, const DbGraphData& data)
{
    // Remembered for OnUpdateGraph, which puts the list back to this number when it declines an
    // update.
    m_lastBuiltTerminal = spec.number;
    GraphSlot& slot = m_slots[size_t(graph)];
    // For demand graphs the read decides the dates. They go into the slot before Build, so that
    // the chart and later specs use them.
    if (m_kind == GraphKind::Demand) {
        slot.firstDate = data.firstDate;
        slot.secondDate = data.secondDate;
    }
    const CDbChartBuilder builder(*m_config, m_graphCount, m_enlarged != 0);
    const DbOptionView view = builder.Build(m_charts[size_t(position)], spec, slot, data);
    // The option controls belong to the selected graph; the other charts of the page must not
    // overwrite them.
    if (graph == SelectedGraph())
        ApplyOptionView(view);
    // Keeps copies of what the chart was built from. The slot may change before the next build,
    // and OnLanguageChange needs the settings that are in the picture.
    m_shownCharts[size_t(position)] = ShownChart{graph, spec, slot, data};
}

// Reads and builds one chart while it is hidden. The frame comes last, as its visibility follows
// the chart's.
void CGraphDispDlg::RebuildChart(int position, int graph)
{
    QWidget* chart = ChartWidget(position);
    if (chart)
        chart->hide();
    BuildChart(position, graph);
    if (chart)
        chart->show();
    MoveSelectionFrame();
}

// Adapts the option area to the chart just built, including the limits in use. The edits now hold
// text with two decimals, so 0.123 shows as 0.12, and this text is what StoreChartOptions reads
// back.
void CGraphDispDlg::ApplyOptionView(const DbOptionView& view)
{
    const auto showItem = [this](int id, bool shown) {
        if (QWidget* item = GetDlgItem(id))
            item->setVisible(shown);
    };
    ShowHeadings(view);
    for (int c = 0; c < kOptionColumns; ++c) {
        const size_t i = size_t(c);
        showItem(kPenButtons[i], view.penShown[i]);
        showItem(kMaxEdits[i], view.editsShown[i]);
        showItem(kMinEdits[i], view.editsShown[i]);
        if (view.editsShown[i]) {
            SetDlgItemText(this, kMaxEdits[i], QString::asprintf("%.2f", view.maxUsed[i]));
            SetDlgItemText(this, kMinEdits[i], QString::asprintf("%.2f", view.minUsed[i]));
        }
    }
    SetDlgItemText(this, kScaleEdits[0], QString::number(view.scaleCount));
    // The time unit has two radio buttons with consecutive ids, shown or hidden together with
    // their box.
    for (int id : {kTimeUnitBox, kFirstTimeUnitRadio, kFirstTimeUnitRadio + 1})
        showItem(id, view.timeUnitShown);
}

// Apart from ApplyOptionView so that OnLanguageChange can renew the headings without touching the
// edits. A hidden heading is emptied as well.
void CGraphDispDlg::ShowHeadings(const DbOptionView& view)
{
    for (int c = 0; c < kOptionColumns; ++c) {
        const size_t i = size_t(c);
        SetDlgItemText(this, kHeadings[i], view.headingShown[i] ? view.headings[i] : QString());
        if (QWidget* heading = GetDlgItem(kHeadings[i]))
            heading->setVisible(view.headingShown[i]);
    }
}

// Sets the time unit and the automatic check boxes from the slot. The axis and scale edits are
// left to ApplyOptionView, since their values are known after a build.
void CGraphDispDlg::LoadOptionControls(int graph)
{
    if (graph < 0 || graph >= int(m_slots.size()))
        return;
    const GraphSlot& slot = m_slots[size_t(graph)];
    SetRadioValue(this, kFirstTimeUnitRadio, kTimeUnits, slot.timeUnit);
    CheckDlgButton(this, kAutoMaxCheck, slot.autoMax != 0);
    CheckDlgButton(this, kAutoMinCheck, slot.autoMin != 0);
    CheckDlgButton(this, kAutoScaleCheck, slot.autoScaleCount != 0);
}

// --- Selection and paging ---------------------------------------------------------------

void CGraphDispDlg::OnChartCommand(quint32 wParam, QWidget* chart, const QPoint&)
{
    // The notification code is in the upper 16 bits, as in a Windows command message; other
    // notifications than a click are ignored.
    if ((wParam >> 16) != CPlotrix::kNotifyClick)
        return;
    const int position = ChartPosition(chart);
    if (position >= 0)
        OnChartClicked(position);
}

void CGraphDispDlg::OnChartClicked(int position)
{
    if (position < 0 || position >= kChartsPerPage || m_page * kChartsPerPage + position >= m_graphCount)
        return;
    // A click on the chart already selected switches between the enlarged view and the grid. It is
    // built again because the font sizes depend on the layout.
    if (position == m_selected) {
        m_enlarged = !m_enlarged;
        LayoutCharts(true);
        return;
    }
    // Has to come before m_selected changes: the controls still hold the options of the graph
    // being left, and would otherwise be stored into the new one.
    StoreChartOptions();
    m_selected = position;
    const int graph = SelectedGraph();
    LoadOptionControls(graph);
    ApplyAutoRules();
    ApplyPenFaces(graph);
    // Building again also fills the edits with the new graph's limits, through ApplyOptionView.
    RebuildChart(position, graph);
    SelectListEntry(m_terminals[size_t(graph)]);
    OnSelChangeStation();
}

// Stores the options while the old page still counts. The selected position can stay, as a page
// before another one is full.
void CGraphDispDlg::OnPrevPage()
{
    StoreChartOptions();
    if (m_page > 0)
        --m_page;
    LayoutCharts(true);
    ApplyAutoRules();
    ApplyPenFaces(SelectedGraph());
}

void CGraphDispDlg::OnNextPage()
{
    StoreChartOptions();
    if (m_page < (m_graphCount - 1) / kChartsPerPage)
        ++m_page;
    // The last page may lack the selected position: with nine charts a page, 12 graphs and
    // position 5 selected, index 14 does not exist, so the selection falls back to position 0,
    // graph 9.
    if (SelectedGraph() >= m_graphCount)
        m_selected = 0;
    LayoutCharts(true);
    ApplyAutoRules();
    ApplyPenFaces(SelectedGraph());
}

void CGraphDispDlg::SelectListEntry(int number)
{
    QComboBox* list = StationList();
    if (!list)
        return;
    // Looks the entry up by its number, not its text. A number that is not listed, such as a
    // station no longer connected, leaves the list as it is.
    const int index = list->findData(number);
    if (index >= 0)
        list->setCurrentIndex(index);
}

// Shows the chosen entry's name and nothing more: the graphs stay as they are.
void CGraphDispDlg::OnSelChangeStation()
{
    QComboBox* list = StationList();
    if (!list || list->currentIndex() < 0 || !m_config)
        return;
    SetDlgItemText(this, kCommentLabel, GraphDisplayName(*m_config, m_group != 0, list->currentData().toInt()));
}

// --- Options ------------------------------------------------------------------------------

void CGraphDispDlg::StoreChartOptions()
{
    // An index outside the request has no options worth keeping, so the slot is left alone.
    const int graph = SelectedGraph();
    if (graph < 0 || graph >= m_graphCount)
        return;
    GraphSlot& slot = m_slots[size_t(graph)];
    // A negative value stands for no choice among the radio buttons; the slot then keeps its time
    // unit.
    const int timeUnit = GetRadioValue(this, kFirstTimeUnitRadio, kTimeUnits);
    if (timeUnit >= 0)
        slot.timeUnit = timeUnit;
    slot.autoMax = IsDlgButtonChecked(this, kAutoMaxCheck) ? 1 : 0;
    slot.autoMin = IsDlgButtonChecked(this, kAutoMinCheck) ? 1 : 0;
    slot.autoScaleCount = IsDlgButtonChecked(this, kAutoScaleCheck) ? 1 : 0;
    for (size_t c = 0; c < size_t(kOptionColumns); ++c) {
        slot.axisMax[c] = LeadingNumber(GetDlgItemText(this, kMaxEdits[c]));
        slot.axisMin[c] = LeadingNumber(GetDlgItemText(this, kMinEdits[c]));
    }
    // Reads the whole number at the start of the text: "5.00" gives 5, an empty text 0.
    slot.scaleCount = int(std::strtol(GetDlgItemText(this, kScaleEdits[0]).toLatin1().constData(), nullptr, 10));
}

// An edit can be typed in only while its automatic check box is off. The boxes are read directly,
// so they must be loaded before this is called.
void CGraphDispDlg::ApplyAutoRules()
{
    const auto enable = [this](int id, bool on) {
        if (QWidget* edit = GetDlgItem(id))
            edit->setEnabled(on);
    };
    const bool autoMax = IsDlgButtonChecked(this, kAutoMaxCheck);
    const bool autoMin = IsDlgButtonChecked(this, kAutoMinCheck);
    for (int c = 0; c < kOptionColumns; ++c) {
        enable(kMaxEdits[size_t(c)], !autoMax);
        enable(kMinEdits[size_t(c)], !autoMin);
    }
    enable(kScaleEdits[0], !IsDlgButtonChecked(this, kAutoScaleCheck));
}

void CGraphDispDlg::OnAutoMax()
{
    ApplyAutoRules();
}

void CGraphDispDlg::OnAutoMin()
{
    ApplyAutoRules();
}

void CGraphDispDlg::OnAutoScaleCount()
{
    ApplyAutoRules();
}

// Colours the button's face only; the colour that is drawn with lies in the slot.
void CGraphDispDlg::SetPenColour(int column, unsigned colorRef)
{
    if (column < 0 || column >= kOptionColumns)
        return;
    if (QWidget* button = GetDlgItem(kPenButtons[size_t(column)]))
        button->setStyleSheet(QStringLiteral("background-color: %1;").arg(ColourOf(colorRef).name()));
}

void CGraphDispDlg::ApplyPenFaces(int graph)
{
    if (graph < 0 || graph >= int(m_slots.size()))
        return;
    for (int c = 0; c < kOptionColumns; ++c)
        SetPenColour(c, m_slots[size_t(graph)].colours[size_t(c)]);
}

void CGraphDispDlg::OnPenColour(int column)
{
    if (column < 0 || column >= kOptionColumns)
        return;
    const CBusyWindow busy(this);
    const QColor chosen = QColorDialog::getColor(ColourOf(m_pens[size_t(column)]), this);
    // A cancelled dialog returns an invalid colour, and nothing changes.
    if (!chosen.isValid())
        return;
    const unsigned colorRef = ColorRefOf(chosen);
    // The choice goes to the window's pens and to the selected graph's slot. The chart itself
    // takes it on at its next build.
    m_pens[size_t(column)] = colorRef;
    if (SelectedGraph() < m_graphCount)
        m_slots[size_t(SelectedGraph())].colours[size_t(column)] = colorRef;
    SetPenColour(column, colorRef);
}

bool CGraphDispDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Disabled or hidden edits are not checked, as the user could not correct them. The event is
    // passed on in either case.
    if (event->type() == QEvent::FocusOut && !m_checkingEdit)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->isEnabled() && edit->isVisible())
            OnAxisEditKillFocus(GetDlgCtrlID(edit));
    return CTemplateDialog::eventFilter(watched, event);
}

bool CGraphDispDlg::RefuseEdit(int id, int stringId)
{
    // The box takes the focus from the edit: that is no second check.
    m_checkingEdit = true;
    LocalizedMessageBoxId(MB_OK | MB_ICONERROR, stringId);
    if (QWidget* edit = GetDlgItem(id))
        edit->setFocus();
    m_checkingEdit = false;
    // The fixed result lets a check end with "return RefuseEdit(...)".
    return false;
}

bool CGraphDispDlg::OnAxisEditKillFocus(int id)
{
    const QString text = GetDlgItemText(this, id).trimmed();
    const QByteArray latin = text.toLatin1();
    char* end = nullptr;
    // An empty text counts as 0. That is a valid limit, but for the scale count it falls below
    // kMinScaleCount and is refused.
    const double value = text.isEmpty() ? 0.0 : std::strtod(latin.constData(), &end);
    // Text after the number, or a number without end (an endless scale).
    if ((!text.isEmpty() && (end == latin.constData() || *end != '\0')) || !std::isfinite(value))
        return RefuseEdit(id, kEnterNumber);
    const bool limitEdit = std::find(kMaxEdits.begin(), kMaxEdits.end(), id) != kMaxEdits.end()
                           || std::find(kMinEdits.begin(), kMinEdits.end(), id) != kMinEdits.end();
    if (limitEdit) {
        // Power factor limits outside 0 to 1 are refused with a message, while limits of the other
        // kinds are corrected in the edit without one.
        if (m_kind == GraphKind::PowerFactor) {
            if (value < 0 || value > 1)
                return RefuseEdit(id, kOutOfUnitRange);
        } else if (m_item == GraphItem::DigitalValue && m_kind != GraphKind::Historical) {
            // Digital values may be negative, so both ends are bounded: 999999 becomes 1000000.00
            // and -999999 becomes -1000000.00.
            if (value >= kDigitalLimit)
                SetDlgItemText(this, id, QString::asprintf("%.2f", kDigitalClamp));
            else if (value <= -kDigitalLimit)
                SetDlgItemText(this, id, QString::asprintf("%.2f", -kDigitalClamp));
        } else if (value >= kEnergyLimit) {
            // The other quantities have no negative range: 99999999 and above becomes
            // 100000000.00, and -5 becomes 0.00.
            SetDlgItemText(this, id, QString::asprintf("%.2f", kEnergyClamp));
        } else if (value < 0) {
            SetDlgItemText(this, id, QString::asprintf("%.2f", 0.0));
        }
    } else if (id == kScaleEdits[0]) {
        // Comparing with the floor catches fractions: 2.5 is refused, 20 passes and 21 is refused.
        if (value != std::floor(value) || value < kMinScaleCount || value > kMaxScaleCount)
            return RefuseEdit(id, kWholeNumber);
    }
    return true;
}

// A fixed maximum that is not above a fixed minimum gives a scale without
// extent: refused like any other bad option.
bool CGraphDispDlg::CheckAxisRanges()
{
    // With one end automatic there is no pair of fixed limits to compare.
    if (IsDlgButtonChecked(this, kAutoMaxCheck) || IsDlgButtonChecked(this, kAutoMinCheck))
        return true;
    for (int c = 0; c < kOptionColumns; ++c) {
        const size_t i = size_t(c);
        QWidget* maxEdit = GetDlgItem(kMaxEdits[i]);
        // Columns whose edits are hidden do not take part. isHidden looks at the edit's own state,
        // whether or not the window is on screen.
        if (!maxEdit || maxEdit->isHidden())
            continue;
        const double max = LeadingNumber(GetDlgItemText(this, kMaxEdits[i]));
        const double min = LeadingNumber(GetDlgItemText(this, kMinEdits[i]));
        // Written as a negation so that equal limits are refused, and also "nan", which strtod
        // accepts and which compares false with everything.
        if (!(max > min))
            return RefuseEdit(kMaxEdits[i], kMaxNotAboveMin);
    }
    return true;
}

// --- Refresh -------------------------------------------------------------------------------

QDate CGraphDispDlg::Today() const
{
    // The day comes from the configuration's clock when there is one, otherwise from the system's.
    return m_config ? m_config->Now().date() : QDate::currentDate();
}

void CGraphDispDlg::OnUpdateGraph()
{
    const int graph = SelectedGraph();
    if (graph >= m_graphCount)
        return;
    const CBusyWindow busy(this);
    const QDate today = Today();
    const int terminal = m_terminals[size_t(graph)];
    // A QZ6D station gets a message instead of a power factor graph, and the list returns to the
    // number built last. The index is checked before it is used on m_terminals.
    if (m_kind == GraphKind::PowerFactor && !m_group && m_config && StationTable::IsIndex(terminal)
        && m_config->m_terminals[size_t(terminal)].m_type == StationType::QZ6D) {
        LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kNoQz6dPowerFactor);
        SelectListEntry(m_lastBuiltTerminal);
        return;
    }
    // Checked before a date or an option is stored, so a refusal leaves the slot unchanged.
    if (!CheckAxisRanges())
        return;
    GraphSlot& slot = m_slots[size_t(graph)];
    // Answering no still updates the graph, with the date it has.
    if (slot.firstDate.date() < today) {
        const QString question = LoadResString(kDateNotToday) + QLatin1Char('\n') + LoadResString(kUpdateToToday);
        if (LocalizedMessageBox(MB_YESNO | MB_ICONQUESTION, question) == IDYES) {
            if (m_kind == GraphKind::Monthly) {
                // The range moves as a whole, so that it ends today.
                const qint64 length = slot.firstDate.date().daysTo(slot.secondDate.date());
                // With 1 to 30 June and today 10 July, the length is 29 days and the new range is
                // 11 June to 10 July. A range that runs backwards counts as length 0, so it starts
                // and ends today.
                slot.secondDate = QDateTime(today, QTime(0, 0));
                slot.firstDate = QDateTime(today.addDays(-std::max<qint64>(length, 0)), QTime(0, 0));
            } else {
                slot.firstDate = QDateTime(today, QTime(0, 0));
            }
        }
    }
    // The build reads its settings from the slot, so the controls have to be stored first.
    StoreChartOptions();
    RebuildChart(m_selected, graph);
}

void CGraphDispDlg::OnUpdateAllGraphs()
{
    if (m_kind == GraphKind::Monthly)
        return;
    const CBusyWindow busy(this);
    const QDate today = Today();
    // Asks once for the whole page, whatever dates its graphs have; graphs on other pages keep
    // theirs.
    if (LocalizedMessageBoxId(MB_YESNO | MB_ICONQUESTION, kUpdateToToday) != IDYES)
        return;
    for (int k = 0; k < kChartsPerPage && m_page * kChartsPerPage + k < m_graphCount; ++k) {
        const int graph = m_page * kChartsPerPage + k;
        m_slots[size_t(graph)].firstDate = QDateTime(today, QTime(0, 0));
        RebuildChart(k, graph);
    }
}

void CGraphDispDlg::OnPrevDay()
{
    StepDays(-1);
}

void CGraphDispDlg::OnNextDay()
{
    StepDays(1);
}

// Both dates move by calendar days, whatever the day's length on the clock.
void CGraphDispDlg::StepDays(int days)
{
    const int graph = SelectedGraph();
    if (graph >= m_graphCount)
        return;
    GraphSlot& slot = m_slots[size_t(graph)];
    slot.firstDate = slot.firstDate.addDays(days);
    slot.secondDate = slot.secondDate.addDays(days);
    RebuildChart(m_selected, graph);
}

// --- Print ----------------------------------------------------------------------------------

void CGraphDispDlg::OnPrint()
{
    // Without a work folder in the settings, the current directory is offered for PDF files.
    const QString pdfFolder = m_config && !m_config->m_workFolder.isEmpty() ? m_config->m_workFolder : QDir::currentPath();
    RunGraphPrint(this, pdfFolder, [this](QPrinter& printer) { return PrintGraphs(printer); });
}

bool CGraphDispDlg::PrintGraphs(QPrinter& printer)
{
    // The page is set up before painter.begin, so that it holds for the first page. A printer
    // already set to landscape keeps its paper size.
    if (printer.pageLayout().orientation() == QPageLayout::Portrait) {
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    printer.setDocName(QString::fromLatin1(kGraphPrintDocument));
    // The charts as they lie in the window, stretched over the page; each
    // paints itself at the printer's resolution.
    QRect area;
    // The smallest rectangle around the visible charts; an empty rectangle adds nothing to the
    // union, so the first chart sets it. Enlarged, this is the one chart.
    for (int k = 0; k < kChartsPerPage; ++k)
        if (QWidget* chart = ChartWidget(k); chart && chart->isVisible())
            area = area.united(chart->geometry());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // Without a visible chart the page stays blank, and the scales below are not divided by zero.
    if (!area.isEmpty()) {
        // Each direction has its own scale, so proportions may change. An 800 by 600 area on a
        // 3200 by 1800 page gives 4 and 3, and a 400 by 300 chart at (400, 300) lands at (1600,
        // 900), sized 1600 by 900.
        const double sx = double(page.width()) / area.width();
        const double sy = double(page.height()) / area.height();
        for (int k = 0; k < kChartsPerPage; ++k) {
            QWidget* chart = ChartWidget(k);
            if (!chart || !chart->isVisible())
                continue;
            // Measured from the corner of the united area, so that the controls left of the charts
            // leave no gap on the page.
            const QRect g = chart->geometry().translated(-area.topLeft());
            const QRect target(int(std::lround(g.left() * sx)), int(std::lround(g.top() * sy)),
                               int(std::lround(g.width() * sx)), int(std::lround(g.height() * sy)));
            m_charts[size_t(k)].Draw(&painter, target);
        }
    }
    // Ending the painter completes the job, and its result tells whether that worked.
    return painter.end();
}

// --- Save -------------------------------------------------------------------------------------

QString CGraphDispDlg::DefaultSavePath(int graph) const
{
    if (!m_config || graph < 0 || graph >= m_graphCount)
        return {};
    const int number = m_terminals[size_t(graph)];
    const bool group = m_group != 0;
    const QString pattern = group ? m_config->m_groupFileName : m_config->m_stationFileName;
    QString folder = group ? m_config->m_groupFolder : m_config->m_stationFolder;
    // Trailing separators are cut because one is added below: "D:/graphs//" and a file a.xlsx give
    // "D:/graphs/a.xlsx". Without a folder the bare file name is offered.
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const QString file = m_config->MakeFileName(pattern, m_kind, group, number, 0) + QStringLiteral(".xlsx");
    return folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
}

DbGraphReport CGraphDispDlg::ReportOf(int graph) const
{
    if (!m_config || graph < 0 || graph >= m_graphCount)
        return {};
    const int number = m_terminals[size_t(graph)];
    // Groups are numbered from 1 up to and including the number of groups; stations have their own
    // index check. An unknown number gives an empty report.
    const bool known =
        m_group ? number >= 1 && number <= int(m_config->m_groups.size()) : StationTable::IsIndex(number);
    if (!known)
        return {};
    // Reads the store again with the slot's current settings instead of using the data kept for
    // the chart.
    return ReadDbGraphReport(*m_config, SpecOf(graph), m_kind, m_item);
}

QString CGraphDispDlg::SaveGraph(QString& path)
{
    // The note belongs to a single save; OnSave would otherwise show the one before again. The
    // returned text is empty on success and holds the error otherwise.
    m_saveNote.clear();
    const DbGraphReportWriter& writer = GetDbGraphReportWriter();
    if (!writer)
        return LoadResString(kNoWorkbookWriter);
    DbGraphReport report = ReportOf(SelectedGraph());
    // The group sheets take fewer members than the chart: the rest are
    // named in a note.
    if (int(report.members.size()) > kMaxReportMembers) {
        // Added before the list is cut, and added to what the read itself left out. With a limit
        // of 10 and 13 members, 3 are counted as left out, and the note names 13 and 10.
        report.membersLeftOut += int(report.members.size()) - kMaxReportMembers;
        report.members.resize(size_t(kMaxReportMembers));
        report.seriesCount = kMaxReportMembers;
    }
    const QString failure = writer(m_excel, report, path);
    if (failure.isEmpty() && report.membersLeftOut > 0)
        m_saveNote = LoadResString(kMembersNotSaved)
                         .arg(int(report.members.size()) + report.membersLeftOut)
                         .arg(report.members.size());
    return failure;
}

void CGraphDispDlg::OnSave()
{
    const int graph = SelectedGraph();
    if (graph >= m_graphCount)
        return;
    const CBusyWindow busy(this);
    QString path = QFileDialog::getSaveFileName(this, QString(), DefaultSavePath(graph),
                                                LoadResString(kExcelFileFilter) + QStringLiteral(" (*.xlsx)"));
    // An empty path means the user cancelled; nothing has been read by then.
    if (path.isEmpty())
        return;
    // The progress shows once the path is chosen, while the series are read
    // and the workbook is written.
    CSaveProgress progress(this);
    const QString failure = SaveGraph(path);
    // The progress ends before a message box opens. An error takes precedence over the note, and a
    // complete save shows no message.
    progress.Done();
    if (!failure.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONERROR, failure);
    else if (!m_saveNote.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONINFORMATION, m_saveNote);
}

void CGraphDispDlg::closeEvent(QCloseEvent* event)
{
    // The graph menu shows the same window again for its next graphs.
    event->ignore();
    OnCloseButton();
}

// Hides the surrounding MDI frame, or the dialog itself when it has none. Slots and chart data
// stay in place until the next InitGraphs.
void CGraphDispDlg::OnCloseButton()
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(ancestor)) {
            frame->hide();
            return;
        }
    hide();
}

// --- Controls ---------------------------------------------------------------------------------

QWidget* CGraphDispDlg::ChartWidget(int position) const
{
    // Null for a position outside the page, so callers test the result before using it.
    return position >= 0 && position < kChartsPerPage ? m_charts[size_t(position)].Control() : nullptr;
}

int CGraphDispDlg::ChartPosition(const QWidget* chart) const
{
    // The test for a null chart matters: null would otherwise match a position whose control is
    // missing from the template.
    for (int k = 0; k < kChartsPerPage; ++k)
        if (chart && m_charts[size_t(k)].Control() == chart)
            return k;
    return -1;
}

QComboBox* CGraphDispDlg::StationList() const
{
    return Item<QComboBox>(kStationList);
}
