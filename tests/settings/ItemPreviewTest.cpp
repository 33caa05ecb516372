/*
 * Compares the strings that the preview functions build for the panel with the strings expected on
 * each face. One table drives PreviewValue row by row. A second test hands bad rate and calendar
 * texts straight to RatePreviewText and CalendarPreviewText, without a form.
 */
#include "settings/ItemPreview.h"
#include "settings/RateCalendarPreview.h"
#include "settings/SettingScreens.h"

#include <gtest/gtest.h>

// The panel's text while a value is edited, for the faces and texts that
// the form itself cannot reach: choices a model greys out, blank and
// garbled text.

namespace {

namespace Face = PanelFace;

struct PreviewRow {
    int index;
    const char* text;
    // Passed beside text as a separate input. In the row with text "1" and pulseShown "0.001" the
    // QZ3T panel reads "0.001", so there the panel follows pulseShown and not text.
    const char* pulseShown;
    int face;
    const char* panel;
};

// clang-format off
const PreviewRow kRows[] = {
    {6, "111",    "111",   Face::QZ6C, "111"},
    {6, "111",    "111",   Face::QZ5P, " DEM"},
    {6, "222",    "222",   Face::QZ9H, "PL-P DEM"},
    {6, "555",    "555",   Face::QZ9H, " 555"},
    {6, "555",    "555",   Face::QZ6D, "555"},
    {6, "999",    "999",   Face::QZ6C, "999"},
    {6, "333",    "333",   Face::QZ5P, "AL-S"},
    {6, "1",      "0.001", Face::QZ3T, "0.001"},
    {6, "",       "",      Face::QZ2E, "PL-P    "},
    {20, "",      "",      Face::QZ2E, "SFMT    "},
    {20, "OFF",   "",      Face::QZ6C, " OFF"},
    {18, "",      "",      Face::QZ3T, "1     "},
    {3,  ".5",    "",      Face::QZ2E, "VT    .5"},
    {26, "123.4", "",      Face::QZ9H, "123.4"},
    {12, "2",     "",      Face::QZ9H, "   2"},
    {10, "2.500", "",      Face::QZ9H, "PSCL2.500"},
};
// clang-format on

}  // namespace

TEST(ItemPreview, EachItemShowsAsTheMeterShowsItOnEveryFace)
{
    for (const PreviewRow& row : kRows) {
        const ItemPreviewInput input{row.index, QString::fromLatin1(row.text), row.face,
                                     QString::fromLatin1(row.pulseShown)};
        EXPECT_EQ(PreviewValue(input).toStdString(), row.panel) << "index " << row.index << " face " << row.face;
    }
}

TEST(ItemPreview, GarbledRatesAndCalendarFieldsShowAsZero)
{
    // A general number parser would take "inf" and "1e3". Here both count as zero, and the face
    // and rate still set the number of decimals.
    EXPECT_EQ(RatePreviewText(1743, QStringLiteral("inf"), Face::QZ6C).toStdString(), "0.0");
    EXPECT_EQ(RatePreviewText(1748, QStringLiteral("1e3"), Face::QZ3T).toStdString(), "0.000");
    EXPECT_EQ(RatePreviewText(1746, QString(), Face::QZ2E).toStdString(), "0.00");
    const std::array<QString, 5> fields = {QStringLiteral("x"), QStringLiteral("7a"), QString(), QStringLiteral(" 9"),
                                           QStringLiteral("-1")};
    EXPECT_EQ(CalendarPreviewText(0, Face::QZ3T, fields).toStdString(), "2000");
    // Leading digits survive: "7a" gives 07, while the fields without a usable number give 00.
    EXPECT_EQ(CalendarPreviewText(1, Face::QZ2E, fields).toStdString(), "0700");
    EXPECT_EQ(CalendarPreviewText(4, Face::QZ2E, fields).toStdString(), "0900");
    EXPECT_TRUE(CalendarPreviewText(2, Face::QZ6C, fields).isEmpty()) << "a face without a clock";
    // Ids and indexes outside the known range yield an empty list.
    EXPECT_TRUE(RateScreens(1742).empty());
    EXPECT_TRUE(CalendarScreens(5).empty());
}
