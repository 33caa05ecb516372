/*
 * Runs the window that reads a CSV log, lists its rows and draws one chosen item as a chart over a
 * chosen time range. Reading a file fills m_table, which the row view, the item list and the data
 * range fields then show. Showing a graph turns one column of the table into samples, lays the
 * samples into m_slots by time unit, builds m_chartData from the slots and hands that to the chart
 * control. Printing and saving work from the graph last shown, so their buttons stay off until a
 * graph has been made from the current file. The row model and the chart refer to data held by the
 * dialog, so they have to let go of it before it is replaced.
 */
#include "graphs/csvwindow/CGraphCsvDlg.h"

#include "graphs/csvwindow/CCsvChartBuilder.h"
#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvLocalClock.h"
#include "graphs/csvwindow/CCsvLogReader.h"
#include "graphs/csvwindow/CCsvRowList.h"
#include "graphs/csvwindow/CCsvRowModel.h"
#include "graphs/csvwindow/CCsvSampleBuilder.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "graphs/csvwindow/CCsvTimeReader.h"
#include "graphs/csvwindow/CGraphCsvSetupDlg.h"
#include "graphs/csvwindow/CsvGraphReport.h"
#include "graphs/data/CGraphConfig.h"
#include "graphs/plot/CSaveProgress.h"
#include "graphs/plot/GraphPrinting.h"
#include "model/COrdovaApp.h"
#include "platform/CBusyWindow.h"
#include "platform/CLocaleNumber.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/ListColumns.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimeEdit>

#include <optional>

namespace {

// Strings of the window.
constexpr int kWindowTitle = 10242;          // CSVグラフ
constexpr int kProgramLogFilter = 10243;     // Ordovaログ
constexpr int kDeviceLogFilter = 10244;      // 本体ログ
constexpr int kCsvFileFilter = 10245;        // CSVファイル
constexpr int kAutoSavedFilter = 10248;      // 自動保存
constexpr int kSavedByHandFilter = 10249;    // 手動保存
constexpr int kRqxLogFilter = 10263;         // RQXログ
constexpr int kExcelFileFilter = 10173;      // Excel ファイル
constexpr int kCancelCaption = 2901;
constexpr int kNotTextFile = 21102;
constexpr int kFileTooLarge = 21103;
constexpr int kNoMemoryForFile = 21111;
constexpr int kNoGraphableColumn = 21104;
constexpr int kSkippedLines = 21105;
constexpr int kSkippedCells = 21112;
constexpr int kIgnoredColumns = 21106;
constexpr int kReadingFile = 21107;
constexpr int kTooManySlots = 21108;
constexpr int kDroppedSeries = 21109;
constexpr int kNoWorkbookWriter = 21204;     // ブックを保存できませんでした。

// Pens 1 to 3: blue, green, magenta (COLORREF 0x00BBGGRR).
constexpr std::array<unsigned, kCsvPenCount> kDefaultPens{0x00FF0000, 0x0000FF00, 0x00FF00FF};
// The layout keeps its last form when the window is narrower or lower than this beyond the chart's corner.
constexpr int kMinimumChartExtent = 50;
// The reading's progress bar counts in thousandths.
constexpr int kProgressSteps = 1000;
// In milliseconds; a read expected to finish sooner never brings the progress dialog up.
constexpr int kProgressDelayMs = 500;
constexpr int kTimeColumnPadding = 16;
constexpr int kDefaultColumnWidth = 100;

// A COLORREF keeps red in its lowest byte, so 0x00FF0000 splits into red 0, green 0 and blue 255
// and comes out as blue.
QColor ColorOf(unsigned colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

// The inverse of ColorOf: red 255, green 0, blue 255 gives 0x00FF00FF. The alpha of the colour is
// dropped.
unsigned ColorRefOf(const QColor& color)
{
    return unsigned(color.red()) | unsigned(color.green()) << 8 | unsigned(color.blue()) << 16;
}

// Puts the wait cursor up for as long as it lives.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying the pair
    // to a scope keeps them even on an early return or an exception.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore a second time in its destructor and take down a cursor that something
    // else had put up.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Decides whether Samples may hand out what it loaded last. A channel counts as equal only if its
// cumulative flag, prescale and analog scale all match, so changing one of them in the settings
// forces a new load. Another channel value that affects the samples has to be compared here too,
// or the graph would go on using samples made with the old value.
bool CGraphCsvDlg::SampleKey::operator==(const SampleKey& other) const
{
    if (generation != other.generation || column != other.column)
        return false;
    for (size_t c = 0; c < channels.size(); ++c)
        if (channels[c].cumulative != other.channels[c].cumulative || channels[c].prescale != other.channels[c].prescale
            || channels[c].analogScale != other.channels[c].analogScale)
            return false;
    return true;
}

CGraphCsvDlg::CGraphCsvDlg(const COrdovaApp* app, QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
    , m_app(app)
    , m_penColor(kDefaultPens)
{
    // A child window that follows the size of its frame.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Comes before ClearListView below, which works through the m_rowModel made here.
    ReplaceRowList();
    m_chart.Attach(GetDlgItem(kChart));
    if (QWidget* separator = GetDlgItem(kSeparator))
        m_separatorRect = separator->geometry();
    // The template's rectangles are kept as the fixed base from which OnSize computes each layout,
    // so repeated resizing adds up no drift.
    if (m_chart.Control())
        m_chartRect = m_chart.Control()->geometry();
    for (int id : {kShowGraphButton, kPrintButton, kSaveButton})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(false);
    for (int pen = 0; pen < kCsvPenCount; ++pen)
        SetPenColor(pen, m_penColor[size_t(pen)]);
    CheckDlgButton(this, kFileKindRadios[m_fileKind], true);
    CheckDlgButton(this, kFirstTimeUnitRadio + m_timeUnit, true);
    ClearListView();
    // There is nothing to draw yet; ApplyChart shows the control again with the first graph.
    if (m_chart.Control())
        m_chart.Control()->hide();
    // Connected last, so that none of the set-up above can reach a handler of a half-prepared
    // window.
    ConnectControls();
}

CGraphCsvDlg::~CGraphCsvDlg()
{
    // The list goes with the window's children, after the table it shows.
    m_rowModel->SetTable(nullptr);
}

// The dialog keeps both pointers without owning them, so the objects have to outlive their use
// here. A null config is allowed: the channel scales stay at their zero values, GraphRequest
// leaves the units out, the settings button does nothing and OnSave starts in the work folder.
void CGraphCsvDlg::InitCsvGraph(CGraphConfig* config, CExcelReport* excel)
{
    m_config = config;
    m_excel = excel;
}

// The template's list view holds its rows as items; a log of a million lines
// needs a view over the parsed table instead, in the same place, that does
// nothing per row.
void CGraphCsvDlg::ReplaceRowList()
{
    QWidget* templateList = GetDlgItem(kRowList);
    m_rowList = new CCsvRowList(this);
    m_rowModel = new CCsvRowModel(m_rowList);
    m_rowList->setModel(m_rowModel);
    m_rowList->Header()->setDefaultSectionSize(kDefaultColumnWidth);
    m_rowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (templateList) {
        m_rowList->setGeometry(templateList->geometry());
        // The dynamic properties and the object name set on the template's control move to the new
        // view, so that it can be found by them as the old one was.
        for (const QByteArray& name : templateList->dynamicPropertyNames())
            m_rowList->setProperty(name.constData(), templateList->property(name.constData()));
        m_rowList->setObjectName(templateList->objectName());
        // Takes the old list's place in the stacking order, which works only while that list still
        // exists; it is deleted right after.
        m_rowList->stackUnder(templateList);
        delete templateList;
    }
    m_listRect = m_rowList->geometry();
}

void CGraphCsvDlg::ConnectControls()
{
    // Controls the template lacks, or that are no buttons, are passed over without a connection.
    const auto onClick = [this](int id, auto handler) {
        if (auto* button = Item<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(kOpenButton, [this] { OnOpenFile(); });
    onClick(kShowGraphButton, [this] { OnShowGraph(); });
    onClick(kCloseButton, [this] { OnCloseWindow(); });
    onClick(kPrintButton, [this] { OnPrint(); });
    onClick(kSaveButton, [this] { OnSave(); });
    onClick(kSettingsButton, [this] { OnGraphSettings(); });
    for (int pen = 0; pen < kCsvPenCount; ++pen)
        onClick(kPenButtons[pen], [this, pen] { OnPenColor(pen); });
    for (int id : kFileKindRadios)
        onClick(id, [this] { OnFileKind(); });
    for (int id : {kStartDatePicker, kEndDatePicker})
        if (auto* picker = Item<QDateEdit>(id))
            connect(picker, &QDateEdit::dateChanged, this, [this, id] { OnRangeDateTimeChange(id); });
    for (int id : {kStartTimePicker, kEndTimePicker})
        if (auto* picker = Item<QTimeEdit>(id))
            connect(picker, &QTimeEdit::timeChanged, this, [this, id] { OnRangeDateTimeChange(id); });
    // A QLineEdit has no signal for a click, so the mouse press is caught in eventFilter.
    for (int id : {kDataStartEdit, kDataEndEdit})
        if (QWidget* field = GetDlgItem(id))
            field->installEventFilter(this);
}

QListWidget* CGraphCsvDlg::ItemList() const
{
    return Item<QListWidget>(kItemList);
}

// Copies the radio buttons into m_fileKind and m_timeUnit, in that direction only. If no button of
// a group is checked, its member keeps the last value. Handlers call this before they use either
// member.
void CGraphCsvDlg::UpdateData()
{
    for (int kind = 0; kind < kCsvLogKindCount; ++kind)
        if (IsDlgButtonChecked(this, kFileKindRadios[kind]))
            m_fileKind = kind;
    for (int unit = 0; unit < kCsvTimeUnitCount; ++unit)
        if (IsDlgButtonChecked(this, kFirstTimeUnitRadio + unit))
            m_timeUnit = unit;
}

int CGraphCsvDlg::Language() const
{
    return m_app ? m_app->m_language : 0;
}

QString CGraphCsvDlg::WorkFolder() const
{
    const QString folder = m_app ? m_app->WorkFolder() : QString();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// --- Files ----------------------------------------------------------------------

int CGraphCsvDlg::StationFromFileName(const QString& fileTitle)
{
    // Upper case lets one spelling of each prefix match any case in the name. "UnitlogNo05_1"
    // becomes "UNITLOGNO05_1", is cut at the underscore, loses "UNITLOG" and then "NO", and leaves
    // "05" for station 5.
    QString title = fileTitle.toUpper();
    title.remove(QStringLiteral(".CSV"));
    const qsizetype underscore = title.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        title.truncate(underscore);
    title.remove(QStringLiteral("UNITLOG"));
    title.remove(QStringLiteral("NO"));
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, such as full-width ones; the limit of 0x80
    // keeps the run to ASCII.
    while (digits < title.size() && title[digits].isDigit() && title[digits].unicode() < 0x80)
        ++digits;
    return ParseLeadingInt(title.left(digits));
}

// Builds the filter text for the file dialog, in which Qt takes the mask from the parentheses and
// separates entries by ";;". Station 0 stands for no particular station and gives one mask that
// matches every number.
QString CGraphCsvDlg::FileFilter(int fileKind, int station) const
{
    const QString csv = LoadResString(kCsvFileFilter);
    const auto entry = [](const QString& description, const QString& mask) {
        return description + QLatin1Char('(') + mask + QLatin1Char(')');
    };
    if (fileKind == kCsvRqxLog)
        return entry(LoadResString(kRqxLogFilter) + QLatin1Char(' ') + csv, QStringLiteral("*????????_??????_???*.csv"));
    if (fileKind == kCsvProgramLog) {
        const QString program = LoadResString(kProgramLogFilter) + QLatin1Char(' ');
        if (station == 0)
            return entry(program + csv, QStringLiteral("No*.csv"));
        // The two ways of saving differ in how the name writes the station: for station 5 the
        // masks are "No05*.csv" for the automatic logs and "NO5*.csv" for those saved by hand.
        return entry(program + LoadResString(kAutoSavedFilter) + csv,
                     QStringLiteral("No%1*.csv").arg(station, 2, 10, QLatin1Char('0')))
               + QStringLiteral(";;")
               + entry(program + LoadResString(kSavedByHandFilter) + csv, QStringLiteral("NO%1*.csv").arg(station));
    }
    const QString device = LoadResString(kDeviceLogFilter) + QLatin1Char(' ') + csv;
    if (station == 0)
        return entry(device, QStringLiteral("UnitlogNo*.csv"));
    // Device logs are offered with the station both padded and plain: station 5 gives
    // "UnitlogNo05*.csv" and "UnitlogNo5*.csv".
    return entry(device, QStringLiteral("UnitlogNo%1*.csv").arg(station, 2, 10, QLatin1Char('0'))) + QStringLiteral(";;")
           + entry(device, QStringLiteral("UnitlogNo%1*.csv").arg(station));
}

void CGraphCsvDlg::OnOpenFile()
{
    // The filter below depends on the file kind, so the radio buttons are read first.
    UpdateData();
    const CBusyWindow busy(this);
    const int station = ParseLeadingInt(GetDlgItemText(this, kStationEdit));
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), WorkFolder(), FileFilter(m_fileKind, station));
    if (path.isEmpty())
        return;
    ReadCsvFile(path);
}

// The model lets go of the table before the table is replaced, since it holds a pointer to it. The
// raised generation makes every sample key of the old table stale, so Samples cannot return data
// of a file that is gone.
void CGraphCsvDlg::ClearListView()
{
    m_rowModel->SetTable(nullptr);
    m_table = CCsvTable();
    ++m_tableGeneration;
}

// Reads the file into m_table and brings the whole window in line with it. The model stays without
// a table from ClearListView until the read has succeeded, so the view never touches a table that
// is still being filled. Returns false on a failed or cancelled read, after ForgetFile has emptied
// the window; a file without any graphable column still counts as read.
bool CGraphCsvDlg::ReadCsvFile(const QString& path)
{
    UpdateData();
    m_station = StationFromFileName(QFileInfo(path).completeBaseName());
    // The title is passed as a function with its own copy of the path, so that it can be made
    // again when the language changes.
    SetWindowTitleFrom(this, [path] { return LoadResString(kWindowTitle) + QStringLiteral(" - ") + path; });
    m_filePath = path;
    ClearListView();
    QProgressDialog progress(LoadResString(kReadingFile), LoadResString(kCancelCaption), 0, kProgressSteps, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
    // Without these two settings the dialog would reset and hide itself on reaching its maximum,
    // while the reader might still be at work; close() below ends it instead.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const auto report = [&progress](qint64 done, qint64 total) {
        // For a modal dialog setValue also processes pending events, which is how a click on
        // Cancel gets through during the read. The product is formed in 64 bits before it is
        // narrowed: 3 of 12 gives 250 thousandths. A total of 0 shows no progress rather than
        // dividing by zero.
        progress.setValue(total > 0 ? int(done * kProgressSteps / total) : 0);
        return !progress.wasCanceled();
    };
    const CCsvLogReader::Status status = CCsvLogReader::ForLanguage(m_fileKind, Language()).Read(path, m_table, report);
    progress.close();
    // The reader has changed the table since ClearListView raised the number, so the new contents
    // get a generation of their own.
    ++m_tableGeneration;
    // The messages name m_filePath, so the failure is reported before ForgetFile clears it.
    if (!ReportReadFailure(int(status))) {
        ForgetFile();
        return false;
    }
    m_chart.Repaint();
    m_rowModel->SetTable(&m_table, m_fileKind == kCsvRqxLog ? Qt::AlignRight : Qt::AlignCenter);
    // The time of a line is read in full; the fields keep the list's width.
    m_rowList->SetColumnWidth(0, m_rowList->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00"))
                                     + kTimeColumnPadding);
    // The column titles of the file show whole.
    for (int column = 1; column < m_rowModel->columnCount(); ++column)
        SetListColumnWidth(m_rowList->Header(), column, m_rowList->ColumnWidth(column));
    SetDlgItemText(this, kDataStartEdit, m_table.RowCount() ? CCsvLocalClock::FormatStamp(m_table.FirstTime()) : QString());
    SetDlgItemText(this, kDataEndEdit, m_table.RowCount() ? CCsvLocalClock::FormatStamp(m_table.LastTime()) : QString());
    GetDlgItem(kShowGraphButton)->setEnabled(true);
    // The chart may still hold a graph of the previous file; printing and saving wait until
    // OnShowGraph has made one from this file.
    GetDlgItem(kPrintButton)->setEnabled(false);
    GetDlgItem(kSaveButton)->setEnabled(false);
    m_rowList->show();
    // Sets the display range to the full span of the file by the same way as a click on the two
    // fields. The fields therefore have to be filled first; for a table without rows they are
    // empty and the range stays as it was.
    OnDataRangeClick(kDataStartEdit);
    OnDataRangeClick(kDataEndEdit);
    FillItemList();
    ShowFileNotes();
    if (ItemList()->count() == 0)
        LocalizedMessageBox(MB_ICONEXCLAMATION, LoadResString(kNoGraphableColumn).arg(path));
    return true;
}

// A file that could not be read leaves no file: nothing of the last one may
// be graphed, printed or saved as if it were the new one.
void CGraphCsvDlg::ForgetFile()
{
    // With an empty path OnSave returns at once, besides its button being off.
    m_filePath.clear();
    SetWindowTitleString(this, kWindowTitle);
    ItemList()->clear();
    for (int id : {kDataStartEdit, kDataEndEdit})
        SetDlgItemText(this, id, QString());
    for (int id : {kShowGraphButton, kPrintButton, kSaveButton})
        GetDlgItem(id)->setEnabled(false);
    m_fileNotes.clear();
    ShowNotes();
}

// Tells the user why a read failed and returns true only for Ok. A cancelled read gets no message,
// since the user asked for it.
bool CGraphCsvDlg::ReportReadFailure(int status)
{
    switch (CCsvLogReader::Status(status)) {
    case CCsvLogReader::Status::Ok:
        return true;
    case CCsvLogReader::Status::OpenError:
        AppMessageBox(QString::fromLatin1(kFileOpenError), MB_ICONERROR);
        return false;
    case CCsvLogReader::Status::Binary:
        LocalizedMessageBox(MB_ICONERROR, LoadResString(kNotTextFile).arg(m_filePath));
        return false;
    case CCsvLogReader::Status::TooLarge:
        LocalizedMessageBox(MB_ICONERROR, LoadResString(kFileTooLarge).arg(m_filePath));
        return false;
    case CCsvLogReader::Status::OutOfMemory:
        LocalizedMessageBox(MB_ICONERROR, LoadResString(kNoMemoryForFile).arg(m_filePath));
        return false;
    case CCsvLogReader::Status::Cancelled:
        return false;
    }
    // A value outside the enumeration counts as a failure.
    return false;
}

void CGraphCsvDlg::FillItemList()
{
    QListWidget* list = ItemList();
    list->clear();
    for (const CsvColumnItem& item : m_table.Items()) {
        if (!item.listed)
            continue;
        auto* entry = new QListWidgetItem(item.name, list);
        // Unlisted columns are skipped, so a row of the list says nothing about the column: if
        // only columns 2 and 5 are listed, they sit in rows 0 and 1. The column number travels
        // with the entry, and SelectedColumn reads it back.
        entry->setData(Qt::UserRole, item.column);
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// Takes its counts from m_table each time, so the same notes can be made again in another language
// without reading the file. A count of zero adds no line.
QString CGraphCsvDlg::FileNotes() const
{
    QStringList notes;
    if (m_table.m_skippedLines > 0)
        notes << LoadResString(kSkippedLines).arg(m_table.m_skippedLines);
    if (m_table.m_skippedCells > 0)
        notes << LoadResString(kSkippedCells).arg(m_table.m_skippedCells);
    if (m_table.m_ignoredColumns > 0)
        notes << LoadResString(kIgnoredColumns).arg(m_table.m_ignoredColumns);
    return notes.join(QLatin1Char('\n'));
}

// Depends on m_chartData, so OnShowGraph asks for it only after the chart data has been built.
QString CGraphCsvDlg::GraphNotes() const
{
    return m_chartData.droppedSeries > 0
               ? LoadResString(kDroppedSeries).arg(m_chartData.columnCount).arg(m_chartData.droppedSeries)
               : QString();
}

void CGraphCsvDlg::ShowFileNotes()
{
    m_fileNotes = FileNotes();
    // The graph notes belong to a graph of the previous file.
    m_graphNotes.clear();
    ShowNotes();
}

void CGraphCsvDlg::ShowNotes()
{
    QStringList notes;
    for (const QString& note : {m_fileNotes, m_graphNotes})
        if (!note.isEmpty())
            notes << note;
    SetDlgItemText(this, kNotes, notes.join(QLatin1Char('\n')));
}

// --- Display range ------------------------------------------------------------------

void CGraphCsvDlg::OnDataRangeClick(int controlId)
{
    const QString text = GetDlgItemText(this, controlId);
    if (text.isEmpty())
        return;
    // The text was written by this window and not taken from the file, so the order is year first
    // whatever the language. The temporary string lives until the end of the full expression, long
    // enough for the view that Read takes of it.
    const std::optional<qint64> time =
        CCsvTimeReader(CCsvTimeReader::DateOrder::YearFirst).Read(text.toLatin1().toStdString());
    if (time)
        SetViewTime(controlId == kDataStartEdit, *time);
}

// Keeps one end of the display range in step in three places: the member the graph is computed
// from, the text field and the two pickers. The member and the text are set even if a picker is
// missing.
void CGraphCsvDlg::SetViewTime(bool start, qint64 time)
{
    (start ? m_viewStart : m_viewEnd) = time;
    SetDlgItemText(this, start ? kViewStartEdit : kViewEndEdit, CCsvLocalClock::FormatStamp(time));
    const CsvDateTime local = CCsvLocalClock::ToLocal(time);
    auto* date = Item<QDateEdit>(start ? kStartDatePicker : kEndDatePicker);
    auto* clock = Item<QTimeEdit>(start ? kStartTimePicker : kEndTimePicker);
    if (!date || !clock)
        return;
    // The pickers follow the field; their own change notices are for the user's edits.
    const QSignalBlocker blockDate(date);
    const QSignalBlocker blockClock(clock);
    // With signals on, setDate would call OnRangeDateTimeChange while the time picker still held
    // its old value, and a mixture of new date and old time would be stored for a moment.
    date->setDate(QDate(local.year, local.month, local.day));
    clock->setTime(QTime(local.hour, local.minute, local.second));
}

qint64 CGraphCsvDlg::PickerTime(int dateId, int timeId) const
{
    const QDate date = Item<QDateEdit>(dateId)->date();
    const QTime clock = Item<QTimeEdit>(timeId)->time();
    return CCsvLocalClock::ToEpoch({date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()});
}

// The counterpart of SetViewTime for the user's own edits. A change to either picker reads both
// again, since date and time together make up one end of the range.
void CGraphCsvDlg::OnRangeDateTimeChange(int controlId)
{
    const bool start = controlId == kStartDatePicker || controlId == kStartTimePicker;
    const qint64 time = start ? PickerTime(kStartDatePicker, kStartTimePicker) : PickerTime(kEndDatePicker, kEndTimePicker);
    (start ? m_viewStart : m_viewEnd) = time;
    SetDlgItemText(this, start ? kViewStartEdit : kViewEndEdit, CCsvLocalClock::FormatStamp(time));
}

bool CGraphCsvDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == GetDlgItem(kDataStartEdit))
            OnDataRangeClick(kDataStartEdit);
        else if (watched == GetDlgItem(kDataEndEdit))
            OnDataRangeClick(kDataEndEdit);
    }
    // The press still goes on to the base class after it has set the range.
    return CTemplateDialog::eventFilter(watched, event);
}

QString CGraphCsvDlg::RangeText() const
{
    return GetDlgItemText(this, kViewStartEdit) + QStringLiteral(" - ") + GetDlgItemText(this, kViewEndEdit);
}

// --- Graph ------------------------------------------------------------------------------

int CGraphCsvDlg::SelectedColumn() const
{
    const QListWidgetItem* entry = ItemList()->currentItem();
    // The -1 for an empty selection is what OnShowGraph tests before it graphs.
    return entry ? entry->data(Qt::UserRole).toInt() : -1;
}

// Returns a copy of the current settings. Samples stores it in its key, which is how a change made
// in the settings dialog is noticed at the next graph.
CsvChannelScales CGraphCsvDlg::ChannelScales() const
{
    CsvChannelScales scales{};
    if (!m_config)
        return scales;
    for (size_t c = 0; c < scales.size(); ++c) {
        const CsvGraphChannelSetting& channel = m_config->m_csvChannels[c];
        scales[c] = {channel.m_cumulative, channel.m_prescale, channel.m_analogScale};
    }
    return scales;
}

// Returns the samples of a column, loading them only if the table, the column or a channel scale
// differs from the last load. Changing just the range, the time unit or a pen thus reuses them.
// The reference points to m_samples and holds until a call that loads anew.
const CsvSampleSet& CGraphCsvDlg::Samples(int column)
{
    const SampleKey key{m_tableGeneration, column, ChannelScales()};
    if (key == m_sampleKey)
        return m_samples;
    // The samples of the last item go first: the new ones take their memory.
    m_samples = CsvSampleSet();
    // The key is cleared along with the samples and set again only after the load, so a load that
    // ends in an exception does not leave the previous item's key vouching for empty samples.
    m_sampleKey = SampleKey();
    m_samples = m_fileKind == kCsvRqxLog
                    ? CCsvSampleBuilder::LoadRqxSamples(m_table, column, key.channels)
                    : CCsvSampleBuilder::LoadLogSamples(m_table, column, key.channels,
                                                        CCsvColumnClassifier::FromResources());
    m_sampleKey = key;
    return m_samples;
}

// Makes the graph from the present state of the controls, from samples through slots and chart
// data to the chart. All checks come first, so a request that is turned down leaves the shown
// graph untouched.
void CGraphCsvDlg::OnShowGraph()
{
    UpdateData();
    const int column = SelectedColumn();
    if (column < 0)
        return;
    const qint64 slotCount = CCsvSlots::CountSlots(m_viewStart, m_viewEnd, m_timeUnit);
    if (slotCount > kCsvMaxSlots) {
        const CBusyWindow busy(this);
        LocalizedMessageBox(MB_ICONEXCLAMATION,
                            LoadResString(kTooManySlots).arg(FormatDecimal(slotCount)).arg(FormatDecimal(kCsvMaxSlots)));
        return;
    }
    // Only a graph with slots replaces the one shown, which is also the one
    // printed and saved.
    if (slotCount == 0)
        return;
    const WaitCursor wait;
    const CsvSampleSet& samples = Samples(column);
    // Goes before Aggregate, while the old chart data and the chart still share m_slots. The count
    // has already passed the limit check when it is narrowed to int.
    ReleaseShownSlots(int(slotCount));
    CCsvSlots::Aggregate(samples, m_viewStart, m_viewEnd, m_timeUnit, m_slots);
    // These members record what the graph was made with. GraphRequest reads the kinds and the time
    // unit, so they are set before it; a later language change and the saved workbook also use
    // them instead of the controls, which may have moved on.
    m_itemKind = samples.kind;
    m_subKind = samples.subKind;
    m_graphTimeUnit = m_timeUnit;
    m_graphItemName = ItemList()->currentItem()->text();
    m_graphRequest = GraphRequest();
    m_chartData = CCsvChartBuilder::Build(m_slots, m_graphRequest);
    ApplyChart(m_chartData);
    m_graphNotes = GraphNotes();
    ShowNotes();
    GetDlgItem(kPrintButton)->setEnabled(true);
    GetDlgItem(kSaveButton)->setEnabled(true);
}

// The chart and its data share the slots shown; they let go of them, so
// that the new slots are laid into the same memory instead of fresh memory
// (the first touch of fresh memory is what a day of seconds costs most).
void CGraphCsvDlg::ReleaseShownSlots(int rows)
{
    m_chartData = CsvChartData();
    m_chart.SetRowCount(rows);
}

CCsvChartBuilder::Request CGraphCsvDlg::GraphRequest() const
{
    CCsvChartBuilder::Request request;
    request.kind = m_itemKind;
    request.subKind = m_subKind;
    request.unit = m_graphTimeUnit;
    request.pens = m_penColor;
    request.title = RangeText();
    request.droppedSeries = m_samples.droppedSeries;
    // Only these two kinds take units and a graph type from the settings. Sub-kind 1 uses the
    // second channel's settings, any other the first's.
    if (m_config && (m_itemKind == kCsvCount || m_itemKind == kCsvDigital)) {
        const CsvGraphChannelSetting& channel = m_config->m_csvChannels[m_subKind == 1 ? 1 : 0];
        request.countGraphType = channel.m_countGraphType;
        request.countUnit = channel.m_countUnit;
        request.analogUnit = channel.m_analogUnit;
    }
    const std::vector<int> columns = m_fileKind == kCsvRqxLog ? CCsvSampleBuilder::RqxSeriesColumns(m_table, SelectedColumn())
                                                              : CCsvSampleBuilder::LogSeriesColumns(m_table, SelectedColumn());
    for (int column : columns)
        request.seriesColumns << m_table.Titles().value(column);
    return request;
}

// The captions and the title followed the language on their own. The
// notes and the names of the chart's series and axes are made of the
// language's texts too: they are made again, of the file and the graph
// shown, which are not read or laid out again.
void CGraphCsvDlg::OnLanguageChange()
{
    // A note that is empty stays empty, as there was nothing to report about the file or the
    // graph.
    if (!m_fileNotes.isEmpty())
        m_fileNotes = FileNotes();
    if (!m_graphNotes.isEmpty())
        m_graphNotes = GraphNotes();
    ShowNotes();
    if (m_chartData.rowCount > 0)
        RetitleChart();
}

void CGraphCsvDlg::RetitleChart()
{
    // Builds from the stored request, so range, unit and pens are those of the graph shown. Only
    // the titles are taken from the result; the cells already in the chart stay.
    const CsvChartData named = CCsvChartBuilder::Build(m_slots, m_graphRequest);
    // The titles are matched by position, which makes sense only if both builds have the same
    // series.
    if (named.series.size() != m_chartData.series.size())
        return;
    for (int column = 0; column < int(named.series.size()); ++column) {
        m_chartData.series[size_t(column)].title = named.series[size_t(column)].title;
        m_chart.SetColumn(column);
        m_chart.SetColumnTitle(named.series[size_t(column)].title);
    }
    for (int axis : {CPlotrix::kLeftAxis, CPlotrix::kRightAxis}) {
        if (!m_chartData.axes[size_t(axis)].set)
            continue;
        m_chartData.axes[size_t(axis)].title = named.axes[size_t(axis)].title;
        m_chart.SetAxis(axis);
        m_chart.SetAxisTitle(named.axes[size_t(axis)].title);
    }
    m_chart.Repaint();
}

// Carries the chart data over to the control. The control works on a current column and a current
// axis: SetColumn and SetAxis choose one, and the setters after them act on that choice, so their
// order matters.
void CGraphCsvDlg::ApplyChart(const CsvChartData& data)
{
    m_chart.SetRowCount(data.rowCount);
    m_chart.SetColumnCount(data.columnCount);
    ShowPens(data.visiblePens);
    m_chart.SetExpOfsX(CCsvChartBuilder::kLegendOffset);
    m_chart.SetAxis(CPlotrix::kXAxis);
    CPlotrixFont font = m_chart.GetAxisLabelFont();
    font.SetSize(CCsvChartBuilder::kRowLabelPoints);
    font.SetBold(false);
    m_chart.SetAxisLabelFont(font);
    m_chart.SetAxisTitle(QString());
    // The function captures its own copy of the row labels, so it does not depend on data, which
    // the next graph replaces.
    m_chart.SetRows(data.columnCount, data.cells, data.rowLabels.Count(),
                    [labels = data.rowLabels](int row) { return labels.Label(row); });
    for (int column = 0; column < int(data.series.size()); ++column) {
        const CsvChartSeries& series = data.series[size_t(column)];
        m_chart.SetColumn(column);
        m_chart.SetColumnAxis(series.axis);
        m_chart.SetColumnMarker(series.marker);
        m_chart.SetColumnColor(series.color);
        m_chart.SetColumnTitle(series.title);
        m_chart.SetColumnType(series.type);
    }
    // The font taken from the axis labels is reused here for the axis titles, with its name, size
    // and weight changed.
    font.SetName(QString::fromLatin1(CCsvChartBuilder::kAxisTitleFont));
    font.SetSize(CCsvChartBuilder::kAxisTitlePoints);
    font.SetBold(true);
    for (int axis : {CPlotrix::kLeftAxis, CPlotrix::kRightAxis}) {
        const CsvChartAxis& spec = data.axes[size_t(axis)];
        if (!spec.set)
            continue;
        m_chart.SetAxis(axis);
        if (spec.titleFont)
            m_chart.SetAxisTitleFont(font);
        m_chart.SetAxisTitle(spec.title);
        m_chart.SetAxisMax(spec.maximum);
        m_chart.SetAxisMin(spec.minimum);
        m_chart.SetAxisInterval(spec.interval);
    }
    m_chart.SetTitle(data.title);
    const int columns = m_chart.GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        m_chart.SetColumn(column);
        m_chart.SetColumnFontColor(0);
    }
    if (m_chart.Control())
        m_chart.Control()->show();
    m_chart.Repaint();
}

void CGraphCsvDlg::ShowPens(int visible)
{
    // Pens are shown from the first one up: with 2 visible, pens 0 and 1 have a button and the
    // rest are hidden.
    for (int pen = 0; pen < kCsvPenCount; ++pen)
        if (QWidget* button = GetDlgItem(kPenButtons[pen]))
            button->setVisible(pen < visible);
}

void CGraphCsvDlg::SetPenColor(int pen, unsigned colorRef)
{
    // Stored before the button is looked up, because the graph takes its colours from m_penColor
    // and not from the button.
    m_penColor[size_t(pen)] = colorRef;
    auto* button = Item<QAbstractButton>(kPenButtons[pen]);
    if (!button)
        return;
    const QColor face = ColorOf(colorRef);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    // Keeps the caption readable on its face: a dark red of 128, 0, 0 has a lightness of 64 and
    // gets white text, a white face gets black.
    palette.setColor(QPalette::ButtonText, face.lightness() < 128 ? Qt::white : Qt::black);
    button->setPalette(palette);
}

void CGraphCsvDlg::OnPenColor(int pen)
{
    {
        // The inner block ends the busy state before OnShowGraph runs, which may raise its own for
        // a message.
        const CBusyWindow busy(this);
        const QColor chosen = QColorDialog::getColor(ColorOf(m_penColor[size_t(pen)]), this);
        if (chosen.isValid())
            SetPenColor(pen, ColorRefOf(chosen));
    }
    // The colour reaches the chart through a complete new graph, which also takes up the range,
    // unit and item now set in the controls.
    OnShowGraph();
}

void CGraphCsvDlg::OnFileKind()
{
    UpdateData();
    // The file filter for RQX logs has no station in it, so the field has no use for that kind.
    if (QWidget* station = GetDlgItem(kStationEdit))
        station->setEnabled(m_fileKind != kCsvRqxLog);
}

void CGraphCsvDlg::OnGraphSettings()
{
    if (!m_config)
        return;
    const CBusyWindow busy(this);
    CGraphCsvSetupDlg dialog(m_config, this);
    // Nothing is redrawn here; new settings take effect with the next OnShowGraph.
    dialog.DoModal();
}

// --- Window ---------------------------------------------------------------------------------

void CGraphCsvDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateDialog::resizeEvent(event);
    OnSize(width(), height());
}

// Stretches the list and the separator in width and the chart in both directions, from the
// rectangles saved at construction. With the chart at left 10 and a window 800 wide, the chart
// becomes 780 wide and leaves 10 on the right.
void CGraphCsvDlg::OnSize(int cx, int cy)
{
    if (cx - m_chartRect.left() < kMinimumChartExtent || cy - m_chartRect.top() < kMinimumChartExtent)
        return;
    // The margin on the left is kept on the right and below.
    const int margin = m_chartRect.left();
    m_rowList->setGeometry(m_listRect.left(), m_listRect.top(), cx - m_listRect.left() - margin, m_listRect.height());
    if (QWidget* separator = GetDlgItem(kSeparator))
        separator->setGeometry(m_separatorRect.left(), m_separatorRect.top(), cx - m_separatorRect.left() - margin,
                               m_separatorRect.height());
    if (QWidget* chart = m_chart.Control())
        chart->setGeometry(m_chartRect.left(), m_chartRect.top(), cx - m_chartRect.left() - margin,
                           cy - m_chartRect.top() - margin);
}

void CGraphCsvDlg::closeEvent(QCloseEvent* event)
{
    event->accept();
}

void CGraphCsvDlg::OnCloseWindow()
{
    // Inside an MDI area the surrounding frame is what has to close; without such an ancestor the
    // dialog closes itself.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(ancestor)) {
            frame->close();
            return;
        }
    close();
}

// --- Print and save -------------------------------------------------------------------------

void CGraphCsvDlg::OnPrint()
{
    RunGraphPrint(this, WorkFolder(), [this](QPrinter& printer) { return PrintChart(printer); });
}

bool CGraphCsvDlg::PrintChart(QPrinter& printer)
{
    // A portrait setting prints this job on landscape A4.
    if (printer.pageLayout().orientation() == QPageLayout::Portrait) {
        // Page and document settings are made before the painter begins, so that they hold for the
        // page it opens. A landscape setting keeps its own paper size.
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    printer.setDocName(QString::fromLatin1(kGraphPrintDocument));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The chart's own paint on the whole page, at the printer's resolution.
    m_chart.Draw(&painter, painter.viewport());
    // Ending the painter completes the job, so its result decides whether the print succeeded.
    return painter.end();
}

// Station 5 gives "GraphNo05_", then fourteen digits of date and time, then ".xlsx", so names made
// in different seconds differ.
QString CGraphCsvDlg::DefaultWorkbookName(const QDateTime& now) const
{
    return QStringLiteral("GraphNo%1_").arg(m_station, 2, 10, QLatin1Char('0')) + now.toString(QStringLiteral("yyyyMMddHHmmss"))
           + QStringLiteral(".xlsx");
}

void CGraphCsvDlg::OnSave()
{
    if (m_filePath.isEmpty())
        return;
    const CBusyWindow busy(this);
    // The configured station folder is used only if it exists as a directory.
    const QString folder =
        m_config && QFileInfo(m_config->m_stationFolder).isDir() ? m_config->m_stationFolder : WorkFolder();
    QString path = QFileDialog::getSaveFileName(this, QString(),
                                                QDir(folder).filePath(DefaultWorkbookName(QDateTime::currentDateTime())),
                                                LoadResString(kExcelFileFilter) + QStringLiteral(" (*.xlsx)"));
    if (!path.isEmpty()) {
        CSaveProgress progress(this);
        const QString failure = SaveWorkbook(path);
        // Ends the progress display before a failure message can come up. An empty string from
        // SaveWorkbook means success.
        progress.Done();
        if (!failure.isEmpty())
            LocalizedMessageBox(MB_ICONERROR, failure);
    }
}

// Describes the shown graph for the workbook writer, from the members OnShowGraph recorded.
CsvGraphReport CGraphCsvDlg::WorkbookReport() const
{
    const CsvChartData& data = m_chartData;
    // The graph as shown, whatever the controls have been set to since.
    CsvGraphReport report;
    report.station = m_station;
    report.chartTitle = data.title;
    report.sheetName = m_graphItemName;
    // A running total needs a counter kind and at least two columns; without it the right axis
    // title below is left empty.
    report.withRunningTotal = IsCounterKind(m_itemKind) && data.columnCount >= 2;
    report.powerFlag = m_itemKind == kCsvPower ? 1 : 0;
    report.timeFormat = QString::fromLatin1(CCsvSlots::LabelFormat(m_graphTimeUnit));
    for (const CsvChartSeries& series : data.series)
        report.seriesTitles << series.title;
    report.axisTitles = {data.axes[CsvChartData::kLeftAxis].title,
                         report.withRunningTotal ? data.axes[CsvChartData::kRightAxis].title : QString()};
    // The report only points to the slots. It has to be used up before m_slots changes or the
    // dialog goes, as SaveWorkbook does by passing it straight to the writer.
    report.timeSlots = &m_slots;
    return report;
}

// Returns the text of the failure, or what the writer returns. If there is no writer or no slots
// have been laid out, it reports that the workbook could not be saved and writes nothing.
QString CGraphCsvDlg::SaveWorkbook(QString& path)
{
    const CsvGraphReportWriter& writer = GetCsvGraphReportWriter();
    if (!writer || m_slots.Empty())
        return LoadResString(kNoWorkbookWriter).arg(path);
    return writer(m_excel, WorkbookReport(), path);
}
