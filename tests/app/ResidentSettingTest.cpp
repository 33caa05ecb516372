/*
 * Checks how the resident setting is read and saved through CRegistry, and how the autostart entry
 * follows it. A ScopedUserFolders comes first in each test, so neither a stored value nor an
 * autostart entry exists at the start.
 */
#include "ScopedUserFolders.h"

#include "app/ResidentSetting.h"
#include "platform/CRegistry.h"

#include <gtest/gtest.h>

TEST(ResidentSetting, MissingKeyOrValueReadsAsOff)
{
    const ScopedUserFolders folders;
    EXPECT_EQ(LoadResidentSetting(CRegistry()), 0);
    // The value "yes" is not a number and reads as 0, just as the absent file did above.
    folders.WriteUserRegistry("[General]\nResidence=yes\n");
    EXPECT_EQ(LoadResidentSetting(CRegistry()), 0);
    folders.WriteUserRegistry("[General]\nresidence=1\n");
    EXPECT_EQ(LoadResidentSetting(CRegistry()), 1);
}

TEST(ResidentSetting, SavingCreatesTheKeyAndStoresZeroOrOne)
{
    const ScopedUserFolders folders;
    const CRegistry registry;
    // Saving reduces its argument to a flag: 5 is stored as 1. Nothing is stored yet, so this call
    // also has to create the key.
    ASSERT_TRUE(SaveResidentSetting(registry, 5));
    EXPECT_EQ(registry.ReadDword(kResidenceValue), 1u);
    ASSERT_TRUE(SaveResidentSetting(registry, 0));
    EXPECT_EQ(registry.ReadDword(kResidenceValue), 0u);
}

TEST(ResidentSetting, AutostartEntryExistsExactlyWhileResident)
{
    const ScopedUserFolders folders;
    // The space in the path shows why the Exec line must quote the program.
    const QString program = QStringLiteral("/opt/Ordova Suite/bin/Ordova");
    const QString workFolder = QStringLiteral("/srv/meters/work");

    ASSERT_TRUE(UpdateStartupShortcut(true, program, workFolder));
    const QString entry = QString::fromUtf8(ScopedUserFolders::Read(folders.AutostartFile()));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/Ordova Suite/bin/Ordova\" -s\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nPath=/srv/meters/work\n"))) << entry.toStdString();

    ASSERT_TRUE(UpdateStartupShortcut(false, program, workFolder));
    EXPECT_FALSE(QFileInfo::exists(folders.AutostartFile()));
    // Removing what is not there is no error.
    EXPECT_TRUE(UpdateStartupShortcut(false, program, workFolder));
}
