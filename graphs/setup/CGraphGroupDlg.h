#pragma once

#include "model/COrdovaApp.h"
#include "platform/CLblStNo.h"
#include "config/CSettingsDialog.h"

#include <array>

class CGraphConfig;
class QAbstractButton;
class QLineEdit;

// The group picker "グラフ表示グループ選択": per group its name and up to ten
// member stations coloured by type. A group can be marked when it has a
// registered member, as the display setup lists it. After OK m_groups
// holds the marked group numbers in ascending order, then zeros.
class CGraphGroupDlg : public CSettingsDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 421;
    static constexpr int kGroups = COrdovaApp::kGroupCount;
    static constexpr int kMembersPerRow = 10;
    static constexpr int kFirstGroupBox = 1060;   // group g is 1059 + g
    static constexpr int kFirstNameEdit = 1176;
    static constexpr int kFirstMemberLabel = 1192;
    static constexpr int kApplyNamesButton = 1374;
    static constexpr int kMaxNameLength = 64;

    CGraphGroupDlg(COrdovaApp& app, const CGraphConfig& config, QWidget* parent = nullptr);

    // Copies the names into the group table and writes the station and group
    // sections of Terminal.ini.
    void OnApplyNames();

    std::array<QAbstractButton*, kGroups> m_groupButtons{};
    std::array<QLineEdit*, kGroups> m_nameEdits{};
    std::array<int, kGroups> m_groups{};
    int m_groupCount = 0;
    std::array<CLblStNo, kGroups * kMembersPerRow> m_memberLabels;
    // The group (1..16) marked when the dialog opens; 0 for none.
    int m_preselectedGroup = 0;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillMembers();

    COrdovaApp& m_app;
    const CGraphConfig& m_config;
    // The station of each member label; 0 for an empty one.
    std::array<int, kGroups * kMembersPerRow> m_labelStations{};
};
