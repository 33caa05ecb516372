#pragma once

#include "graphs/csvwindow/CCsvLocalClock.h"
#include "graphs/csvwindow/CCsvLogReader.h"
#include "graphs/csvwindow/CCsvTable.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// The golden CSV files and what the CSV graph tests share: a fixed time zone
// (Japan, without daylight saving, unless a test asks for another), the
// built-in Japanese texts, and readers of files and of text.
namespace CsvTestData {

inline QString Path(const char* name) { return QStringLiteral(ORDOVA_CSV_TEST_DATA "/") + QLatin1String(name); }

inline void UseTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

// A local wall-clock time as seconds since 1970.
inline qint64 At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return CCsvLocalClock::ToEpoch({year, month, day, hour, minute, second});
}

inline QString Stamp(qint64 time) { return CCsvLocalClock::FormatStamp(time); }

inline CCsvTable ReadFile(const char* name, int kind, int language = 0)
{
    CCsvTable table;
    const CCsvLogReader::Status status = CCsvLogReader::ForLanguage(kind, language).Read(Path(name), table);
    EXPECT_EQ(status, CCsvLogReader::Status::Ok) << name;
    return table;
}

// Lines of text as the Japanese code page stores them.
inline CCsvTable ReadText(const QString& text, int kind, CCsvLogReader::Status* status = nullptr)
{
    CCsvTable table;
    const CCsvLogReader::Status read =
        CCsvLogReader::ForLanguage(kind, 0).ReadBytes(EncodeCodePage(text, kCodePageJapanese), table);
    if (status)
        *status = read;
    return table;
}

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTimeZone("Asia/Tokyo");
        CResources::UseBuiltIn();
    }
    void TearDown() override
    {
        UseTimeZone("Asia/Tokyo");
        CResources::UseBuiltIn();
    }
};

} // namespace CsvTestData
