/*
 * Checks a settings store built from two files: a user file that takes the writes, and a system
 * file that only supplies values the user file lacks. The fixture deletes both around a test, so a
 * test starts without a key and has to call CreateKey before a write can succeed. Where the system
 * file is looked for depends on XDG_CONFIG_DIRS, which belongs to the whole process; a test that
 * changes it relies on TearDown to put it back.
 */
#include "platform/CRegistry.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// The test program points $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS at private
// folders; every test starts with neither file present.
class Registry : public ::testing::Test
{
protected:
    void SetUp() override { removeFiles(); }
    void TearDown() override
    {
        // The variable goes back before the files are removed, because removeFiles takes its value
        // as one folder. With the two-folder list of the layer test still set, the system file
        // would be left behind for later tests.
        qputenv("XDG_CONFIG_DIRS", m_configDirs);
        removeFiles();
    }

    // Removing a file that is not there merely returns false, which is ignored, so this also suits
    // a test that wrote nothing.
    static void removeFiles()
    {
        CRegistry registry;
        QFile::remove(registry.UserFilePath());
        QFile::remove(systemFileIn(qEnvironmentVariable("XDG_CONFIG_DIRS")));
    }

    static QString systemFileIn(const QString& dir)
    {
        return QDir(dir).filePath("Halvorn Control/Ordova.conf");
    }

    // The bytes reach the disk when the local QFile is destroyed on return, so a caller can read
    // the file as soon as it has the path.
    static QString writeSystemFile(const QString& dir, const QByteArray& text)
    {
        const QString path = systemFileIn(dir);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // googletest builds a new fixture object for each test, so this holds the value from before
    // the test body changes it.
    const QByteArray m_configDirs = qgetenv("XDG_CONFIG_DIRS");
};

} // namespace

TEST_F(Registry, KeyExistsOnlyOnceCreatedAndWritesNeedIt)
{
    const CRegistry registry;
    EXPECT_FALSE(registry.KeyExists());
    EXPECT_FALSE(registry.ReadString("Language"));
    // A write without a key must fail and must not create the file as a side effect.
    EXPECT_FALSE(registry.WriteString("Language", "Japanese"));
    EXPECT_FALSE(QFileInfo::exists(registry.UserFilePath()));

    ASSERT_TRUE(registry.CreateKey());
    EXPECT_TRUE(registry.KeyExists());
    // Creating a key that exists already counts as success.
    EXPECT_TRUE(registry.CreateKey());
    EXPECT_TRUE(registry.UserFilePath().endsWith("/config/Halvorn Control/Ordova.conf"));

    // The values are ones an INI file can easily lose: unquoted, "a, b" reads back as a list of
    // two, and a blank value must still count as present.
    const struct { const char* name; QString value; } values[] = {
        {"Language", "Japanese"}, {"Comma", "a, b"}, {"Wide", QString::fromUtf8("日本語")}, {"Blank", ""},
    };
    for (const auto& v : values) {
        ASSERT_TRUE(registry.WriteString(v.name, v.value)) << v.name;
        EXPECT_EQ(registry.ReadString(v.name), v.value) << v.name;
    }
}

TEST_F(Registry, ValueNamesIgnoreCase)
{
    const CRegistry registry;
    ASSERT_TRUE(registry.CreateKey());
    ASSERT_TRUE(registry.WriteString("Language", "Japanese"));
    ASSERT_TRUE(registry.WriteString("LANGUAGE", "English"));
    EXPECT_EQ(registry.ReadString("language"), "English");
    QSettings settings(registry.UserFilePath(), QSettings::NativeFormat);
    // The second write replaced the value under the spelling stored first. Two keys differing only
    // in case would make a read ambiguous.
    EXPECT_EQ(settings.allKeys(), QStringList{"Language"});
}

TEST_F(Registry, DwordsReadOnlyFromUnsignedNumbers)
{
    const CRegistry registry;
    ASSERT_TRUE(registry.CreateKey());
    ASSERT_TRUE(registry.WriteDword("Residence", 1));
    // The largest 32-bit unsigned number, which would not survive a detour through a signed int.
    ASSERT_TRUE(registry.WriteDword("Max", 4294967295u));
    ASSERT_TRUE(registry.WriteString("Text", "abc"));
    // A conversion that wraps would turn this into 4294967295, the same as Max, so a negative
    // number has to be refused instead.
    ASSERT_TRUE(registry.WriteString("Negative", "-1"));
    EXPECT_EQ(registry.ReadDword("Residence"), 1u);
    EXPECT_EQ(registry.ReadDword("Max"), 4294967295u);
    EXPECT_FALSE(registry.ReadDword("Text"));
    EXPECT_FALSE(registry.ReadDword("Negative"));
    EXPECT_FALSE(registry.ReadDword("Missing"));
}

TEST_F(Registry, SystemFileIsAReadOnlyLayerBelowTheUserFile)
{
    TempFolder other;
    // The first folder of the list holds no file yet, so the lookup has to go on to the second.
    const QString dirs = other.path() + ":" + QString::fromLocal8Bit(m_configDirs);
    qputenv("XDG_CONFIG_DIRS", dirs.toLocal8Bit());
    const QByteArray systemText = "[General]\nLangMax=4\nLang1=Japanese\nLang2=English\nLanguage=Korean\n"
                                  "Note=one, two\n";
    const QString systemPath = writeSystemFile(QString::fromLocal8Bit(m_configDirs), systemText);

    const CRegistry registry;
    EXPECT_EQ(registry.SystemFilePath(), systemPath);
    // Only the user file makes the key exist; the system values can be read without it.
    EXPECT_FALSE(registry.KeyExists());
    EXPECT_EQ(registry.ReadDword("LangMax"), 4u);
    EXPECT_EQ(registry.ReadString("lang2"), "English");
    // QSettings splits an unquoted comma value into a list, so the parts have to come back joined
    // as one text.
    EXPECT_EQ(registry.ReadString("Note"), "one, two");

    ASSERT_TRUE(registry.CreateKey());
    ASSERT_TRUE(registry.WriteString("Language", "Chinese"));
    ASSERT_TRUE(registry.WriteDword("LangMax", 2));
    EXPECT_EQ(registry.ReadString("Language"), "Chinese");
    EXPECT_EQ(registry.ReadDword("LangMax"), 2u);
    EXPECT_EQ(registry.ReadString("Lang1"), "Japanese");
    // The user's writes to Language and LangMax must leave the system file the same byte for byte.
    EXPECT_EQ(TempFolder::read(systemPath), systemText);

    // The first folder of the list that holds the file is the one read.
    writeSystemFile(other.path(), "[General]\nLang1=Korean\n");
    EXPECT_EQ(CRegistry().ReadString("Lang1"), "Korean");
}

TEST_F(Registry, DamagedUserFileIsMendedByTheNextWrite)
{
    const CRegistry registry;
    QDir().mkpath(QFileInfo(registry.UserFilePath()).absolutePath());
    QByteArray junk;
    // The sequence is the same in every run and covers all values from 0 to 250, line breaks and
    // brackets among them: it starts 0, 138, 25.
    for (int i = 0; i < 8192; ++i)
        junk += char((i * 7919) % 251);
    // A header without its bracket and a malformed value follow the junk, then a sound section
    // whose Language must still be found.
    junk += "\n[General\nResidence==\"\n[General]\nLanguage=English\n";
    QFile file(registry.UserFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();

    EXPECT_TRUE(registry.KeyExists());
    EXPECT_FALSE(registry.ReadDword("Residence"));
    EXPECT_EQ(registry.ReadString("Language"), "English");
    ASSERT_TRUE(registry.WriteDword("Residence", 1));
    EXPECT_EQ(registry.ReadDword("Residence"), 1u);
    EXPECT_EQ(registry.ReadString("Language"), "English");
    // The start of the junk is gone, so the write replaced the file's contents and did not just
    // append to them.
    EXPECT_FALSE(TempFolder::read(registry.UserFilePath()).contains(junk.left(64)));
}
