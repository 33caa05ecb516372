/*
 * Checks the text the preview panel shows for a channel or demand edit. The edit's id and the
 * panel face together choose the format, so the same input can give different texts on two faces.
 */
#include "settings/ChannelInputPreview.h"
#include "settings/SettingScreens.h"

#include <gtest/gtest.h>

// The panel texts of the QZ5P channel edits and the demand alarm edits.

TEST(ChannelInputPreview, EachEditShowsItsValueAsTheMeterWritesIt)
{
    // Edit 2220 takes "3" as a choice and shows "4-20mA", while "7" is no choice and shows
    // nothing. On the QZ2E face 2293 is padded to nine characters and "abc" counts as 0; on the
    // QZ3T face "12.5" stays as typed. 2295 cuts "7.9" to 7.
    const struct {
        int id;
        int face;
        const char* text;
        const char* shown;
    } cases[] = {
        {2220, PanelFace::QZ5P, "3", "4-20mA"}, {2221, PanelFace::QZ5P, "", "0-5U"},
        {2220, PanelFace::QZ5P, "7", ""},       {2222, PanelFace::QZ5P, "-5", "-5"},
        {2226, PanelFace::QZ5P, "0", "1"},      {2227, PanelFace::QZ5P, "5", "0.00001"},
        {2226, PanelFace::QZ5P, "-1", ""},      {2228, PanelFace::QZ5P, "4", "16"},
        {2229, PanelFace::QZ5P, "5", ""},       {2273, PanelFace::QZ5P, "50000", "50000"},
        {2275, PanelFace::QZ5P, "1.5", "1.5"},
        {2293, PanelFace::QZ2E, "12.5", "    12.50"}, {2293, PanelFace::QZ2E, "abc", "     0.00"},
        {2294, PanelFace::QZ2E, "50", "DEM2  50"},   {2295, PanelFace::QZ2E, "7.9", "DEM3   7"},
        {2294, PanelFace::QZ2E, "-5", "DEM2  -5"},   {2293, PanelFace::QZ3T, "12.5", "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelChangeText(c.id, c.face, QString::fromLatin1(c.text)), QString::fromLatin1(c.shown))
            << c.id << " face " << c.face << " \"" << c.text << "\"";
}

TEST(ChannelInputPreview, OnlyTheDemandTargetOnAQZ2EFaceShowsItsNameFirst)
{
    EXPECT_STREQ(FocusOfChannelEdit(2293, PanelFace::QZ2E).pausedMnemonic, "DEM1    ");
    EXPECT_EQ(FocusOfChannelEdit(2293, PanelFace::QZ3T).pausedMnemonic, nullptr);
    // Edit 2294 has its name within the value text instead, as in "DEM2  50".
    EXPECT_EQ(FocusOfChannelEdit(2294, PanelFace::QZ2E).pausedMnemonic, nullptr);
    // The hidden point-position mirror shows its text as it stands when focused.
    EXPECT_TRUE(FocusOfChannelEdit(2226, PanelFace::QZ5P).screens.empty());
    EXPECT_EQ(ChannelFocusText(2226, PanelFace::QZ5P, QStringLiteral("3")), "3");
}
