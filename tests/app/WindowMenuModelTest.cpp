/*
 * Checks the numbered window menu that CWindowMenuModel builds from command ids. The model gets
 * its titles from a function and keeps its count in an integer owned by the caller, so the tests
 * can read or preset that count. Each test adds, checks, removes or retitles entries and compares
 * the whole menu through Shown, where a star marks the checked entry.
 */
#include "app/CWindowMenuModel.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

constexpr int kSetTerm = 3004;
constexpr int kMonitor = 3006;
constexpr int kGMonitor = 3007;
constexpr int kLog = 3008;
constexpr int kLog2E = 3010;
constexpr int kFileSave = 32887;

// An id without a title gives an empty string.
QString Title(int id)
{
    static const QMap<int, QString> titles{
        {3004, QStringLiteral("端末設定")},     {3005, QStringLiteral("測定値リセット")},
        {3006, QStringLiteral("モニタ")},       {3007, QStringLiteral("グループモニタ")},
        {3008, QStringLiteral("ログ")},         {3010, QStringLiteral("QZ2E本体ログ読出")},
    };
    return titles.value(id);
}

// The entries as "text*" with a star on the checked one.
QStringList Shown(const CWindowMenuModel& model)
{
    QStringList shown;
    for (const auto& entry : model.Entries())
        shown << entry.text + (entry.checked ? QStringLiteral("*") : QString());
    return shown;
}

class WindowMenuModel : public ::testing::Test
{
protected:
    // Declared before m_model, which is bound to it and must find it initialised.
    int m_count = 0;
    CWindowMenuModel m_model{m_count, Title};
};

} // namespace

TEST_F(WindowMenuModel, EntriesAreNumberedInOrderAndTheLastAddedIsChecked)
{
    m_model.Add(kMonitor);
    m_model.Add(kLog);
    m_model.Add(kGMonitor);
    EXPECT_EQ(Shown(m_model), (QStringList{"&1) モニタ", "&2) ログ", "&3) グループモニタ*"}));
    EXPECT_EQ(m_count, 3);

    m_model.Check(kMonitor);
    EXPECT_EQ(Shown(m_model), (QStringList{"&1) モニタ*", "&2) ログ", "&3) グループモニタ"}));
    // Checking a command that has no entry clears the mark.
    m_model.Check(kSetTerm);
    EXPECT_EQ(Shown(m_model), (QStringList{"&1) モニタ", "&2) ログ", "&3) グループモニタ"}));
}

TEST_F(WindowMenuModel, RemovalRenumbersAndChecksTheActiveView)
{
    struct Case { const char* what; int removed; QString activeText; QStringList expected; int count; };
    // The active text must equal a whole title. In the first case "グループモニタ" contains "モニタ", yet
    // only entry 2 is checked; in the third "本体ログ読出" contains "ログ" and checks nothing. In the last
    // case nothing is removed and the count stays 3, but the mark that Add left on the third entry
    // goes.
    const Case cases[] = {
        {"active view checked", kLog, QStringLiteral("グループモニタ"), {"&1) モニタ", "&2) グループモニタ*"}, 2},
        {"a title inside another does not match", kGMonitor, QStringLiteral("モニタ"), {"&1) モニタ*", "&2) ログ"}, 2},
        {"device-log view's own caption checks nothing", kMonitor, QStringLiteral("本体ログ読出"),
         {"&1) ログ", "&2) グループモニタ"}, 2},
        {"no active view", kMonitor, QString(), {"&1) ログ", "&2) グループモニタ"}, 2},
        {"title without entry", kSetTerm, QString(), {"&1) モニタ", "&2) ログ", "&3) グループモニタ"}, 3},
    };
    for (const Case& c : cases) {
        int count = 0;
        CWindowMenuModel model(count, Title);
        model.Add(kMonitor);
        model.Add(kLog);
        model.Add(kGMonitor);
        model.Remove(c.removed, c.activeText);
        EXPECT_EQ(Shown(model), c.expected) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        // An entry must still lead to its own command after renumbering: kMonitor stays first
        // unless it was the one removed, and then kLog is.
        EXPECT_EQ(model.TitleOfEntry(model.Entries().front().id),
                  c.removed == kMonitor ? kLog : kMonitor) << c.what;
    }
}

// A language change reloads the menu: the entries stay, with their numbers
// and check mark, in the new language, and the next view gets the next number.
TEST_F(WindowMenuModel, ReloadKeepsTheEntriesInTheNewLanguage)
{
    QString language = QStringLiteral("ja");
    int count = 0;
    // Captures language by reference, so Retitle sees the change made after the entries were
    // added.
    CWindowMenuModel model(count, [&language](int id) {
        return language == QLatin1String("en") ? QStringLiteral("title %1").arg(id) : Title(id);
    });
    model.Add(kMonitor);
    model.Add(kLog);
    model.Add(kGMonitor);
    model.Check(kLog);
    language = QStringLiteral("en");
    model.Retitle();
    EXPECT_EQ(Shown(model), (QStringList{"&1) title 3006", "&2) title 3008*", "&3) title 3007"}));
    EXPECT_EQ(model.TitleOfEntry(model.Entries()[1].id), kLog);
    model.Add(kLog2E);
    EXPECT_EQ(Shown(model), (QStringList{"&1) title 3006", "&2) title 3008", "&3) title 3007", "&4) title 3010*"}));
    // The active text is in the new language, so it matches only because Retitle replaced the
    // stored titles. The count goes from 4 to 3.
    model.Remove(kMonitor, QStringLiteral("title 3008"));
    EXPECT_EQ(Shown(model), (QStringList{"&1) title 3008*", "&2) title 3007", "&3) title 3010"}));
    EXPECT_EQ(count, 3);
}

TEST_F(WindowMenuModel, EntryIdsNeverMeetOtherCommandsAndTwoDigitNumbersStillMatch)
{
    // Preset through the shared integer, so that the next entries are 12 and 13.
    m_count = 11;
    m_model.Add(kMonitor);
    m_model.Add(kGMonitor);
    EXPECT_EQ(Shown(m_model), (QStringList{"&12) モニタ", "&13) グループモニタ*"}));
    for (const auto& entry : m_model.Entries()) {
        EXPECT_NE(entry.id, kFileSave);
        EXPECT_GT(entry.id, CWindowMenuModel::kFirstEntryId);
    }
    EXPECT_EQ(m_model.TitleOfEntry(m_model.Entries()[1].id), kGMonitor);
    // An id that belongs to no entry gives 0.
    EXPECT_EQ(m_model.TitleOfEntry(kFileSave), 0);

    // Nothing is removed, yet the entries are renumbered from 1. The title has to be found behind
    // the longer prefix "&13) " as well as behind "&1) ".
    m_model.Remove(kSetTerm, QStringLiteral("グループモニタ"));
    EXPECT_EQ(Shown(m_model), (QStringList{"&1) モニタ", "&2) グループモニタ*"}));
}
