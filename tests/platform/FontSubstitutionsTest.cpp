/*
 * Installs the font substitutions and checks that Windows face names, in Latin and full-width
 * spelling, resolve to the proportional or monospaced Noto CJK family.
 */
#include "platform/FontSubstitutions.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

TEST(FontSubstitutions, DesignFacesResolveToInstalledCjkFonts)
{
    InstallFontSubstitutions();
    const struct { QString face; const char* family; } cases[] = {
        {"MS UI Gothic", "Noto Sans CJK JP"},
        {QString::fromUtf8("ＭＳ Ｐゴシック"), "Noto Sans CJK JP"},
        {"MS Sans Serif", "Noto Sans CJK JP"},
        {"MS Shell Dlg", "Noto Sans CJK JP"},
        {"MS Gothic", "Noto Sans Mono CJK JP"},
        {QString::fromUtf8("ＭＳ ゴシック"), "Noto Sans Mono CJK JP"},
    };
    for (const auto& c : cases) {
        // GTEST_SKIP returns from the test, so the first missing family also ends the cases after
        // it.
        if (!QFontDatabase::hasFamily(c.family))
            GTEST_SKIP() << c.family << " is not installed";
        EXPECT_EQ(QFontInfo(QFont(c.face, 9)).family(), QString(c.family)) << c.face.toStdString();
    }
}
