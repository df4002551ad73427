#pragma once
// What the hospital's client code changes in the program. A rule several
// windows share asks the profile by what it means (does this hospital keep
// histopathology requests? does it print the nursing documents?); a branch
// of one window asks isClient(code). Nothing else compares client codes, so
// every comparison follows the one rule of sameClientCode.
#include <QString>
#include <QStringList>

// The rule by which client codes are compared: the blanks around either code
// are dropped, then the two must be the same text, case included: " TAVO "
// is TAVO, "tavo" is not. An empty code is no client's.
bool sameClientCode(const QString& held, const QString& code);

// Whether the hospital the program runs for (gHospitalCode) is the client
// `code`, by sameClientCode.
bool isClient(const QString& code);
bool isClient(const char* code);

struct ClientProfile {
    // The client code as the hospital settings hold it, trimmed.
    QString code;

    // The histopathology request component at start-up, the OR mandatory
    // report, the list of laboratory AM pick-ups, the statement of account
    // from the patient list, the patient-type option of the list and the
    // chart's extra action-bar members.
    bool tissueRequests = false;
    // The verified-results printing alert runs from start-up.
    bool resultPrintingAlert = false;
    // The census report by HMO and all patients replaces the monthly census.
    bool hmoCensus = false;
    // The room-case, top-case, NSD log book, yearly income and time-and-motion
    // reports.
    bool roomCaseReports = false;
    // The surgical-safety and counting-sheet reports and the laboratory
    // result reports of the Inquiry menu.
    bool surgicalSafetyReports = false;
    // The consents, checklists and monitoring sheets of the nursing
    // documentation, the admissions alert and schedule requests for
    // patients to be admitted.
    bool nursingDocuments = false;
    // The price list and the out-patient rate type "H".
    bool outpatientRateH = false;
    // The chart opens on its second tab and keeps the admitting diagnosis
    // and chief complaint read-only.
    bool chartOpensOnProfile = false;
    // The chart offers the room transfer whatever the department switch says.
    bool roomTransfer = false;
    // The usual length of an operation in hours: the ending time every
    // schedule window proposes follows a new start by it.
    int usualOperationHours = 1;
    // The hospital's own shift names, listed after the three standard ones
    // where the shift table names none.
    QStringList extraShifts;

    // The profile of a client code.
    static ClientProfile of(const QString& code);
};

// The profile of the hospital the program runs for (gHospitalCode).
ClientProfile clientProfile();
