/*
 * Lets the user choose a graph kind, dates, a quantity and stations or groups, then opens a graph
 * window for the terminals marked in a modal picker, or hands the entries of the terminal list to
 * an export on a worker thread. ReadControls and WriteControls exchange the radio and check states
 * with fields, from which layout and lists follow. GetGraphSelection checks the choice and hides
 * the window, so a path that gets no further must show it again. One export runs at a time, and
 * the window stays disabled until OnExportFinished has taken its summary.
 */
#include "graphs/setup/CGraphSetupDlg.h"

#include "graphs/setup/BatchExportPlan.h"
#include "graphs/setup/CBatchExportWorker.h"
#include "graphs/data/CGraphConfig.h"
#include "graphs/data/CGraphDateLists.h"
#include "graphs/setup/CGraphGroupDlg.h"
#include "graphs/setup/CGraphProgressDlg.h"
#include "graphs/setup/CGraphSTNoDlg.h"
#include "graphs/data/GraphChoices.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "graphs/dbwindow/IGraphDisplay.h"
#include "graphs/setup/IBatchWorkbookWriter.h"
#include "graphs/setup/IGraphFrame.h"
#include "platform/CResources.h"
#include "platform/DialogData.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

constexpr int kIndividualString = 10149;     // "個別"
constexpr int kGroupString = 10150;          // "グループ"
constexpr int kInvalidChoiceString = 10220;  // "設定が正しくありません！"
constexpr int kNothingToSaveString = 10221;  // "保存設定がありません！"
constexpr int kNoWriterString = 21215;       // no workbook writer
constexpr int kDatesCutString = 20900;       // the date lists were cut at %1

constexpr int kTimeUnitCount = 2;
constexpr int kAggregationCount = 2;
constexpr int kFirstLoggingKind = GraphKind::Demand;
constexpr int kLastKindRadio = CGraphSetupDlg::kFirstKindRadio + CGraphSetupDlg::kKindCount - 1;

// The option controls and the graph kinds that show them (bit = GraphKind).
constexpr int Kinds(std::initializer_list<int> kinds)
{
    // Each kind sets the bit of its own number: kinds 1 and 3 give 2 + 8 = 10.
    int mask = 0;
    for (const int kind : kinds)
        mask |= 1 << kind;
    return mask;
}
struct KindControl {
    int id;
    int kinds;
};
constexpr int kDayKinds = Kinds({GraphKind::Daily, GraphKind::Historical, GraphKind::PowerFactor});
constexpr int kMonthKinds = Kinds({GraphKind::Monthly});
constexpr int kEnergyKinds = Kinds({GraphKind::Daily, GraphKind::Monthly});
constexpr std::array<KindControl, 16> kKindControls{{
    {CGraphSetupDlg::kOptionsBox, Kinds({GraphKind::Daily, GraphKind::Monthly, GraphKind::Historical, GraphKind::PowerFactor})},
    {2537, kDayKinds},
    {CGraphSetupDlg::kDateList, kDayKinds},
    {2538, kDayKinds},
    {2539, kDayKinds},
    {2540, kDayKinds},
    {2548, Kinds({GraphKind::Daily, GraphKind::Monthly, GraphKind::Historical})},
    {CGraphSetupDlg::kItemList, kEnergyKinds},
    {CGraphSetupDlg::kHistoricalItemList, Kinds({GraphKind::Historical})},
    {CGraphSetupDlg::kFillGapsCheck, kEnergyKinds},
    {2557, kMonthKinds},
    {CGraphSetupDlg::kMonthList, kMonthKinds},
    {2563, kMonthKinds},
    {CGraphSetupDlg::kDayList, kMonthKinds},
    {2564, kMonthKinds},
    {CGraphSetupDlg::kEndDateEdit, kMonthKinds},
}};

// The caption of the options box by kind; 0 where the box is hidden.
constexpr std::array<int, 5> kOptionsCaptions{10151, 10161, 0, 10164, 10167};

// Monthly controls take the places of daily ones: (moved, onto).
constexpr std::array<std::pair<int, int>, 5> kSharedPlaces{{
    {2557, 2537}, {CGraphSetupDlg::kMonthList, CGraphSetupDlg::kDateList}, {2563, 2538},
    {CGraphSetupDlg::kDayList, 2539}, {CGraphSetupDlg::kHistoricalItemList, CGraphSetupDlg::kItemList}}};
constexpr int kDashLabel = 2564;
// The gap in pixels on both sides of the dash.
constexpr int kDayGap = 4;

// string is the resource id of the name shown, and data is the value that GetGraphSelection
// returns as the item.
struct ListEntry {
    int string;
    int data;
};
constexpr std::array<ListEntry, 3> kHistoricalItems{{{10168, HistoricalQuantity::Power},
                                                     {10169, HistoricalQuantity::Current},
                                                     {10170, HistoricalQuantity::Voltage}}};
// Active energy has to stay first, because FillTerminalList selects index 0 for groups.
constexpr std::array<ListEntry, 5> kEnergyItems{{{10239, GraphItem::ActiveEnergy},
                                                 {10240, GraphItem::ReactiveEnergy},
                                                 {10241, GraphItem::ApparentEnergy},
                                                 {3054, GraphItem::DigitalValue},
                                                 {3055, GraphItem::CountValue}}};

const QString kDayFormat = QStringLiteral("yyyy/MM/dd");
const QString kMonthFormat = QStringLiteral("yyyy/MM");

// List entries carry their day as yyyymmdd (a month as yyyymm01).
int DateKey(const QDate& date)
{
    // For 5 March 2024 this gives 20240000 + 300 + 5 = 20240305.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate FromDateKey(int key)
{
    // The digits are taken apart again: 20240305 / 10000 = 2024, 202403 % 100 = 3 and 20240305 %
    // 100 = 5. A key of 0 gives an invalid date.
    return QDate(key / 10000, key / 100 % 100, key % 100);
}

QDate SelectedDate(const QComboBox* list)
{
    // A missing list or one without a selection gives a null date, which the callers catch with
    // isValid().
    return list && list->currentIndex() >= 0 ? FromDateKey(list->currentData().toInt()) : QDate();
}

} // namespace

CGraphSetupDlg::CGraphSetupDlg(COrdovaApp& app, CGraphConfig& config, CExcelReport& excel, IGraphFrame& frame,
                               QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
    , m_pConfig(&config)
    , m_pExcel(&excel)
    , m_app(app)
    , m_frame(frame)
{
}

CGraphSetupDlg::~CGraphSetupDlg()
{
    // The worker goes first: its destructor cancels the run and waits for the thread, so no sheet
    // is signalled any more when the progress window is deleted.
    m_pExport.reset();
    // The progress window is a child of this window's parent, so it would not be deleted along
    // with this one. Deleting null does nothing if it was never made.
    delete m_pProgress.data();
}

QComboBox* CGraphSetupDlg::Combo(int id) const
{
    return Item<QComboBox>(id);
}

void CGraphSetupDlg::OnInitDialog()
{
    PlaceMonthlyControls();
    RefreshDateLists();
    FillFixedLists();
    // The fields must be in the radios before OnAggregationChanged below, which reads the radios
    // back into the fields.
    WriteControls();
    const auto onClick = [this](int id, void (CGraphSetupDlg::*handler)()) {
        if (auto* button = Item<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kShowGraphButton, &CGraphSetupDlg::OnShowGraph);
    onClick(kSaveSelectedButton, &CGraphSetupDlg::OnSaveSelected);
    onClick(kSaveAllButton, &CGraphSetupDlg::OnSaveAll);
    // deleteLater puts the destruction off until control is back in the event loop, so the
    // button's click handling can finish first.
    if (auto* close = Item<QAbstractButton>(kCloseButton))
        connect(close, &QAbstractButton::clicked, this, &QObject::deleteLater);
    for (int id = kFirstKindRadio; id <= kLastKindRadio; ++id)
        onClick(id, &CGraphSetupDlg::OnKindChanged);
    // The time unit does not change the layout by itself, but OnKindChanged also reads it into its
    // field.
    for (int id = kFirstTimeUnitRadio; id < kFirstTimeUnitRadio + kTimeUnitCount; ++id)
        onClick(id, &CGraphSetupDlg::OnKindChanged);
    onClick(kStationsRadio, &CGraphSetupDlg::OnAggregationChanged);
    onClick(kGroupsRadio, &CGraphSetupDlg::OnAggregationChanged);
    const auto onSelect = [this](int id, void (CGraphSetupDlg::*handler)()) {
        if (QComboBox* combo = Combo(id))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onSelect(kTerminalList, &CGraphSetupDlg::OnTerminalChanged);
    onSelect(kMonthList, &CGraphSetupDlg::OnMonthChanged);
    onSelect(kDayList, &CGraphSetupDlg::OnDayChanged);
    // This fills the terminal list for the first time, for stations or groups as the radios say.
    OnAggregationChanged();
    EnableLoggingKinds();
    UpdateKindLayout();
    if (QWidget* show = GetDlgItem(kShowGraphButton))
        show->setEnabled(HasGraphWindowFactory(GraphWindowKind::Database));
    // The batch export writes through the workbook writer the program plugs in.
    for (const int id : {kSaveSelectedButton, kSaveAllButton})
        if (QWidget* save = GetDlgItem(id))
            save->setEnabled(HasBatchWorkbookWriter());
}

void CGraphSetupDlg::PlaceMonthlyControls()
{
    for (const auto& [moved, onto] : kSharedPlaces) {
        QWidget* control = GetDlgItem(moved);
        const QWidget* place = GetDlgItem(onto);
        if (control && place)
            control->setGeometry(place->geometry());
    }
    // "-" and the last day follow the first day's list on its line.
    const QWidget* day = GetDlgItem(kDayList);
    QWidget* dash = GetDlgItem(kDashLabel);
    QWidget* end = GetDlgItem(kEndDateEdit);
    if (!day || !dash || !end)
        return;
    // right() is the last column of the list, so a list ending at x = 200 puts the dash at 204.
    dash->move(day->geometry().right() + kDayGap, day->y());
    // The dash has to be moved first, since the end date is placed from its new position.
    end->move(dash->geometry().right() + kDayGap, day->y());
}

void CGraphSetupDlg::FillFixedLists()
{
    const auto fill = [this](int id, const auto& entries) {
        QComboBox* combo = Combo(id);
        if (!combo)
            return;
        combo->clear();
        // The text stays empty here because NameFixedLists sets it, the same way as after a
        // language change.
        for (const ListEntry& entry : entries)
            combo->addItem(QString(), entry.data);
        combo->setCurrentIndex(0);
    };
    fill(kHistoricalItemList, kHistoricalItems);
    fill(kItemList, kEnergyItems);
    NameFixedLists();
}

void CGraphSetupDlg::NameFixedLists()
{
    const auto name = [this](int id, const auto& entries) {
        QComboBox* combo = Combo(id);
        // Names are matched by position, so the lists must keep the order in which FillFixedLists
        // added the entries. Setting only the text leaves the data and the selection as they are.
        for (int i = 0; combo && i < combo->count() && i < static_cast<int>(entries.size()); ++i)
            combo->setItemText(i, LoadResString(entries[static_cast<size_t>(i)].string));
    };
    name(kHistoricalItemList, kHistoricalItems);
    name(kItemList, kEnergyItems);
}

// The captions and labels followed the language on their own; the
// quantities' names are the lists' own copies, renamed where the user's
// choice stays.
void CGraphSetupDlg::OnLanguageChange()
{
    NameFixedLists();
}

void CGraphSetupDlg::ReadControls()
{
    // A negative result, which is no valid choice, is turned into the first choice, so that the
    // fields can serve as shift counts and indexes.
    m_kind = std::max(0, GetRadioValue(this, kFirstKindRadio, kKindCount));
    m_aggregation = std::max(0, GetRadioValue(this, kStationsRadio, kAggregationCount));
    m_timeUnit = std::max(0, GetRadioValue(this, kFirstTimeUnitRadio, kTimeUnitCount));
    m_fillGaps = IsDlgButtonChecked(this, kFillGapsCheck) ? 1 : 0;
}

void CGraphSetupDlg::WriteControls()
{
    SetRadioValue(this, kFirstKindRadio, kKindCount, m_kind);
    SetRadioValue(this, kStationsRadio, kAggregationCount, m_aggregation);
    SetRadioValue(this, kFirstTimeUnitRadio, kTimeUnitCount, m_timeUnit);
    CheckDlgButton(this, kFillGapsCheck, m_fillGaps != 0);
}

void CGraphSetupDlg::showEvent(QShowEvent* event)
{
    CTemplateDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Refilling the list then would lose the user's selection.
    if (event->spontaneous())
        return;
    // The settings are reloaded before the list is filled, because the choices are read from
    // m_pConfig.
    if (m_reloadSettings)
        m_reloadSettings();
    // Filling leaves nothing selected, so the terminal selection is also gone when the window
    // comes back after a picker or an export.
    FillTerminalList(IsDlgButtonChecked(this, kGroupsRadio));
}

void CGraphSetupDlg::EnableLoggingKinds()
{
    // The kinds from kFirstLoggingKind on can be chosen only while logging is on.
    for (int kind = kFirstLoggingKind; kind < kKindCount; ++kind)
        if (QWidget* radio = GetDlgItem(kFirstKindRadio + kind))
            radio->setEnabled(m_pConfig->m_logging != 0);
}

void CGraphSetupDlg::CheckLoggingState()
{
    // If logging was switched off while one of its kinds was chosen, the choice falls back to the
    // daily graph, since the chosen radio is about to be disabled.
    if (m_kind >= kFirstLoggingKind && m_pConfig->m_logging == 0) {
        m_kind = GraphKind::Daily;
        WriteControls();
        UpdateKindLayout();
    }
    EnableLoggingKinds();
}

void CGraphSetupDlg::UpdateKindLayout()
{
    // A control is shown when the bit of the current kind is set in its mask: mask 10 shows it for
    // kinds 1 and 3. Controls that share a place must therefore have masks without a common bit.
    for (const KindControl& control : kKindControls)
        if (QWidget* widget = GetDlgItem(control.id))
            widget->setVisible((control.kinds & (1 << m_kind)) != 0);
    const int caption = m_kind >= 0 && m_kind < kKindCount ? kOptionsCaptions[static_cast<size_t>(m_kind)] : 0;
    // A caption of 0 marks a kind that hides the box, so there is no text to load.
    if (caption)
        SetDlgItemString(this, kOptionsBox, caption);
    const bool groupsPossible = m_kind != GraphKind::PowerFactor;
    if (QWidget* groups = GetDlgItem(kGroupsRadio))
        groups->setEnabled(groupsPossible);
    // Power-factor graphs exist for stations only.
    if (!groupsPossible) {
        // Disabling the groups radio does not unmark it, so the field is set to stations, written
        // back to the radios, and the list is refilled to match.
        m_aggregation = 0;
        WriteControls();
        FillTerminalList(false);
    }
}

void CGraphSetupDlg::OnKindChanged()
{
    // Reading comes first because UpdateKindLayout works from m_kind and may write all the fields
    // back, which would undo a click not yet read.
    ReadControls();
    UpdateKindLayout();
}

void CGraphSetupDlg::OnAggregationChanged()
{
    ReadControls();
    FillTerminalList(m_aggregation == 1);
}

void CGraphSetupDlg::FillTerminalList(bool groups)
{
    // groups is captured by value, so the function does not depend on this call's variables if it
    // is kept and called later.
    SetDlgItemTextFrom(this, kListLabel,
                       [groups] { return LoadResString(groups ? kGroupString : kIndividualString) + QLatin1Char(':'); });
    if (QComboBox* list = Combo(kTerminalList)) {
        list->clear();
        for (const GraphChoice& choice : groups ? GroupChoices(*m_pConfig) : StationChoices(*m_pConfig))
            list->addItem(choice.text, choice.number);
        // Qt selects the first entry added to an empty list, so the selection is removed
        // explicitly.
        list->setCurrentIndex(-1);
    }
    // Groups are graphed by their active energy only.
    if (QComboBox* items = Combo(kItemList)) {
        // Index 0 is active energy. The list is then locked for groups and opened again for
        // stations.
        if (groups)
            items->setCurrentIndex(0);
        items->setEnabled(!groups);
    }
}

void CGraphSetupDlg::OnTerminalChanged()
{
    ReadControls();
    if (m_kind == GraphKind::Daily || m_kind == GraphKind::Monthly)
        UpdateKindLayout();
}

void CGraphSetupDlg::OnMonthChanged()
{
    QComboBox* days = Combo(kDayList);
    // The month entry carries the first day of its month, which is enough to tell the number of
    // days.
    const QDate month = SelectedDate(Combo(kMonthList));
    if (!days || !month.isValid())
        return;
    days->clear();
    // February 2024 gives the entries 01 to 29, each with its plain day number as data.
    for (int day = 1; day <= month.daysInMonth(); ++day)
        days->addItem(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')), day);
    days->setCurrentIndex(-1);
}

void CGraphSetupDlg::OnDayChanged()
{
    const QDate month = SelectedDate(Combo(kMonthList));
    const QComboBox* days = Combo(kDayList);
    if (!month.isValid() || !days || days->currentIndex() < 0)
        return;
    const QDate start(month.year(), month.month(), days->currentData().toInt());
    // The span is as many days as the starting month has, with both ends included. From 10
    // February 2024 it is 28 days on, to 9 March 2024. GetGraphSelection uses the same formula, so
    // the date shown is the one used.
    SetDlgItemText(this, kEndDateEdit, start.addDays(start.daysInMonth() - 1).toString(kDayFormat));
}

void CGraphSetupDlg::RefreshDateLists()
{
    QComboBox* days = Combo(kDateList);
    QComboBox* months = Combo(kMonthList);
    if (!days || !months)
        return;
    // The first day now listed tells Refresh what is on show; an empty list passes a null date.
    const QDate firstShown = days->count() > 0 ? FromDateKey(days->itemData(0).toInt()) : QDate();
    const auto lists = CGraphDateLists(*m_pConfig).Refresh(firstShown);
    // Without a result the lists stay as they are, and the user's selection with them.
    if (!lists)
        return;
    days->clear();
    for (const QDate& day : lists->days)
        days->addItem(day.toString(kDayFormat), DateKey(day));
    // Adding to an empty list selects its first entry, but the user should choose a day, so the
    // selection is removed.
    days->setCurrentIndex(-1);
    months->clear();
    for (const QDate& month : lists->months)
        months->addItem(month.toString(kMonthFormat), DateKey(month));
    months->setCurrentIndex(-1);
    // The days and the end date belong to a month selection that has just been removed, so they
    // are cleared too.
    if (QComboBox* monthDays = Combo(kDayList))
        monthDays->clear();
    SetDlgItemText(this, kEndDateEdit, QString());
    if (lists->cutBefore.isValid())
        m_frame.ShowStatusNote(LoadResString(kDatesCutString).arg(lists->cutBefore.toString(kDayFormat)));
}

// On success the window is hidden and the caller has to bring it back if nothing comes of the
// choice. On failure it stays visible. The station is read only when useTerminalList is set and is
// 0 otherwise.
bool CGraphSetupDlg::GetGraphSelection(QDate& start, int& station, QDate& end, int& item, bool useTerminalList)
{
    // m_kind decides below which lists are read, so the fields are brought up to date first.
    ReadControls();
    station = 0;
    if (useTerminalList) {
        const QComboBox* list = Combo(kTerminalList);
        if (!list || list->currentIndex() < 0)
            return false;
        station = list->currentData().toInt();
    }
    start = QDate();
    end = QDate();
    switch (m_kind) {
    case GraphKind::Daily:
    case GraphKind::Historical:
    case GraphKind::PowerFactor:
        start = SelectedDate(Combo(kDateList));
        if (!start.isValid())
            return false;
        break;
    case GraphKind::Monthly: {
        const QDate month = SelectedDate(Combo(kMonthList));
        const QComboBox* days = Combo(kDayList);
        if (!month.isValid() || !days || days->currentIndex() < 0)
            return false;
        start = QDate(month.year(), month.month(), days->currentData().toInt());
        if (!start.isValid())
            return false;
        // Only monthly graphs have an end date; for the other kinds it stays null.
        end = start.addDays(start.daysInMonth() - 1);
        break;
    }
    default:
        break;
    }
    const QComboBox* items = Combo(m_kind == GraphKind::Historical ? kHistoricalItemList : kItemList);
    const bool hasItem = m_kind == GraphKind::Daily || m_kind == GraphKind::Monthly || m_kind == GraphKind::Historical;
    // Power factor and the kinds without options have no quantity, so the item is 0 for them.
    item = hasItem && items ? items->currentData().toInt() : 0;
    hide();
    return true;
}

void CGraphSetupDlg::OnShowGraph()
{
    // The window takes no input while a message or a picker is open, and each way out of this
    // method enables it again.
    setEnabled(false);
    QDate start;
    QDate end;
    int station = 0;
    int item = 0;
    if (!GetGraphSelection(start, station, end, item, false)) {
        LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kInvalidChoiceString);
        setEnabled(true);
        return;
    }
    // The selection of an earlier graph must not be taken for the result of a picker that is
    // cancelled now.
    m_selection.clear();
    const bool picked = m_aggregation == 0 ? PickStations(m_kind, item) : PickGroups();
    if (picked && !m_selection.empty())
        OpenGraphWindow(start, end, item);
    else
        show();  // nothing to show: the choice comes back
    setEnabled(true);
}

// The pickers belong to the menu window: this window is disabled meanwhile,
// and so would be its own children.
bool CGraphSetupDlg::PickStations(int kind, int item)
{
    CGraphSTNoDlg picker(m_app, parentWidget());
    // Kind and item have to be set before DoModal, because the picker enables its boxes by them
    // while it opens.
    picker.m_kind = kind;
    picker.m_item = item;
    // In this mode the list holds stations, so its data is a station number that the picker can
    // tick in advance.
    if (const QComboBox* list = Combo(kTerminalList); list && list->currentIndex() >= 0)
        picker.m_preselectedStation = list->currentData().toInt();
    if (picker.DoModal() != IDOK)
        return false;
    m_selection = picker.CollectStations(item);
    return true;
}

bool CGraphSetupDlg::PickGroups()
{
    CGraphGroupDlg picker(m_app, *m_pConfig, parentWidget());
    if (const QComboBox* list = Combo(kTerminalList); list && list->currentIndex() >= 0)
        picker.m_preselectedGroup = list->currentData().toInt();
    if (picker.DoModal() != IDOK)
        return false;
    // Only the counted part is taken. The array is padded with zeros: 2, 5, 0, 0 with a count of 2
    // gives 2 and 5.
    m_selection.assign(picker.m_groups.begin(), picker.m_groups.begin() + picker.m_groupCount);
    return true;
}

// The main frame makes the window at once, or cannot: nothing is waited for.
void CGraphSetupDlg::OpenGraphWindow(const QDate& start, const QDate& end, int item)
{
    // The cast gives null both when no window was made and when the window does not offer
    // IGraphDisplay, so one test covers the two cases.
    auto* display = dynamic_cast<IGraphDisplay*>(m_frame.ShowGraphWindow());
    if (!display) {
        show();
        return;
    }
    GraphRequest request;
    request.terminals = m_selection;
    request.kind = m_kind;
    request.isGroup = m_aggregation;
    request.timeUnit = m_timeUnit;
    request.fillGaps = m_fillGaps;
    request.item = item;
    request.firstDate = start;
    request.secondDate = end;
    // After this the window stays hidden, since GetGraphSelection hid it and nothing here shows it
    // again.
    display->InitGraphs(m_pConfig, m_pExcel, request);
}

void CGraphSetupDlg::OnSaveSelected()
{
    BatchExport(true);
}

void CGraphSetupDlg::OnSaveAll()
{
    BatchExport(false);
}

void CGraphSetupDlg::BatchExport(bool selectedOnly)
{
    // m_pExport is set from the start of a run until OnExportFinished. Replacing it in between
    // would destroy the running worker, which means cancelling it and blocking here until it ends.
    if (m_pExport)
        return;
    setEnabled(false);
    // Once a run has started the window stays disabled, and OnExportFinished enables it.
    if (!StartBatchExport(selectedOnly))
        setEnabled(true);
}

bool CGraphSetupDlg::StartBatchExport(bool selectedOnly)
{
    BatchRequest request;
    int station = 0;
    // The run covers every entry of the list, so none has to be selected.
    if (!GetGraphSelection(request.start, station, request.end, request.item, false)) {
        LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kInvalidChoiceString);
        return false;
    }
    request.kind = m_kind;
    request.isGroup = m_aggregation != 0;
    request.timeUnit = m_timeUnit;
    request.fillGaps = m_fillGaps != 0;
    request.selectedOnly = selectedOnly;
    // Entries are station or group numbers, depending on what the list was last filled with;
    // isGroup tells the plan which.
    if (const QComboBox* list = Combo(kTerminalList)) {
        for (int i = 0; i < list->count(); ++i)
            request.entries.push_back(list->itemData(i).toInt());
    }
    // The plan is made from the complete request, before both are moved into the worker.
    BatchPlan plan = PlanBatchExport(*m_pConfig, request);
    std::unique_ptr<IBatchWorkbookWriter> writer = MakeBatchWorkbookWriter();
    // An empty plan is reported before a missing writer. A plan with no sheets but with omitted
    // entries still runs, so that its closing summary is shown.
    const int message = plan.SheetCount() == 0 && plan.omitted.empty() ? kNothingToSaveString
                        : !writer                                    ? kNoWriterString
                                                                     : 0;
    if (message != 0) {
        LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, message);
        show();
        raise();
        return false;
    }
    // The progress window must exist before the connections below, and the sheet count must be
    // read before the plan is moved away.
    ShowExportProgress(plan.SheetCount());
    m_pExport = std::make_unique<CBatchExportWorker>(m_pConfig->CloneSettings(), std::move(writer),
                                                     std::move(request), std::move(plan));
    CBatchExportWorker* worker = m_pExport.get();
    // The signal is emitted on the export thread while the progress window lives on this one, so
    // Qt queues the call and the bar is changed only here.
    connect(worker, &CBatchExportWorker::SheetDone, m_pProgress, &CGraphProgressDlg::AdvanceProgress);
    // With the worker as context the connection ends when the worker is destroyed. The progress
    // window is reused, and its next cancel must not reach a worker that is gone.
    connect(m_pProgress, &CGraphProgressDlg::CancelRequested, worker, [worker] { worker->Cancel(); });
    // Queuing makes OnExportFinished run from this thread's event loop, where it may wait for the
    // worker and destroy it.
    connect(worker, &QThread::finished, this, &CGraphSetupDlg::OnExportFinished, Qt::QueuedConnection);
    // Starting comes last, so that no sheet and not even the end of a very short run is signalled
    // before the connections exist.
    worker->start();
    return true;
}

// One message for the whole run, then the choice comes back.
void CGraphSetupDlg::OnExportFinished()
{
    if (!m_pExport)
        return;
    // The thread signals its end just before it has ended.
    m_pExport->wait();
    // Summary returns a reference into the worker, so a copy is needed before reset() destroys it.
    const BatchSummary summary = m_pExport->Summary();
    m_pExport.reset();
    if (m_pProgress)
        m_pProgress->hide();
    setEnabled(true);
    show();
    raise();
    // A run that saved nothing counts as trouble even without a failure, for example one cancelled
    // before its first workbook.
    const bool trouble = !summary.failed.isEmpty() || summary.saved.isEmpty();
    LocalizedMessageBox(MB_OK | (trouble ? MB_ICONEXCLAMATION : MB_ICONINFORMATION), BatchSummaryText(summary));
}

void CGraphSetupDlg::ShowExportProgress(int count)
{
    if (!m_pProgress) {
        // Its parent is this window's parent, because this window is hidden and disabled during
        // the run and a child would be hidden and disabled with it.
        m_pProgress = new CGraphProgressDlg(parentWidget());
        if (!m_pProgress->Create())
            return;
    } else {
        // The window hid itself after the last step or the cancel of an earlier run, so it has to
        // be shown again.
        m_pProgress->show();
    }
    m_pProgress->raise();
    // Resetting also clears the cancel flag of the earlier run.
    m_pProgress->ResetProgress(count);
}
