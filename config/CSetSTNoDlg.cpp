/*
 * Runs one grid of station buttons for two jobs, chosen by m_mode: registering stations, or
 * picking the members of a group. OnInitDialog loads types and comments through SourceEdits, and
 * InitChecks then sets the ticks and disables what the picker may not offer. Until OK the buttons
 * themselves hold the state; CurrentPicks and ShownEdits read it back for ApplySelection. The
 * caller must set m_mode, m_group and m_pStations before the dialog is shown, as the setup depends
 * on them.
 */
#include "config/CSetSTNoDlg.h"

#include "config/StationTypeColors.h"
#include "config/TerminalIniText.h"
#include "model/COrdovaApp.h"
#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QEvent>

namespace {

constexpr int kTooManyMembersString = 3600;

size_t Slot(int station)
{
    return static_cast<size_t>(station);
}

} // namespace

CSetSTNoDlg::CSetSTNoDlg(COrdovaApp& app, QWidget* parent)
    : CSettingsDialog(kTemplate, parent)
    , m_app(app)
{
}

// The caller's working copy wins over the station table, so the picker sees changes that are not
// stored yet. The result is a copy by value: editing it changes neither source.
StationEdits CSetSTNoDlg::SourceEdits() const
{
    return m_pStations ? *m_pStations : CopyStationEdits(m_app);
}

void CSetSTNoDlg::OnInitDialog()
{
    for (int d = 0; d < kDecadeCount; ++d) {
        m_decades[Slot(d)] = Item<QAbstractButton>(kFirstDecade + d);
        if (m_decades[Slot(d)])
            connect(m_decades[Slot(d)], &QAbstractButton::clicked, this, [this, d] { OnDecade(d); });
    }
    PaintStationLegend(this);
    const StationEdits edits = SourceEdits();
    // Slot 0 is loaded too, so that ShownEdits can return an entry for the whole range; the tool
    // tip filter is for real stations only. Station 42 uses control 1076 + 42 = 1118.
    for (int s = 0; s < kStationSlots; ++s) {
        CChkSTNo& button = m_buttons[Slot(s)];
        button.m_station = s;
        button.Attach(Item<QAbstractButton>(kFirstButton + s));
        // UpdateTypeLabel is given no type, so m_type has to be set before it is called.
        button.m_type = edits[Slot(s)].type;
        button.UpdateTypeLabel();
        button.SetComment(edits[Slot(s)].comment);
        button.m_typeMenu = 1;
        if (button.Button() && s >= StationTable::kFirstStation)
            button.Button()->installEventFilter(this);
    }
    InitChecks();
    if (IsPollingRunning(m_app))
        ShowReadOnly();
}

void CSetSTNoDlg::InitChecks()
{
    const StationPicks picks = InitialStationPicks(m_mode, m_group, RegisteredStations(m_app), SourceEdits());
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        CChkSTNo& button = m_buttons[Slot(s)];
        button.SetTicked(picks[Slot(s)].ticked);
        // Buttons are only ever disabled here, and only in the member picker. CurrentPicks later
        // reads this state back as the enabled flag of the pick.
        if (m_mode == StationDialogMode::MemberPicker && button.Button() && !picks[Slot(s)].enabled)
            button.Button()->setEnabled(false);
    }
    if (m_mode != StationDialogMode::MemberPicker)
        return;
    for (int d = 0; d < kDecadeCount; ++d)
        if (m_decades[Slot(d)] && !IsDecadeEnabled(picks, d))
            m_decades[Slot(d)]->setEnabled(false);
}

// Only shows the state: what polls uses the stations as they are.
void CSetSTNoDlg::ShowReadOnly()
{
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s)
        if (QAbstractButton* button = m_buttons[Slot(s)].Button())
            button->setEnabled(false);
    for (QAbstractButton* decade : m_decades)
        if (decade)
            decade->setEnabled(false);
    // OK goes with the station buttons: while they are disabled, CurrentPicks would report no
    // station as enabled.
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(false);
}

StationPicks CSetSTNoDlg::CurrentPicks() const
{
    StationPicks picks{};
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const CChkSTNo& button = m_buttons[Slot(s)];
        picks[Slot(s)] = {button.m_ticked != 0, button.Button() && button.Button()->isEnabled()};
    }
    return picks;
}

StationEdits CSetSTNoDlg::ShownEdits() const
{
    StationEdits shown;
    // The buttons know no group, so the entries carry kNoGroup. Membership has to come from the
    // picks and, in the member picker, from the SourceEdits copy.
    for (int s = 0; s < kStationSlots; ++s)
        shown[Slot(s)] = {m_buttons[Slot(s)].m_type, StationRecord::kNoGroup, m_buttons[Slot(s)].m_comment};
    return shown;
}

void CSetSTNoDlg::OnDecade(int decade)
{
    StationPicks picks = CurrentPicks();
    // The click has already toggled the button, so isChecked gives the new state for the decade.
    // The pointer is not null here, since only existing buttons were connected.
    SetDecadeTicked(picks, decade, m_decades[Slot(decade)]->isChecked());
    const StationRange range = DecadeStations(decade);
    for (int s = range.first; s <= range.last; ++s)
        m_buttons[Slot(s)].SetTicked(picks[Slot(s)].ticked);
}

void CSetSTNoDlg::ApplySelection()
{
    const StationPicks picks = CurrentPicks();
    if (m_mode == StationDialogMode::Registration) {
        if (!ApplyRegistration(m_app, picks, ShownEdits()))
            ReportFileNotWritten();
        return;
    }
    // The picks are applied to a local copy, which replaces the source only on success; when there
    // are too many members, the caller's working copy or the station table stays as it was.
    StationEdits copy = SourceEdits();
    if (!ApplyMemberPicks(copy, m_group, picks, ShownEdits())) {
        AppMessageBox(LoadResString(kTooManyMembersString), MB_OK | MB_ICONHAND);
        return;
    }
    if (m_pStations)
        *m_pStations = copy;
    else
        StoreStationEdits(m_app, copy);
}

void CSetSTNoDlg::OnOK()
{
    // Checked before ApplySelection, so that a refused comment leaves the station table and the
    // file untouched.
    if (m_mode == StationDialogMode::Registration && !CommentsWritable())
        return;
    ApplySelection();
    EndDialog(IDOK);
}

// Registration writes every comment again; a comment read in another
// interface language may hold what the file's code page now lacks. The
// dialog stays open on that station, whose comment can be changed.
bool CSetSTNoDlg::CommentsWritable()
{
    // Stops at the lowest station whose comment does not fit; further ones show up at the next OK.
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const CChkSTNo& button = m_buttons[Slot(s)];
        if (TerminalIniHolds(button.m_comment))
            continue;
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, UnwritableTextMessage(button.m_comment));
        if (button.Button())
            button.Button()->setFocus();
        return false;
    }
    return true;
}

// The tool tip is made when it is asked for, so that it follows type and
// comment changes.
bool CSetSTNoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s)
            if (watched == m_buttons[Slot(s)].Button())
                m_buttons[Slot(s)].Button()->setToolTip(m_buttons[Slot(s)].ToolTipText());
    return CSettingsDialog::eventFilter(watched, event);
}
