#pragma once
// Questions about the current patient's clinical and coverage record.
#include <QString>
#include <QVariant>

// Banner of the chart (caption of frmFinal) and the transplant and dialysis globals.
void Get_PatientPackageInfo(const QString& IdNum);
// Name of the admission package; "" when none.
QString Get_PatientPackage(const QString& IdNum, const QString& PatientType);
bool Get_PatientsMed(const QString& IdNum);
QString Get_Precautions(const QString& IdNum);
QString Get_DoctorName(const QString& DoctorID);
QString Get_ConsultationComplaint(const QString& IdNum);
bool Check_HasPackage(const QVariant& IdNum);
bool Check_FirstPackagePatient(const QString& IdNum);
bool Check_RequireCF4(const QString& IdNum);
bool Check_ValidPHICPatient(const QString& IdNum);
bool Check_DoctorUser(const QString& UserID, const QString& DoctorID);
bool Check_DoctorSignature(const QString& IDKey);
QString Get_ChiefComplaint(const QString& ChiefComplaintID);
