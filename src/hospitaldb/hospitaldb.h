#pragma once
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
void createSchema(Connection& c);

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
void loadDemoCharges(Connection& c);   // charged departments, drug and supply master, oxygen
void loadDemoPharmacy(Connection& c);  // item kinds and routes, generics, antibiotic class, transcription counter
void loadDemoOrders(Connection& c);    // chart catalogues, other departments, station reports, department flags, requests
void loadDemoExams(Connection& c);     // departmental examination catalogues, hemodialysis look-ups
void loadDemoNursingRecords(Connection& c); // a pre-op checklist, safety checklist, consent and fluid sheet
void loadDemoReports(Connection& c);   // laboratory results of the first admitted patient
void loadDemoResults(Connection& c);   // radiology and laboratory results, panic values, released results
void loadDemoCaseRate(Connection& c);  // case-rate packages, roles, billing checklist items, the case-rate switches
void loadDemoDischarge(Connection& c); // ICD-10 codes; discharge orders, notices and home-care templates
void loadDemoAssessments(Connection& c); // the assessment counter and a cash-basis admission's assessments
void loadDemoOutpatientRecord(Connection& c); // visit services, coded ER complaints, visit results, an admitting request

} // namespace hospitaldb
