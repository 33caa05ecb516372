/*
 * Runs the dialog that chooses where the logs are saved and, outside folder-only mode, which
 * stations or groups are copied and under what file names. Opening it fills a table with values
 * copied from the model under its lock; one line edit is laid over a clicked file name cell and
 * its text goes back into the table when it loses the focus. OK has the recorder write its waiting
 * lines, turns the ticked rows into a list of copies, runs it and reports what failed. Numbers and
 * names for the plan are read back from the cells, while type and group are asked from the model
 * again.
 */
#include "recorder/CSaveOptionDlg.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/ListColumns.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/WorkFolder.h"
#include "recorder/CLogRecorder.h"
#include "recorder/FormViewItems.h"
#include "recorder/LogFiles.h"
#include "recorder/SaveNames.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Controls of dialog 358.
constexpr int kFolderTitle = 2105;
constexpr int kFolderLabel = 2106;
constexpr int kBrowseButton = 2107;
constexpr int kSubFolderBox = 2111;
constexpr int kList = 2109;
constexpr int kCellEdit = 2531;
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr int kSaveText = 1904;

// The columns: the tick, the number, the name or comment, the file name.
constexpr int kTickColumn = 0;
constexpr int kNumberColumn = 1;
constexpr int kFileColumn = 3;

// The alignment serves the header only, joined with vertical centring; AddRow aligns the cells by
// itself.
struct ListColumn {
    int titleId;
    int width;
    Qt::Alignment alignment;
};
// Both tables must keep the order of the column constants above, because AddRow fills cells 0 to 3
// by index whichever table is in use.
constexpr ListColumn kStationColumns[] = {
    {3706, 50, Qt::AlignHCenter}, {3705, 50, Qt::AlignHCenter}, {3707, 200, Qt::AlignLeft}, {3708, 180, Qt::AlignLeft}};
constexpr ListColumn kGroupColumns[] = {
    {3710, 50, Qt::AlignHCenter}, {3709, 70, Qt::AlignHCenter}, {3711, 180, Qt::AlignLeft}, {3712, 180, Qt::AlignLeft}};

constexpr int kListFontPixels = 16;
// The editor lies a little inside the cell it edits.
constexpr QPoint kEditOffset(2, 1);
constexpr QSize kEditGrowth(2, 2);

// Each of these texts takes one argument: the joined list of failures, or the refused name.
constexpr int kSaveFailedText = 20400;
constexpr int kRefusedNameText = 20401;
// A longer list of failed copies ends with "...".
constexpr int kMaxReportedFailures = 10;

} // namespace

// The user has already been told when this returns false, so a caller only has to stop and needs
// no message of its own.
bool AcceptSaveFileName(const QString& name)
{
    if (CheckSaveFileName(name) == NameProblem::None)
        return true;
    LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kRefusedNameText).arg(name));
    return false;
}

namespace {

// The name and, for a QZ5P, the names of its units.
bool AcceptCopyNames(const QString& name, bool qz5p)
{
    if (!AcceptSaveFileName(name))
        return false;
    // For any other station type the condition is false from the start and only the name itself is
    // checked. The first refused unit name ends the loop, so one message appears rather than one
    // per unit.
    for (int unit = 0; qz5p && unit < StationRecord::kUnits; ++unit) {
        if (!AcceptSaveFileName(UnitFileName(name, unit)))
            return false;
    }
    return true;
}

} // namespace

// m_app is taken from m_context because context has been moved from by then. Members are
// initialised in the order of their declaration, so m_context has to be declared before m_app.
CSaveOptionDlg::CSaveOptionDlg(LogViewContext context, QWidget* parent)
    : CTemplateDialog(kDialogId, parent), m_context(std::move(context)), m_app(m_context.app)
{
    m_workFolder = m_app.WorkFolder();
}

QTableWidget* CSaveOptionDlg::List() const
{
    return Item<QTableWidget>(kList);
}

QLineEdit* CSaveOptionDlg::CellEditor() const
{
    return Item<QLineEdit>(kCellEdit);
}

// The label's text is the chosen folder itself: planning the copies and storing the folder both
// read it from here.
QString CSaveOptionDlg::Folder() const
{
    return GetDlgItemText(this, kFolderLabel);
}

void CSaveOptionDlg::SetFolder(const QString& folder)
{
    SetDlgItemText(this, kFolderLabel, folder);
}

// m_nMode must be set before this runs, since it decides the captions, the columns and the rows.
// The default folder is shown first; only folder-only mode then replaces it, and only when a
// stored folder exists.
void CSaveOptionDlg::OnInitDialog()
{
    SetCaptions();
    ShowItem(this, kSubFolderBox, m_nMode == Groups);
    const QString logFolder = JoinPath(m_workFolder, QLatin1String(kCsvFolder));
    // Neither the result nor a reason is used, so the dialog opens even when this folder cannot be
    // made.
    MakeFolderOneLevel(logFolder, nullptr);
    SetFolder(logFolder);
    OnItemClicked(this, kBrowseButton, [this] { OnBrowse(); });
    if (QLineEdit* editor = CellEditor())
        editor->installEventFilter(this);
    if (m_nMode == FolderOnly) {
        ShrinkToFolderOnly();
        const auto lock = m_app.LockModel();
        if (!m_app.m_saveFolder.isEmpty())
            SetFolder(m_app.m_saveFolder);
        return;
    }
    InitList();
    FillList();
    if (QTableWidget* list = List())
        connect(list, &QTableWidget::cellClicked, this, &CSaveOptionDlg::OnListClick);
}

void CSaveOptionDlg::SetCaptions()
{
    setWindowTitle(LoadResString(kDialogId));
    // These controls use their own id as the id of their string as well.
    for (int id : {kFolderTitle, kBrowseButton, kSubFolderBox})
        SetDlgItemString(this, id, id);
    if (m_nMode != FolderOnly)
        SetDlgItemString(this, kOkButton, kSaveText);
}

// Without the list, the buttons move up to where it began and the dialog
// ends two button heights below that.
void CSaveOptionDlg::ShrinkToFolderOnly()
{
    QWidget* list = GetDlgItem(kList);
    if (!list)
        return;
    list->hide();
    // Hiding a widget leaves its geometry alone, so the top of the list can still be read here.
    const int top = list->geometry().top();
    int buttonHeight = 0;
    for (int id : {kOkButton, kCancelButton}) {
        if (QWidget* button = GetDlgItem(id)) {
            button->move(button->x(), top);
            buttonHeight = button->height();
        }
    }
    // With a list top of 100 and buttons 25 high the dialog becomes 150 high: the row of buttons
    // and the same height again below it. The width stays as it is.
    setFixedHeight(top + 2 * buttonHeight);
}

void CSaveOptionDlg::InitList()
{
    QTableWidget* list = List();
    if (!list)
        return;
    QFont font = list->font();
    font.setPixelSize(kListFontPixels);
    list->setFont(font);
    list->setRowCount(0);
    const bool groups = m_nMode == Groups;
    // The two arrays have the same length and therefore the same type, which lets the conditional
    // yield a reference to an array. With different lengths both would decay to pointers and
    // std::size would not compile.
    const auto& columns = groups ? kGroupColumns : kStationColumns;
    list->setColumnCount(static_cast<int>(std::size(columns)));
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i) {
        auto* header = new QTableWidgetItem(LoadResString(columns[i].titleId));
        header->setTextAlignment(columns[i].alignment | Qt::AlignVCenter);
        list->setHorizontalHeaderItem(i, header);
        SetListColumnWidth(list, i, columns[i].width);
    }
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table's own editors stay off because names are edited in the separate line edit, and
    // only in the file name column.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CSaveOptionDlg::FillList()
{
    if (m_nMode == Groups)
        FillGroupRows();
    else
        FillStationRows();
}

void CSaveOptionDlg::FillStationRows()
{
    // The values are copied out under the lock and the rows added after its release, so the model
    // is not held while widgets are built.
    std::vector<std::pair<int, QString>> stations;
    {
        const auto lock = m_app.LockModel();
        for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
            // The record of unit 0 speaks for the whole station, here as in IsQZ5P and GroupOf.
            const StationRecord& record = m_app.m_stationTable.Record(station, 0);
            if (record.registered)
                stations.emplace_back(station, record.comment);
        }
    }
    for (const auto& [station, comment] : stations)
        AddRow(TwoDigits(station), comment, StationFileName(station));
}

// A group's name is trimmed in the group table itself; a group whose name
// is empty then is not listed.
void CSaveOptionDlg::FillGroupRows()
{
    std::vector<std::pair<int, QString>> groups;
    {
        const auto lock = m_app.LockModel();
        for (int index = 0; index < COrdovaApp::kGroupCount; ++index) {
            QString& name = m_app.m_groups[static_cast<std::size_t>(index)].name;
            name = name.trimmed();
            if (!name.isEmpty())
                groups.emplace_back(index + 1, name);
        }
    }
    // Each group starts with the same pattern; GroupFileName turns it into a name for each station
    // when the copies are planned.
    for (const auto& [group, name] : groups)
        AddRow(TwoDigits(group), name, GroupFilePattern());
}

void CSaveOptionDlg::AddRow(const QString& number, const QString& text, const QString& fileName)
{
    QTableWidget* list = List();
    if (!list)
        return;
    const int row = list->rowCount();
    list->insertRow(row);
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    // Only the mode for all stations starts with every row ticked; otherwise the user picks the
    // rows.
    tick->setCheckState(m_nMode == AllStations ? Qt::Checked : Qt::Unchecked);
    list->setItem(row, kTickColumn, tick);
    // This text is turned back into an integer when the copies are planned, so it must stay a
    // plain number.
    auto* numberItem = new QTableWidgetItem(number);
    numberItem->setTextAlignment(Qt::AlignCenter);
    list->setItem(row, kNumberColumn, numberItem);
    list->setItem(row, kNumberColumn + 1, new QTableWidgetItem(text));
    list->setItem(row, kFileColumn, new QTableWidgetItem(fileName));
}

// A missing list or cell gives an empty string, which toInt reads as 0.
QString CSaveOptionDlg::CellText(int row, int column) const
{
    const QTableWidget* list = List();
    const QTableWidgetItem* item = list ? list->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

std::vector<int> CSaveOptionDlg::TickedRows() const
{
    std::vector<int> rows;
    const QTableWidget* list = List();
    for (int row = 0; list && row < list->rowCount(); ++row) {
        const QTableWidgetItem* tick = list->item(row, kTickColumn);
        if (tick && tick->checkState() == Qt::Checked)
            rows.push_back(row);
    }
    return rows;
}

// --- Handlers ---------------------------------------------------------------------------

void CSaveOptionDlg::OnBrowse()
{
    const QString chosen = ChooseFolder(m_context, this, Folder());
    if (!chosen.isEmpty())
        SetFolder(chosen);
}

void CSaveOptionDlg::OnListClick(int row, int column)
{
    // OnEditKillFocus writes to the cell these two members name, so an open edit must be stored
    // before they change. The focus leaves the editor on the mouse press, while cellClicked comes
    // with the release.
    m_nEditItem = row;
    m_nEditColumn = column;
    BeginCellEdit();
}

void CSaveOptionDlg::BeginCellEdit()
{
    QLineEdit* editor = CellEditor();
    QTableWidget* list = List();
    if (!editor || !list || m_nEditItem < 0 || m_nEditColumn < 0)
        return;
    editor->setText(CellText(m_nEditItem, m_nEditColumn));
    const QTableWidgetItem* item = list->item(m_nEditItem, m_nEditColumn);
    QRect cell = item ? list->visualItemRect(item) : QRect();
    // The cell's rectangle is relative to the viewport, but the editor is placed in the dialog. A
    // cell at (100, 40) in a viewport that lies at (10, 60) puts the editor at (112, 101), offset
    // included.
    cell.moveTopLeft(list->viewport()->mapTo(this, cell.topLeft()) + kEditOffset);
    cell.setSize(cell.size() + kEditGrowth);
    editor->setGeometry(cell);
    // A click on another column only hides the editor; the hidden editor then keeps that cell's
    // text from being written back.
    if (m_nEditColumn != kFileColumn || !list->isEnabled()) {
        editor->hide();
        return;
    }
    editor->show();
    editor->selectAll();
    editor->raise();
    editor->setFocus();
}

// Visibility marks an open edit. A call without one changes nothing, so OnBnClickedOk can call
// this whether or not the focus has already left the editor.
void CSaveOptionDlg::OnEditKillFocus()
{
    QLineEdit* editor = CellEditor();
    QTableWidget* list = List();
    if (!editor || !editor->isVisible())
        return;
    if (list && m_nEditItem >= 0 && m_nEditColumn >= 0) {
        if (QTableWidgetItem* item = list->item(m_nEditItem, m_nEditColumn))
            item->setText(editor->text());
    }
    editor->hide();
}

bool CSaveOptionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CellEditor() && event->type() == QEvent::FocusOut)
        OnEditKillFocus();
    // The focus-out event is handed on rather than consumed, because the line edit has handling of
    // its own to do for it.
    return CTemplateDialog::eventFilter(watched, event);
}

void CSaveOptionDlg::OnOK()
{
    OnBnClickedOk();
}

void CSaveOptionDlg::OnBnClickedOk()
{
    if (m_nMode == FolderOnly) {
        const QString folder = Folder();
        const auto lock = m_app.LockModel();
        m_app.m_saveFolder = folder;
        EndDialog(IDOK);
        return;
    }
    // A name still being edited counts as typed.
    OnEditKillFocus();
    // Lines that waited for room go into the logs before they are copied.
    if (m_context.recorder)
        m_context.recorder->WriteKeptLines();
    std::vector<LogCopy> copies;
    std::vector<CopyFailure> failures;
    const bool planned =
        m_nMode == Groups ? PlanGroupCopies(copies, failures) : PlanStationCopies(copies);
    // A refused name returns to the open dialog with nothing copied, and the partly filled list is
    // dropped.
    if (!planned)
        return;
    const std::vector<CopyFailure> copyFailures = CopyLogs(copies);
    // Folders that could not be made come before failed copies, which matters because the report
    // is cut after a fixed number. Failures do not keep the dialog open: it still ends with IDOK.
    failures.insert(failures.end(), copyFailures.begin(), copyFailures.end());
    ReportFailures(failures);
    EndDialog(IDOK);
}

// --- Saving -----------------------------------------------------------------------------

bool CSaveOptionDlg::IsQZ5P(int station) const
{
    const auto lock = m_app.LockModel();
    // The range check comes first because the number comes from cell text in one caller; a number
    // that is no station counts as not being a QZ5P and never reaches the table.
    return StationTable::IsStation(station) && m_app.m_stationTable.Record(station, 0).type == StationType::QZ5P;
}

// There is no range check here, so pass only numbers from kFirstStation to kLastStation.
// PlanGroupCopies takes a negative result as belonging to no group.
int CSaveOptionDlg::GroupOf(int station) const
{
    const auto lock = m_app.LockModel();
    return m_app.m_stationTable.Record(station, 0).group;
}

// Every name is checked before anything is written: a refused name leaves
// the dialog open to correct it.
bool CSaveOptionDlg::PlanStationCopies(std::vector<LogCopy>& copies)
{
    const QString folder = Folder();
    for (int row : TickedRows()) {
        const int station = CellText(row, kNumberColumn).toInt();
        const QString name = CellText(row, kFileColumn);
        const bool qz5p = IsQZ5P(station);
        if (!AcceptCopyNames(name, qz5p))
            return false;
        const std::vector<LogCopy> stationCopies = StationCopies(m_workFolder, station, qz5p, folder, name);
        copies.insert(copies.end(), stationCopies.begin(), stationCopies.end());
    }
    return true;
}

// Works in two passes: the first settles and checks every name, the second makes folders and lists
// the copies. A refused name therefore leaves no folder behind. Folders that cannot be made go
// into failures and do not turn the result to false.
bool CSaveOptionDlg::PlanGroupCopies(std::vector<LogCopy>& copies, std::vector<CopyFailure>& failures)
{
    struct StationPlan {
        int station;
        QString folder;
        QString name;
        bool qz5p;
    };
    const std::vector<int> ticked = TickedRows();
    const bool subFolders = IsDlgButtonChecked(this, kSubFolderBox);
    std::vector<StationPlan> plans;
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const int group = GroupOf(station);
        // Finds the ticked row of the station's group: group 2 matches the row numbered 3. A
        // station has one group, so it is planned at most once.
        const auto row = std::find_if(ticked.begin(), ticked.end(), [&](int r) {
            return group >= 0 && CellText(r, kNumberColumn).toInt() == group + 1;
        });
        if (row == ticked.end())
            continue;
        QString folder = Folder();
        // The sub-folder is named after the group as the list shows it, cleaned for use as a
        // folder name.
        if (subFolders)
            folder = JoinPath(folder, CleanFolderName(CellText(*row, kNumberColumn + 1)));
        const bool qz5p = IsQZ5P(station);
        const QString name = GroupFileName(CellText(*row, kFileColumn), station);
        if (!AcceptCopyNames(name, qz5p))
            return false;
        plans.push_back({station, folder, name, qz5p});
    }
    for (const StationPlan& plan : plans) {
        QString reason;
        // This runs once per station, even where stations share a folder. If the folder of a group
        // with three stations cannot be made, their copies are skipped and the folder is reported
        // three times.
        if (!MakeFolderOneLevel(plan.folder, &reason)) {
            failures.push_back({plan.folder, reason});
            continue;
        }
        const std::vector<LogCopy> stationCopies =
            StationCopies(m_workFolder, plan.station, plan.qz5p, plan.folder, plan.name);
        copies.insert(copies.end(), stationCopies.begin(), stationCopies.end());
    }
    return true;
}

void CSaveOptionDlg::ReportFailures(const std::vector<CopyFailure>& failures)
{
    if (failures.empty())
        return;
    QStringList lines;
    for (const CopyFailure& failure : failures) {
        // With twelve failures the message shows the first ten and then the dots, eleven lines in
        // all.
        if (lines.size() == kMaxReportedFailures) {
            lines.append(QStringLiteral("..."));
            break;
        }
        // The reason is preferred; the bare target stands in only when no reason was given.
        lines.append(failure.reason.isEmpty() ? failure.target : failure.reason);
    }
    LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, LoadResString(kSaveFailedText).arg(lines.join(u'\n')));
}
