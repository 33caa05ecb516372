#pragma once

#include "config/CSettingsDialog.h"
#include "config/GroupSettings.h"
#include "platform/CLblStNo.h"

#include <QLabel>
#include <array>

class COrdovaApp;
class QAbstractButton;
class QLineEdit;

// The group settings dialog: per group its name and up to ten member cells
// coloured by the members' types, and a button that picks the members in the
// station numbers dialog. Members, types and comments change in a working
// copy until Apply or OK checks the names and stores everything in the model
// and in Terminal.ini; a check that fails puts the focus on its group's row.
// The name edits take what Terminal.ini reads back whole. While anything
// polls it only shows the groups. Escape does not close it.
class CSetGroupDlg : public CSettingsDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 315;
    static constexpr int kFirstRowLabel = 1060;
    static constexpr int kFirstNameEdit = 1176;
    static constexpr int kFirstCell = 1192;        // cell 1192 + 10 g + k: member k of group g
    static constexpr int kFirstPickButton = 1352;
    static constexpr int kApplyButton = 1374;
    static constexpr int kCellCount = kGroupRows * kMaxGroupMembers;

    explicit CSetGroupDlg(COrdovaApp& app, QWidget* parent = nullptr);

    std::array<QLabel*, kGroupRows> m_rowLabels{};
    std::array<QLineEdit*, kGroupRows> m_nameEdits{};
    std::array<QAbstractButton*, kGroupRows> m_pickButtons{};
    std::array<CLblStNo, kCellCount> m_cells;
    StationEdits m_stations;   // working copy of stations 0..99
    int m_applied = 0;         // 1 when the last Apply stored everything

    void RefreshMembers();
    void OnPickMembers(int id);
    void OnApply();

protected:
    void OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GroupNames TypedNames() const;
    void ShowGroupOf(const GroupCheck& check);
    void ShowMember(CLblStNo& cell, int station);

    COrdovaApp& m_app;
    std::array<int, kCellCount> m_cellStations{};   // 0: the cell is empty
};
