#pragma once

#include <QString>

// The files of the measurement database: Ordova.mdb (SQLite, the name kept
// from older installations) and its template Ordova.org, an empty database
// of the whole schema, both in the folder db beside the working folder.

QString LogDatabasePath(const QString& workFolder);
QString LogTemplatePath(const QString& workFolder);
// The connection text that CAdoConnection::Open takes for the database.
QString LogConnectionString(const QString& workFolder);

// Writes an empty database of the whole schema to path, replacing what is
// there only once it is complete. The build makes the template with it; the
// program makes it again when it is missing.
bool WriteDatabaseTemplate(const QString& path, QString* error);

// The template, made from the schema when it is missing.
bool EnsureDatabaseTemplate(const QString& templatePath, QString* error);

// A missing database is made from the template (the folder db too); an
// existing one is left alone.
bool EnsureLogDatabase(const QString& workFolder, QString* error);

// Empties the database by putting the template's content in its place.
// A readable database is overwritten through SQLite in one transaction, so
// that a connection the graph side holds on it reads the new content; a
// file that is no database (damaged) is replaced whole. Call it with the
// recorder's own connection closed. False (the database as it was) when the
// database is missing, busy or cannot be written.
bool RestoreDatabaseFromTemplate(const QString& workFolder, QString* error);
