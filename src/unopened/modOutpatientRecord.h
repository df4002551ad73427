#pragma once
// What the result entry of an emergency-room or out-patient visit reads of
// the visit beyond its stay: whether the patient is old or new, the
// disposition, the services, doctors and coded diagnoses with their names,
// the findings, medications and chief complaints.
#include <QString>

struct CodedEntry {
    QString code;
    QString description; // "" for a code its catalogue does not list
};

struct OutpatientDetails {
    QString opdType; // "O" old, "N" new
    QString opdStatus; // the disposition code
    CodedEntry services[5];
    CodedEntry doctors[5]; // description: "LASTNAME, FIRSTNAME MIDDLENAME"
    CodedEntry diagnoses[5];
    QString findings;
    QString medications;
    QString chiefComplaint;
};

// The details of the visit; false when there is no such visit. Errors reach
// the caller.
bool Read_OutpatientDetails(const QString& idNum, OutpatientDetails& details);
