#pragma once
#include "platform/db/columnwidths.h"

#include <QString>
#include <QStringList>

class Connection;

// The hospital's databases, one schema file each under schema/, written once
// in a neutral dialect and turned into each engine's own.
namespace hospitaldb {

// STATION, PATIENT_DATA, ... in the order their files are applied.
QStringList databases();

// Turns one neutral statement into the engine's dialect (types, case-insensitive
// text, identity columns, IF NOT EXISTS) with its table names mapped.
QString toDialect(const QString& statement, int engine);

// The statements that create every table, index and helper function on the
// connection's engine; creating again is harmless (tables that exist stay).
QStringList schemaStatements(int engine);

// The characters a long-text column (TEXT) holds. The engines would take
// any length; a bound keeps a pasted book out of a note.
inline constexpr int kLongTextWidth = 65535;

// Every text column the schema declares, with its width: VARCHAR(n) and
// CHAR(n) hold n characters, TEXT and VARCHAR(MAX) kLongTextWidth. The
// connection refuses longer text with this (the layer registers it).
columnwidths::Widths columnWidths();

// Every table the schema defines, as "DB..table".
QStringList tables();

// Deletes every row of every table (tests start from here).
void clearAllTables(Connection& c);

// Fills an empty database with the small demo hospital, in one transaction:
// the base hospital first (employees, rooms, doctors, patients), then what
// each subsystem adds on top of it.
void loadDemoData(Connection& c);

// The parts of the demo hospital, in the order loadDemoData runs them.
void loadDemoHospital(Connection& c); // employees, rooms, doctors, patients, admissions, visits
void loadDemoSettings(Connection& c); // hospital identity and switches, department switches
void loadDemoLookups(Connection& c); // catalogues, prices, packages, stock, slip counter
void loadDemoRights(Connection& c); // rights held and offered, remarks, access code
void loadDemoChart(Connection& c); // vital signs and nurses' notes
void loadDemoBoard(Connection& c); // operating rooms, board parameters, today's confirmed operations
void loadDemoPolls(Connection& c); // rows that make every alert of the main window appear
void loadDemoPatientList(Connection& c); // cash-basis notes, precaution and diet catalogues, memberships
void loadDemoProfile(Connection& c); // allergies and nursing profiles of the first admitted patients
void loadDemoPickers(Connection& c); // admission types, vessels, referring hospitals, insurer memberships
void loadDemoReports2(Connection& c); // equipment and oxygen lines of this month for the department's reports
void loadDemoOperationRecord(Connection& c); // insurer procedures and scale, posted procedures, an operation record
void loadDemoCharges(Connection& c); // charged departments, drug and supply master, oxygen
void loadDemoPharmacy(Connection& c); // item kinds and routes, generics, antibiotic class, transcription counter
void loadDemoOrders(Connection& c); // chart catalogues, other departments, station reports, department flags, requests
void loadDemoExams(Connection& c); // departmental examination catalogues, hemodialysis look-ups
void loadDemoExamReprints(Connection& c); // posted laboratory charge slips, pharmacy and supply requests to reprint
void loadDemoNursingRecords(Connection& c); // a pre-op checklist, safety checklist, consent and fluid sheet
void loadDemoReports(Connection& c); // laboratory results of the first admitted patient
void loadDemoResults(Connection& c); // radiology and laboratory results, panic values, released results
void loadDemoDepartmentResults(Connection& c); // heart-station forms' data, blood gases, rehabilitation, nuclear, neurology
void loadDemoCaseRate(Connection& c); // case-rate packages, roles, billing checklist items, the case-rate switches
void loadDemoDischarge(Connection& c); // ICD-10 codes; discharge orders, notices and home-care templates
void loadDemoAssessments(Connection& c); // the assessment counter and a cash-basis admission's assessments
void loadDemoReceivables(Connection& c); // item generics and classes, the receipt of the processed cash assessment
void loadDemoOutpatientRecord(Connection& c); // visit services, coded ER complaints, visit results, an admitting request
void loadDemoChargeDialogs(Connection& c); // oxygen tank readings, the users' stations
void loadDemoInfectionControl(Connection& c); // precautions offered and kept, a death record, pharmacy requests

} // namespace hospitaldb
