// The status bar's clock reads the time zone again when the zone's setting
// changes, and not at its ticks.

#include "app/CStatusClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

TEST(StatusClock, ReadsTheZoneAgainWhenItsSettingChangesAndNotAtItsTicks)
{
    QTemporaryDir folder;
    const QString zoneFile = folder.filePath(QStringLiteral("localtime"));
    QFile zone(zoneFile);
    ASSERT_TRUE(zone.open(QIODevice::WriteOnly));
    zone.write("Asia/Tokyo\n");
    zone.close();
    int reads = 0;
    CStatusClock clock({zoneFile, folder.path(), [&reads] { ++reads; }});
    QSignalSpy ticks(&clock, &CStatusClock::ticked);
    clock.Start();
    ASSERT_TRUE(ticks.wait(3000));
    EXPECT_EQ(reads, 0);

    // The zone's file replaced, as setting another zone replaces its link.
    ASSERT_TRUE(QFile::remove(zoneFile));
    ASSERT_TRUE(zone.open(QIODevice::WriteOnly));
    zone.write("UTC\n");
    zone.close();
    EXPECT_TRUE(QTest::qWaitFor([&reads] { return reads > 0; }));
    // And once more, in place.
    const int afterReplace = reads;
    ASSERT_TRUE(zone.open(QIODevice::Append));
    zone.write("\n");
    zone.close();
    EXPECT_TRUE(QTest::qWaitFor([&reads, afterReplace] { return reads > afterReplace; }));
}

} // namespace
