/*
 * Checks the text of the desktop entry that starts the program at login, and the life of its file.
 * The first test calls the static EntryText with awkward program and folder paths and looks only
 * for the Exec or Path line, so it touches no disk. The second works on the real file below
 * XDG_CONFIG_HOME, which has to be set to a folder the run may write to. Its steps build on one
 * another, from no file through create and overwrite to remove.
 */
#include "platform/CAutostartEntry.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(AutostartEntry, ExecAndPathAreEscapedAsDesktopEntriesRequire)
{
    // Exec values are escaped twice, first inside the quotes and then as a string value. A quote
    // in a"b becomes \" and then \\", and a single backslash ends up as four. A percent sign is
    // doubled but needs no quotes by itself.
    const struct { QString program; const char* exec; } cases[] = {
        {"/opt/ordova/Ordova", "/opt/ordova/Ordova -s"},
        {"/opt/My Apps/Ordova", "\"/opt/My Apps/Ordova\" -s"},
        {"/opt/100%/Ordova", "/opt/100%%/Ordova -s"},
        {"/opt/100 %/Ordova", "\"/opt/100 %%/Ordova\" -s"},
        {"/opt/a\"b", "\"/opt/a\\\\\"b\" -s"},
        {"/opt/$HOME/x", "\"/opt/\\\\$HOME/x\" -s"},
        {"/opt/a\\b", "\"/opt/a\\\\\\\\b\" -s"},
        {"/opt/`id`", "\"/opt/\\\\`id\\\\`\" -s"},
        {"/opt/it's", "\"/opt/it's\" -s"},
        {"/opt/a;b&c|d", "\"/opt/a;b&c|d\" -s"},
        {"/opt/x\ny", "\"/opt/x\\ny\" -s"},
        {QString::fromUtf8("/opt/計測/Ordova"), "/opt/計測/Ordova -s"},
    };
    for (const auto& c : cases) {
        const QByteArray text = CAutostartEntry::EntryText(c.program, "/home/u/ordova");
        EXPECT_TRUE(text.contains(QByteArray("\nExec=") + c.exec + "\n")) << text.constData();
    }
    // Path gets the string escaping alone: a backslash is doubled once, inner blanks stay
    // unquoted, and a leading blank becomes \s.
    const struct { QString folder; const char* path; } folders[] = {
        {"/home/u/ordova", "/home/u/ordova"},
        {"/home/u/my ordova", "/home/u/my ordova"},
        {"/home/u/a\\b", "/home/u/a\\\\b"},
        {" lead", "\\slead"},
    };
    for (const auto& f : folders) {
        const QByteArray text = CAutostartEntry::EntryText("/opt/Ordova", f.folder);
        EXPECT_TRUE(text.contains(QByteArray("\nPath=") + f.path + "\n")) << text.constData();
    }
}

TEST(AutostartEntry, CreateAndRemoveTheUsersEntry)
{
    const CAutostartEntry entry;
    EXPECT_EQ(entry.FilePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/Ordova.desktop");
    EXPECT_TRUE(entry.Remove());
    EXPECT_FALSE(entry.Exists());

    ASSERT_TRUE(entry.Create("/opt/ordova/Ordova", "/srv/meters"));
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(TempFolder::read(entry.FilePath()),
              "[Desktop Entry]\nType=Application\nName=Ordova\nExec=/opt/ordova/Ordova -s\n"
              "Path=/srv/meters\nTerminal=false\n");
    // Creating over an existing entry replaces its program path.
    ASSERT_TRUE(entry.Create("/opt/other/Ordova", "/srv/meters"));
    EXPECT_TRUE(TempFolder::read(entry.FilePath()).contains("Exec=/opt/other/Ordova -s\n"));

    EXPECT_TRUE(entry.Remove());
    EXPECT_FALSE(entry.Exists());
    // Removing an entry that is already gone still counts as success.
    EXPECT_TRUE(entry.Remove());
}
