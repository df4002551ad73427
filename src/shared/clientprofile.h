#pragma once
// What the hospital's client code changes in the program. Every branch that
// depends on the client asks the profile by what it means (does this
// hospital keep histopathology requests? does it print the nursing
// documents?) instead of comparing client codes itself, so a new client is
// one entry in clientprofile.cpp.
#include <QString>

struct ClientProfile {
    // The client code as the hospital settings hold it, trimmed. Codes are
    // compared exactly otherwise: "pimta" is not "PIMTA".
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
    // documentation, the admissions alert, schedule requests for patients to
    // be admitted and the hospital's extra shift names.
    bool nursingDocuments = false;
    // The price list and the out-patient rate type "H".
    bool outpatientRateH = false;
    // The chart opens on its second tab and keeps the admitting diagnosis
    // and chief complaint read-only.
    bool chartOpensOnProfile = false;
    // The chart offers the room transfer whatever the department switch says.
    bool roomTransfer = false;

    // The profile of a client code.
    static ClientProfile of(const QString& code);
};

// The profile of the hospital the program runs for (gHospitalCode).
ClientProfile clientProfile();
