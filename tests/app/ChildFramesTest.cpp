/*
 * Checks three small window pieces separately, without a main frame: a child frame that hosts a
 * dialog, a helper that drives an attached label, and the icon of a plain child frame.
 */
#include "app/AppIcon.h"
#include "app/CChildFrame.h"
#include "app/CChildFrmDlg.h"
#include "platform/CLblStNo.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>

TEST(ChildFrmDlg, HostedDialogFillsTheFrameAndGoesWithIt)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    auto* frame = new CChildFrmDlg;
    // The QPointer turns null when the dialog is destroyed, which is how the last check sees that
    // the frame owned it.
    QPointer<QDialog> dialog = new QDialog;
    frame->SetDialog(dialog);
    area.addSubWindow(frame);
    frame->resize(300, 200);
    frame->show();
    EXPECT_EQ(frame->m_pDialog, dialog.data());
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), frame);
    // Resized a second time so that the dialog must follow the frame, not just fit it once.
    frame->resize(400, 250);
    EXPECT_EQ(dialog->geometry(), frame->contentsRect());
    delete frame;
    EXPECT_TRUE(dialog.isNull());
}

TEST(LblStNo, AttachedLabelShowsTheTextAndFontItIsGiven)
{
    QLabel label(QStringLiteral("--"));
    CLblStNo cell;
    EXPECT_EQ(cell.m_index, -1);
    EXPECT_TRUE(cell.GetWindowText().isEmpty());
    EXPECT_FALSE(cell.HasFont());
    cell.Attach(&label, 17);
    EXPECT_EQ(cell.m_index, 17);
    EXPECT_EQ(cell.GetWindowText(), QStringLiteral("--"));
    // Changes go through the cell but are read back from the label itself, so a cell that merely
    // remembered them would fail.
    cell.SetWindowText(QStringLiteral("07"));
    QFont bold = label.font();
    bold.setWeight(QFont::Bold);
    cell.SetFont(bold);
    EXPECT_EQ(label.text(), QStringLiteral("07"));
    EXPECT_EQ(label.font().weight(), QFont::Bold);
    EXPECT_TRUE(cell.HasFont());
}

TEST(ChildFrame, ShowsTheProgramsIconInItsCorner)
{
    CChildFrame frame;
    const QImage shown = frame.windowIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(shown.isNull());
    // QIcon has no equality operator, so the rendered pixels are compared.
    EXPECT_EQ(shown, AppIcon().pixmap(16, 16).toImage());
}
