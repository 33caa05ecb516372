/*
 * Works the QZ5P part of the terminal settings form on a line of three meters. Qz5pForm builds the
 * line and the live view; its helpers then act as the user or the engine would, by choosing a
 * station, unit or page, sending focus events or delivering a read result. The tests look at the
 * other end: the state and text of controls, the unit's row in m_itemText and the mode and value
 * of the front panel. The form keeps its station, unit and page between steps, so the order of
 * steps within a test matters.
 */
#include "../monitor/MonitorTestKit.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"
#include "platform/CVeltrameter1.h"
#include "platform/DialogResources.h"
#include "settings/CBackTabCtrl.h"
#include "settings/CFrmSetTermView.h"
#include "settings/SetTermIds.h"
#include "settings/SettingScreens.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <memory>

// The QZ5P pages of the terminal settings form, its channel inputs and the
// demand alarm inputs, read from the live form offscreen.

namespace {

using metersim::Model;
using SI = SettingItem::Code;
namespace Id = SetTermId;

enum class Seen { Shown, Greyed, Hidden };
constexpr Seen Sh = Seen::Shown, Gr = Seen::Greyed, Hi = Seen::Hidden;

// Station 1 a QZ5P with a unit of every kind, station 2 a QZ6D, station 3 a QZ2E.
class Qz5pForm : public MeterLine
{
public:
    Qz5pForm()
    {
        // Each letter is one expansion unit, so "BCDE" gives units 1 to 4. The three stations
        // stand at index 0, 1 and 2 of the selector, and SelectStation takes that index, not the
        // station number.
        AddMeter(1, Model::QZ5P, "BCDE");
        AddMeter(2, Model::QZ6D);
        AddMeter(3, Model::QZ2E);
        view = std::make_unique<CFrmSetTermView>(SetTermViewContext{app, &registry, {}});
        view->resize(1300, 1000);
        view->show();
    }

    CBackTabCtrl* Tabs() const { return GetDlgItemAs<CBackTabCtrl>(view.get(), Id::kTabs); }
    void ShowPage(int page) { Tabs()->setCurrentIndex(page); }

    void SelectUnit(int unit)
    {
        auto* units = GetDlgItemAs<QComboBox>(view.get(), Id::kUnitCombo);
        if (units->currentIndex() == unit)
            return;  // as the selector reports no change
        // Setting the index from code emits no activated signal, which Qt keeps for a choice by
        // the user, so the handler is called by hand; SelectStation does the same.
        units->setCurrentIndex(unit);
        view->OnUnitSelChange();
    }

    void SelectStation(int index)
    {
        GetDlgItemAs<QComboBox>(view.get(), Id::kStationCombo)->setCurrentIndex(index);
        view->OnStationSelChange();
    }

    // As an answered read of a unit's kind reaches the view.
    void ReadUnitKind(int unit, int kind)
    {
        // The value has to be in the table before the message arrives, since the message carries
        // the item code but not the value.
        view->StoreItemValue(unit, SI::Expansion_unit_type, QString::number(kind));
        view->OnEngineMessage(WM_SETTERM_RESULT, SI::Expansion_unit_type);
    }

    Seen StateOf(int id) const
    {
        // A control that does not exist counts as hidden. isHidden tells of the control itself and
        // not of a hidden parent, whereas isEnabled is also false inside a disabled group, so a
        // control in a greyed group reads as Greyed.
        const QWidget* item = GetDlgItem(view.get(), id);
        if (!item || item->isHidden())
            return Hi;
        return item->isEnabled() ? Sh : Gr;
    }

    QString Text(int id) const { return GetDlgItemText(view.get(), id); }
    CVeltrameter1& Panel() const { return view->Panel(); }

    void Focus(int id, QEvent::Type type = QEvent::FocusIn)
    {
        // Sends the event straight to the control, which works offscreen without an active window.
        // The keyboard focus does not move, so no FocusOut reaches the edit used before; a test
        // that needs one must send it.
        QFocusEvent event(type);
        QCoreApplication::sendEvent(GetDlgItem(view.get(), id), &event);
    }

    // Declared before the view, so it is in place when the constructor builds the form and goes
    // after the form is destroyed.
    ControlFactoryScope factory;
    std::unique_ptr<CFrmSetTermView> view;
};

QString Range(const char* prefix, const char* suffix)
{
    return QLatin1String(prefix) + LoadResString(1423) + QLatin1String(suffix);
}

}  // namespace

TEST(Qz5pPages, EachPageShowsGreysAndHidesItsGroupsForTheMainUnitAndAnExpansionUnit)
{
    // Group boxes by view index and single controls: page, unit, control, state.
    const struct {
        int page;
        int unit;
        int id;
        Seen seen;
    } cases[] = {
        {0, 0, 1582, Gr}, {0, 0, 1583, Gr}, {0, 0, 1588, Sh}, {0, 0, 1685, Sh}, {0, 0, 2314, Gr},
        {0, 0, 1591, Sh}, {0, 0, 1743, Gr}, {0, 0, 1752, Gr}, {0, 0, 1747, Sh}, {0, 0, 1748, Sh},
        {0, 0, 1594, Gr}, {0, 0, 1597, Sh}, {0, 0, 1602, Gr}, {0, 0, 1606, Gr}, {0, 0, 1607, Sh},
        {0, 0, 1715, Sh}, {0, 0, 2139, Sh}, {0, 0, 1603, Hi}, {0, 0, 1605, Hi}, {0, 0, 2200, Hi},
        {0, 0, 2264, Hi}, {0, 0, 2284, Hi}, {0, 0, 2105, Sh},
        {0, 3, 1588, Gr}, {0, 3, 1589, Gr}, {0, 3, 1591, Sh}, {0, 3, 1619, Sh}, {0, 3, 1747, Sh},
        {0, 3, 1743, Gr}, {0, 3, 1592, Gr}, {0, 3, 1597, Gr}, {0, 3, 1600, Gr}, {0, 3, 1607, Sh},
        {0, 3, 1609, Sh}, {0, 3, 1715, Gr}, {0, 3, 2139, Sh},
        {1, 0, 1582, Sh}, {1, 0, 1667, Gr}, {1, 0, 1668, Sh}, {1, 0, 1584, Gr}, {1, 0, 1586, Gr},
        {1, 0, 1685, Sh}, {1, 0, 2314, Gr}, {1, 0, 1591, Gr}, {1, 0, 1592, Sh}, {1, 0, 1595, Sh},
        {1, 0, 1596, Sh}, {1, 0, 1597, Gr}, {1, 0, 1606, Sh}, {1, 0, 1607, Gr}, {1, 0, 2105, Sh},
        {1, 3, 1685, Gr}, {1, 3, 1682, Sh}, {1, 3, 1592, Gr}, {1, 3, 1593, Gr}, {1, 3, 1595, Gr},
        {1, 3, 1596, Gr}, {1, 3, 1589, Sh}, {1, 3, 1590, Sh}, {1, 3, 1601, Sh}, {1, 3, 1715, Sh},
        {1, 3, 1606, Sh}, {1, 3, 1598, Gr},
        {2, 2, 1582, Hi}, {2, 2, 1591, Hi}, {2, 2, 1595, Hi}, {2, 2, 1715, Hi}, {2, 2, 1600, Hi},
        {2, 2, 2200, Sh}, {2, 2, 2246, Sh}, {2, 2, 2207, Sh}, {2, 2, 2209, Sh}, {2, 2, 2264, Hi},
        {2, 2, 2139, Sh}, {2, 2, 2105, Sh}, {2, 0, 2205, Sh},
        {3, 3, 2264, Sh}, {3, 3, 2281, Sh}, {3, 3, 2267, Sh}, {3, 3, 2275, Sh}, {3, 3, 2200, Hi},
        {3, 3, 1606, Hi}, {3, 3, 1603, Hi}, {3, 3, 2139, Sh}, {3, 0, 2266, Sh},
    };
    // One form serves the whole table, so the rows also check the change from page to page: group
    // 2200 is hidden on page 0, appears on page 2 and must be gone again on page 3.
    Qz5pForm form;
    for (const auto& c : cases) {
        form.SelectUnit(c.unit);
        form.ShowPage(c.page);
        EXPECT_EQ(form.StateOf(c.id), c.seen) << "page " << c.page << " unit " << c.unit << " control " << c.id;
    }
    // Setting mode makes the memory initialisation usable on the common page, for the main unit only.
    GetDlgItemAs<QAbstractButton>(form.view.get(), Id::kSettingMode)->click();
    form.SelectUnit(0);
    form.ShowPage(0);
    EXPECT_EQ(form.StateOf(1602), Sh);
    form.SelectUnit(1);
    EXPECT_EQ(form.StateOf(1602), Gr);

    // For all stations the shared rate and preset groups take the places of
    // the station's own, and the input pages show neither.
    GetDlgItemAs<QAbstractButton>(form.view.get(), Id::kApplyAll)->click();
    for (const auto& [page, shared] : {std::pair{0, Sh}, std::pair{1, Sh}, std::pair{2, Hi}, std::pair{3, Hi}}) {
        form.ShowPage(page);
        for (const int own : {1591, 1595})
            EXPECT_EQ(form.StateOf(own), Hi) << "page " << page << " control " << own;
        for (const int all : {1603, 2080, 1604, 1719})
            EXPECT_EQ(form.StateOf(all), shared) << "page " << page << " control " << all;
    }
}

TEST(Qz5pPages, EachPageWritesItsCaptionsRangesAndLimitsAndOtherModelsTakeThemBack)
{
    Qz5pForm form;
    CFrmSetTermView& view = *form.view;
    form.SelectStation(1);  // the QZ6D first: its captions and CT-1 range are the QZ5P's to replace
    // 950 here and 4000 after the return to the QZ5P: the limit has to follow each change of
    // station.
    EXPECT_EQ(view.m_ct1Maximum, 950);
    EXPECT_EQ(form.StateOf(Id::kTabs), Hi);
    form.SelectStation(0);
    const struct {
        int page;
        int id;
        QString text;
    } cases[] = {
        {0, 1583, LoadResString(1583)},       {0, 1591, LoadResString(1424)},
        {0, 1732, Range("A (1", "4000)")},    {0, 1735, Range("% (0.1", "50.0)")},
        {0, 1736, Range("kW (0.00", "9999.99)")}, {0, 1737, Range("% (0.1", "100.0)")},
        {0, 1739, Range("(0", "999999)")},    {0, 1741, Range("% (0.1", "100.0)")},
        {0, 1687, "50000Hz"},                 {1, 1687, "50000Hz"},
        {2, 2235, Range("(-999999", "999999)")}, {2, 2241, Range("(-999999", "999999)")},
        {3, 2277, Range("(0.001", "100.000)")},  {3, 2279, Range("(0.001", "100.000)")},
    };
    for (const auto& c : cases) {
        form.ShowPage(c.page);
        EXPECT_EQ(form.Text(c.id), c.text) << "page " << c.page << " control " << c.id;
    }
    form.ShowPage(0);
    EXPECT_EQ(view.m_ct1Maximum, 4000);
    EXPECT_EQ(GetDlgItemAs<QLineEdit>(&view, 1639)->maxLength(), 4);

    // Another model hides the strip and counts up to 2000 Hz; the QZ5P opens again on its last page.
    form.ShowPage(2);
    // Page 2 is still open when the station changes, so its group 2200 has to be hidden, and
    // m_currentTab must keep the 2 while the other model is shown.
    form.SelectStation(1);
    EXPECT_EQ(form.StateOf(Id::kTabs), Hi);
    EXPECT_EQ(form.Text(1687), "2000Hz");
    EXPECT_EQ(form.StateOf(2200), Hi);
    form.SelectStation(0);
    EXPECT_EQ(view.m_currentTab, 2);
    EXPECT_EQ(form.Tabs()->currentIndex(), 2);
    EXPECT_EQ(form.StateOf(2200), Sh);
}

TEST(Qz5pPages, TheStripDrawsItsTabsFlatWithTheSelectedOneInTheHighlight)
{
    Qz5pForm form;
    CBackTabCtrl* tabs = form.Tabs();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 4);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(tabs->tabText(page), LoadResString(3050 + page));
    EXPECT_EQ(tabs->tabRect(0).width(), tabs->tabRect(1).width()) << "fixed-size tabs";
    const QWidget* applyBox = GetDlgItem(form.view.get(), Id::kApplyBox);
    EXPECT_GT(tabs->y(), applyBox->geometry().bottom()) << "below the apply modes";
    EXPECT_LT(tabs->geometry().bottom(), GetDlgItem(form.view.get(), 1582)->y()) << "above the groups";

    form.ShowPage(1);
    // With equal colours the pixel checks below would pass whichever tab is drawn as selected.
    ASSERT_NE(tabs->m_selectedColor, tabs->m_normalColor);
    const QImage strip = tabs->grab().toImage();
    const auto fill = [&](int page) {
        const QRect r = tabs->tabRect(page);
        // Three pixels in from the lower right corner, to sample the fill and neither the edge nor
        // the caption.
        return strip.pixelColor(r.right() - 3, r.bottom() - 3);
    };
    EXPECT_EQ(fill(1), tabs->m_selectedColor);
    EXPECT_EQ(fill(0), tabs->m_normalColor);
    EXPECT_EQ(fill(3), tabs->m_normalColor);
    EXPECT_EQ(form.Panel().GetVeltraType(), PanelFace::QZ5P);
}

TEST(Qz5pPages, EachUnitKindsPageIsCapturedForReviewWithItsKindMarked)
{
    // Kind 0 stands for the main unit, which has no kind label: the loop then sends no read result
    // and skips the colour check.
    const struct {
        const char* name;
        int unit;
        int kind;
        int page;
    } kinds[] = {
        {"main", 0, 0, 0},
        {"power", 1, UnitKind::PowerB, 1},
        {"analog", 2, UnitKind::Analog, 2},
        {"pulse", 3, UnitKind::Pulse, 3},
        {"pulse-output", 4, UnitKind::PowerE, 1},
    };
    Qz5pForm form;
    const QString folder = QStringLiteral(ORDOVA_SETTINGS_SCREENS_DIR);
    QDir().mkpath(folder);
    for (const auto& k : kinds) {
        form.SelectUnit(k.unit);
        if (k.kind)
            form.ReadUnitKind(k.unit, k.kind);
        form.ShowPage(k.page);
        const QImage image = form.view->grab().toImage();
        ASSERT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("terminal-settings-QZ5P-%1.png").arg(QLatin1String(k.name)))));
        if (!k.kind)
            continue;
        // The labels follow each other by kind, beginning with PowerB at kUnitKindLabels.
        const QWidget* label = GetDlgItem(form.view.get(), Id::kUnitKindLabels + k.kind - UnitKind::PowerB);
        // geometry counts from the label's parent and the image from the form, so the point fits
        // as long as the label sits directly on the form.
        const QPoint inside = label->geometry().topLeft() + QPoint(2, 2);
        EXPECT_EQ(image.pixelColor(inside), QColor(255, 255, 0)) << k.name << ": its kind in yellow";
    }
}

TEST(Qz5pChannelInputs, ARadioChoiceGoesToItsHiddenEditTheUnitsRowAndThePanel)
{
    // A choice can have three spellings. For the decimal point the hidden edit keeps the number of
    // decimals, the table the power of ten and the panel the step: 3, 1000 and 0.001. For
    // averaging, edit and table keep the exponent and the panel shows the count, so 4 gives 16,
    // except that 0 is shown as 0 and not as 1.
    const struct {
        int unit;
        int page;
        int radio;
        int mirror;
        const char* mirrorText;
        int code;
        const char* itemText;
        int screen;
        const char* panel;
    } cases[] = {
        {2, 2, 2249, 2220, "3", SI::CH0_Input_range, "3", 71, "4-20mA"},
        {2, 2, 2251, 2221, "1", SI::CH1_Input_range, "1", 72, "1-5U"},
        {2, 2, 2305, 2226, "3", SI::CH0_Point_position, "1000", 79, "0.001"},
        {2, 2, 2308, 2227, "0", SI::CH1_Point_position, "1", 80, "1"},
        {2, 2, 2254, 2228, "0", SI::CH0_Number_to_average, "0", 77, "0"},
        {2, 2, 2263, 2229, "4", SI::CH1_Number_to_average, "4", 78, "16"},
        {3, 3, 2280, 2272, "30", SI::CH0_Max_counting_speed, "30", 81, "30"},
        {3, 3, 2283, 2273, "50000", SI::CH1_Max_counting_speed, "50000", 82, "50000"},
    };
    Qz5pForm form;
    for (const auto& c : cases) {
        form.SelectUnit(c.unit);
        form.ShowPage(c.page);
        auto* radio = GetDlgItemAs<QAbstractButton>(form.view.get(), c.radio);
        // click does nothing on a disabled button, so without this the later checks would fail for
        // a misleading reason.
        ASSERT_TRUE(radio && radio->isVisible() && radio->isEnabled()) << c.radio;
        radio->click();
        EXPECT_EQ(form.Text(c.mirror), c.mirrorText) << c.radio;
        EXPECT_EQ(form.view->m_itemText.At(c.unit, c.code), c.itemText) << c.radio;
        EXPECT_TRUE(form.view->m_itemText.At(0, c.code).isEmpty()) << c.radio << ": the main unit keeps its own";
        EXPECT_EQ(form.Panel().GetQZ5PMode(), c.screen) << c.radio;
        EXPECT_EQ(PanelValue(form.Panel()), c.panel) << c.radio;
    }
}

TEST(Qz5pChannelInputs, AnEditShowsItsScreenOnFocusAndIsKeptInRangeInTheUnitsRowOnLeaving)
{
    // Leaving an edit cuts surplus decimals and does not round, so -12.7 is kept as -12 and 0.0015
    // as 0.001. Values beyond the range move to the limit: 1234567 to 999999, 150 to 100.000. The
    // first row has unit 3, otherwise used as the pulse unit, on the analog page: the table row
    // follows the selected unit, not the page.
    const struct {
        int unit;
        int page;
        int edit;
        const char* typed;
        int screen;
        const char* kept;
        int code;
    } cases[] = {
        {3, 2, 2223, "500", 74, "500", SI::CH1_Max_scaling_limit},
        {2, 2, 2224, "-12.7", 75, "-12", SI::CH0_Min_scaling_limit},
        {2, 2, 2222, "1234567", 73, "999999", SI::CH0_Max_scaling_limit},
        {3, 3, 2274, "0.0015", 83, "0.001", SI::CH0_Pre_scale},
        {3, 3, 2275, "150", 84, "100.000", SI::CH1_Pre_scale},
    };
    Qz5pForm form;
    for (const auto& c : cases) {
        form.SelectUnit(c.unit);
        form.ShowPage(c.page);
        // Set before the focus arrives, so the panel must show the text as typed; the limits are
        // applied on FocusOut.
        SetDlgItemText(form.view.get(), c.edit, QString::fromLatin1(c.typed));
        form.Focus(c.edit);
        EXPECT_EQ(form.Panel().GetQZ5PMode(), c.screen) << c.edit;
        EXPECT_EQ(PanelValue(form.Panel()), c.typed) << c.edit;
        EXPECT_EQ(form.view->m_lastEditId, c.edit);
        form.Focus(c.edit, QEvent::FocusOut);
        EXPECT_EQ(form.Text(c.edit), c.kept) << c.edit;
        EXPECT_EQ(PanelValue(form.Panel()), c.kept) << c.edit << ": the kept text is previewed";
        EXPECT_EQ(form.view->m_itemText.At(c.unit, c.code), c.kept) << c.edit;
        EXPECT_TRUE(form.view->m_itemText.At(0, c.code).isEmpty()) << c.edit;
    }
}

TEST(DemandAlarmInputs, TheQZ2EFaceShowsTheMetersOwnFormAndTheTargetsNameForAMoment)
{
    Qz5pForm form;
    form.SelectStation(2);  // the QZ2E
    ASSERT_EQ(form.Panel().GetVeltraType(), PanelFace::QZ2E);
    SetDlgItemText(form.view.get(), 2294, QStringLiteral("50"));
    form.Focus(2294);
    // Focus sets the mode of the QZ3T face as well, though the QZ2E face is the one shown.
    EXPECT_EQ(form.Panel().GetQZ2EMode(), 42);
    EXPECT_EQ(form.Panel().GetQZ3TMode(), 47);
    EXPECT_EQ(PanelValue(form.Panel()), "DEM2  50");

    SetDlgItemText(form.view.get(), 2293, QStringLiteral("12.5"));
    form.Focus(2293);
    EXPECT_EQ(form.Panel().GetQZ2EMode(), 41);
    EXPECT_EQ(PanelValue(form.Panel()), "DEM1    ");
    // DEM1 stays for a moment with a blank value, then the number appears without the name.
    // SpinUntil keeps the event loop running meanwhile, which a timed change needs.
    ASSERT_TRUE(SpinUntil([&] { return PanelValue(form.Panel()) == "    12.50"; }));
    EXPECT_EQ(form.view->m_lastEditId, 2293);

    SetDlgItemText(form.view.get(), 2293, QStringLiteral("12.345"));
    form.Focus(2293, QEvent::FocusOut);
    EXPECT_EQ(form.Text(2293), "12.34");
    EXPECT_EQ(form.view->m_itemText.At(0, SI::Demand_Targeted_value), "12.34");
    EXPECT_TRUE(form.view->m_itemText.At(1, SI::Demand_Targeted_value).isEmpty()) << "the selected unit's row only";
    // No FocusIn comes first here: leaving alone limits 45 to 30 and shows it.
    SetDlgItemText(form.view.get(), 2295, QStringLiteral("45"));
    form.Focus(2295, QEvent::FocusOut);
    EXPECT_EQ(PanelValue(form.Panel()), "DEM3  30");
}
