#pragma once

#include "config/CChkSTNo.h"
#include "config/StationPicks.h"
#include "config/CSettingsDialog.h"

#include <array>

class COrdovaApp;
class QAbstractButton;

// The station numbers dialog: a button per station 01..99, coloured by type,
// with the type menu on a right click. In registration mode the ticks say
// which stations are connected, and OK stores them with the types and
// comments in the station table and in Terminal.ini. In member-picker mode
// the ticks pick the members (at most ten) of group m_group in the caller's
// working copy m_pStations, and OK stores members, types and comments there.
// Registration refuses a comment that Terminal.ini's code page cannot hold.
// While anything polls the dialog only shows the state. Escape does not
// close it.
class CSetSTNoDlg : public CSettingsDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 314;
    static constexpr int kFirstButton = 1076;   // station 00; station s is 1076 + s
    static constexpr int kFirstDecade = 1031;

    explicit CSetSTNoDlg(COrdovaApp& app, QWidget* parent = nullptr);

    int m_mode = StationDialogMode::Registration;
    int m_group = 0;                       // member picker: the group 0..15
    StationEdits* m_pStations = nullptr;   // member picker: the working copy; none: the station table

    std::array<CChkSTNo, kStationSlots> m_buttons;
    std::array<QAbstractButton*, kDecadeCount> m_decades{};

protected:
    void OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitChecks();
    void OnDecade(int decade);
    void ApplySelection();
    bool CommentsWritable();
    void ShowReadOnly();
    StationPicks CurrentPicks() const;
    StationEdits ShownEdits() const;
    StationEdits SourceEdits() const;

    COrdovaApp& m_app;
};
