/*
 * Shows the groups with their names and member stations, lets both be edited, and stores them
 * together after a check. OnInitDialog copies the stations into m_stations, and RefreshMembers
 * draws the cells from that copy but takes the names from the model. OnPickMembers lends
 * m_stations to the station numbers dialog by pointer and redraws when it returns. OnApply checks
 * names and members before storing them, and OnOK closes the dialog only when m_applied says that
 * this went through.
 */
#include "config/CSetGroupDlg.h"

#include "config/CSetSTNoDlg.h"
#include "config/StationTypeColors.h"
#include "config/StationTypeStyles.h"
#include "config/TerminalIniText.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CCodePageLimitValidator.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kGroupLabelString = 1060;
constexpr int kNoStation = 0;

size_t At(int i)
{
    return static_cast<size_t>(i);
}

} // namespace

CSetGroupDlg::CSetGroupDlg(COrdovaApp& app, QWidget* parent)
    : CSettingsDialog(kTemplate, parent)
    , m_app(app)
{
}

void CSetGroupDlg::OnInitDialog()
{
    for (int g = 0; g < kGroupRows; ++g) {
        m_rowLabels[At(g)] = Item<QLabel>(kFirstRowLabel + g);
        m_nameEdits[At(g)] = Item<QLineEdit>(kFirstNameEdit + g);
        m_pickButtons[At(g)] = Item<QAbstractButton>(kFirstPickButton + g);
        LimitEditBytes(m_nameEdits[At(g)], kTerminalIniTextBytes, kSystemCodePage);
        SetDlgItemText(this, kFirstRowLabel + g,
                       LoadResString(kGroupLabelString) + QString::number(g + 1) + QLatin1Char(':'));
        if (m_pickButtons[At(g)])
            connect(m_pickButtons[At(g)], &QAbstractButton::clicked, this,
                    [this, g] { OnPickMembers(kFirstPickButton + g); });
    }
    if (auto* apply = Item<QAbstractButton>(kApplyButton))
        connect(apply, &QAbstractButton::clicked, this, [this] { OnApply(); });
    PaintStationLegend(this);
    for (int i = 0; i < kCellCount; ++i) {
        m_cells[At(i)].Attach(Item<QLabel>(kFirstCell + i), i);
        // Tool tip events go to the label, not to the dialog, so eventFilter has to be installed
        // on it.
        if (QLabel* label = m_cells[At(i)].Label())
            label->installEventFilter(this);
    }
    // The copy must be made before RefreshMembers, which reads the members, types and comments
    // from m_stations.
    m_stations = CopyStationEdits(m_app);
    RefreshMembers();

    const bool editable = !IsPollingRunning(m_app);
    for (int g = 0; g < kGroupRows; ++g) {
        if (m_nameEdits[At(g)])
            m_nameEdits[At(g)]->setEnabled(editable);
        if (m_pickButtons[At(g)])
            m_pickButtons[At(g)]->setEnabled(editable);
    }
    for (int id : {static_cast<int>(IDOK), kApplyButton})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(editable);
}

// A row holds ten members; a hand-edited Terminal.ini may give a group more,
// and the row then shows its ten lowest stations.
void CSetGroupDlg::RefreshMembers()
{
    const GroupNames names = CopyGroupNames(m_app);
    for (int g = 0; g < kGroupRows; ++g)
        SetLimitedEditText(m_nameEdits[At(g)], names[At(g)]);
    // All cells are emptied first, because the loop below touches only cells that have a member:
    // when a group shrinks from five members to three, cells four and five would otherwise keep
    // their old stations.
    for (int i = 0; i < kCellCount; ++i)
        ShowMember(m_cells[At(i)], kNoStation);
    const GroupRowMembers rows = MembersOfRows(m_stations);
    // With ten cells to a row, member k = 3 of row g = 2 goes into cell 2 * 10 + 3 = 23, which is
    // control 1192 + 23 = 1215.
    for (int g = 0; g < kGroupRows; ++g)
        for (size_t k = 0; k < rows[At(g)].size(); ++k)
            ShowMember(m_cells[At(g) * kMaxGroupMembers + k], rows[At(g)][k]);
}

void CSetGroupDlg::ShowMember(CLblStNo& cell, int station)
{
    // Recorded for eventFilter, which finds the station by the cell's m_index; it is set before
    // the early return so that an emptied cell forgets its station.
    m_cellStations[At(cell.m_index)] = station;
    if (station == kNoStation) {
        cell.SetWindowText(QString());
        PaintStationType(cell.Label(), StationType::QZ6C);
        return;
    }
    const StationEdit& edit = m_stations[At(station)];
    // Two digits with a leading zero: station 7 is shown as "07".
    cell.SetWindowText(QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0')));
    if (QLabel* label = cell.Label()) {
        QFont font = label->font();
        // Bold marks a station that has a comment. The weight is set both ways, since the cell may
        // have shown another station before.
        font.setWeight(edit.comment.isEmpty() ? QFont::Normal : QFont::Bold);
        cell.SetFont(font);
    }
    PaintStationType(cell.Label(), edit.type);
}

GroupNames CSetGroupDlg::TypedNames() const
{
    GroupNames names;
    for (int g = 0; g < kGroupRows; ++g)
        if (const QLineEdit* edit = m_nameEdits[At(g)])
            names[At(g)] = edit->text();
    return names;
}

// The names typed so far go into the group table first, so that they are
// shown again afterwards, also when the picker or this dialog is cancelled.
void CSetGroupDlg::OnPickMembers(int id)
{
    StoreGroupNames(m_app, TypedNames());
    CSetSTNoDlg picker(m_app, this);
    picker.m_mode = StationDialogMode::MemberPicker;
    // The pick buttons are numbered in row order, so id 1354 means group index 1354 - 1352 = 2.
    picker.m_group = id - kFirstPickButton;
    picker.m_pStations = &m_stations;
    picker.DoModal();
    RefreshMembers();
}

void CSetGroupDlg::OnApply()
{
    // Cleared first, so that a check that fails now cannot leave the 1 of an earlier Apply for
    // OnOK to find.
    m_applied = 0;
    const GroupNames names = TypedNames();
    const GroupCheck check = CheckGroups(names, m_stations);
    if (check.problem != GroupCheck::None) {
        AppMessageBox(GroupCheckMessage(check), GroupCheckBoxStyle(check));
        ShowGroupOf(check);
        return;
    }
    // A failed file write is reported but still counts as applied, so OnOK closes the dialog after
    // the message.
    if (!StoreGroups(m_app, names, m_stations))
        ReportFileNotWritten();
    m_applied = 1;
}

// The message names no group: the focus goes to the row it is about.
void CSetGroupDlg::ShowGroupOf(const GroupCheck& check)
{
    if (check.group < 0 || check.group >= kGroupRows)
        return;
    // Too many members can only be put right through the pick button; for the other problems the
    // name is selected, so that typing replaces it.
    if (check.problem == GroupCheck::TooManyMembers) {
        if (QAbstractButton* pick = m_pickButtons[At(check.group)])
            pick->setFocus();
        return;
    }
    if (QLineEdit* edit = m_nameEdits[At(check.group)]) {
        edit->setFocus();
        edit->selectAll();
    }
}

void CSetGroupDlg::OnOK()
{
    OnApply();
    if (m_applied == 1)
        EndDialog(IDOK);
}

// An empty cell has no tool tip; one with a station names its type, ":" and
// its comment as the working copy holds them, the colon also when there is
// no comment (unlike the station buttons).
bool CSetGroupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        for (CLblStNo& cell : m_cells)
            if (watched == cell.Label()) {
                const int station = m_cellStations[At(cell.m_index)];
                // For an empty cell this refers to slot 0, which exists in the working copy but is
                // not used for the text.
                const StationEdit& edit = m_stations[At(station)];
                cell.m_tipText = station == kNoStation ? QString() : StationTypeLabel(edit.type) + QLatin1Char(':') + edit.comment;
                cell.Label()->setToolTip(cell.m_tipText);
            }
    // The tip is set before the event is passed on, so the label shows the current text.
    return CSettingsDialog::eventFilter(watched, event);
}
