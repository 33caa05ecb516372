/*
 * Presses the buttons of the measured-value reset view and compares its controls with the
 * registers of a simulated meter, then passes project files through the terminal settings view. In
 * the first half a test adds its meters to the rig, opens the view, sets controls, calls the
 * button handler itself and waits until engine and view are idle before it looks at a result. In
 * the second half there is no meter or engine, only an application object, a view and a temporary
 * folder. Message boxes are answered by a BoxAnswer object for as long as it lives, and it also
 * counts them.
 */
#include "SettingsRig.h"

#include "../app/BoxAnswer.h"
#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CFrmSetTermView.h"
#include "settings/CFrmSetValueView.h"
#include "settings/ProjectFile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <functional>
#include <optional>

// The measured-value reset view against the meter simulator, and project
// files loaded into and saved from the terminal settings view.

namespace {

using metersim::Model;
using SI = SettingItem::Code;

QString Text(const QWidget& view, int id)
{
    return GetDlgItemText(&view, id);
}

// A control that does not exist counts as disabled, so an EXPECT_FALSE on this also passes for an
// id the view does not have.
bool Enabled(const QWidget& view, int id)
{
    const QWidget* control = GetDlgItem(&view, id);
    return control && control->isEnabled();
}

// Asks isHidden because it tells whether the control itself was hidden. isVisible would also need
// every parent window to be on screen, which no test here arranges.
bool Shown(const QWidget& view, int id)
{
    const QWidget* control = GetDlgItem(&view, id);
    return control && !control->isHidden();
}

// The view keeps working on the rig's application and registry, so the rig is declared first:
// members are destroyed in reverse order and the view goes before what it was given.
class ValueResetView : public ::testing::Test
{
protected:
    // The tests call this after AddMeter, because the rig starts here and the view picks its first
    // station while it initialises.
    void Open()
    {
        rig.UsePty();
        rig.Start();
        view = std::make_unique<CFrmSetValueView>(SetTermViewContext{rig.app, &rig.registry, {}});
        view->OnInitialUpdate();
    }
    // Both conditions are needed: the engine can have an empty queue while the view still has
    // steps to hand over. The events processed at the end let queued notices reach the view before
    // its texts are compared. A timeout ends only this helper, so the calling test runs on to its
    // own checks.
    void WaitIdle()
    {
        ASSERT_TRUE(SpinUntil([this] { return rig.Idle() && !view->IsTransferring(); }));
        rig.Settle();
        QCoreApplication::processEvents();
    }

    SettingsRig rig;
    std::unique_ptr<CFrmSetValueView> view;
};

// This fault does not wear out with the frames it swallows. The meter stays silent until
// clearFaults is called for its station.
metersim::Fault SilentForever()
{
    metersim::Fault silence(metersim::FaultKind::Silence);
    silence.count = metersim::kForever;
    return silence;
}

// The line of a station in a message that names items.
QString StationLine(int station, const QString& items)
{
    // Station 4 is written as "04". Both texts go into one arg call, so a percent sign in the item
    // names cannot be taken for a place marker.
    return LoadResString(20503).arg(QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0')), items);
}

}  // namespace

TEST_F(ValueResetView, OpensOnTheFirstStationWithTheRowsOfItsModel)
{
    rig.AddMeter(2, Model::QZ6D);
    rig.AddMeter(5, Model::QZ2E);
    Open();
    EXPECT_EQ(view->m_station, 2);
    EXPECT_TRUE(Enabled(*view, 1804));
    EXPECT_FALSE(Enabled(*view, 1808));
    // The upper limit 99999.9 is seven characters long, which is also the length the edit accepts
    // in the next check.
    EXPECT_EQ(Text(*view, 1824), QStringLiteral("kWh (0～99999.9)"));
    EXPECT_EQ(GetDlgItemAs<QLineEdit>(view.get(), 1804)->maxLength(), 7);

    // Entry 1 is station 5, the second meter added. The test moves the combo box and then calls
    // the selection handler itself, as the other tests do with radio buttons.
    auto* combo = GetDlgItemAs<QComboBox>(view.get(), 1579);
    combo->setCurrentIndex(1);
    view->OnStationSelChange();
    for (const int edit : {1804, 1805, 1806, 1807, 1808, 1809, 1810})
        EXPECT_TRUE(Enabled(*view, edit)) << edit;
    EXPECT_EQ(GetDlgItemAs<QLineEdit>(view.get(), 1810)->maxLength(), 8);
    EXPECT_FALSE(Enabled(*view, 1813));
}

// The unit list grows only when the meter has answered, so the same list is looked at before and
// after a wait. The chosen unit has to survive a visit to a station that has no units.
TEST_F(ValueResetView, TheUnitChoiceListsTheUnitsOfTheQZ5PShownAndIsThereForAQZ5POnly)
{
    rig.AddMeter(2, Model::QZ6D);
    // The three letters stand for three units, which appear below as entries 1 to 3 after the "M"
    // entry.
    rig.AddMeter(7, Model::QZ5P, "BCD");
    Open();
    const auto entries = [this] {
        const auto* units = GetDlgItemAs<QComboBox>(view.get(), 2137);
        QStringList texts;
        for (int i = 0; i < units->count(); ++i)
            texts << units->itemText(i);
        return texts;
    };
    const auto show = [this](int entry) {
        GetDlgItemAs<QComboBox>(view.get(), 1579)->setCurrentIndex(entry);
        view->OnStationSelChange();
    };
    EXPECT_FALSE(Shown(*view, 2137) || Shown(*view, 2136)) << "a QZ6D has no units";

    show(1);
    EXPECT_TRUE(Shown(*view, 2137) && Shown(*view, 2136) && Enabled(*view, 2137));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("M")}) << "until the QZ5P says which units it has";
    WaitIdle();
    EXPECT_EQ(entries(), (QStringList{"M", "1", "2", "3"}));
    // Entry 3 is the unit "3", since "M" takes entry 0. The index and m_unit therefore have the
    // same number.
    GetDlgItemAs<QComboBox>(view.get(), 2137)->setCurrentIndex(3);
    view->OnUnitSelChange();
    WaitIdle();

    show(0);
    EXPECT_FALSE(Shown(*view, 2137) || Shown(*view, 2136));
    // No wait follows this time, so the full list has to come from what is already known about the
    // station and not from a new answer.
    show(1);
    EXPECT_EQ(entries(), (QStringList{"M", "1", "2", "3"}));
    EXPECT_EQ(view->m_unit, 3);
    EXPECT_EQ(GetDlgItemAs<QComboBox>(view.get(), 2137)->currentIndex(), 3);
}

// The group form swaps the count edit of one station, 1810, for the pair 1811 and 1812. Going back
// to one station restores the edit and the choice of display mode, but not the mode that was
// selected before.
TEST_F(ValueResetView, GroupAndAllStationsFormsShareOneCountRowAndForceSettingMode)
{
    rig.AddMeter(3, Model::QZ6C, {}, 0);
    Open();
    rig.app.m_groups[0].name = QStringLiteral("East");
    EXPECT_TRUE(Shown(*view, 1810));
    // CheckDlgButton only sets the state of the radio button here; the layout changes in the
    // handler called next.
    CheckDlgButton(view.get(), 1574, true);
    view->OnApplyGroup();
    EXPECT_FALSE(Shown(*view, 1810));
    EXPECT_TRUE(Shown(*view, 1811));
    EXPECT_TRUE(Shown(*view, 1812));
    // The two controls have to lie on exactly the same spot, which is what makes one row out of
    // two.
    EXPECT_EQ(GetDlgItem(view.get(), 1784)->pos(), GetDlgItem(view.get(), 1783)->pos());
    EXPECT_FALSE(Enabled(*view, 1576));
    // The test has not selected setting mode itself. Applying the group form has to do it, as
    // display mode is disabled there.
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1577));
    EXPECT_TRUE(Enabled(*view, 1786)) << "Clear works in setting mode";

    CheckDlgButton(view.get(), 1575, true);
    view->OnApplyOneStation();
    EXPECT_TRUE(Shown(*view, 1810));
    EXPECT_TRUE(Enabled(*view, 1576));
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1577)) << "setting mode stays selected";
}

// Follows one value from the typed text to the meter's register and back into the edit. The second
// half reads in display mode, where the edit can be filled only by an answer.
TEST_F(ValueResetView, APresetIsWrittenToTheMeterAndTheValueReadBackIsShown)
{
    rig.AddMeter(4, Model::QZ3T);
    Open();
    CheckDlgButton(view.get(), 1577, true);
    // The mode is passed as a number besides the radio button: 1 for setting, 0 for display.
    view->SetButtonMode(1);
    SetDlgItemText(view.get(), 1804, QStringLiteral("1234.5"));
    // Leaving the edit completes the decimals, so 1234.5 becomes 1234.50 before anything is sent.
    view->OnValueKillFocus(1804);
    EXPECT_EQ(Text(*view, 1804), "1234.50");
    {
        // The block ends the BoxAnswer once the button handler has returned. A preset asks one
        // question; a clear, further down, asks two.
        BoxAnswer yes(IDYES);
        view->OnSetButton(1795);
        EXPECT_EQ(yes.Count(), 1);
    }
    WaitIdle();
    // With two decimals 1234.50 is sent as 123450, which is too big for one 16-bit register.
    // Register 100 holds the low word, 123450 - 65536 = 57914.
    EXPECT_EQ(rig.W(4, 100), 123450 & 0xFFFF);
    // The edit is emptied first, so that the text found after the next transfer must come from the
    // read.
    SetDlgItemText(view.get(), 1804, QString());
    CheckDlgButton(view.get(), 1577, false);
    CheckDlgButton(view.get(), 1576, true);
    view->OnSetButton(1795);  // display mode reads without asking
    WaitIdle();
    EXPECT_EQ(Text(*view, 1804), "1234.50");

    // The count is changed behind the view's back, straight in the simulator, so 42 can be shown
    // only if the button really reads. It has no decimals.
    rig.sim.setRegister(4, 154, 42);
    view->OnSetButton(1801);
    WaitIdle();
    EXPECT_EQ(Text(*view, 1810), "42");
}

TEST_F(ValueResetView, AClearWritesZeroAfterBothQuestions)
{
    rig.AddMeter(4, Model::QZ3T);
    Open();
    // The counter starts at 42, so the zero found at the end can come only from the clear.
    rig.sim.setRegister(4, 154, 42);
    CheckDlgButton(view.get(), 1576, false);
    CheckDlgButton(view.get(), 1577, true);
    view->SetButtonMode(1);
    {
        BoxAnswer yes(IDYES);
        view->OnClearButton(1792);
        EXPECT_EQ(yes.Count(), 2);
    }
    WaitIdle();
    EXPECT_EQ(rig.W(4, 154), 0);
    EXPECT_EQ(Text(*view, 1810), "0");
}

// A transfer that ends with items not read or not written names them by
// their rows' titles, station by station, in the terminal settings' words;
// one that read nothing at all says that the meter did not answer.
TEST_F(ValueResetView, EveryItemNotReadOrNotWrittenIsNamedWhenTheTransferEnds)
{
    // One second and one retry limit how long a silent meter can hold up each case. They are set
    // before the rig starts.
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 1;
    // Both meters are in group 0, which gets its name after Open. Faults go to station 4 only;
    // station 6 is there to show what happens to the member behind it.
    rig.AddMeter(4, Model::QZ3T, {}, 0);
    rig.AddMeter(6, Model::QZ6C, {}, 0);
    Open();
    rig.app.m_groups[0].name = QStringLiteral("East");
    // The expected messages are built from the row titles on the form, so the test does not depend
    // on the language of the texts.
    const QString energy = Text(*view, 1777).trimmed();
    const QString reactive = Text(*view, 1778).trimmed();
    // Skipping one RD command lets the first read, the energy, through and refuses the second, the
    // reactive energy. That is why the message must name the second and not the first.
    const auto refusedRead = [] {
        metersim::Fault refuse(metersim::FaultKind::ErrorAnswer);
        refuse.command = "RD";
        refuse.skip = 1;
        return refuse;
    };
    // The refused read comes first: after a silence the engine checks the
    // meter's pace with a second frame, which the refusal would hit instead.
    const struct {
        // Each row gives the fault put on station 4, the form and mode to transfer in, and a check
        // of the message shown at the end.
        const char* what;
        metersim::Fault fault;
        int applyRadio;   // one station, a group
        bool setting;
        std::function<void(const QString& told)> expect;
    } cases[] = {
        {"Read all with one read refused", refusedRead(), 1575, false,
         [&](const QString& told) {
             // Only the start of the message is compared, so text after the first station line
             // does not matter.
             EXPECT_TRUE(told.startsWith(LoadResString(20506).arg(StationLine(4, reactive)))) << told.toStdString();
             EXPECT_FALSE(told.contains(energy)) << "the first item was read: " << told.toStdString();
         }},
        {"Read all of a silent meter", SilentForever(), 1575, false,
         [](const QString& told) { EXPECT_EQ(told, LoadResString(20500)); }},
        {"Set all on a silent meter", SilentForever(), 1575, true,
         [&](const QString& told) {
             // The part on items not written comes first and ends with a blank line. The part on
             // items not read follows it, because setting one station also reads back.
             const QString written = LoadResString(20502).arg(StationLine(4, energy)) + QStringLiteral("\n\n");
             EXPECT_TRUE(told.startsWith(written)) << told.toStdString();
             EXPECT_TRUE(told.contains(LoadResString(20506).arg(StationLine(4, energy)))) << told.toStdString();
         }},
        {"Set all to a group with a silent member", SilentForever(), 1574, true,
         [&](const QString& told) {
             // The member after the silent one is not reached: the engine
             // gives up the queue with the silent meter.
             EXPECT_EQ(told, LoadResString(20502).arg(StationLine(4, energy)) + QStringLiteral("\n\n")
                                 + LoadResString(20505).arg(StationLine(6, energy)))
                 << told.toStdString();
         }},
    };
    // Runs one whole transfer and returns the text of the message box: an empty text if no box
    // came, nullopt if the transfer did not end with exactly the number of boxes expected.
    const auto transfer = [&](int applyRadio, bool setting, int boxes) {
        CheckDlgButton(view.get(), applyRadio, true);
        if (applyRadio == 1574)
            view->OnApplyGroup();
        else
            view->OnApplyOneStation();
        // The modes are set both ways on each call, because the case before may have left the
        // other one selected.
        CheckDlgButton(view.get(), 1576, !setting);
        CheckDlgButton(view.get(), 1577, setting);
        view->SetButtonMode(setting ? 1 : 0);
        // Only the energy is set; what an earlier case read back is not.
        for (QLineEdit* edit : view->findChildren<QLineEdit*>())
            edit->clear();
        SetDlgItemText(view.get(), 1804, setting ? QStringLiteral("10.00") : QString());
        // This answer lives until the lambda returns, so it catches the message at the end of the
        // transfer as well as the question at its start.
        const BoxAnswer yes(IDYES);
        view->OnTransferAll();
        // The end of the transfer alone is not enough: the closing message has to be counted too,
        // or its text would be taken too early.
        const bool ended = SpinUntil([&] { return !view->IsTransferring() && yes.Count() == boxes; });
        WaitIdle();
        return ended ? std::optional<QString>(yes.Text()) : std::nullopt;
    };
    for (const auto& c : cases) {
        // Each case starts with the meter answering again: a meter that
        // still owes the last case's frames is asked its model code before
        // a request like them goes, which would hide what the case shows.
        rig.sim.clearFaults(4);
        // A read that reads everything says nothing.
        ASSERT_EQ(transfer(1575, false, 0), QString()) << c.what;
        // The fault is added after the fault-free read, so its skip count starts with the transfer
        // under test.
        rig.sim.addFault(4, c.fault);
        // Setting brings two boxes, the question and the closing message. Reading asks nothing and
        // brings only the message.
        const std::optional<QString> told = transfer(c.applyRadio, c.setting, c.setting ? 2 : 1);
        // Must stay ahead of the check below, which takes the text out of the optional.
        ASSERT_TRUE(told.has_value()) << c.what;
        c.expect(*told);
    }
}

// Works without an engine or a registry: the view gets a null registry and a plain application.
// The application is declared before the view that refers to it, and the folder first of all, so
// it is removed last.
class ProjectFilesInTheView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<CFrmSetTermView>(SetTermViewContext{*app, nullptr, {}});
        view->OnInitialUpdate();
    }
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened gives the same empty array as an empty file, so a comparison
    // with known bytes fails in both cases.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Put(const QString& path, const QByteArray& bytes)
    {
        // The file is closed when the function returns, so the bytes are on disk before the view
        // loads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
    std::unique_ptr<COrdovaApp> app = std::make_unique<COrdovaApp>();
    std::unique_ptr<CFrmSetTermView> view;
};

// The values are spread over units 0, 2 and 3, so a load or save that handled only the first unit
// would change the bytes. The saved copy is compared byte by byte with the file that was loaded.
TEST_F(ProjectFilesInTheView, ALoadedFilePutsTheViewOfflineForItsStationAndSavesAgainUnchanged)
{
    ItemTextTable table;
    table.Store(0, SI::VT_Ratio, "12.50");
    table.Store(3, SI::CT_Type, "100");
    table.Store(0, SI::Log, "15");
    table.Store(2, SI::CH0_Pre_scale, "2.500");
    // The 17 is the station number, found again below in the application and in the view.
    const QByteArray bytes = ProjectFile::Format(table, {9940, 17, 5});
    const QString path = Path("in.odv");
    Put(path, bytes);

    ASSERT_EQ(CFrmSetTermView::LoadProjectFile(view.get(), path), ProjectFile::Error::None);
    EXPECT_TRUE(app->m_projectLoaded);
    EXPECT_EQ(app->m_projectStationType, StationType::QZ5P);
    EXPECT_EQ(app->m_projectStation, 17);
    EXPECT_EQ(view->m_station, 17);
    // The list has 99 entries although the test registers no station, so the file's station can be
    // shown whether it is registered or not.
    EXPECT_EQ(GetDlgItemAs<QComboBox>(view.get(), 1579)->count(), 99);
    EXPECT_FALSE(Enabled(*view, 1573));
    // With display mode disabled, setting mode is the one left selected.
    EXPECT_FALSE(Enabled(*view, 1576));
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1577));
    EXPECT_EQ(view->m_itemText.At(3, SI::CT_Type), "100");

    const QString out = Path("out.odv");
    ASSERT_EQ(CFrmSetTermView::SaveProjectFile(view.get(), out), ProjectFile::Error::None);
    EXPECT_EQ(Contents(out), bytes);
    EXPECT_EQ(Contents(path), bytes) << "a load leaves the file as it was";
}

// A refused load must leave everything as it was: the item texts, the project state of the
// application and the file itself.
TEST_F(ProjectFilesInTheView, AFileThatIsNoProjectFileChangesNothing)
{
    // The table gets a value first, because an empty one could not show whether the failed load
    // had cleared it.
    view->m_itemText.Store(0, SI::VT_Ratio, "3.00");
    const QString path = Path("notes.odv");
    Put(path, "shopping list\r\n");
    EXPECT_EQ(CFrmSetTermView::LoadProjectFile(view.get(), path), ProjectFile::Error::NotProject);
    EXPECT_EQ(view->m_itemText.At(0, SI::VT_Ratio), "3.00");
    EXPECT_FALSE(app->m_projectLoaded);
    EXPECT_EQ(app->m_projectStationType, 0);
    EXPECT_EQ(Contents(path), "shopping list\r\n");
}
