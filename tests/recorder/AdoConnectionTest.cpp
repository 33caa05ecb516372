/*
 * Checks a connection with ADO-like recordsets over an SQLite file. Open and Execute answer 1 or
 * 0, the recordset openers answer a null pointer on failure, and LastError holds the reason. A
 * connection has one current recordset, which the next opener closes even while a caller still
 * holds it. Static, forward-only and dynamic recordsets differ in how they move and whether they
 * can change rows. The fixture gives its tests a table of three rows, whose Value column defaults
 * to 7.
 */
#include "platform/CAdoConnection.h"
#include "model/DatabaseFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A database file in a temporary folder with one small table.
class AdoConnection : public ::testing::Test
{
protected:
    // The file has to exist beforehand because Open does not create one; SQLite accepts an empty
    // file as an empty database. The single Execute call also shows that a text may hold several
    // statements.
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("test.mdb"));
        QFile empty(m_path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        ASSERT_EQ(m_db.Open(m_path), 1);
        ASSERT_EQ(m_db.Execute(QStringLiteral(
                      "CREATE TABLE T (IndexID INTEGER PRIMARY KEY, Name TEXT, Value REAL DEFAULT 7);"
                      "INSERT INTO T VALUES (1, 'one', 1.5); INSERT INTO T VALUES (2, 'two', 2.5);"
                      "INSERT INTO T VALUES (3, 'three', 3.5)")),
                  1);
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file is deleted.
    QTemporaryDir m_dir;
    QString m_path;
    CAdoConnection m_db;
};

} // namespace

TEST(AdoConnectionText, NamesTheFileByItsDataSource)
{
    // The key is found whatever its case and with blanks around the equals sign, backslashes
    // become slashes, and ".." stays unresolved. A text without keys is itself the path, while one
    // with keys but no data source gives an empty path.
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/w/../db/Ordova.mdb", "/w/../db/Ordova.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;data source = C:\\w\\..\\db\\Ordova.mdb", "C:/w/../db/Ordova.mdb"},
        {"/plain/path.mdb", "/plain/path.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAdoConnection::DataSourceOf(QString::fromLatin1(c.text)), QString::fromLatin1(c.path)) << c.text;
}

TEST(AdoConnectionOpen, FailsWithoutCreatingAndTriesAgainLater)
{
    QTemporaryDir dir;
    // The folder db does not exist yet, so the open must fail and must not make the file.
    const QString path = dir.filePath(QStringLiteral("db/Ordova.mdb"));
    CAdoConnection db;
    EXPECT_EQ(db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path), 0);
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(db.IsOpen());
    // Every operation of a closed connection fails quietly.
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT 1")), 0);
    EXPECT_EQ(db.OpenStatic(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_EQ(db.OpenForwardOnly(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_EQ(db.OpenDynamic(QStringLiteral("SELECT 1")), nullptr);
    db.CloseRecordset();
    db.Close();

    // A file that is no database fails at the open, not at the first use.
    QDir().mkpath(dir.filePath(QStringLiteral("db")));
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // SQLite looks at a file's header only when it first reads it, so Open has to read something
    // to notice that these bytes are no database.
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    EXPECT_EQ(db.Open(path), 0);

    // Once the file is sound, the same object opens it.
    ASSERT_TRUE(QFile::remove(path));
    // Given the folder work, this makes the database in its sibling db, which is the path opened
    // next.
    ASSERT_TRUE(EnsureLogDatabase(dir.filePath(QStringLiteral("work")), nullptr));
    EXPECT_EQ(db.Open(path), 1);
    EXPECT_TRUE(db.IsOpen());
    // Opening a connection that is already open succeeds as well.
    EXPECT_EQ(db.Open(path), 1);
    const RecordsetPtr mode = db.OpenForwardOnly(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_NE(mode, nullptr);
    // SQLite's own default for a file is "delete", so write-ahead logging has to have been chosen
    // on purpose.
    EXPECT_EQ(mode->GetText(0), QStringLiteral("wal"));

    // Closed, it opens again afresh.
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Open(path), 1);
}

TEST_F(AdoConnection, ExecuteReportsAFailureByItsResultAndStaysUsable)
{
    EXPECT_EQ(m_db.Execute(QStringLiteral("SELECT COUNT(*) FROM Missing")), 0);
    EXPECT_TRUE(m_db.LastError().contains(QStringLiteral("Missing")));
    // Values are bound in the order of the placeholders: 9.25 goes to Value and 2 to IndexID.
    EXPECT_EQ(m_db.Execute(QStringLiteral("UPDATE T SET Value = ? WHERE IndexID = ?"), {9.25, 2}), 1);
    const RecordsetPtr rs = m_db.OpenForwardOnly(QStringLiteral("SELECT Value FROM T WHERE IndexID = 2"));
    ASSERT_NE(rs, nullptr);
    EXPECT_DOUBLE_EQ(rs->GetDouble(0), 9.25);
    // A placeholder count that does not match is a failure, not a guess.
    EXPECT_EQ(m_db.Execute(QStringLiteral("UPDATE T SET Value = ? WHERE IndexID = ?"), {1.0}), 0);
}

TEST_F(AdoConnection, BoundValuesAreDataNeverSql)
{
    // Pasted into the statement, the quote would end the text and the rest would drop the table.
    // Bound, it is stored and found again as plain text.
    const QString hostile = QStringLiteral("x'); DROP TABLE T; --");
    ASSERT_EQ(m_db.Execute(QStringLiteral("INSERT INTO T (IndexID, Name) VALUES (?, ?)"), {4, hostile}), 1);
    const RecordsetPtr rs = m_db.OpenStatic(QStringLiteral("SELECT Name, Value FROM T WHERE Name = ?"), {hostile});
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
    // Field names are matched without regard to case, here and for VALUE below.
    EXPECT_EQ(rs->GetText(QStringLiteral("name")), hostile);
    // The column's default fills what the insert left out.
    EXPECT_DOUBLE_EQ(rs->GetDouble(QStringLiteral("VALUE")), 7.0);
}

TEST_F(AdoConnection, StaticRecordsetMovesBothWaysAndForwardOnlyMovesOn)
{
    const RecordsetPtr all = m_db.OpenStatic(QStringLiteral("SELECT * FROM T ORDER BY IndexID"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->RecordCount(), 3);
    EXPECT_EQ(all->FieldCount(), 3);
    EXPECT_EQ(all->FieldName(1), QStringLiteral("Name"));
    EXPECT_FALSE(all->IsBOF());
    EXPECT_EQ(all->GetInt(0), 1);
    // The moves go to row 3, back to 2, on to 3 and then past the end, where MoveNext answers
    // false.
    EXPECT_TRUE(all->MoveLast());
    EXPECT_EQ(all->GetText(QStringLiteral("Name")), QStringLiteral("three"));
    EXPECT_TRUE(all->MovePrevious());
    EXPECT_EQ(all->GetInt(0), 2);
    EXPECT_TRUE(all->MoveNext());
    EXPECT_FALSE(all->MoveNext());
    EXPECT_TRUE(all->IsEOF());
    // Past the end, and for a field that is not there, values are null.
    EXPECT_FALSE(all->GetValue(0).isValid());
    // A static recordset can return from the end. Being on a row again also makes the next check
    // one of the unknown name alone.
    EXPECT_TRUE(all->MoveFirst());
    EXPECT_FALSE(all->GetValue(QStringLiteral("Nothing")).isValid());

    const RecordsetPtr forward = m_db.OpenForwardOnly(QStringLiteral("SELECT Name FROM T ORDER BY IndexID"));
    ASSERT_NE(forward, nullptr);
    // A forward-only recordset reads its rows as it goes, so -1 stands for a count it cannot give.
    EXPECT_EQ(forward->RecordCount(), -1);
    EXPECT_EQ(forward->GetText(0), QStringLiteral("one"));
    // MoveFirst is refused even though the first row is still the current one; MoveLast works
    // because it only has to step onwards.
    EXPECT_FALSE(forward->MoveFirst());
    EXPECT_TRUE(forward->MoveLast());
    EXPECT_EQ(forward->GetText(0), QStringLiteral("three"));
    EXPECT_FALSE(forward->MoveNext());
    EXPECT_TRUE(forward->IsEOF());

    const RecordsetPtr none = m_db.OpenForwardOnly(QStringLiteral("SELECT * FROM T WHERE IndexID = ?"), {99});
    ASSERT_NE(none, nullptr);
    // An empty result is at both ends at once, which is how a caller tells it from one that was
    // read through.
    EXPECT_TRUE(none->IsEOF());
    EXPECT_TRUE(none->IsBOF());
    EXPECT_FALSE(none->MoveLast());
}

TEST_F(AdoConnection, AnOpenerClosesThePreviousRecordsetTheCallerMayStillHold)
{
    const RecordsetPtr first = m_db.OpenForwardOnly(QStringLiteral("SELECT * FROM T"));
    ASSERT_NE(first, nullptr);
    const RecordsetPtr second = m_db.OpenStatic(QStringLiteral("SELECT * FROM T"));
    ASSERT_NE(second, nullptr);
    // The caller's pointer keeps the object alive but closed. It reports the end, so a loop still
    // running over it stops.
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(first->IsEOF());
    EXPECT_TRUE(second->IsOpen());
    // A failed query leaves no current recordset and the connection usable.
    EXPECT_EQ(m_db.OpenStatic(QStringLiteral("SELECT * FROM Missing")), nullptr);
    // The opener closes the previous recordset even when its own query fails.
    EXPECT_FALSE(second->IsOpen());
    m_db.CloseRecordset();
    EXPECT_NE(m_db.OpenStatic(QStringLiteral("SELECT * FROM T")), nullptr);
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
}

TEST_F(AdoConnection, DynamicRecordsetChangesItsRowInPlaceAndAddsRows)
{
    RecordsetPtr rs = m_db.OpenDynamic(QStringLiteral("SELECT * FROM T WHERE IndexID = ?"), {2});
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->IsEOF());
    // Fields can be set by name or by index, and Update then writes both changes to the row.
    EXPECT_TRUE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("zwei")));
    EXPECT_TRUE(rs->SetValue(2, 22.0));
    ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();

    rs = m_db.OpenDynamic(QStringLiteral("SELECT * FROM T WHERE IndexID = ?"), {8});
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_FALSE(rs->SetValue(0, 8));  // no row to change
    // With no row matched, AddNew supplies the row that SetValue needs.
    ASSERT_TRUE(rs->AddNew());
    EXPECT_TRUE(rs->SetValue(0, 8));
    EXPECT_TRUE(rs->SetValue(1, QStringLiteral("acht")));
    ASSERT_TRUE(rs->Update());
    // The new row reads back as stored, its default included.
    EXPECT_EQ(rs->GetInt(0), 8);
    EXPECT_DOUBLE_EQ(rs->GetDouble(2), 7.0);

    const RecordsetPtr check = m_db.OpenStatic(QStringLiteral("SELECT IndexID, Name, Value FROM T ORDER BY IndexID"));
    ASSERT_NE(check, nullptr);
    QStringList rows;
    // Numbers print in their shortest form, so 22.0 shows as "22" and the default as "7".
    for (; !check->IsEOF(); check->MoveNext())
        rows << QStringLiteral("%1 %2 %3").arg(check->GetInt(0)).arg(check->GetText(1)).arg(check->GetDouble(2));
    EXPECT_EQ(rows, (QStringList{"1 one 1.5", "2 zwei 22", "3 three 3.5", "8 acht 7"}));

    // A key that is taken already fails the update and changes nothing.
    rs = m_db.OpenDynamic(QStringLiteral("SELECT * FROM T WHERE 0"));
    ASSERT_NE(rs, nullptr);
    rs->AddNew();
    rs->SetValue(0, 1);
    EXPECT_FALSE(rs->Update());
    EXPECT_FALSE(rs->LastError().isEmpty());

    // Only the rows of one table can change.
    EXPECT_EQ(m_db.OpenDynamic(QStringLiteral("SELECT COUNT(*) FROM T")), nullptr);
    EXPECT_EQ(m_db.OpenDynamic(QStringLiteral("UPDATE T SET Value = 0")), nullptr);
    const RecordsetPtr readOnly = m_db.OpenStatic(QStringLiteral("SELECT * FROM T"));
    EXPECT_FALSE(readOnly->SetValue(1, QStringLiteral("x")));
}

TEST_F(AdoConnection, RolledBackChangesLeaveNothing)
{
    ASSERT_TRUE(m_db.BeginTrans());
    ASSERT_EQ(m_db.Execute(QStringLiteral("DELETE FROM T")), 1);
    m_db.RollbackTrans();
    ASSERT_TRUE(m_db.BeginTrans());
    ASSERT_EQ(m_db.Execute(QStringLiteral("INSERT INTO T (IndexID) VALUES (5)")), 1);
    ASSERT_TRUE(m_db.CommitTrans());
    const RecordsetPtr rs = m_db.OpenForwardOnly(QStringLiteral("SELECT COUNT(*) FROM T"));
    ASSERT_NE(rs, nullptr);
    // The rollback brings back the three deleted rows and the commit adds one, giving 4. Had the
    // delete stayed, the count would be 1.
    EXPECT_EQ(rs->GetInt(0), 4);
}
