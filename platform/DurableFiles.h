#pragma once

#include <QString>

// File operations that never leave a half-written file under the final name
// and never replace a file by accident: the recorder's database and template
// and the CSV files of auto-save go through them. Each returns false with a
// reason in *error and leaves the source as it was.

// Copies from to a temporary file beside to, syncs it and renames it over
// to, so that to is either the old file or the whole copy.
bool ReplaceFileAtomically(const QString& from, const QString& to, QString* error);

// Moves from to to, which must not exist yet (an existing to is never
// replaced). Across file systems the data are copied, synced and only then
// the source removed. The folder entries are synced before it returns.
bool MoveFileNoReplace(const QString& from, const QString& to, QString* error);

// Syncs the entries of a folder (a rename or a new file in it).
void SyncFolder(const QString& folder);
