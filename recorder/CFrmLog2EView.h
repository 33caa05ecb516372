#pragma once

#include "comm/CEngineFedView.h"
#include "recorder/CDeviceLogModel.h"
#include "recorder/DeviceLogReadout.h"
#include "recorder/LogViewContext.h"

#include <QTimer>

class QProgressBar;
class QTableView;

// The read-out of a QZ2E's log memory: all 2160 records, one block read
// each, listed as they come (empty slots of the meter left out), sorted by
// their number of arrival or by their date and time, and saved as a CSV
// file. A read-out that stops getting answers ends with a message and keeps
// the records it has. At most one is open; while it is, the polling engine
// hands it each decoded record.
class CFrmLog2EView : public CEngineFedView
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 343;
    static constexpr int kTitleString = 3010;
    // How often a running read-out is looked at for a stall.
    static constexpr int kStallCheckMs = 200;

    explicit CFrmLog2EView(LogViewContext context, QWidget* parent = nullptr);
    ~CFrmLog2EView() override;

    // --- The polling engine's calls -----------------------------------------------------
    void AppendRecord(const QString& row) override;

    // --- Handlers ---------------------------------------------------------------------------
    void OnInitialUpdate() override;
    void OnStationChange();
    void OnStartReadout();
    void OnStopReadout();
    void OnSaveCsv();
    void OnSortChange();
    void OnCloseButton();

    // --- What it shows ----------------------------------------------------------------------
    CDeviceLogModel& Records() { return m_records; }
    QTableView* List() const { return m_list; }
    QProgressBar* Progress() const;
    int Station() const { return m_nStation; }
    bool IsReading() const { return m_reading; }

protected:
    void OnLanguageChange() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ConnectControls();
    void SetCaptions();
    void FillStationCombo();
    void BuildColumns();
    void SizeColumns();
    void EnableControls(bool enable);
    void EndReadout();
    void CheckForStall();
    void ShowProgress();

    LogViewContext m_context;
    COrdovaApp& m_app;
    CDeviceLogModel m_records;
    QTableView* m_list = nullptr;
    bool m_reading = false;
    int m_nStation = 0;
    int m_nSortColumn = CDeviceLogModel::ByNumber;
    int m_handedOver = 0;  // records handed to the view in this read-out, empty ones too
    ReadoutStallWatch m_stallWatch;
    QTimer m_stallTimer;
};
