/*
 * Runs the logging dialog: the user picks a station, a unit and the logging settings, and the list
 * shows the tail of that station's temporary log with new records added on top. Choices go through
 * the handlers into the view state m_vsLog under the model lock; StartLogging copies the settings
 * in force into the application's own fields, and the recorder and polling engine do the rest.
 * Engine updates come back through OnEngineUpdate and either add one row or reload the list.
 * Opening fills the combos before it restores settings, and closing unregisters the view before
 * the temporary logs are deleted.
 */
#include "recorder/CFrmLogView.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "model/CodeSpaces.h"
#include "model/WindowMessages.h"
#include "platform/CAsyncMsgBox.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/DialogResources.h"
#include "platform/ListColumns.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/WorkFolder.h"
#include "recorder/AutoSave.h"
#include "recorder/CLogRecorder.h"
#include "recorder/CSaveOptionDlg.h"
#include "recorder/FormViewItems.h"
#include "recorder/LogCopies.h"
#include "recorder/LogFiles.h"
#include "recorder/LogLayout.h"
#include "recorder/LogLinks.h"
#include "recorder/LogListColumns.h"
#include "recorder/LogTailReader.h"
#include "recorder/ReportList.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// Controls of dialog 339.
constexpr int kStationLabel = 1578;
constexpr int kStationCombo = 1579;
constexpr int kCommentLabel = 1580;
constexpr int kUnitLabel = 2136;
constexpr int kUnitCombo = 2137;
constexpr int kCurrencyLabel = 1840;
constexpr int kCurrencyCombo = 1842;
constexpr int kRowsLabel = 1841;
constexpr int kRowsCombo = 1843;
constexpr int kSecondsRadio = 1844;
constexpr int kMinutesRadio = 1845;
// The six period radios have consecutive ids, 1846 to 1851. The offset from this id is both the
// index into kPeriods and the value kept in m_vsLog.logCycle, so ids and array must stay in step.
constexpr int kFirstPeriodRadio = 1846;
constexpr int kAutoSaveBox = 1852;
constexpr int kFirstSaveRadio = 2128;
constexpr int kSaveOneButton = 1853;
constexpr int kSaveSelectedButton = 1854;
constexpr int kSaveAllButton = 1855;
constexpr int kSaveGroupButton = 1856;
constexpr int kStartStopButton = 1857;
// Where the view says that the log files cannot be written.
constexpr int kLogFileStateLabel = 20310;
constexpr int kFileStateCheckMs = 500;
constexpr int kCloseButton = 2;
constexpr int kList = 1901;

// Captions set from the strings of the same ids.
constexpr int kCaptionIds[] = {1834, 1835, 1838, 1839, kStationLabel, kRowsLabel, kSecondsRadio, kMinutesRadio,
                               kAutoSaveBox, 2128, 2129, 2130, 2131, 2132, 2133, kSaveOneButton,
                               kSaveSelectedButton, kSaveAllButton, kSaveGroupButton};
// What EnableSettings enables and disables: everything but the station and
// unit choice and the list.
constexpr int kSettingIds[] = {kCurrencyLabel, kCurrencyCombo, kRowsLabel, kRowsCombo, kSaveOneButton,
                               kSaveSelectedButton, kSaveAllButton, kSaveGroupButton, kSecondsRadio, kMinutesRadio,
                               1846, 1847, 1848, 1849, 1850, 1851, kAutoSaveBox, 2128, 2129, 2130, 2131, 2132, 2133};

constexpr std::array<int, 6> kPeriods = {1, 5, 10, 15, 30, 60};
constexpr int kSecondsPerMinute = 60;
// The view state keeps the index of a choice, not its number of rows, so reordering these changes
// what a saved setting means.
constexpr std::array<int, 5> kRowChoices = {100, 500, 1000, 2000, 5000};
constexpr int kAutoSavePeriods = 6;
constexpr int kCycleUnits = 2;
constexpr int kDefaultPeriodRadio = 1851;  // 60
constexpr int kDefaultSaveRadio = 2130;    // 1 hour

// Strings.
constexpr int kStartText = 3200;
constexpr int kStopText = 3201;
constexpr int kCloseText = 3202;
constexpr int kSecondsUnit = 3178;
constexpr int kMinutesUnit = 3179;
constexpr int kFactorText = 2102;
constexpr int kRowsUnit = 3716;
constexpr int kNotRegisteredText = 3604;
constexpr int kNoGroupText = 3606;
constexpr int kClearDataText = 3609;
constexpr int kConfirmText = 3610;
constexpr int kNoticeCaption = 3614;
constexpr int kNoticeText = 3615;
constexpr int kSaveFailedText = 20400;

constexpr int kListFontPixels = 14;
constexpr int kListMargin = 6;
constexpr int kNoStation = 0;

// Brings a stored index into 0 to count - 1: with a count of 6, 9 becomes 5 and -1 becomes 0. The
// count must be at least 1, because std::clamp needs its lower bound not to exceed the upper one.
int ClampIndex(int index, int count)
{
    return std::clamp(index, 0, count - 1);
}

} // namespace

// The base class is initialised first, so context.registry is read before the context is moved
// into m_context. From then on only m_context may be used, which is why m_app is taken from it and
// not from the parameter.
CFrmLogView::CFrmLogView(LogViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::Log, context.registry, WM_LOG_UPDATE, parent),
      m_context(std::move(context)),
      m_app(m_context.app)
{
    {
        const auto lock = m_app.LockModel();
        m_app.m_logViewOpen = true;
    }
    CreateDialogControls(kDialogId, this);
    m_list = ReplaceReportList(this, kList, &m_listModel, kListFontPixels);
    ShowOnCyan(this, kCommentLabel);
    ConnectControls();
    // The view asks the recorder about its log files at a fixed interval. The timer is a child of
    // the view, so Qt deletes it along with the view.
    m_fileStateTimer = new QTimer(this);
    connect(m_fileStateTimer, &QTimer::timeout, this, [this] { ShowLogFileState(); });
    m_fileStateTimer->start(kFileStateCheckMs);
}

void CFrmLogView::ShowLogFileState()
{
    const bool failing = m_context.recorder && m_context.recorder->LogFilesFailing();
    // The label is written only when the state changes, not on each tick. Without a recorder the
    // state counts as not failing.
    if (failing == m_logFilesFailing)
        return;
    m_logFilesFailing = failing;
    SetDlgItemString(this, kLogFileStateLabel,
                     failing ? CLogRecorder::kLogFilesFailingString : CLogRecorder::kLogFilesBackString);
}

CFrmLogView::~CFrmLogView()
{
    // The recorder writes records only while the logging view holds its
    // role: none is taken while the view goes.
    UnregisterView();
    {
        const auto lock = m_app.LockModel();
        m_app.m_logViewOpen = false;
    }
    CloseNotice();
    // This does not go through StopLogging: m_vsLog.exec keeps its 1, and RestoreSettings can
    // start logging again from it at a resumed opening. Calling StopLogging here would clear that
    // mark and run the auto-save.
    if (m_bLogging) {
        // No auto-save runs, and the view state keeps logging marked as running.
        const auto lock = m_app.LockModel();
        m_app.m_logging = false;
    }
    StopCommunication(m_app);
    bool exiting = false;
    {
        const auto lock = m_app.LockModel();
        exiting = m_app.m_resident && m_app.m_exitRequested;
    }
    // The view state is saved last and with the lock released, after everything above has settled
    // what the model holds.
    if (exiting && m_context.saveViewState)
        m_context.saveViewState();
}

// The controls report what the user does; what the view selects itself
// runs no handler.
void CFrmLogView::ConnectControls()
{
    OnItemChosen(this, kStationCombo, [this] { LoadLogFile(); });
    OnItemChosen(this, kUnitCombo, [this] { OnUnitChange(); });
    OnItemChosen(this, kCurrencyCombo, [this] { OnCurrencyChange(); });
    OnItemChosen(this, kRowsCombo, [this] { OnRowsChange(); });
    for (int id : {kSecondsRadio, kMinutesRadio})
        OnItemClicked(this, id, [this, id] { OnCycleUnit(id); });
    // Each handler holds its own copy of the id, since the loop variable is gone by the time a
    // radio is clicked.
    for (int i = 0; i < static_cast<int>(kPeriods.size()); ++i)
        OnItemClicked(this, kFirstPeriodRadio + i, [this, id = kFirstPeriodRadio + i] { OnLogCycle(id); });
    for (int i = 0; i < kAutoSavePeriods; ++i)
        OnItemClicked(this, kFirstSaveRadio + i, [this, id = kFirstSaveRadio + i] { OnSaveCycle(id); });
    OnItemClicked(this, kAutoSaveBox, [this] { OnAutoSave(); });
    OnItemClicked(this, kSaveOneButton, [this] { OnSaveOne(); });
    OnItemClicked(this, kSaveSelectedButton, [this] { OnSaveSelected(); });
    OnItemClicked(this, kSaveAllButton, [this] { OnSaveAll(); });
    OnItemClicked(this, kSaveGroupButton, [this] { OnSaveGroup(); });
    OnItemClicked(this, kStartStopButton, [this] { OnStartStop(); });
    OnItemClicked(this, kCloseButton, [this] { OnCloseButton(); });
}

void CFrmLogView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    StretchReportList(m_list, this, kListMargin);
}

// The frame's close box and the Close button ask first; the program's own
// shut-down destroys the view without asking.
void CFrmLogView::closeEvent(QCloseEvent* event)
{
    // A refusal leaves everything as it was, logging included, because AskToClearData changes
    // nothing before the answer is yes.
    if (!AskToClearData()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CFrmLogView::AskToClearData()
{
    const QString question = LoadResString(kClearDataText) + u'\n' + LoadResString(kConfirmText);
    if (LocalizedMessageBox(MB_YESNO | MB_ICONQUESTION, question) != IDYES)
        return false;
    // Nothing more is recorded for a view that goes, so no record comes
    // back into the folders once they are emptied.
    UnregisterView();
    // Only the model's flag is cleared. m_vsLog.exec is left alone, and the auto-save of
    // StopLogging does not run on this path.
    if (m_bLogging) {
        const auto lock = m_app.LockModel();
        m_app.m_logging = false;
    }
    if (m_context.recorder)
        m_context.recorder->DeleteTmpLogs(CLogRecorder::Clearing::ViewCloses);
    else
        DeleteTmpFolders(m_app.WorkFolder());
    TellOfKeptRecords();
    return true;
}

// Records that no log file could take yet are kept, not cleared: the user
// hears where they will be.
void CFrmLogView::TellOfKeptRecords()
{
    const QString notice = m_context.recorder ? m_context.recorder->KeptRecordsNotice() : QString();
    if (!notice.isEmpty())
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, notice);
}

// --- Opening ----------------------------------------------------------------------------------

void CFrmLogView::OnInitialUpdate()
{
    // The order below matters. The temporary logs are emptied before RestoreSettings reads one
    // into the list, and m_bLogging must be false before it, because a resumed start goes through
    // the toggle in OnStartStop. The combos are filled first so that the saved station can be
    // found in them, and Register comes last so that its report names the restored station and
    // unit.
    m_initialized = true;
    m_bLogging = false;
    // Every opening starts with empty temporary logs.
    if (m_context.recorder)
        m_context.recorder->DeleteTmpLogs(CLogRecorder::Clearing::ViewOpens);
    else
        DeleteTmpFolders(m_app.WorkFolder());
    SetCaptions();
    FillStationCombo();
    FillRowsCombo();
    RestoreSettings();
    Register();
}

void CFrmLogView::FillStationCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    if (!combo)
        return;
    combo->clear();
    const auto lock = m_app.LockModel();
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        // The number is stored twice: as the item's data, by which RestoreSettings finds the saved
        // station, and as its text, which StationOfCombo reads back.
        if (m_app.m_stationTable.Record(station, 0).registered)
            combo->addItem(TwoDigits(station), station);
    }
}

void CFrmLogView::FillRowsCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kRowsCombo);
    if (!combo)
        return;
    combo->clear();
    // Empty items are added first and named afterwards, so that a language change can rename them
    // through the same method without rebuilding the combo and losing the choice.
    for (std::size_t i = 0; i < kRowChoices.size(); ++i)
        combo->addItem(QString());
    NameRowChoices();
}

void CFrmLogView::NameRowChoices()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kRowsCombo);
    if (!combo)
        return;
    for (int i = 0; i < combo->count() && i < static_cast<int>(kRowChoices.size()); ++i)
        combo->setItemText(i, QString::number(kRowChoices[static_cast<std::size_t>(i)]) + LoadResString(kRowsUnit));
}

// The captions followed the language on their own; the list's titles, the
// rows' choices and a notice still shown are the view's own copies.
void CFrmLogView::OnLanguageChange()
{
    NameRowChoices();
    m_listModel.RetitleColumns();
    if (m_pNotice && m_pNotice->IsShown())
        m_pNotice->Retext(LoadResString(kNoticeText), LoadResString(kNoticeCaption));
}

// The settings of the last opening (or of the view-state file), or the
// defaults when the station shown then is no longer listed.
void CFrmLogView::RestoreSettings()
{
    ViewStateRecord state;
    bool resume = false;
    {
        const auto lock = m_app.LockModel();
        // The settings are copied out before anything is selected, because LoadLogFile and
        // OnCycleUnit write the station, unit and cycle unit back into m_vsLog. Reading m_vsLog
        // directly further down would give values this method had just overwritten.
        state = m_app.m_vsLog;
        resume = m_app.m_resumeViews;
    }
    const auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    const int match = combo ? combo->findData(state.stNo) : -1;
    if (match < 0) {
        Choose(this, kStationCombo, 0);
        LoadLogFile();
        if (state.exNo == -1)
            ChooseUnit(0);
        Choose(this, kCurrencyCombo, 0);
        Choose(this, kRowsCombo, 0);
        CheckDlgButton(this, kMinutesRadio, true);
        // Ticking a radio from code runs no handler, so the handler is called by hand to store the
        // unit and label the periods.
        OnCycleUnit(kMinutesRadio);
        CheckDlgButton(this, kDefaultPeriodRadio, true);
        CheckDlgButton(this, kDefaultSaveRadio, true);
        return;
    }
    Choose(this, kStationCombo, match);
    LoadLogFile();
    if (state.exNo != -1)
        ChooseUnit(state.exNo);
    // Saved indexes are clamped, since one may lie outside the present choices: a stored rows
    // value of 7 becomes 4, which is 5000 rows.
    Choose(this, kCurrencyCombo, ClampIndex(state.rate, CurrencyIndex::kCount));
    Choose(this, kRowsCombo, ClampIndex(state.rows, static_cast<int>(kRowChoices.size())));
    CheckDlgButton(this, kAutoSaveBox, state.autoSave == 1);
    // The seconds radio is 1844 and the minutes radio 1845, so a stored cycle unit of 0 or 1 is
    // the offset between them.
    const int unitRadio = kSecondsRadio + ClampIndex(state.cycleUnit, kCycleUnits);
    CheckDlgButton(this, unitRadio, true);
    OnCycleUnit(unitRadio);
    CheckDlgButton(this, kFirstPeriodRadio + ClampIndex(state.logCycle, static_cast<int>(kPeriods.size())), true);
    CheckDlgButton(this, kFirstSaveRadio + ClampIndex(state.saveCycle, kAutoSavePeriods), true);
    // This has to stay the last step: StartLogging reads the period, auto-save and currency from
    // the controls set above.
    if (resume && state.exec == 1)
        OnStartStop();
}

// The unit is chosen as the user would: the list is read again for it.
void CFrmLogView::ChooseUnit(int index)
{
    Choose(this, kUnitCombo, index);
    OnUnitChange();
}

void CFrmLogView::Register()
{
    RegisterView(ViewReport{windowTitle(), m_nStation, ShownUnit()});
}

// The polling engine notifies the view of the station and unit it shows.
void CFrmLogView::ReportShownStation()
{
    UpdateViewReport(ViewReport{windowTitle(), m_nStation, ShownUnit()});
}

// --- Captions and enabled states ------------------------------------------------------------

void CFrmLogView::SetCaptions()
{
    FollowLanguage(kTitleString);
    for (int id : kCaptionIds)
        SetDlgItemString(this, id, id);
    LabelPeriodRadios(1);
    SetDlgItemString(this, kStartStopButton, kStartText);
    SetDlgItemString(this, kCloseButton, kCloseText);
}

// Unit 0 stands for seconds and any other value for minutes. Each text function holds copies of
// its period and string id, so it does not depend on variables of this call.
void CFrmLogView::LabelPeriodRadios(int unit)
{
    const int unitText = unit == 0 ? kSecondsUnit : kMinutesUnit;
    for (int i = 0; i < static_cast<int>(kPeriods.size()); ++i)
        SetDlgItemTextFrom(this, kFirstPeriodRadio + i, [period = kPeriods[static_cast<std::size_t>(i)], unitText] {
            return QString::number(period) + LoadResString(unitText);
        });
}

// Only the QZ6C and QZ6D log a charge in a currency of the user's choice.
void CFrmLogView::ShowCurrencyChoice(int type)
{
    const bool shown = type == StationType::QZ6C || type == StationType::QZ6CPulse || type == StationType::QZ6D;
    // The factor text is appended for QZ6C alone; QZ6CPulse and QZ6D get the plain caption. For
    // the remaining types the label keeps its old text, which does not matter because it is hidden
    // below.
    if (type == StationType::QZ6C)
        SetDlgItemTextFrom(this, kCurrencyLabel, [] { return LoadResString(kCurrencyLabel) + u' ' + LoadResString(kFactorText); });
    else if (shown)
        SetDlgItemString(this, kCurrencyLabel, kCurrencyLabel);
    ShowItem(this, kCurrencyLabel, shown);
    ShowItem(this, kCurrencyCombo, shown);
}

void CFrmLogView::EnableSettings(bool enable)
{
    for (int id : kSettingIds)
        EnableItem(this, id, enable);
}

void CFrmLogView::EnableUnitChoice(bool enable)
{
    EnableItem(this, kUnitLabel, enable);
    EnableItem(this, kUnitCombo, enable);
    // An enabled unit combo should not stand without a choice. Choosing here runs no handler, so
    // it does not start a second LoadLogFile inside the one that called this method.
    if (enable && ChosenIndex(this, kUnitCombo) < 0)
        Choose(this, kUnitCombo, 0);
}

// --- The shown station -------------------------------------------------------------------------

int CFrmLogView::StationOfCombo() const
{
    // An empty combo text converts to 0, which equals kNoStation.
    return GetDlgItemText(this, kStationCombo).toInt();
}

// Gives the normalised type of m_nStation, or QZ6C when that is no valid station, so callers get a
// usable type even with an empty combo. It takes the model lock itself, and so does ShownUnit
// through it; the callers here therefore ask before they take the lock or after they release it.
// In front of "::" the name StationType means the type's scope, not this method.
int CFrmLogView::StationType() const
{
    if (!StationTable::IsStation(m_nStation))
        return StationType::QZ6C;
    const auto lock = m_app.LockModel();
    return StationType::Normalized(m_app.m_stationTable.Record(m_nStation, 0).type);
}

int CFrmLogView::ShownUnit() const
{
    // Units exist here only for the QZ5P. For other types the result is 0 whatever m_nUnit still
    // holds from an earlier station.
    return StationType() == StationType::QZ5P ? std::clamp(m_nUnit, 0, StationTable::kLastUnit) : 0;
}

int CFrmLogView::RowsShown() const
{
    const int choice = ChosenIndex(this, kRowsCombo);
    // With no choice made the first entry applies, which is 100 rows.
    return kRowChoices[static_cast<std::size_t>(choice >= 0 ? choice : 0)];
}

QString CFrmLogView::TempLogPath(int station, int unit) const
{
    const QString folder = JoinPath(m_app.WorkFolder(), QLatin1String(kTempLogFolder));
    // The file name depends on the type of the shown station, not on one looked up for the
    // argument, so the station passed in must be m_nStation.
    return JoinPath(folder, TempLogFileName(station, unit, StationType() == StationType::QZ5P));
}

void CFrmLogView::LoadLogFile(bool byUser)
{
    // This comes first because the type, the columns, the report and the file path below are all
    // derived from m_nStation.
    m_nStation = StationOfCombo();
    QString comment;
    bool ethernet = false;
    {
        const auto lock = m_app.LockModel();
        // With nothing chosen the saved station is kept and not replaced by 0. The unit is stored
        // in either case, as -1 when none is chosen.
        if (ChosenIndex(this, kStationCombo) >= 0)
            m_app.m_vsLog.stNo = m_nStation;
        m_app.m_vsLog.exNo = ChosenIndex(this, kUnitCombo);
        if (StationTable::IsStation(m_nStation))
            comment = m_app.m_stationTable.Record(m_nStation, 0).comment;
        ethernet = m_app.m_netType == NetworkType::Ethernet;
    }
    SetDlgItemText(this, kCommentLabel, comment);
    const int type = StationType();
    ShowCurrencyChoice(type);
    EnableUnitChoice(type == StationType::QZ5P);
    BuildColumns();
    ReportShownStation();
    // Reset before the early returns, so that a list left empty starts numbering at 1 with the
    // next record.
    m_nRowNo = 0;
    if (ethernet && IsStationReachable(m_app, m_nStation) != 1) {
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, WithTwoDigits(LoadResString(kNoGroupText), m_nStation));
        return;
    }
    if (!StationTable::IsStation(m_nStation))
        return;
    // The station cannot be changed while its log is being read. Disabling the combo takes the
    // keyboard focus from it, so the focus is given back below, but only after a user's choice; a
    // reload caused by the engine must not pull the focus away from another control.
    EnableItem(this, kStationCombo, false);
    const LogTail tail = ReadLogTail(TempLogPath(m_nStation, ShownUnit()), RowsShown());
    int language = 0;
    {
        const auto lock = m_app.LockModel();
        language = m_app.m_language;
    }
    const std::vector<QString> lines = DecodeLogTail(tail, CodePageForLanguage(language));
    // The second argument is the number of the oldest line read: with 250 records in the log and
    // 100 lines read it is 250 - 100 + 1 = 151. The size is cast to a signed type to keep the
    // subtraction signed.
    m_listModel.SetRows(lines, tail.records - static_cast<std::int64_t>(lines.size()) + 1);
    // The count of all records, not of the rows listed, so InsertRecordRow continues with 251 in
    // that example.
    m_nRowNo = tail.records;
    EnableItem(this, kStationCombo, true);
    if (QWidget* combo = GetDlgItem(this, kStationCombo); combo && byUser)
        combo->setFocus();
}

// The columns of the shown unit's log layout, and the list empty.
void CFrmLogView::BuildColumns()
{
    // Without a valid station both records stay as constructed, and the layout is chosen from
    // those. For unit 0 both are copies of the same record.
    StationRecord main;
    StationRecord unitRecord;
    const int unit = ShownUnit();
    if (StationTable::IsStation(m_nStation)) {
        const auto lock = m_app.LockModel();
        main = m_app.m_stationTable.Record(m_nStation, 0);
        unitRecord = m_app.m_stationTable.Record(m_nStation, unit);
    }
    m_listModel.SetColumns(LogListColumns(ChooseLogLayout(main, unitRecord, unit)));
    if (!m_list)
        return;
    const std::vector<LogListColumn>& columns = m_listModel.Columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        SetListColumnWidth(m_list, i, columns[static_cast<std::size_t>(i)].width);
}

// --- New records ----------------------------------------------------------------------------------

void CFrmLogView::OnEngineUpdate(quintptr wParam)
{
    ShowNewRecord(static_cast<int>(wParam));
}

void CFrmLogView::ShowNewRecord(int station)
{
    // Tests the station on show, not the one that reported. A report from another station makes
    // the view read its own log again.
    if (IsStationReachable(m_app, m_nStation) != 1)
        return;
    if (station == m_nStation)
        InsertRecordRow(station);
    else
        LoadLogFile(false);
}

// The station's newest record from the station table, as its log line has
// it (the time the recorder gave it, the values of the shown unit).
void CFrmLogView::InsertRecordRow(int station)
{
    if (!StationTable::IsStation(station))
        return;
    // While no row has been numbered, the columns are set again from the current station table, so
    // that they match the layout chosen for the first row.
    if (m_nRowNo == 0)
        BuildColumns();
    const int unit = ShownUnit();
    StationRecord main;
    StationRecord unitRecord;
    int currency = 0;
    {
        // Both records and the currency are copied under one lock, so they belong to the same
        // moment; the cells are then formatted without holding the model.
        const auto lock = m_app.LockModel();
        main = m_app.m_stationTable.Record(station, 0);
        unitRecord = m_app.m_stationTable.Record(station, unit);
        currency = m_app.m_logCurrency;
    }
    const LogLayout& layout = ChooseLogLayout(main, unitRecord, unit);
    const QStringList cells = LogListValueCells(layout, {unitRecord, main, currency}, main.errorFlag);
    // The number goes on rising while the list stays the same length: with 100 rows shown, record
    // 251 goes on top as row 101 and the oldest row is dropped. One row at most goes for each new
    // one, so choosing fewer rows does not shorten a longer list here.
    ++m_nRowNo;
    m_listModel.InsertTop(m_nRowNo, LogListRowText(main.lastRecordTime, cells));
    if (m_listModel.rowCount() > RowsShown())
        m_listModel.RemoveOldest();
}

// --- Handlers of the settings -------------------------------------------------------------------

void CFrmLogView::OnUnitChange()
{
    m_nUnit = std::max(0, ChosenIndex(this, kUnitCombo));
    // Locked while the list is read for the new unit. LoadLogFile can move the focus to the
    // station combo, so for a QZ5P it is moved back to the unit combo afterwards.
    EnableItem(this, kUnitCombo, false);
    LoadLogFile();
    if (StationType() == StationType::QZ5P) {
        EnableItem(this, kUnitCombo, true);
        if (QWidget* combo = GetDlgItem(this, kUnitCombo))
            combo->setFocus();
    }
}

// Changes only the saved setting. The currency used for logged rows is m_logCurrency, which
// StartLogging takes from the combo.
void CFrmLogView::OnCurrencyChange()
{
    const auto lock = m_app.LockModel();
    m_app.m_vsLog.rate = ChosenIndex(this, kCurrencyCombo);
}

// The list keeps its length until a station or unit is chosen again.
void CFrmLogView::OnRowsChange()
{
    const auto lock = m_app.LockModel();
    m_app.m_vsLog.rows = ChosenIndex(this, kRowsCombo);
}

void CFrmLogView::OnCycleUnit(int id)
{
    const int unit = id - kSecondsRadio;
    {
        const auto lock = m_app.LockModel();
        m_app.m_vsLog.cycleUnit = unit;
    }
    LabelPeriodRadios(unit);
    if (id == kSecondsRadio) {
        // A short interval may not be kept with many meters or a slow line;
        // the notice does not make the user wait, and shows once until
        // minutes are chosen.
        if (!m_pNotice) {
            m_pNotice = std::make_unique<CAsyncMsgBox>();
            m_pNotice->Show(LoadResString(kNoticeText), LoadResString(kNoticeCaption), window());
        }
        return;
    }
    CloseNotice();
}

void CFrmLogView::CloseNotice()
{
    // Dropping the object is what lets OnCycleUnit show the notice again the next time seconds are
    // chosen.
    if (m_pNotice)
        m_pNotice->Close();
    m_pNotice.reset();
}

void CFrmLogView::OnLogCycle(int id)
{
    const auto lock = m_app.LockModel();
    m_app.m_vsLog.logCycle = id - kFirstPeriodRadio;
}

void CFrmLogView::OnSaveCycle(int id)
{
    const auto lock = m_app.LockModel();
    m_app.m_vsLog.saveCycle = id - kFirstSaveRadio;
}

void CFrmLogView::OnAutoSave()
{
    const bool ticked = IsDlgButtonChecked(this, kAutoSaveBox);
    {
        const auto lock = m_app.LockModel();
        m_app.m_vsLog.autoSave = ticked ? 1 : 0;
    }
    // The dialog is opened after the lock is released; held during a modal dialog, the lock would
    // block other users of the model until the user closes it.
    if (ticked)
        OpenSaveDialog(CSaveOptionDlg::FolderOnly);
}

// --- Saving -------------------------------------------------------------------------------------------

void CFrmLogView::OnSaveOne()
{
    const int station = StationOfCombo();
    if (!StationTable::IsStation(station))
        return;
    const bool qz5p = StationType() == StationType::QZ5P;
    const int unit = qz5p ? std::clamp(m_nUnit, 0, StationTable::kLastUnit) : 0;
    // Builds the proposed file name: station 5 gives NO5, and for a QZ5P NO5(M) for unit 0 or
    // NO5(2) for unit 2.
    QString name = QStringLiteral("NO") + QString::number(station);
    if (qz5p)
        name += unit == 0 ? QStringLiteral("(M)") : QStringLiteral("(%1)").arg(unit);
    const QString source =
        JoinPath(JoinPath(m_app.WorkFolder(), QLatin1String(kTempLogFolder)), TempLogFileName(station, unit, qz5p));
    const QString target = ChooseSaveFile(m_context, JoinPath(m_app.WorkFolder(), name + QStringLiteral(".csv")));
    // Lines that waited for room go into the log before it is copied.
    if (m_context.recorder)
        m_context.recorder->WriteKeptLines();
    // A cancelled choice and a station without a log file both end here without a message. The
    // file is looked for only after the waiting lines have been written.
    if (target.isEmpty() || !QFileInfo(source).isFile())
        return;
    QString reason;
    if (!CopyLogFile(source, target, &reason))
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kSaveFailedText).arg(reason));
}

void CFrmLogView::OnSaveSelected()
{
    OpenSaveDialog(CSaveOptionDlg::SelectedStations);
}

void CFrmLogView::OnSaveAll()
{
    OpenSaveDialog(CSaveOptionDlg::AllStations);
}

void CFrmLogView::OnSaveGroup()
{
    OpenSaveDialog(CSaveOptionDlg::Groups);
}

void CFrmLogView::OpenSaveDialog(int mode)
{
    CSaveOptionDlg dialog(m_context, this);
    dialog.m_nMode = mode;
    dialog.DoModal();
}

// --- Logging ------------------------------------------------------------------------------------------

void CFrmLogView::OnStartStop()
{
    if (m_bLogging)
        StopLogging();
    else
        StartLogging();
}

void CFrmLogView::StartLogging()
{
    // The station and its links are checked before any control or flag changes, so a failed start
    // leaves the view as it was.
    if (m_nStation == kNoStation) {
        LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
        return;
    }
    if (!OpenLinksForStation(m_app, m_nStation))
        return;
    EnableSettings(false);
    SetDlgItemString(this, kStartStopButton, kStopText);
    m_bLogging = true;
    m_bMinuteUnit = IsDlgButtonChecked(this, kMinutesRadio);
    if (m_context.recorder)
        m_context.recorder->SetMinuteUnit(m_bMinuteUnit);
    // The interval is in seconds: the radio for 15 gives 900 with minutes chosen and 15 with
    // seconds. If no radio is ticked it stays 0, and m_logInterval keeps its earlier value.
    int period = 0;
    for (int i = 0; i < static_cast<int>(kPeriods.size()); ++i) {
        if (IsDlgButtonChecked(this, kFirstPeriodRadio + i))
            period = kPeriods[static_cast<std::size_t>(i)] * (m_bMinuteUnit ? kSecondsPerMinute : 1);
    }
    // -1 means that no radio is ticked, which leaves m_autoSavePeriod unchanged.
    int savePeriod = -1;
    for (int i = kAutoSavePeriods - 1; i >= 0; --i) {
        if (IsDlgButtonChecked(this, kFirstSaveRadio + i))
            savePeriod = i;
    }
    // Asked before the lock below is taken, because StationType takes the model lock itself.
    const bool qz5p = StationType() == StationType::QZ5P;
    const auto lock = m_app.LockModel();
    m_app.m_logStation = StationOfCombo();
    m_app.m_logUnit = qz5p ? m_nUnit : 0;
    if (period > 0)
        m_app.m_logInterval = period;
    m_app.m_logCurrency = std::max(0, ChosenIndex(this, kCurrencyCombo));
    m_app.m_autoSave = IsDlgButtonChecked(this, kAutoSaveBox);
    if (savePeriod >= 0)
        m_app.m_autoSavePeriod = savePeriod;
    m_app.m_logPeriodStart = QDateTime::currentSecsSinceEpoch();
    // Set under the same lock as the settings above, so whoever reads the model under the lock
    // finds logging switched on only together with its complete settings.
    m_app.m_logging = true;
    m_app.m_vsLog.exec = 1;
}

void CFrmLogView::StopLogging()
{
    EnableSettings(true);
    SetDlgItemString(this, kStartStopButton, kStartText);
    m_bLogging = false;
    // The auto-save setting and folder are copied in the same locked step that switches logging
    // off, and the file work then runs without the lock.
    bool autoSave = false;
    QString saveFolder;
    {
        const auto lock = m_app.LockModel();
        m_app.m_logging = false;
        autoSave = m_app.m_autoSave;
        saveFolder = m_app.m_saveFolder;
    }
    // What was logged so far goes to its CSV files at once.
    if (autoSave) {
        if (m_context.recorder)
            m_context.recorder->AutoSaveLogs();
        else
            MoveTwinsToCsv(m_app.WorkFolder(), saveFolder, [] { return QDateTime::currentDateTime(); });
    }
    {
        // Clearing the mark here means that a stop by the user is not undone at the next resumed
        // opening; the destructor leaves it set.
        const auto lock = m_app.LockModel();
        m_app.m_vsLog.exec = 0;
    }
    StopCommunication(m_app);
    TellOfKeptRecords();
}

void CFrmLogView::OnCloseButton()
{
    CloseLogViewFrame(m_app, this);
}
