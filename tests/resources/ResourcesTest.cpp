/*
 * Checks how resource sets are loaded, switched and parsed. One set is current for the whole
 * program: a language library replaces it when it loads, a failed load leaves it alone, and the
 * string lookups read from whichever set is current. The last two tests go below that and build
 * sets straight from packed JSON, to separate data refused as a whole from single entries that are
 * skipped.
 */
#include "platform/CResources.h"

#include <gtest/gtest.h>

namespace {

// Every test starts and ends with the built-in Japanese resources current.
class Resources : public ::testing::Test
{
protected:
    void SetUp() override { CResources::UseBuiltIn(); }
    void TearDown() override { CResources::UseBuiltIn(); }
};

struct LanguageCase { const char* library; const char* language; const char* cancel; const char* yes; };

// An empty library name stands for the built-in resources.
constexpr LanguageCase kLanguages[] = {
    {"", "ja", "キャンセル", "はい(&Y)"},
    {"libOrdovaResEng.so", "en", "Cancel", "&Yes"},
    {"libOrdovaResChn.so", "zh", "取消", "是(&Y)"},
    {"libOrdovaResKor.so", "ko", "취소", "예(&Y)"},
    {"libOrdovaResJpn.so", "ja", "キャンセル", "はい(&Y)"},
};

} // namespace

TEST_F(Resources, EachLanguageGivesItsOwnStringsOnceCurrent)
{
    for (const auto& c : kLanguages) {
        if (*c.library) {
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(c.library))) << c.library;
        } else {
            CResources::UseBuiltIn();
        }
        EXPECT_EQ(CResources::Current()->Language(), QString::fromLatin1(c.language)) << c.library;
        EXPECT_EQ(LoadResString(2901), QString::fromUtf8(c.cancel)) << c.library;
        EXPECT_EQ(LoadResString(2905), QString::fromUtf8(c.yes)) << c.library;
        // The application title is the same in every language, unlike the two captions above.
        EXPECT_EQ(LoadResString(kAppTitleString), QStringLiteral("Ordova")) << c.library;
    }
}

TEST_F(Resources, MissingIdGivesAnEmptyTextInEveryLanguage)
{
    for (const auto& c : kLanguages) {
        if (*c.library) {
            ASSERT_TRUE(CResources::LoadLanguageLibrary(QString::fromLatin1(c.library)));
        }
        // A missing string comes back as an empty text, while a missing dialog or menu comes back
        // as a null pointer that callers must check.
        EXPECT_TRUE(LoadResString(1).isEmpty()) << c.library;
        EXPECT_TRUE(LoadResString(-5).isEmpty()) << c.library;
        EXPECT_EQ(CResources::Current()->Dialog(12345), nullptr);
        EXPECT_EQ(CResources::Current()->Menu(12345), nullptr);
    }
}

TEST_F(Resources, LibraryThatIsMissingOrHoldsNoResourcesLeavesTheCurrentSetUnchanged)
{
    ASSERT_TRUE(CResources::LoadLanguageLibrary(QStringLiteral("libOrdovaResEng.so")));
    // Kept to compare identity: a failed load must leave this very set current, not an equal one.
    const auto english = CResources::Current();
    // An absent library, an empty name, a real system library without resources, and a right file
    // name in a folder that does not exist.
    for (const char* name : {"libOrdovaResXyz.so", "", "libm.so.6", "/nonexistent/libOrdovaResEng.so"}) {
        EXPECT_FALSE(CResources::LoadLanguageLibrary(QString::fromLatin1(name))) << name;
        EXPECT_EQ(CResources::Current(), english) << name;
    }
    EXPECT_EQ(LoadResString(2901), QStringLiteral("Cancel"));
}

TEST_F(Resources, LoadingALibraryAgainGivesTheSameSet)
{
    ASSERT_TRUE(CResources::LoadLanguageLibrary(QStringLiteral("libOrdovaResKor.so")));
    const auto first = CResources::Current();
    // Switching away first makes the second load a real change of the current set, not a repeat of
    // it.
    CResources::UseBuiltIn();
    ASSERT_TRUE(CResources::LoadLanguageLibrary(QStringLiteral("libOrdovaResKor.so")));
    EXPECT_EQ(CResources::Current(), first);
}

TEST_F(Resources, PackedDataOfAnotherFormatIsRefused)
{
    // The fourth entry lacks a version, the fifth has version 2, and the last would be acceptable
    // but for its missing closing brace.
    const char* refused[] = {
        "", "not json", "[1,2]", "{\"format\":\"ordova-resources\"}",
        "{\"format\":\"ordova-resources\",\"version\":2}",
        "{\"format\":\"other\",\"version\":1}",
        "{\"format\":\"ordova-resources\",\"version\":1",
    };
    for (const char* packed : refused)
        EXPECT_EQ(CResourceSet::FromPacked(QByteArray(packed)), nullptr) << packed;
}

TEST_F(Resources, SetWithOddEntriesKeepsWhatItCanRead)
{
    // String "8" is a number and reads as empty, and "menus" is not a table, so there are no
    // menus. The control of unknown kind is dropped, so three entries leave two controls: the
    // button and the static.
    const auto set = CResourceSet::FromPacked(R"({"format":"ordova-resources","version":1,
        "strings":{"7":"seven","x":"skipped","8":5},
        "dialogs":{"5":{"width":10,"height":20,"controls":[
            {"kind":"button","id":1,"rect":[1,2,3,4],"text":"OK"},
            {"kind":"hologram","id":2},
            {"kind":"static"}]}},
        "menus":"not a table"})");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->String(7), QStringLiteral("seven"));
    EXPECT_TRUE(set->String(8).isEmpty());
    EXPECT_TRUE(set->Menu(128) == nullptr);
    const DialogTemplate* dialog = set->Dialog(5);
    ASSERT_NE(dialog, nullptr);
    // Has to stop the test on failure, because the lines below index both controls.
    ASSERT_EQ(dialog->controls.size(), 2u);
    EXPECT_EQ(dialog->controls[0].rect, QRect(1, 2, 3, 4));
    // The static has no "id" entry and gets the marker value instead.
    EXPECT_EQ(dialog->controls[1].id, kNoControlId);
}
