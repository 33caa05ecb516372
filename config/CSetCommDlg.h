#pragma once

#include "config/CSettingsDialog.h"

#include <memory>
#include <vector>

class CCommPage;
struct SerialPortEntry;
class COrdovaApp;

// The communication settings dialog: the network type with the page of its
// settings, the answer time-out (1..99 s) and the retry count. It starts
// from CommSetting.ini as it stands; OK writes the file for the chosen type
// only and puts the settings to work, Cancel changes nothing. While anything
// polls it only shows the settings. Escape does not close it.
class CSetCommDlg : public CSettingsDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 316;
    static constexpr int kNetTypeCombo = 1368;
    static constexpr int kTimeoutEdit = 1390;
    static constexpr int kTimeoutSpin = 1466;
    static constexpr int kRetryCombo = 1371;
    static constexpr int kDefaultsButton = 1370;
    // Says, while the settings can only be viewed, why.
    static constexpr int kViewOnlyNote = 2190;

    explicit CSetCommDlg(COrdovaApp& app, QWidget* parent = nullptr);
    ~CSetCommDlg() override;

    CCommPage* Page() const { return m_pPage.get(); }

    int m_netTypeSel = 0;   // NetworkType chosen
    int m_retrySel = 0;     // 0..3

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void SetTexts();
    void ShowSettings();
    void OnSelChangeNetType();
    void OnSelChangeRetry();
    void OnDefaults();
    void EnableControls(bool enabled);
    std::vector<SerialPortEntry> PresentPorts() const;

    COrdovaApp& m_app;
    std::unique_ptr<CCommPage> m_pPage;
};
