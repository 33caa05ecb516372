#pragma once

#include "config/CChkSTNo.h"
#include "model/StationTable.h"
#include "config/CSettingsDialog.h"

#include <array>
#include <vector>

class COrdovaApp;
class QAbstractButton;

// The station picker "グラフ表示局番選択": a box per station 01..99 in the
// colour of its type, with its comment as tool tip, and a toggle per decade.
// A QZ6D cannot be marked for the graphs it has no values for. After OK the
// marked stations become the terminals of the graph request.
class CGraphSTNoDlg : public CSettingsDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 420;
    static constexpr int kFirstDecade = 1031;
    static constexpr int kDecadeCount = 10;
    static constexpr int kFirstStationBox = 1076;  // station s is 1076 + s

    CGraphSTNoDlg(COrdovaApp& app, QWidget* parent = nullptr);

    // The terminals of the marked stations for a quantity (GraphItem): see
    // CollectStations in GraphChoices.h.
    std::vector<int> CollectStations(int item) const;
    void OnDecadeClicked(int decade);

    std::array<QAbstractButton*, kDecadeCount> m_decadeButtons{};
    int m_kind = 0;
    int m_item = 0;
    int m_preselectedStation = 0;
    std::array<CChkSTNo, StationTable::kStationsPerUnit> m_stations;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    COrdovaApp& m_app;
};
