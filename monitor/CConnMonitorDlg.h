#pragma once

#include "platform/CTemplateDialog.h"

#include <QFont>

class COrdovaApp;
class QLabel;

// The connection state of stations 01..99 at a glance: green for a station
// that answers, red for one whose link or requests failed, dark grey for one
// not reached yet or not registered. A double click on a station's cell
// starts its polls afresh; "clear all" does so for every station. The cells
// show the station table as of their last paint. Modeless; it deletes
// itself when it closes.
class CConnMonitorDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 334;
    static constexpr int kFirstCell = 1471;   // station 1; the cell of "100" stays hidden
    static constexpr int kLastStationCell = 1569;
    static constexpr int kClearAllButton = 2113;

    explicit CConnMonitorDlg(COrdovaApp& app, QWidget* parent = nullptr);

    // Creates the window on its parent, centred on it, and shows it.
    bool Create();

    // What a cell of a station shows, by the station's record.
    struct CellLook
    {
        QColor background;
        QColor text;
    };
    CellLook LookOfStation(int station) const;

    void OnCellDblClk(int id);
    void OnClearAll();

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ResetStation(int station);
    void PaintCell(QLabel* cell, int station);
    void PaintSwatch(QLabel* swatch, const QColor& colour);

    COrdovaApp& m_app;
    QFont m_boldFont;
};
