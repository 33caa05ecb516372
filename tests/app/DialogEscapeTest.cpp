/*
 * Takes each cancellable dialog through the same steps: make it, show it, send it Escape, then
 * check that it is hidden, which result it holds and that the working folder lists the same files.
 * The ids run are compared at the end with those found by scanning the built-in templates, so a
 * new template with a Cancel button fails the test until it has a row in the table.
 */
#include "config/CInpCommentDlg.h"
#include "config/CSetCommDlg.h"
#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"
#include "graphs/csvwindow/CGraphCsvSetupDlg.h"
#include "graphs/data/CGraphConfig.h"
#include "graphs/menu/CGTermSetupDlg.h"
#include "graphs/setup/CGraphGroupDlg.h"
#include "graphs/setup/CGraphProgressDlg.h"
#include "graphs/setup/CGraphSTNoDlg.h"
#include "model/COrdovaApp.h"
#include "platform/CResources.h"
#include "platform/MsgBoxTypes.h"
#include "recorder/CSaveOptionDlg.h"
#include "recorder/LogViewContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace {

// The dialogs whose template has a Cancel button (button 2 captioned
// "キャンセル"; the views' button 2 is "閉じる").
std::set<int> TemplatesWithCancel()
{
    const QString cancel = QStringLiteral("キャンセル");
    std::set<int> ids;
    const auto resources = CResources::BuiltIn();
    for (int id : resources->DialogIds())
        for (const ControlTemplate& control : resources->Dialog(id)->controls)
            if (control.id == IDCANCEL && control.text == cancel)
                ids.insert(id);
    return ids;
}

} // namespace

// Escape cancels every dialog that has a Cancel, as the button does: the
// dialog goes (a modal one with IDCANCEL) and writes no file.
TEST(Dialogs, EscapeCancelsEveryDialogThatHasACancel)
{
    CResources::UseBuiltIn();
    QTemporaryDir work;
    COrdovaApp app;
    // Set before the config and the dialogs are made, so that files they write to the working
    // folder land in the listing compared below.
    app.m_workFolder = work.path();
    CGraphConfig config(app);
    const LogViewContext logView(app);
    struct Case {
        int templateId;
        std::function<std::unique_ptr<CTemplateDialog>()> make;
        // The graph settings dialog is modeless: cancelled, it goes without a result.
        bool endsWithResult = true;
    };
    // Each row builds its dialog only when its turn comes. The factories capture by reference, so
    // the app, the config and the log view have to outlive the loop. A row without a third value
    // takes the default, true.
    const Case cases[] = {
        {CSetSTNoDlg::kTemplate, [&] { return std::make_unique<CSetSTNoDlg>(app); }},
        {CSetGroupDlg::kTemplate, [&] { return std::make_unique<CSetGroupDlg>(app); }},
        {CSetCommDlg::kTemplate, [&] { return std::make_unique<CSetCommDlg>(app); }},
        {CInpCommentDlg::kTemplate, [] { return std::make_unique<CInpCommentDlg>(); }},
        {CSaveOptionDlg::kDialogId, [&] { return std::make_unique<CSaveOptionDlg>(logView); }},
        {CGraphSTNoDlg::kTemplate, [&] { return std::make_unique<CGraphSTNoDlg>(app); }},
        {CGraphGroupDlg::kTemplate, [&] { return std::make_unique<CGraphGroupDlg>(app, config); }},
        {CGTermSetupDlg::kTemplate, [&] { return std::make_unique<CGTermSetupDlg>(config); }, false},
        {CGraphCsvSetupDlg::kTemplate, [&] { return std::make_unique<CGraphCsvSetupDlg>(&config); }},
        {CGraphProgressDlg::kTemplate, [] { return std::make_unique<CGraphProgressDlg>(); }},
    };
    std::set<int> tested;
    for (const Case& c : cases) {
        tested.insert(c.templateId);
        // Listed afresh for each row and before the dialog is made: a file written by its
        // constructor counts against it, while one left by an earlier row does not.
        const QStringList filesBefore = QDir(work.path()).entryList(QDir::Files);
        const std::unique_ptr<CTemplateDialog> dialog = c.make();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << c.templateId;
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << "dialog " << c.templateId;
        if (c.endsWithResult) {
            EXPECT_EQ(dialog->result(), IDCANCEL) << "dialog " << c.templateId;
        }
        EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), filesBefore) << "dialog " << c.templateId;
    }
    // Sets are compared, so the order of the rows is irrelevant. The check fails both ways: for a
    // template that has no row, and for a row whose template has no Cancel.
    EXPECT_EQ(tested, TemplatesWithCancel()) << "every dialog with a Cancel is in the table";
}
