#pragma once
// The versioned schema. Each version is one migration script that only adds to what
// the previous versions made; opening a database runs the scripts it lacks, and a
// database written by a newer service is refused, never changed.
class CConnection;

int CurrentSchemaVersion();
// Throws CServiceError when the database's version is newer than this program knows.
void MigrateSchema(CConnection& conn);
