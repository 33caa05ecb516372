/*
 * Lets the user tick stations singly or by decade and turns the ticks into terminals for a graph.
 * The caller sets the kind, item and preselected station before the dialog opens, because
 * OnInitDialog uses them to enable and tick the boxes. After OK the caller asks CollectStations
 * for the result, which combines the ticks with the station types then in the model.
 */
#include "graphs/setup/CGraphSTNoDlg.h"

#include "config/StationPicks.h"
#include "config/StationTypeColors.h"
#include "graphs/data/GraphChoices.h"
#include "graphs/data/UnitKinds.h"
#include "model/COrdovaApp.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QEvent>

namespace {

constexpr int kTitleString = 10277;  // "グラフ表示局番選択"
constexpr int kStationsBox = 1371;

size_t Slot(int station)
{
    return static_cast<size_t>(station);
}

} // namespace

CGraphSTNoDlg::CGraphSTNoDlg(COrdovaApp& app, QWidget* parent)
    : CSettingsDialog(kTemplate, parent)
    , m_app(app)
{
}

void CGraphSTNoDlg::OnInitDialog()
{
    setWindowTitle(LoadResString(kTitleString));
    SetDlgItemText(this, kStationsBox, QString());
    PaintStationLegend(this);
    for (int d = 0; d < kDecadeCount; ++d) {
        m_decadeButtons[Slot(d)] = Item<QAbstractButton>(kFirstDecade + d);
        if (m_decadeButtons[Slot(d)])
            connect(m_decadeButtons[Slot(d)], &QAbstractButton::clicked, this, [this, d] { OnDecadeClicked(d); });
    }
    const StationEdits stations = CopyStationEdits(m_app);
    for (int s = 0; s < StationTable::kStationsPerUnit; ++s) {
        CChkSTNo& box = m_stations[Slot(s)];
        box.m_station = s;
        box.Attach(Item<QAbstractButton>(kFirstStationBox + s));
        box.m_type = stations[Slot(s)].type;
        box.UpdateTypeLabel();
        box.SetComment(stations[Slot(s)].comment);
        // Slot 0 is no station: it gets its data like the others but is neither enabled by type
        // nor given a tool tip filter.
        if (s < StationTable::kFirstStation || !box.Button())
            continue;
        box.SetTicked(false);
        // The type must already be set here, since it decides together with the kind and item
        // whether the station can be ticked.
        box.Button()->setEnabled(IsStationPickable(box.m_type, m_kind, m_item));
        box.Button()->installEventFilter(this);
    }
    if (StationTable::IsStation(m_preselectedStation))
        m_stations[Slot(m_preselectedStation)].SetTicked(true);
}

void CGraphSTNoDlg::OnDecadeClicked(int decade)
{
    const bool ticked = m_decadeButtons[Slot(decade)] && m_decadeButtons[Slot(decade)]->isChecked();
    const StationRange range = DecadeStations(decade);
    for (int s = range.first; s <= range.last; ++s) {
        CChkSTNo& box = m_stations[Slot(s)];
        // Disabled boxes are passed over, so a decade toggle cannot tick a station that the graph
        // kind rules out.
        if (box.Button() && box.Button()->isEnabled())
            box.SetTicked(ticked);
    }
}

std::vector<int> CGraphSTNoDlg::CollectStations(int item) const
{
    std::array<bool, StationTable::kStationsPerUnit> marked{};
    std::array<int, StationTable::kStationsPerUnit> types{};
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        // The tick is read from the box object, a member of this dialog, so it can still be read
        // after the dialog has closed.
        marked[Slot(s)] = m_stations[Slot(s)].m_ticked != 0;
        auto lock = m_app.LockModel();
        types[Slot(s)] = m_app.m_stationTable[s].type;
    }
    // The leading :: is needed because the member function of the same name hides the free one.
    return ::CollectStations(marked, types, UnitKindsOf(m_app), item);
}

// The tool tip is made when it is asked for.
bool CGraphSTNoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s)
            if (watched == m_stations[Slot(s)].Button())
                m_stations[Slot(s)].Button()->setToolTip(m_stations[Slot(s)].ToolTipText());
    return CSettingsDialog::eventFilter(watched, event);
}
