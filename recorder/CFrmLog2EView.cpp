#include "recorder/CFrmLog2EView.h"

#include "comm/ShowCommError.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/DialogResources.h"
#include "platform/ListColumns.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/WorkFolder.h"
#include "recorder/DeviceLogCsv.h"
#include "recorder/FormViewItems.h"
#include "recorder/LogCopies.h"
#include "recorder/LogLinks.h"
#include "recorder/ReportList.h"

#include <QComboBox>
#include <QDateTime>
#include <QMetaObject>
#include <QProgressBar>
#include <QTableView>

namespace {

// Controls of dialog 343.
constexpr int kStationLabel = 1578;
constexpr int kStationCombo = 1579;
constexpr int kCommentLabel = 1580;
constexpr int kStartButton = 1902;
constexpr int kStopButton = 1903;
constexpr int kSaveButton = 1904;
constexpr int kCloseButton = 2;
constexpr int kNumberRadio = 1907;
constexpr int kTimeRadio = 1908;
constexpr int kList = 1909;
constexpr int kProgressBar = 1910;

// Captions set from the strings of the same ids.
constexpr int kCaptionIds[] = {1905, 1906, kNumberRadio, kTimeRadio, kStationLabel, kSaveButton};
// What EnableControls changes; the stop button and the list stay enabled.
constexpr int kControlIds[] = {kStationCombo, kStartButton, kSaveButton, kCloseButton, kNumberRadio, kTimeRadio};

constexpr int kColumnWidths[CDeviceLogModel::kColumns] = {50, 90, 140, 140, 140, 100, 100, 100, 100, 100, 100, 100};
// The column of a record's date and time shows it whole.
constexpr int kTimeColumn = 1;
const QString kTimeSample = QStringLiteral("00/00/00 00:00:00");

constexpr int kStartText = 3203;
constexpr int kStopText = 3204;
constexpr int kCloseText = 3202;
constexpr int kNotRegisteredText = 3604;
constexpr int kSaveFailedText = 20400;
constexpr int kStalledText = 20402;

constexpr int kListFontPixels = 14;
constexpr int kListMargin = 6;
constexpr int kNoStation = 0;

} // namespace

CFrmLog2EView::CFrmLog2EView(LogViewContext context, QWidget* parent)
    : CEngineFedView(ViewRole::Log2E, context.registry, 0, parent), m_context(std::move(context)), m_app(m_context.app)
{
    CreateDialogControls(kDialogId, this);
    m_list = ReplaceReportList(this, kList, &m_records, kListFontPixels);
    ShowOnCyan(this, kCommentLabel);
    if (QProgressBar* bar = Progress())
        bar->setRange(0, kDeviceLogRecords);
    ConnectControls();
    m_stallTimer.setInterval(kStallCheckMs);
    connect(&m_stallTimer, &QTimer::timeout, this, &CFrmLog2EView::CheckForStall);
}

CFrmLog2EView::~CFrmLog2EView()
{
    // The engine hands over no more records once the read-out is abandoned.
    UnregisterView();
    // A read-out without its view would keep the links open for good.
    if (m_reading)
        AbandonDeviceLogReadout(m_app);
}

void CFrmLog2EView::ConnectControls()
{
    OnItemChosen(this, kStationCombo, [this] { OnStationChange(); });
    OnItemClicked(this, kStartButton, [this] { OnStartReadout(); });
    OnItemClicked(this, kStopButton, [this] { OnStopReadout(); });
    OnItemClicked(this, kSaveButton, [this] { OnSaveCsv(); });
    OnItemClicked(this, kNumberRadio, [this] { OnSortChange(); });
    OnItemClicked(this, kTimeRadio, [this] { OnSortChange(); });
    OnItemClicked(this, kCloseButton, [this] { OnCloseButton(); });
}

QProgressBar* CFrmLog2EView::Progress() const
{
    return GetDlgItemAs<QProgressBar>(this, kProgressBar);
}

void CFrmLog2EView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    StretchReportList(m_list, this, kListMargin);
}

// --- Opening --------------------------------------------------------------------------------

void CFrmLog2EView::OnInitialUpdate()
{
    m_initialized = true;
    SetCaptions();
    FillStationCombo();
    Choose(this, kStationCombo, 0);
    OnStationChange();
    CheckDlgButton(this, kNumberRadio, true);
    BuildColumns();
    RegisterView();
}

void CFrmLog2EView::SetCaptions()
{
    FollowLanguage(kTitleString);
    for (int id : kCaptionIds)
        SetDlgItemString(this, id, id);
    SetDlgItemString(this, kStartButton, kStartText);
    SetDlgItemString(this, kStopButton, kStopText);
    SetDlgItemString(this, kCloseButton, kCloseText);
}

void CFrmLog2EView::FillStationCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(this, kStationCombo);
    if (!combo)
        return;
    combo->clear();
    const auto lock = m_app.LockModel();
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const StationRecord& record = m_app.m_stationTable.Record(station, 0);
        if (record.registered && record.type == StationType::QZ2E)
            combo->addItem(TwoDigits(station));
    }
}

void CFrmLog2EView::BuildColumns()
{
    m_records.Clear();
    SizeColumns();
}

// Each column as wide as its design, or as its title in the language in use.
void CFrmLog2EView::SizeColumns()
{
    for (int column = 0; column < CDeviceLogModel::kColumns; ++column) {
        if (column == kTimeColumn)
            SetListColumnWidth(m_list, column, kColumnWidths[column], kTimeSample);
        else
            SetListColumnWidth(m_list, column, kColumnWidths[column]);
    }
}

// The captions followed the language on their own; the list's titles are
// asked for anew, and the records read stay.
void CFrmLog2EView::OnLanguageChange()
{
    emit m_records.headerDataChanged(Qt::Horizontal, 0, CDeviceLogModel::kColumns - 1);
    SizeColumns();
}

void CFrmLog2EView::OnStationChange()
{
    m_nStation = GetDlgItemText(this, kStationCombo).toInt();
    QString comment;
    if (StationTable::IsStation(m_nStation)) {
        const auto lock = m_app.LockModel();
        comment = m_app.m_stationTable.Record(m_nStation, 0).comment;
    }
    SetDlgItemText(this, kCommentLabel, comment);
}

void CFrmLog2EView::EnableControls(bool enable)
{
    for (int id : kControlIds)
        EnableItem(this, id, enable);
}

// --- The read-out -------------------------------------------------------------------------------

void CFrmLog2EView::OnStartReadout()
{
    if (m_nStation == kNoStation) {
        LocalizedMessageBoxId(MB_OK | MB_ICONSTOP, kNotRegisteredText);
        return;
    }
    m_nSortColumn = IsDlgButtonChecked(this, kNumberRadio) ? CDeviceLogModel::ByNumber : CDeviceLogModel::ByTime;
    m_records.Clear();
    m_records.SortBy(static_cast<CDeviceLogModel::SortColumn>(m_nSortColumn));
    EnableControls(false);
    if (!OpenLinksForStation(m_app, m_nStation)) {
        EnableControls(true);
        return;
    }
    // The read-out is one request of the user's, for one meter: without its
    // link there is nothing to read, and the user is told so at once.
    if (const int error = StationLinkError(m_app, m_nStation)) {
        ShowCommError(error);
        EnableControls(true);
        return;
    }
    m_handedOver = 0;
    m_reading = true;
    StartDeviceLogReadout(m_app, m_nStation);
    ShowProgress();
    m_stallWatch.Reset();
    m_stallTimer.start();
}

// A record of the meter, on the user-interface thread while the polling
// thread waits: listed unless the slot was empty, then the next one asked for.
void CFrmLog2EView::AppendRecord(const QString& row)
{
    ++m_handedOver;
    if (m_records.AppendRecord(row)) {
        const int newest = m_records.RowOfNewest();
        if (newest >= 0)
            m_list->scrollTo(m_records.index(newest, 0));
    }
    if (!AdvanceDeviceLogReadout(m_app))
        EndReadout();
    ShowProgress();
}

void CFrmLog2EView::OnStopReadout()
{
    StopDeviceLogReadout(m_app);
    EndReadout();
}

void CFrmLog2EView::EndReadout()
{
    m_reading = false;
    m_stallTimer.stop();
    EnableControls(true);
}

void CFrmLog2EView::ShowProgress()
{
    QProgressBar* bar = Progress();
    if (!bar)
        return;
    const int next = DeviceLogNextRecord(m_app);
    bar->setValue(m_reading && next > 0 ? next - 1 : m_handedOver);
}

// After the retries of a block failed, no record comes and no block is
// asked for: the read-out ends with what it has.
void CFrmLog2EView::CheckForStall()
{
    if (!m_reading || !m_context.schedulerPasses)
        return;
    const bool idle = IsDeviceLogReadoutIdle(m_app);
    if (idle && m_context.wakeScheduler)
        m_context.wakeScheduler();
    if (!m_stallWatch.Check(idle, m_context.schedulerPasses(), m_handedOver))
        return;
    StopDeviceLogReadout(m_app);
    EndReadout();
    const QString text = WithTwoDigits(LoadResString(kStalledText), m_nStation).arg(m_records.rowCount());
    LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, text);
}

// --- Sorting and saving ----------------------------------------------------------------------------

void CFrmLog2EView::OnSortChange()
{
    m_nSortColumn = IsDlgButtonChecked(this, kNumberRadio) ? CDeviceLogModel::ByNumber : CDeviceLogModel::ByTime;
    m_records.SortBy(static_cast<CDeviceLogModel::SortColumn>(m_nSortColumn));
}

void CFrmLog2EView::OnSaveCsv()
{
    const QDateTime now = QDateTime::currentDateTime();
    int language = 0;
    {
        const auto lock = m_app.LockModel();
        language = m_app.m_language;
    }
    const QString folder = JoinPath(m_app.WorkFolder(), QLatin1String(kDeviceLogFolder));
    MakeFolderOneLevel(folder, nullptr);
    const QString path = ChooseSaveFile(m_context, JoinPath(folder, DeviceLogFileName(m_nStation, now)));
    if (path.isEmpty())
        return;
    QString reason;
    if (!AppendDeviceLogCsv(path, m_records, CodePageForLanguage(language), &reason))
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kSaveFailedText).arg(reason));
}

void CFrmLog2EView::OnCloseButton()
{
    // The links stay as they are.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}
