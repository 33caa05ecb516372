#pragma once

#include "comm/CViewRegistration.h"
#include "comm/IEngineView.h"
#include "platform/CTemplateDialog.h"

#include <QFont>

class COrdovaApp;
class QLabel;

// The connection state of stations 01..99 at a glance: green for a station
// that answers, red for one whose link or requests failed, dark grey for one
// not reached yet or not registered. A double click on a station's cell
// starts its polls afresh; "clear all" does so for every station. The
// polling engine tells it when a station's state changes, so the cells
// follow the stations without a reopen. Modeless; it deletes itself when it
// closes. Links that cannot be opened, and stations that answer later than
// the time-out, are named below the cells while a job needs the links.
class CConnMonitorDlg : public CTemplateDialog, public IEngineView
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 334;
    static constexpr int kFirstCell = 1471;   // station 1; the cell of "100" stays hidden
    static constexpr int kLastStationCell = 1569;
    static constexpr int kClearAllButton = 2113;

    // views: where the window hears of the stations' changes (none: it
    // shows them at its next paint).
    explicit CConnMonitorDlg(COrdovaApp& app, QWidget* parent = nullptr, CViewRegistry* views = nullptr);
    ~CConnMonitorDlg() override;

    void OnEngineMessage(unsigned message, quintptr wParam) override;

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
    void OnLanguageChange() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ResetStation(int station);
    void PaintCell(QLabel* cell, int station);
    void PaintSwatch(QLabel* swatch, const QColor& colour);
    void RepaintCells();
    // Below the cells, while links the polls need cannot be opened: which,
    // with their stations and the reason; and the stations that answer late.
    // The window grows to hold them.
    void ShowFailedLinks();

    COrdovaApp& m_app;
    CViewRegistration m_registration;
    QFont m_boldFont;
    QLabel* m_failedLinks = nullptr;
    QSize m_templateSize;
};
