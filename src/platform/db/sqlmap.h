#pragma once
#include "platform/db/engine.h"

#include <QString>

// The program writes table names the hospital's way, `STATION..tbNurseSetup`
// or `STATION.dbo.tbNurseSetup`. This is the one place that turns them into
// what each engine holds: on SQLite one file with table `station__tbnursesetup`,
// on PostgreSQL schema `station`, table `tbnursesetup`.
QString mapTableName(const QString& database, const QString& table, Engine engine);

// Rewrites every qualified name of a statement for the engine and the few
// functions that one engine spells apart. Quoted text and identifiers are
// left as they are.
QString mapSql(const QString& sql, Engine engine);

// "STATION..Nurse_GetExamAmount", "station.dbo.nurse_getexamamount" and
// "Station..NURSE_GetExamAmount" are one procedure: "station..nurse_getexamamount".
QString normaliseProcedureName(const QString& name);
