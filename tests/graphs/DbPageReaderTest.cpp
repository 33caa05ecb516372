// A page's graphs read side by side give what reading them one by one on
// the window's thread gives, and the helpers' stores follow the window's.

#include "DbGraphRowsFixture.h"

#include "graphs/data/CReaderStores.h"
#include "graphs/dbwindow/CDbPageReader.h"
#include "graphs/dbwindow/DbGraphData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDate kDay(2024, 5, 1);

DbGraphSpec Spec(int kind, int number, bool isGroup = false, int item = 0)
{
    DbGraphSpec spec;
    spec.kind = kind;
    spec.number = number;
    spec.isGroup = isGroup;
    spec.item = item;
    spec.timeUnit = TimeUnit::HalfHour;
    spec.firstDate = QDateTime(kDay, QTime(0, 0));
    spec.secondDate = QDateTime(kind == GraphKind::Monthly ? kDay.addDays(4) : kDay, QTime(0, 0));
    return spec;
}

// Everything the chart and the workbook take from a graph's data.
void ExpectSameData(const DbGraphData& read, const DbGraphData& expected)
{
    EXPECT_EQ(read.rows, expected.rows);
    EXPECT_EQ(read.series, expected.series);
    EXPECT_EQ(read.seriesCount, expected.seriesCount);
    ASSERT_EQ(read.members.size(), expected.members.size());
    for (size_t m = 0; m < read.members.size(); ++m) {
        EXPECT_EQ(read.members[m].station, expected.members[m].station);
        EXPECT_EQ(read.members[m].values, expected.members[m].values);
    }
    EXPECT_EQ(read.membersLeftOut, expected.membersLeftOut);
    EXPECT_EQ(read.demand.measured, expected.demand.measured);
    EXPECT_EQ(read.demand.predicted, expected.demand.predicted);
    EXPECT_EQ(read.unitKind, expected.unitKind);
    EXPECT_EQ(read.channel, expected.channel);
    EXPECT_EQ(read.firstDate, expected.firstDate);
    EXPECT_EQ(read.secondDate, expected.secondDate);
}

class DbPageReaderTest : public ::testing::Test, public DbGraphRowsFixture
{
protected:
    void SetUp() override
    {
        now = QDateTime(kDay, QTime(14, 17));
        station(5, StationType::QZ6C, QStringLiteral("Line A"), 0);
        station(6, StationType::QZ3T, QStringLiteral("Press"));
        station(7, StationType::QZ6C, QStringLiteral("Line B"), 0);
        energyDay(5, kDay, 1000, 5);
        energyDay(7, kDay, 200, 2);
        instantDay(6, kDay, 40, 10, 200);
        for (int d = 0; d <= 5; ++d)
            monthly(5, QDate(2024, 4, 30).addDays(d).toString(QStringLiteral("yyyy-MM-dd")), {{1, 100.0 + 10 * d}});
    }

    // A page of every kind, more graphs than threads.
    static std::vector<DbGraphSpec> Page()
    {
        return {Spec(GraphKind::Daily, 5),
                Spec(GraphKind::Daily, 1, true),
                Spec(GraphKind::Monthly, 5),
                Spec(GraphKind::Monthly, 1, true),
                Spec(GraphKind::Historical, 6, false, HistoricalQuantity::Current),
                Spec(GraphKind::PowerFactor, 6),
                Spec(GraphKind::Demand, 5),
                Spec(GraphKind::Daily, 7),
                Spec(GraphKind::Monthly, 7)};
    }

    void ExpectAsReadOneByOne(CDbPageReader& reader, const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<DbGraphSpec> specs = Page();
        const std::vector<DbGraphData> read = reader.Fetch(*config, specs);
        ASSERT_EQ(read.size(), specs.size());
        for (size_t i = 0; i < specs.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSameData(read[i], FetchDbGraph(*config, specs[i]));
        }
    }
};

TEST_F(DbPageReaderTest, APageReadSideBySideIsWhatReadingItGraphByGraphGives)
{
    for (int threads : {1, 3, 9, 16}) {
        SCOPED_TRACE(threads);
        CDbPageReader reader(threads);
        ExpectAsReadOneByOne(reader, "first page");
        ExpectAsReadOneByOne(reader, "the same page again");
    }
}

TEST_F(DbPageReaderTest, TheHelpersFollowTheWindowsSettingsAndConnection)
{
    CDbPageReader reader(3);
    ExpectAsReadOneByOne(reader, "opened");

    // A member leaves the group and the recorder adds a day: the next page
    // sees both on every thread.
    terminal(7).m_group = -1;
    energyDay(5, kDay.addDays(1), 1240, 6);
    ExpectAsReadOneByOne(reader, "settings and rows changed");

    // While the window's connection is closed no thread finds data, and
    // once it is opened again every thread does.
    config->CloseDatabase();
    const std::vector<DbGraphSpec> specs = Page();
    const std::vector<DbGraphData> closed = reader.Fetch(*config, specs);
    for (size_t i = 0; i < specs.size(); ++i)
        ExpectSameData(closed[i], FetchDbGraph(*config, specs[i]));
    EXPECT_EQ(closed[0].series[0], std::vector<double>(size_t(kHalfHourSlots), kMissingValue));
    ASSERT_EQ(config->OpenDatabase(), 1);
    ExpectAsReadOneByOne(reader, "opened again");
}

// The graph menu has the readers opened as it opens the database; they
// read the page as the window's store does, and a database made again (the
// window's connection closed, the file replaced, opened again) is read anew
// on every thread, not the file that was replaced.
TEST_F(DbPageReaderTest, TheReadersOpenedWithTheMenuReadWhatTheWindowReads)
{
    config->OpenPageReaders();
    CDbPageReader reader;
    ExpectAsReadOneByOne(reader, "opened with the menu");
    EXPECT_GE(config->PageReaders().Count(), CReaderStores::DefaultCount());

    config->CloseDatabase();
    writer.Close();
    ASSERT_TRUE(QFile::remove(LogDatabasePath(workFolder())));
    makeDatabase();
    energyDay(5, kDay, 5000, 7);
    ASSERT_EQ(config->OpenDatabase(), 1);
    ExpectAsReadOneByOne(reader, "the database made again");
    const DbGraphData daily = reader.Fetch(*config, Page())[0];
    EXPECT_EQ(daily.series[0][0], 7);
}

// The menu opened before the recorder has made the database: the readers'
// openings fail in the background, and once the file is there every
// thread reads it, as the window's store does.
TEST_F(DbPageReaderTest, ReadersOpenedBeforeTheDatabaseIsMadeReadItOnceItIs)
{
    config->CloseDatabase();
    writer.Close();
    ASSERT_TRUE(QFile::remove(LogDatabasePath(workFolder())));
    EXPECT_NE(config->OpenDatabase(), 1);
    config->OpenPageReaders();
    config->PageReaders().WaitOpened();

    makeDatabase();
    energyDay(5, kDay, 5000, 7);
    CDbPageReader reader(3);
    ExpectAsReadOneByOne(reader, "the database made after the menu opened");
    EXPECT_EQ(reader.Fetch(*config, Page())[0].series[0][0], 7);
}

} // namespace
