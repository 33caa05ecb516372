#pragma once

#include <QString>

#include <span>

// Names that the graph side puts into file, folder and sheet names.

// The name of a GraphKind in the current language ("日報", "月報", ...);
// empty for an unknown kind.
QString GraphKindName(int kind);

// Text made safe as a part of a file or folder name: path separators, ":",
// control characters and every run of two or more dots become "_".
QString SafeFileNamePart(const QString& text);

// The file-name form of a group's name: the name without surrounding
// blanks, or "Group%02d" of the group number when it is empty; made safe.
QString SafeGroupName(const QString& name, int groupNumber);

// names[index], with "_%02d" of the group number (index + 1) appended when
// another entry is the same name (compared without regard to case, as a
// file system may).
QString DistinctGroupName(std::span<const QString> names, int index);
