#pragma once

#include <QString>

// The registry values that an installation provides (LangMax and Lang1..4,
// the languages that may be chosen) lie in a configuration folder "xdg"
// beside the program's own folder: "<prefix>/xdg" for "<prefix>/bin/Ordova".
// Puts that folder at the end of XDG_CONFIG_DIRS when it holds them and the
// list lacks it, so that every start finds them, also one that does not come
// through the run script (a start with the user's session, say). A folder
// earlier in the list, such as a system-wide installation, still wins.
// Returns the list as it now stands.
QString AddInstallationConfigFolder(const QString& programFolder);
