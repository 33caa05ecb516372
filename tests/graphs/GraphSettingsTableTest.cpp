/*
 * Checks the rules behind the graph settings lists without opening a window. A CGraphSettingsTable
 * works on the store for one list mode: it builds the rows, and it cleans, stores or refuses what
 * is typed into them. The values live in the store and not in the table, so edits made through
 * separate tables build on each other within a test. Two further functions look through the whole
 * store for missing texts and for power factors out of range.
 */
#include "GraphSettingsFixture.h"

#include "graphs/menu/CGraphSettingsTable.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

namespace {

using Mode = GraphSettingsMode::Code;
using Edit = CGraphSettingsTable::Edit;

// The meaning of a column depends on the mode: 3 is the sheet name in the save lists but the
// demand set value in the group list of TerminalGroups.
constexpr int kSheetName = 3;
constexpr int kDemandLimit = 5;
constexpr int kPfFlag = 6;
constexpr int kPfLimit = 7;

struct TableFixture : GraphSettingsFixture {
    TableFixture()
    {
        for (int s : {3, 5, 7, 12}) {
            terminal(s).m_connected = 1;
            terminal(s).m_sheetName = QStringLiteral("No%N");
        }
        terminal(5).m_type = StationType::QZ6D;
        terminal(12).m_type = StationType::QZ5P;
        // Group indexes 1 and 4 are groups 2 and 5, the two groups that get sheet names below. A
        // connected station in each makes them part of the check for missing settings.
        terminal(3).m_group = 1;
        terminal(7).m_group = 4;
        group(2).m_sheetName = QStringLiteral("%G");
        group(5).m_sheetName = QStringLiteral("Main");
    }
    GraphSettingsRow row(int mode, int terminal) { return CGraphSettingsTable(*config, mode).Row(terminal); }
    // Returns the text the cell is to show, or nullopt when the input is refused. The table is a
    // temporary one, but what it stores stays in the fixture's config.
    std::optional<QString> edit(int mode, int terminal, int column, const QString& text)
    {
        CGraphSettingsTable table(*config, mode);
        return table.StoreEdit(table.Row(terminal), column, text);
    }
};

} // namespace

TEST(GraphSettingsTable, SheetNamesAreCleanedCutAndKeptApartFromTheOtherStationsAndGroups)
{
    TableFixture f;
    struct Case {
        int mode, terminal;
        QString typed, stored;
    };
    // The order matters, as each case finds the names stored by those before it. "%N-Report" may
    // be held by stations 7 and 12 alike, since %N gives each its own number. Group 2 cannot take
    // group 5's "Main" and gets "G02" in front. Forty characters are cut to 30.
    const Case cases[] = {
        {Mode::SaveStations, 3, QStringLiteral("Daily[1]/A"), QStringLiteral("Daily(1)A")},
        {Mode::SaveStations, 3, QStringLiteral("a:b\\c*d?e"), QStringLiteral("abcde")},
        {Mode::SaveStations, 3, QString(40, u'x'), QString(30, u'x')},
        {Mode::SaveStations, 3, QStringLiteral("Report"), QStringLiteral("Report")},
        // Station 3 has "Report" now: station 7 gets its number in front.
        {Mode::SaveStations, 7, QStringLiteral("Report"), QStringLiteral("%NReport")},
        {Mode::SaveStations, 7, QStringLiteral("%N-Report"), QStringLiteral("%N-Report")},
        {Mode::SaveStations, 12, QStringLiteral("%N-Report"), QStringLiteral("%N-Report")},
        {Mode::SaveGroups, 2, QStringLiteral("Main"), QStringLiteral("G02Main")},
        {Mode::SaveGroups, 2, QStringLiteral("Other"), QStringLiteral("Other")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.edit(c.mode, c.terminal, kSheetName, c.typed), std::optional<QString>(c.stored)) << c.typed.toStdString();
        const QString& held = c.mode == Mode::SaveGroups ? f.group(c.terminal).m_sheetName : f.terminal(c.terminal).m_sheetName;
        EXPECT_EQ(held, c.stored);
    }
    // Characters not allowed in a pattern are dropped here, not replaced by an underscore, and the
    // length ends at 100.
    EXPECT_EQ(CleanFileNamePattern(QStringLiteral("a.b:c")), QStringLiteral("abc"));
    EXPECT_EQ(CleanFileNamePattern(QStringLiteral("%T_%D;|,\"'<>*?/\\x")), QStringLiteral("%T_%Dx"));
    EXPECT_EQ(CleanFileNamePattern(QString(120, u'n')).size(), 100);
}

TEST(GraphSettingsTable, SetValuesAreStoredAsTypedExceptAPowerFactorOutsideZeroToOne)
{
    TableFixture f;
    // A refused value leaves the store untouched: the limit is still 0.0 afterwards.
    EXPECT_EQ(f.edit(Mode::TerminalStations, 3, kPfLimit, QStringLiteral("1.2")), std::nullopt);
    EXPECT_EQ(f.terminal(3).m_pfLimit, 0.0);
    EXPECT_EQ(f.edit(Mode::TerminalStations, 3, kPfLimit, QStringLiteral("0.95")), QStringLiteral("0.95"));
    EXPECT_DOUBLE_EQ(f.terminal(3).m_pfLimit, 0.95);
    // Only the shown text is rounded to two decimals; the store keeps 120.456.
    EXPECT_EQ(f.edit(Mode::TerminalStations, 3, kDemandLimit, QStringLiteral("120.456")), QStringLiteral("120.46"));
    EXPECT_DOUBLE_EQ(f.terminal(3).m_demandLimit, 120.456);
    // Text that is no number is not refused but counts as zero.
    EXPECT_EQ(f.edit(Mode::TerminalStations, 3, kDemandLimit, QStringLiteral("kW")), QStringLiteral("0.00"));
    // Station 5 is a QZ6D, whose demand value shows one decimal: 7.26 becomes 7.3.
    EXPECT_EQ(f.edit(Mode::TerminalStations, 5, kDemandLimit, QStringLiteral("7.26")), QStringLiteral("7.3"));
    EXPECT_EQ(f.edit(Mode::TerminalGroups, 2, 3, QStringLiteral("55.5")), QStringLiteral("55.50"));
    EXPECT_DOUBLE_EQ(f.group(2).m_demandLimit, 55.5);
}

TEST(GraphSettingsTable, AQz6dRowShowsNoPowerFactorAndAQz5pRowIsFollowedByItsUnits)
{
    TableFixture f;
    f.terminal(5).m_demandLimit = 12.34;
    CGraphSettingsTable table(*f.config, Mode::TerminalStations);
    const std::vector<GraphSettingsRow> rows = table.Rows();
    // Four connected stations plus the seven units of station 12. Rows go by station number, so
    // rows[1] is station 5, rows[3] is station 12 and rows[4] to rows[10] are its units 112 to
    // 712.
    ASSERT_EQ(rows.size(), 4u + 7u);
    const GraphSettingsRow& qz6d = rows[1];
    EXPECT_EQ(qz6d.cells[1].text, QStringLiteral("QZ6D"));
    EXPECT_EQ(qz6d.cells[kDemandLimit].text, QStringLiteral("12.3"));
    EXPECT_EQ(qz6d.cells[kPfFlag].image, FlagImage::GreyTicked);
    EXPECT_TRUE(qz6d.cells[kPfLimit].text.isEmpty());
    EXPECT_EQ(table.EditOf(qz6d, kPfLimit), Edit::None);
    // An empty result means that the flag cannot be toggled in this row, in keeping with its grey
    // image.
    EXPECT_FALSE(table.ToggleFlag(qz6d, kPfFlag));
    EXPECT_EQ(table.EditOf(qz6d, kDemandLimit), Edit::DemandLimit);

    EXPECT_EQ(rows[3].cells[1].text, QStringLiteral("QZ5P(M)"));
    EXPECT_EQ(rows[4].terminal, 112);
    EXPECT_EQ(rows[4].cells[0].text, QStringLiteral("12"));
    EXPECT_EQ(rows[4].cells[1].text, QStringLiteral("QZ5P(1)"));
    EXPECT_EQ(rows[10].terminal, 712);
    EXPECT_EQ(table.EditOf(rows[4], kPfLimit), Edit::PowerFactorLimit);

    // The flag toggles the row's own terminal: a unit's, not its station's.
    EXPECT_EQ(table.ToggleFlag(rows[4], kPfFlag), std::optional<int>(FlagImage::Ticked));
    // The toggle's result is the image to draw; the change itself is found in the unit's record.
    EXPECT_EQ(f.terminal(112).m_pfWatch, 1);
    EXPECT_EQ(f.terminal(12).m_pfWatch, 0);
}

TEST(GraphSettingsTable, FourWireIsOfferedForTheModelsThatMeasureItOnly)
{
    TableFixture f;
    f.terminal(7).m_type = StationType::QZ2E;
    f.terminal(3).m_type = StationType::QZ3T;
    CGraphSettingsTable table(*f.config, Mode::TerminalStations);
    // The types were set in the store's records alone, so the answer comes from there and not from
    // the app's station table.
    EXPECT_TRUE(table.OffersFourWire(table.Row(7)));
    EXPECT_TRUE(table.OffersFourWire(table.Row(3)));
    EXPECT_FALSE(table.OffersFourWire(table.Row(5)));
    EXPECT_FALSE(table.OffersFourWire(table.Row(12)));
    EXPECT_TRUE(table.HasLineTypeMenu(CGraphSettingsTable::kLineTypeColumn));
    // A unit keeps a line type of its own: setting 312 leaves station 12 at 0.
    table.SetLineType(table.Row(312), 2);
    EXPECT_EQ(f.terminal(312).m_lineType, 2);
    EXPECT_EQ(f.terminal(12).m_lineType, 0);
}

TEST(GraphSettingsTable, OkReportsTheFirstMissingSettingAfterTrimmingTheTexts)
{
    TableFixture f;
    // Four texts are missing at once. They are reported one per call: station file name, group
    // file name, station sheets, then group sheets. A text of spaces counts as missing.
    f.config->m_stationFileName = QStringLiteral("  ");
    f.config->m_groupFileName = QString();
    f.terminal(7).m_sheetName = QStringLiteral(" ");
    f.group(5).m_sheetName = QString();
    EXPECT_EQ(MissingGraphSetting(*f.config), QStringLiteral("\"個別 ファイル名:\"\nが未入力です。"));

    // The check also changes the store: the outer spaces are gone from the pattern after the call.
    f.config->m_stationFileName = QStringLiteral(" %T_%D ");
    EXPECT_EQ(MissingGraphSetting(*f.config), QStringLiteral("\"グループ ファイル名:\"\nが未入力です。"));
    EXPECT_EQ(f.config->m_stationFileName, QStringLiteral("%T_%D"));

    f.config->m_groupFileName = QStringLiteral("g");
    EXPECT_EQ(MissingGraphSetting(*f.config), QStringLiteral("\"局番07 シート名\"\nが未入力です。"));
    f.terminal(7).m_sheetName = QStringLiteral("s");
    EXPECT_EQ(MissingGraphSetting(*f.config), QStringLiteral("\"グループ05 シート名\"\nが未入力です。"));
    f.group(5).m_sheetName = QStringLiteral("Main");
    EXPECT_TRUE(MissingGraphSetting(*f.config).isEmpty());

    EXPECT_FALSE(PowerFactorLimitOutOfRange(*f.config));
    // The 3.0 is passed over because of the station's type, so the first terminal reported is 412,
    // unit 4 of station 12.
    f.terminal(5).m_pfLimit = 3.0;  // a QZ6D has no power factor
    f.terminal(412).m_pfLimit = 1.5;
    EXPECT_EQ(PowerFactorLimitOutOfRange(*f.config), std::optional<int>(412));
}
