// Reading back the newest records of a temporary log, whatever the file holds.
#include "platform/CodePage.h"
#include "recorder/LogTailReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Exercises ReadLogTail and DecodeLogTail on real files in a temporary directory. A test builds
// its bytes from header and record helpers, writes them, reads them back with a limit on rows, and
// compares the record count with the lines kept. Generated records carry their own number after
// the comma, so the numbers parsed from the result show which records survived the limit. The
// count covers the whole file, while the lines cover only its newest part.
constexpr auto kHeader = "'局番:5\r\n'データ収集周期:10秒\r\n'\r\n'測定日時,積算電力量[kWh]\r\n";

class LogTailFile : public ::testing::Test
{
protected:
    // Returning destroys the QFile, which flushes and closes it, so the reader sees all the bytes.
    // The name is fixed: a second call within one test replaces the first file.
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("tmp05.dat"));
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    static QByteArray Header() { return EncodeCodePage(QString::fromUtf8(kHeader), kCodePageJapanese); }
    // Both bounds are inclusive, so Records(1, 0) is empty, which the HeaderOnly case relies on.
    // Seconds wrap at 60: records 1 and 61 share the time 10:00:01, and only the number after the
    // comma tells them apart.
    static QByteArray Records(int first, int last, const char* end = "\r\n")
    {
        QByteArray text;
        for (int i = first; i <= last; ++i)
            text += "2024/05/01 10:00:" + QByteArray::number(i % 60).rightJustified(2, '0') + "," +
                    QByteArray::number(i) + end;
        return text;
    }
    // The shown lines' second pieces: the record numbers written above.
    static std::vector<int> Numbers(const LogTail& tail)
    {
        // A line whose text after the first comma is no number yields 0, as toInt does on failure.
        std::vector<int> numbers;
        for (std::size_t i = 0; i < tail.LineCount(); ++i) {
            const QByteArrayView line = tail.Line(i);
            numbers.push_back(line.sliced(line.indexOf(',') + 1).toInt());
        }
        return numbers;
    }

    QTemporaryDir m_dir;
};

struct TailCase {
    const char* name;
    int records;  // in the file, after the four header lines
    int rows;     // rows chosen
    // Equals records - rows + 1 once the file outgrows the rows, as in 1234 - 500 + 1 = 735;
    // otherwise 1, or 0 without records.
    int first;    // the first record shown
};

const TailCase kTailCases[] = {
    {"HeaderOnly", 0, 100, 0},
    {"FewerRecordsThanRows", 30, 100, 1},
    {"AsManyRecordsAsRows", 100, 100, 1},
    {"OneRecordMoreThanRows", 101, 100, 2},
    {"ManyMoreRecordsThanRows", 1234, 500, 735},
};

class LogTails : public LogTailFile, public ::testing::WithParamInterface<TailCase>
{
};

TEST_P(LogTails, ShowTheNewestRowsNumberedAsTheirRecords)
{
    const TailCase& c = GetParam();
    const LogTail tail = ReadLogTail(Write(Header() + Records(1, c.records)), c.rows);
    ASSERT_TRUE(tail.opened);
    EXPECT_EQ(tail.records, c.records);
    // With 101 records and first 2, 100 lines are expected. An empty log needs its own branch,
    // since 0 - 0 + 1 would give 1.
    const int shown = c.records == 0 ? 0 : c.records - c.first + 1;
    ASSERT_EQ(static_cast<int>(tail.LineCount()), shown);
    // front() and back() below must not be called on an empty vector.
    if (shown == 0)
        return;
    // The list numbers its rows from records − shown + 1 up to records.
    EXPECT_EQ(tail.records - static_cast<std::int64_t>(tail.LineCount()) + 1, c.first);
    EXPECT_EQ(Numbers(tail).front(), c.first);
    EXPECT_EQ(Numbers(tail).back(), c.records);
}

INSTANTIATE_TEST_SUITE_P(RecordsAndRows, LogTails, ::testing::ValuesIn(kTailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogTailFile, MissingFileShowsNothing)
{
    const LogTail tail = ReadLogTail(m_dir.filePath(QStringLiteral("none.dat")), 100);
    EXPECT_FALSE(tail.opened);
    EXPECT_EQ(tail.records, 0);
    EXPECT_EQ(tail.LineCount(), 0u);
}

TEST_F(LogTailFile, EndsLinesAtCrLfLfAndLoneCrAndKeepsAnUnendedLastLine)
{
    const QByteArray mixed = Header() + "2024/05/01 10:00:01,1\r\n2024/05/01 10:00:02,2\n2024/05/01 10:00:03,3\r"
                             "2024/05/01 10:00:04,4\r\r\n2024/05/01 10:00:05,5";
    const LogTail tail = ReadLogTail(Write(mixed), 100);
    // The CR before CR LF ends an empty line of its own.
    EXPECT_EQ(tail.records, 6);
    ASSERT_EQ(tail.LineCount(), 6u);
    EXPECT_EQ(tail.Line(3), QByteArrayView("2024/05/01 10:00:04,4"));
    EXPECT_TRUE(tail.Line(4).isEmpty());
    EXPECT_EQ(tail.Line(5), QByteArrayView("2024/05/01 10:00:05,5"));
}

// Of 20 records the last 10 remain, so the first shown is 20 - 10 + 1 = 11.
TEST_F(LogTailFile, CrOnlyFileShowsEveryRecord)
{
    const LogTail tail = ReadLogTail(Write(QByteArray("'h1\r'h2\r'h3\r'h4\r") + Records(1, 20, "\r")), 10);
    EXPECT_EQ(tail.records, 20);
    EXPECT_EQ(Numbers(tail).front(), 11);
    EXPECT_EQ(Numbers(tail).back(), 20);
}

TEST_F(LogTailFile, WithoutHeaderEveryLineIsARecord)
{
    const LogTail tail = ReadLogTail(Write(Records(1, 50)), 10);
    EXPECT_EQ(tail.records, 50);
    EXPECT_EQ(Numbers(tail).front(), 41);
}

// The second header sits between records 3 and 4 and must add neither to the count nor to the
// lines.
TEST_F(LogTailFile, HeaderLinesAnywhereAreSkipped)
{
    const LogTail tail = ReadLogTail(Write(Header() + Records(1, 3) + Header() + Records(4, 5)), 100);
    EXPECT_EQ(tail.records, 5);
    EXPECT_EQ(Numbers(tail), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(LogTailFile, ControlAndBinaryBytesShowAsQuestionMarks)
{
    QByteArray binary = Header() + "2024/05/01 10:00:01,";
    // The explicit length is needed because the first byte is NUL, which would otherwise end the
    // string at once.
    binary += QByteArray("\x00\x01\x7f\x1b", 4);
    binary += "\xff\xfe,2\r\n";
    const LogTail tail = ReadLogTail(Write(binary), 100);
    ASSERT_EQ(tail.LineCount(), 1u);
    // The timestamp and its comma take 20 bytes, so the four control bytes start at offset 20.
    EXPECT_EQ(tail.Line(0).sliced(20, 4), QByteArrayView("????"));
    const std::vector<QString> text = DecodeLogTail(tail, kCodePageJapanese);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_TRUE(text[0].startsWith(QStringLiteral("2024/05/01 10:00:01,????")));
    EXPECT_TRUE(text[0].endsWith(QStringLiteral(",2")));
}

TEST_F(LogTailFile, HugeLineWithoutBreaksIsOneCutRecord)
{
    // The filler is not an apostrophe, so the line counts as a record; its length is capped, but
    // it is still counted once.
    const QByteArray huge(50 * 1024 * 1024, 'x');
    const LogTail tail = ReadLogTail(Write(Header() + huge), 100);
    EXPECT_EQ(tail.records, 1);
    ASSERT_EQ(tail.LineCount(), 1u);
    EXPECT_EQ(tail.Line(0).size(), kMaxLineBytes);
}

TEST_F(LogTailFile, DecodesEveryLineInTheCodePage)
{
    const QString japanese = QStringLiteral("2024/05/01 10:00:01,エラー");
    const QByteArray bytes = Header() + EncodeCodePage(japanese, kCodePageJapanese) + "\r\n" +
                             EncodeCodePage(QStringLiteral("2024/05/01 10:00:02,無効"), kCodePageJapanese) + "\r\n";
    const std::vector<QString> lines = DecodeLogTail(ReadLogTail(Write(bytes), 100), kCodePageJapanese);
    ASSERT_EQ(lines.size(), 2u);
    // Full equality also shows that the line end is gone and that multibyte characters were not
    // turned into question marks.
    EXPECT_EQ(lines[0], japanese);
    EXPECT_EQ(lines[1], QStringLiteral("2024/05/01 10:00:02,無効"));
}

} // namespace
