#pragma once

#include <QString>

class CRegistry;

// Resident mode: kept in the registry value Residence and mirrored by the
// autostart entry, which starts the program with "-s" when the user logs in.

inline constexpr auto kResidenceValue = "Residence";
// The argument of a start that resumes the views.
inline constexpr auto kResumeArgument = "-s";

// The stored mode; 0 when the key or the value is missing.
int LoadResidentSetting(const CRegistry& registry);

// Stores the mode (any non-zero value as 1), creating the key when needed;
// false when it could not be written.
bool SaveResidentSetting(const CRegistry& registry, int resident);

// Creates the autostart entry that runs `program` with "-s" in `workFolder`
// when resident, else removes it. True when the entry now matches the mode.
bool UpdateStartupShortcut(bool resident, const QString& program, const QString& workFolder);
