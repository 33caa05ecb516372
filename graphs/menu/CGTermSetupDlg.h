#pragma once

#include "graphs/menu/CGraphSettingsTable.h"
#include "platform/CTemplateDialog.h"

#include <QIcon>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

class CGraphConfig;
class QLineEdit;
class QTableWidget;

// The graph settings dialog "グラフ用設定": per registered station or group
// whether a batch export saves it and its sheet name, the file-name
// patterns and folders of the reports (tab "保存"); per station, unit and
// group the wiring and the demand and power-factor alarm settings (tab
// "端末"). Flags toggle on a click, values are typed into a cell editor that
// lies over the clicked cell. Edits go straight into the settings store;
// OK writes them to Terminal.ini, Cancel reads them back from it.
//
// Typed values are checked as they are typed (a power factor accepts only
// 0..1) and the whole on OK; losing the focus never opens a message.
class CGTermSetupDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 406;
    static constexpr int kTab = 2505;
    static constexpr int kStationsRadio = 2507;
    static constexpr int kOptionsBox = 2509;
    static constexpr int kFileNameEdit = 2511;
    static constexpr int kFolderEdit = 2514;
    static constexpr int kBrowseButton = 2515;
    static constexpr int kList = 2516;
    static constexpr int kSubfoldersCheck = 2517;
    static constexpr int kHelpBox = 2518;
    static constexpr int kCellEditor = 2531;

    CGTermSetupDlg(CGraphConfig& config, QWidget* parent = nullptr);


    // Mode, layout and list, after a tab change, a click on the stations and
    // groups choice, and each activation.
    void UpdateMode();
    void OnListClick(int row, int column);
    void OnListEnter();
    // The open cell edit into the settings; the editor goes. False when the
    // edit is refused: the editor stays open on it.
    bool StoreCellEdit();
    void OnLineTypeMenu(int row, int column, const QPoint& globalPos);
    void OnFileNameEdited();
    void OnBrowse();
    void OnSubfolders();

    QTableWidget* List() const;
    QLineEdit* CellEditor() const;

    CGraphConfig* m_pConfig;
    int m_listMode = GraphSettingsMode::SaveStations;
    QRect m_listRect;
    QRect m_optionsRect;
    int m_clickRow = -1;
    int m_clickColumn = -1;
    int m_groupMode = 0;
    std::vector<GraphSettingsRow> m_rows;
    // The folder chooser (tests put their own).
    std::function<QString(QWidget*)> m_browseFolder;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The tabs, the list's titles and its texts (the wiring) in the new
    // language, as each activation shows them.
    void OnLanguageChange() override;

private:
    void NameTabs();
    void ApplyLayout();
    void FillList();
    void SetCell(int row, int column, const GraphSettingsCell& cell);
    void OpenCellEditor(int row, int column, CGraphSettingsTable::Edit edit);
    void HideCellEditor();
    void ShowFileOptions();
    void OpenPowerFactorLimit(int terminal);
    void RefusePowerFactor(const QString& text);
    void ShowMode(int listMode);
    CGraphSettingsTable Table() const;

    std::array<QIcon, 4> m_images;
    // A refused edit is being answered: the rest of the action that left
    // the editor refuses nothing twice.
    bool m_refusing = false;
};
