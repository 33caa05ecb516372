#pragma once

#include <QString>

class COrdovaApp;
class CPrivateProfile;

// The core sections of Terminal.ini in the working folder: the stations'
// types, groups and comments ([TERMINAL]), their registration ([CONN]), what
// the meters reported about themselves ([TERM_STAT]) and the group names
// ([GROUP]). Key names are the word and the record index, as TYPE7 or
// SYST307 (unit 3 of station 7).
//
// The file is 8-bit text in the system's code page. Texts are read through a
// buffer of 50, so a comment or name comes back with at most its first 49
// characters; a character is never split. The writers write only their own
// keys: everything else in the file, the graph sections included, stays
// byte for byte.

inline constexpr const char* kTerminalIniFileName = "Terminal.ini";

QString TerminalIniPath(const COrdovaApp& app);

// Readers of one record index 0..99, in the order connection, terminal,
// status (the status keys of a QZ5P depend on the type just read).
void LoadStationConnection(COrdovaApp& app, const CPrivateProfile& file, int index);
void LoadStationTerminal(COrdovaApp& app, const CPrivateProfile& file, int index);
void LoadStationStatus(COrdovaApp& app, const CPrivateProfile& file, int index);
void LoadGroupNames(COrdovaApp& app, const CPrivateProfile& file);

// All of them for the records 0..99 and the 16 group names, from one reading
// of the file.
void LoadStationTable(COrdovaApp& app);

// The writers; each returns false when the file could not be written.
// [TERMINAL] TYPEn and COMMENTn of the stations 1..99.
bool SaveTerminalTypes(const COrdovaApp& app);
// [TERM_STAT] PSCLn and SYSTn, and for a QZ5P its units' SYST, UNIT_TYPE and
// PSCL_UNIT keys.
bool SaveTerminalStatus(const COrdovaApp& app);
// [CONN] KNOn.
bool SaveConnections(const COrdovaApp& app);
// [TERMINAL] GROUPn, then [GROUP] NAME1..NAME16.
bool SaveStationGroups(const COrdovaApp& app);
