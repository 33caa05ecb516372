#pragma once

#include "platform/CTemplateDialog.h"
#include "recorder/LogCopies.h"
#include "recorder/LogViewContext.h"

#include <QString>
#include <vector>

class QLineEdit;
class QTableWidget;

// Copies the temporary logs as CSV files into a folder the user picks: of
// the ticked stations (mode 0 starts with none ticked, mode 1 with all), or
// of the stations of the ticked groups (mode 2, optionally one sub-folder
// per group); in mode 3 it only picks the auto-save folder. The file names
// of the list may be edited in place. A name that would leave the folder is
// refused, and copies that fail are reported, each listed with its reason.
class CSaveOptionDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 358;
    enum Mode { SelectedStations = 0, AllStations = 1, Groups = 2, FolderOnly = 3 };

    explicit CSaveOptionDlg(LogViewContext context, QWidget* parent = nullptr);

    int m_nMode = SelectedStations;

    // --- Handlers --------------------------------------------------------------
    void OnBrowse();
    void OnListClick(int row, int column);
    void OnEditKillFocus();
    void OnBnClickedOk();

    // --- What it shows ---------------------------------------------------------
    QTableWidget* List() const;
    QLineEdit* CellEditor() const;
    QString Folder() const;
    void SetFolder(const QString& folder);
    int m_nEditItem = -1;
    int m_nEditColumn = -1;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCaptions();
    void ShrinkToFolderOnly();
    void InitList();
    void FillList();
    void FillStationRows();
    void FillGroupRows();
    void AddRow(const QString& number, const QString& text, const QString& fileName);
    void BeginCellEdit();
    std::vector<int> TickedRows() const;
    QString CellText(int row, int column) const;
    // The copies of the ticked rows; false, after the message, when a name
    // is refused (nothing is copied then).
    bool PlanStationCopies(std::vector<LogCopy>& copies);
    bool PlanGroupCopies(std::vector<LogCopy>& copies, std::vector<CopyFailure>& failures);
    bool IsQZ5P(int station) const;
    int GroupOf(int station) const;
    void ReportFailures(const std::vector<CopyFailure>& failures);

    LogViewContext m_context;
    COrdovaApp& m_app;
    QString m_workFolder;
};

// Refuses a file name that the save may not use, with the message; true
// when it may be used.
bool AcceptSaveFileName(const QString& name);
