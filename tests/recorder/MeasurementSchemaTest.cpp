/*
 * Pins the layout of the log database and the handling of its file. The plain tests check the ring
 * arithmetic and the unit numbering; the others work in a temporary folder, where they write a
 * template, make a database from it, restore it, and look at the result through a separate
 * connection. A working folder and a db folder lie side by side there: the template belongs to the
 * first, the live database to the second.
 */
#include "platform/CAdoConnection.h"
#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace MeasurementSchema;

namespace {

// Collects the first column of a result. A null recordset gives an empty list, the same as a query
// without rows, so callers compare with a non-empty expectation.
QStringList Column(CAdoConnection& db, const QString& sql, const SqlParams& params = {})
{
    QStringList values;
    const RecordsetPtr rs = db.OpenStatic(sql, params);
    for (; rs && !rs->IsEOF(); rs->MoveNext())
        values << rs->GetText(0);
    return values;
}

// The statements that made the tables and indexes, sorted by name so that the order of creation
// does not matter. A file that does not open gives an empty list.
QStringList SchemaOf(const QString& path)
{
    CAdoConnection db;
    if (!db.Open(path))
        return {};
    return Column(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
}

// A working folder with the db folder beside it.
class DatabaseFolder : public ::testing::Test
{
protected:
    // Only the temporary root exists at first. Neither this folder nor the db folder is created
    // here, so the code under test has to make them.
    QString Work() const { return m_dir.filePath(QStringLiteral("work")); }
    QString Db() const { return LogDatabasePath(Work()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST(MeasurementSchema, RingsWrapAtTheirSize)
{
    // The last station slot is 8760 and the last unit slot 12276; Monthly, with TypeID 100,
    // belongs to the larger size. Slots beyond the end, such as 9000 for 99, go to 1, and so does
    // slot 0.
    const struct {
        int slot;
        int typeId;
        int next;
    } cases[] = {
        {1, 5, 2},          {8759, 5, 8760},     {8760, 5, 1},          {9000, 99, 1},
        {8760, 105, 8761},  {12275, 100, 12276}, {12276, 100, 1},       {12276, 799, 1},
        {20000, 101, 1},    {0, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextSlot(c.slot, c.typeId), c.next) << c.slot << " " << c.typeId;
    EXPECT_EQ(RingSize(99), kStationRingSize);
    EXPECT_EQ(RingSize(kMonthlyTypeId), kUnitRingSize);
}

TEST(MeasurementSchema, UnitNumbersAreTheMetersAndTheirExpansionUnits)
{
    // Eight blocks of 99 numbers: 1 to 99 for the meters, then 101 to 199 and so on up to 701 to
    // 799. Multiples of 100 are left out, and 100 itself is the TypeID of the Monthly ring.
    const std::vector<int> numbers = UnitNumbers();
    EXPECT_EQ(numbers.size(), 99u * 8u);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 799);
    for (int n : {0, 100, 200, 700, 800, 899})
        EXPECT_FALSE(IsUnitNumber(n)) << n;
    for (int n : {1, 99, 101, 199, 508, 799})
        EXPECT_TRUE(IsUnitNumber(n)) << n;
}

TEST_F(DatabaseFolder, TemplateHoldsEveryTableIndexAndRing)
{
    const QString path = m_dir.filePath(QStringLiteral("Ordova.org"));
    ASSERT_TRUE(WriteDatabaseTemplate(path, nullptr));
    // One self-contained file: nothing beside it.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    // The listing also rules out a leftover journal or temporary file, since the template must
    // work when copied alone.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ordova.org")});

    CAdoConnection db;
    ASSERT_EQ(db.Open(path), 1);
    const QStringList tables = Column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    // 99 * 8 = 792 Daily tables, plus IndexID, Monthly, HourSummary and DaySummary, make 796.
    EXPECT_EQ(tables.size(), 99 * 8 + 4);
    for (const char* name :
         {"IndexID", "Monthly", "HourSummary", "DaySummary", "Daily1", "Daily99", "Daily101", "Daily799", "Daily508"})
        EXPECT_TRUE(tables.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(tables.contains(QStringLiteral("Daily100")));

    const QStringList indexes = Column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    EXPECT_TRUE(indexes.contains(QStringLiteral("Daily7_MeasTime")));
    EXPECT_TRUE(indexes.contains(QStringLiteral("Daily707_MeasTime")));
    EXPECT_TRUE(indexes.contains(QStringLiteral("Monthly_StationNo_MeasTime")));
    // Queries by time, and by station and day, use them.
    const struct {
        const char* query;
        const char* index;
    } plans[] = {
        {"SELECT MeasValue1 FROM Daily5 WHERE MeasTime BETWEEN '2024-05-01' AND '2024-05-02'", "Daily5_MeasTime"},
        {"SELECT * FROM Monthly WHERE StationNo = 5 AND MeasTime = '2024-05-01'", "Monthly_StationNo_MeasTime"},
        {"SELECT * FROM HourSummary WHERE TableNo = 5 AND Col = 2 AND Hour BETWEEN '2024-05-01' AND '2024-05-31'",
         "PRIMARY KEY"},
        {"DELETE FROM HourSummary WHERE TableNo = 5 AND Hour <= '2024-05-01 10:00:00' AND ClosingTime >= "
         "'2024-05-01 10:00:30'",
         "HourSummary_TableNo_ClosingTime"},
        {"SELECT * FROM DaySummary WHERE TableNo = 5 AND Col = 2 AND Day BETWEEN '2024-05-01' AND '2024-05-31'",
         "PRIMARY KEY"},
        {"DELETE FROM DaySummary WHERE TableNo = 5 AND Day <= '2024-05-01' AND ClosingTime >= '2024-05-01 10:00:30'",
         "DaySummary_TableNo_ClosingTime"},
        {"DELETE FROM HourSummary WHERE TableNo = 5 AND Col IN (1, 2, 16) AND Hour < '2024-05-01 10:00:00'",
         "PRIMARY KEY"},
    };
    for (const auto& p : plans) {
        // SQLite names the index it chose in the detail column. A query that fell back to scanning
        // the table would still return correct rows, only slowly, so the plan is the only place
        // where a lost index shows.
        const RecordsetPtr detail = db.OpenStatic(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(p.query));
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(detail->GetText(QStringLiteral("detail")).contains(QString::fromLatin1(p.index))) << p.query;
    }

    // Columns in the positions the writers and the graph side rely on.
    const RecordsetPtr monthly = db.OpenStatic(QStringLiteral("SELECT * FROM Monthly"));
    ASSERT_NE(monthly, nullptr);
    // Three leading columns put MeasValue k at position 2 + k, so MeasValue7 is at 9. A Daily
    // table has no StationNo, which puts MeasValue k at 1 + k and MeasValue16 at 17.
    EXPECT_EQ(monthly->FieldCount(), 3 + kMonthlyValues);
    EXPECT_EQ(monthly->FieldName(0), QStringLiteral("IndexID"));
    EXPECT_EQ(monthly->FieldName(1), QStringLiteral("StationNo"));
    EXPECT_EQ(monthly->FieldName(2), QStringLiteral("MeasTime"));
    EXPECT_EQ(monthly->FieldName(9), QStringLiteral("MeasValue7"));
    const RecordsetPtr daily = db.OpenStatic(QStringLiteral("SELECT * FROM Daily305"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->FieldCount(), 2 + kDailyValues);
    EXPECT_EQ(daily->FieldName(1), QStringLiteral("MeasTime"));
    EXPECT_EQ(daily->FieldName(17), QStringLiteral("MeasValue16"));

    // One ring per table, each starting at its first slot.
    const RecordsetPtr rings =
        db.OpenForwardOnly(QStringLiteral("SELECT COUNT(*), MIN(NextID), MAX(NextID), MIN(TypeID), MAX(TypeID) FROM IndexID"));
    ASSERT_NE(rings, nullptr);
    // The 792 Daily rings and the Monthly one make 793. Minimum and maximum of NextID both being 1
    // proves that value for all rings at once.
    EXPECT_EQ(rings->GetInt(0), 99 * 8 + 1);
    EXPECT_EQ(rings->GetInt(1), 1);
    EXPECT_EQ(rings->GetInt(2), 1);
    EXPECT_EQ(rings->GetInt(3), 1);
    EXPECT_EQ(rings->GetInt(4), 799);
    EXPECT_EQ(Column(db, QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = ?"), {kMonthlyTypeId}),
              QStringList{QStringLiteral("1")});
}

TEST_F(DatabaseFolder, TheBuildsTemplateComesFromTheSameSchema)
{
    const QString path = m_dir.filePath(QStringLiteral("Ordova.org"));
    ASSERT_TRUE(WriteDatabaseTemplate(path, nullptr));
    const QStringList built = SchemaOf(QStringLiteral(ORDOVA_DB_TEMPLATE));
    // Two files that fail to open would both give an empty list and compare equal, so an empty
    // schema has to fail first.
    ASSERT_FALSE(built.isEmpty());
    EXPECT_EQ(built, SchemaOf(path));
}

TEST_F(DatabaseFolder, MissingDatabaseAndTemplateAreMadeAndAnExistingDatabaseIsKept)
{
    ASSERT_TRUE(EnsureLogDatabase(Work(), nullptr));
    EXPECT_TRUE(QFileInfo::exists(LogTemplatePath(Work())));
    EXPECT_EQ(QFileInfo(Db()).absolutePath(), QDir::cleanPath(m_dir.filePath(QStringLiteral("db"))));
    {
        CAdoConnection db;
        ASSERT_EQ(db.Open(LogConnectionString(Work())), 1);
        // 77 marks this very database: a copy made afresh from the template would hold 1. The
        // block closes the connection before the next call.
        ASSERT_EQ(db.Execute(QStringLiteral("UPDATE IndexID SET NextID = 77 WHERE TypeID = 5")), 1);
    }
    // With the database in place the second call has nothing to make, so it must leave the
    // template missing as well as the 77 untouched.
    ASSERT_TRUE(QFile::remove(LogTemplatePath(Work())));
    ASSERT_TRUE(EnsureLogDatabase(Work(), nullptr));
    EXPECT_FALSE(QFileInfo::exists(LogTemplatePath(Work())));
    CAdoConnection db;
    ASSERT_EQ(db.Open(Db()), 1);
    EXPECT_EQ(Column(db, QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = 5")), QStringList{"77"});
}

TEST_F(DatabaseFolder, DatabaseThatCannotBeMadeIsReportedNotCreatedElsewhere)
{
    // The parent of the db folder is a file: neither root nor anyone can make it.
    QFile blocker(m_dir.filePath(QStringLiteral("db")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(EnsureLogDatabase(Work(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DatabaseFolder, RestoringEmptiesTheDatabaseUnderAnotherOpenConnection)
{
    ASSERT_TRUE(EnsureLogDatabase(Work(), nullptr));
    CAdoConnection writer;
    ASSERT_EQ(writer.Open(Db()), 1);
    ASSERT_EQ(writer.Execute(QStringLiteral("INSERT INTO Daily5 (IndexID, MeasTime) VALUES (1, '2024-05-01 10:00:00')")), 1);
    ASSERT_EQ(writer.Execute(QStringLiteral("UPDATE IndexID SET NextID = 2 WHERE TypeID = 5")), 1);
    writer.Close();

    // The graph side keeps its own connection open meanwhile.
    CAdoConnection reader;
    ASSERT_EQ(reader.Open(Db()), 1);
    EXPECT_EQ(Column(reader, QStringLiteral("SELECT COUNT(*) FROM Daily5")), QStringList{"1"});
    // Ends the reader's query, so that no unfinished read holds a lock on the database while it is
    // restored. The connection itself stays open.
    reader.CloseRecordset();

    QString error;
    ASSERT_TRUE(RestoreDatabaseFromTemplate(Work(), &error)) << error.toStdString();
    // Asked through the connection opened before the restore. Swapping in a new file under the
    // same name could leave this reader on the old one, still counting 1 row.
    EXPECT_EQ(Column(reader, QStringLiteral("SELECT COUNT(*) FROM Daily5")), QStringList{"0"});
    EXPECT_EQ(Column(reader, QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = 5")), QStringList{"1"});
}

TEST_F(DatabaseFolder, RestoringReplacesADamagedFileAndRefusesAMissingOne)
{
    // There is neither a template nor a database yet: the call fails and must not leave an empty
    // database file behind.
    EXPECT_FALSE(RestoreDatabaseFromTemplate(Work(), nullptr));
    EXPECT_FALSE(QFileInfo::exists(Db()));

    ASSERT_TRUE(EnsureLogDatabase(Work(), nullptr));
    QFile damaged(Db());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes carry no SQLite header, so the file cannot be emptied as a database and its
    // content has to be replaced outright.
    damaged.write(QByteArray(4096, '\x5a'));
    damaged.close();
    ASSERT_TRUE(RestoreDatabaseFromTemplate(Work(), nullptr));
    CAdoConnection db;
    ASSERT_EQ(db.Open(Db()), 1);
    EXPECT_EQ(Column(db, QStringLiteral("SELECT COUNT(*) FROM IndexID")), QStringList{"793"});
}
