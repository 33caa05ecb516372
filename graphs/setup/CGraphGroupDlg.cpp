/*
 * Shows each group's name and members, lets the user mark groups and rename them, and hands the
 * marks back in m_groups. OnInitDialog copies model data, fills the widgets and then decides which
 * groups can be marked. FillMembers records in m_labelStations which station each label shows, and
 * eventFilter uses that record to build a tool tip when one is asked for. Marks are collected on
 * OK, while edited names are stored by OnApplyNames.
 */
#include "graphs/setup/CGraphGroupDlg.h"

#include "config/StationPicks.h"
#include "config/StationTypeColors.h"
#include "config/StationTypeStyles.h"
#include "config/TerminalIni.h"
#include "graphs/data/GraphChoices.h"
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kTitleString = 10278;       // "グラフ表示グループ選択"
constexpr int kGroupLabelString = 1060;   // "グループ"

size_t At(int index)
{
    return static_cast<size_t>(index);
}

} // namespace

CGraphGroupDlg::CGraphGroupDlg(COrdovaApp& app, const CGraphConfig& config, QWidget* parent)
    : CSettingsDialog(kTemplate, parent)
    , m_app(app)
    , m_config(config)
{
    if (auto* apply = Item<QAbstractButton>(kApplyNamesButton))
        connect(apply, &QAbstractButton::clicked, this, &CGraphGroupDlg::OnApplyNames);
}

void CGraphGroupDlg::OnInitDialog()
{
    setWindowTitle(LoadResString(kTitleString));
    PaintStationLegend(this);
    std::array<QString, kGroups> names;
    {
        // The names are copied in a scope of their own so that the model lock is released before
        // the widgets are touched.
        auto lock = m_app.LockModel();
        for (int g = 0; g < kGroups; ++g)
            names[At(g)] = m_app.m_groups[At(g)].name;
    }
    for (int g = 0; g < kGroups; ++g) {
        m_groupButtons[At(g)] = Item<QAbstractButton>(kFirstGroupBox + g);
        if (m_groupButtons[At(g)])
            m_groupButtons[At(g)]->setText(LoadResString(kGroupLabelString) + QString::number(g + 1) + QLatin1Char(':'));
        m_nameEdits[At(g)] = Item<QLineEdit>(kFirstNameEdit + g);
        if (m_nameEdits[At(g)]) {
            m_nameEdits[At(g)]->setMaxLength(kMaxNameLength);
            m_nameEdits[At(g)]->setText(names[At(g)]);
        }
    }
    for (int i = 0; i < static_cast<int>(m_memberLabels.size()); ++i) {
        m_memberLabels[At(i)].Attach(Item<QLabel>(kFirstMemberLabel + i), i);
        if (QLabel* label = m_memberLabels[At(i)].Label())
            label->installEventFilter(this);
    }
    // This needs the labels attached above, because it writes text, font and colour through them.
    FillMembers();
    const auto pickable = GroupsWithRegisteredMember(m_config);
    for (int g = 0; g < kGroups; ++g)
        if (QAbstractButton* box = m_groupButtons[At(g)]) {
            box->setEnabled(pickable[At(g)]);
            // m_preselectedGroup counts from 1, so 0 matches no box. A group that cannot be marked
            // stays unmarked even when it was preselected.
            box->setChecked(g + 1 == m_preselectedGroup && pickable[At(g)]);
        }
}

// Each group's members in station order, at most ten of them, bold when the
// station has a comment.
void CGraphGroupDlg::FillMembers()
{
    const StationEdits stations = CopyStationEdits(m_app);
    std::array<int, kGroups> used{};
    m_labelStations.fill(0);
    for (CLblStNo& label : m_memberLabels) {
        label.SetWindowText(QString());
        PaintStationType(label.Label(), StationType::QZ6C);
    }
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const int g = stations[At(s)].group;
        // Stations whose group number is outside the table are left out, and so is the eleventh
        // and any later member of a full row.
        if (g < 0 || g >= kGroups || used[At(g)] >= kMembersPerRow)
            continue;
        // Row g starts at label g * 10. The third member of the second row (g = 1, two used) gets
        // 1 * 10 + 2 = 12, and the count then becomes 3.
        const int index = g * kMembersPerRow + used[At(g)]++;
        CLblStNo& label = m_memberLabels[At(index)];
        m_labelStations[At(index)] = s;
        label.SetWindowText(QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')));
        if (QLabel* widget = label.Label()) {
            QFont font = widget->font();
            font.setWeight(stations[At(s)].comment.isEmpty() ? QFont::Normal : QFont::Bold);
            label.SetFont(font);
        }
        PaintStationType(label.Label(), stations[At(s)].type);
    }
}

void CGraphGroupDlg::OnOK()
{
    // Clearing first keeps marks of an earlier OK from remaining behind the new ones. With groups
    // 2 and 5 marked the array becomes 2, 5, 0 and so on, and the count 2.
    m_groups.fill(0);
    m_groupCount = 0;
    for (int g = 0; g < kGroups; ++g)
        if (m_groupButtons[At(g)] && m_groupButtons[At(g)]->isChecked())
            m_groups[At(m_groupCount++)] = g + 1;
    CSettingsDialog::OnOK();
}

void CGraphGroupDlg::OnApplyNames()
{
    {
        auto lock = m_app.LockModel();
        for (int g = 0; g < kGroups; ++g)
            if (m_nameEdits[At(g)])
                m_app.m_groups[At(g)].name = m_nameEdits[At(g)]->text();
    }
    // The sections are written after the block above has released the lock, so the new names are
    // already in the group table.
    SaveTerminalTypes(m_app);
    SaveStationGroups(m_app);
}

bool CGraphGroupDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The tip is set before the base class handles the event. Reading the station now shows its
    // current type and comment, and a label without a station gets an empty tip.
    if (event->type() == QEvent::ToolTip)
        for (int i = 0; i < static_cast<int>(m_memberLabels.size()); ++i) {
            CLblStNo& label = m_memberLabels[At(i)];
            if (watched != label.Label())
                continue;
            const int station = m_labelStations[At(i)];
            QString tip;
            if (station != 0) {
                const StationEdits stations = CopyStationEdits(m_app);
                tip = StationToolTip(StationTypeLabel(stations[At(station)].type), stations[At(station)].comment);
            }
            label.m_tipText = tip;
            label.Label()->setToolTip(tip);
        }
    return CSettingsDialog::eventFilter(watched, event);
}
