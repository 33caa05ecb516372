/*
 * Tests for and creates folders; creation looks at the path again afterwards, so a folder that
 * already existed also counts as success.
 */
#include "graphs/data/GraphFolders.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CreateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()), error);
    return !error && FolderExists(path);
}
