#pragma once
// Scratch globals of the common look-ups and checks.
#include <QString>

// Written by Get_PatientPackageInfo; read by the order cart and the examination dialogs.
extern QString gTransplantID;
extern QString gDialysisID;
extern QString gTransplantStatus;
extern QString gDialysisStatus;
// The laboratory form's transplant and dialysis wording for their stored
// codes ("0"/"1", and "0"/"1"/"2"); another code leaves the wording as it was.
void Set_TransplantDialysisStatus(const QString& transplantID, const QString& dialysisID);
// Written by Check_FirstPackagePatient; read by the pharmacy entry.
extern QString gLastPDTransaction;
// Written by Get_LabExamSpecimen.
extern QString gSpecimenCode;
extern bool gMultiSpecimen;
// Set by the chart when it initialises; Check_ExamStatus shows them around the request date.
extern QString gExamPendingMsgHead;
extern QString gExamPendingMsgTail;
// Written by Get_RevenueLocation.
extern QString gRevenueLocation;

// Puts the globals above back to their starting values.
void Reset_LookupGlobals();
