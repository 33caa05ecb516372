/*
 * Tests the translation between a saved property map and the typed properties of the meter. Read
 * walks a fixed list of keys and returns an entry for each, taking the saved value if it converts
 * and the default otherwise. Write goes the other way and leaves out whatever equals its default,
 * which works because Read fills those in again. The defaults used by the two directions therefore
 * have to stay the same.
 */
#include "controls/frontpanel/CMeterState.h"
#include "controls/frontpanel/CSavedProperties.h"

#include <gtest/gtest.h>

#include <QVariantList>

namespace {

// Looks a key up by its exact spelling in the table. A missing key gives an invalid variant, which
// fails against the expected values in these tests.
QVariant valueOf(const std::vector<CSavedProperties::Entry>& entries, const char* key)
{
    for (const auto& e : entries)
        if (QByteArray(e.key->name) == key)
            return e.value;
    return {};
}

} // namespace

TEST(SavedProperties, KeysAreReadWithoutRegardToCaseInTheirOrder)
{
    // Mixes spellings on purpose. The two extent entries are not among the keys of the table and
    // must add no entries to the result.
    const QVariantMap saved = {{"online", true}, {"qz9hmode", 5}, {"value", "12.5"}, {"buttonenabled", 0},
                               {"VELTRATYPE", 2}, {"_extentx", 4657}, {"_extenty", 4657}};
    const auto entries = CSavedProperties::Read(saved);
    // Stops the test on a different count, as the loop below indexes a list of exactly twelve
    // names.
    ASSERT_EQ(entries.size(), 12u);
    const char* order[] = {"Online", "VELTRAType", "QZ6CMode", "QZ6DMode", "QZ9HMode", "QZ2EMode",
                           "QZ3TMode", "Value", "ButtonEnabled", "Unit", "UnitNo", "NotRedraw"};
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_STREQ(entries[i].key->name, order[i]);
    EXPECT_EQ(valueOf(entries, "Online"), QVariant(true));
    EXPECT_EQ(valueOf(entries, "VELTRAType"), QVariant(2));
    EXPECT_EQ(valueOf(entries, "QZ9HMode"), QVariant(5));
    EXPECT_EQ(valueOf(entries, "Value"), QVariant(QString("12.5")));
    EXPECT_EQ(valueOf(entries, "ButtonEnabled"), QVariant(0));
    // Missing keys load their defaults.
    EXPECT_EQ(valueOf(entries, "QZ6CMode"), QVariant(7));
    EXPECT_EQ(valueOf(entries, "QZ6DMode"), QVariant(4));
    EXPECT_EQ(valueOf(entries, "NotRedraw"), QVariant(false));
}

TEST(SavedProperties, WronglyTypedValuesLoadTheirDefaults)
{
    // Some of these convert and some do not. The texts "2" and "  9 " and the number 3.0 are read
    // as integers; "six", 1.5e12 and 70000, which does not fit into 16 bits, fall back to the
    // defaults, as do the list, the map and "yes".
    const QVariantMap saved = {{"Online", QVariantList{1, 2}}, {"VELTRAType", "six"}, {"QZ6CMode", 1.5e12},
                               {"ButtonEnabled", 70000}, {"Unit", "2"}, {"UnitNo", 3.0},
                               {"Value", QVariantMap{{"a", 1}}}, {"NotRedraw", "yes"}, {"QZ3TMode", "  9 "}};
    const auto entries = CSavedProperties::Read(saved);
    EXPECT_EQ(valueOf(entries, "Online"), QVariant(false));
    EXPECT_EQ(valueOf(entries, "VELTRAType"), QVariant(0));
    EXPECT_EQ(valueOf(entries, "QZ6CMode"), QVariant(7));
    EXPECT_EQ(valueOf(entries, "ButtonEnabled"), QVariant(63));
    EXPECT_EQ(valueOf(entries, "Unit"), QVariant(2));
    EXPECT_EQ(valueOf(entries, "UnitNo"), QVariant(3));
    EXPECT_EQ(valueOf(entries, "Value"), QVariant(QString("0")));
    EXPECT_EQ(valueOf(entries, "NotRedraw"), QVariant(false));
    EXPECT_EQ(valueOf(entries, "QZ3TMode"), QVariant(9));
}

TEST(SavedProperties, OnlyValuesOtherThanTheirDefaultsAreWritten)
{
    // Every saved field with a default other than that of a new state would show up here, so the
    // known defaults are set explicitly first.
    CMeterState s;
    s.Online = false;
    s.VeltraType = 0;
    s.QZ6CMode = 7;
    s.QZ6DMode = 4;
    s.QZ9HMode = 1;
    s.QZ2EMode = 1;
    s.QZ3TMode = 1;
    s.Value = "0";
    s.ButtonEnabled = 63;
    EXPECT_TRUE(CSavedProperties::Write(s).isEmpty());
    s.Online = true;
    s.VeltraType = 6;
    s.Value = "1";
    // Zero is written because the default is 63; treating it as empty would bring all the buttons
    // back on loading.
    s.ButtonEnabled = 0;
    s.UnitNo = 2;
    s.QZ5PMode = 40; // not saved
    const QVariantMap expected = {{"Online", true}, {"VELTRAType", 6}, {"Value", "1"}, {"ButtonEnabled", 0},
                                  {"UnitNo", 2}};
    // Comparing whole maps also catches keys that should not have been written.
    EXPECT_EQ(CSavedProperties::Write(s), expected);
}
