#pragma once

#include <QString>

// The report folders of the graph side.

// True when path names an existing folder.
bool FolderExists(const QString& path);

// Creates the folder with every missing folder above it. True only when the
// whole path exists as a folder afterwards.
bool CreateFolder(const QString& path);
