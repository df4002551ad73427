#pragma once
// The demo hospital made for one client, with switches set (quillmere-dbsetup
// --demo --client CODE --switch KEY=VALUE).
#include <QString>
#include <QStringList>

class Connection;

namespace hospitaldb {

// The client the demo hospital is when none is named.
inline constexpr const char* kDemoDefaultClient = "SBQ";

// The clients the demo hospital can be made for: the default one and every
// client whose own windows or rules the program knows, in alphabetical order.
QStringList demoClients();
// The code as demoClients() spells it, matched without regard to case; empty
// when the demo has no hospital of that client.
QString demoClient(const QString& code);

// loadDemoData for the client `clientCode`: the code decides which of the
// client-only windows the program shows, and the demo holds the rows every
// client's windows read.
void loadDemoData(Connection& c, const QString& clientCode);
void loadDemoSettings(Connection& c, const QString& clientCode);

// Rows that put the last windows in reach: precaution texts, an earlier
// confinement, verified results, clinical departments, CVOR cases.
void loadDemoReach(Connection& c);

// Sets one switch of a hospital database: a department switch (a key of
// STATION..tbNurseSetup; the key's earlier rows go, since a later "0" never
// undoes an earlier "1"), or a column of the hospital's settings
// (PATIENT_DATA..tbHospitalInfo) or of the station's
// (STATION..tbNursing_Settings). Throws DbError for a blank key.
void setDemoSwitch(Connection& c, const QString& key, const QString& value);
// Whether `key` names a column of the hospital's or the station's settings.
bool isSettingsColumn(Connection& c, const QString& key);
// The type a column is declared with in the schema, its first word in upper
// case ("BIT", "INT", "FLOAT", "VARCHAR", "DATETIME"); empty for a column the
// schema does not declare.
QString columnType(const QString& qualifiedTable, const QString& column);
// Why `value` cannot go into the settings column `key` names, in a sentence
// (text for a yes/no column, a number too large for its column, a date that
// is none); empty when it can or when `key` names no such column.
QString settingsValueProblem(Connection& c, const QString& key, const QString& value);

} // namespace hospitaldb
