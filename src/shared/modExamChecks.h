#pragma once
// Checks the ordering, charging and assessment screens run before a line
// enters a grid or a request is revoked.
#include <QDateTime>
#include <QString>

#include <optional>

class FlexGrid;

// Pending, processed and posted: each shows its message and answers True when
// the caller must not add the line.
bool Check_ExamStatus(const QString& IdNum, const QString& ExamCode, const QString& DeptCode);
bool Check_ExamPosted(const QString& IdNum, const QString& ExamCode, const QString& DeptCode);
bool Check_ItemPosted(const QString& IdNum, const QString& ItemCode, const QString& DeptCode);

// The specimen a laboratory examination takes; sets gSpecimenCode and gMultiSpecimen.
QString Get_LabExamSpecimen(const QString& LabExamID, QString& SpecimenCode);
// Routine or Stat for a laboratory examination in the remarks dialog: the
// option to choose, and which options to enable (an option not enabled here
// keeps its state).
struct LabStatChoice {
    bool stat = false;
    bool enableRoutine = false;
    bool enableStat = false;
};
// The choice for that examination; nullopt when it is not in the catalogue
// (the dialog stays as it is).
std::optional<LabStatChoice> Get_LabStatOption(const QString& LabExamID);
// The choice itself, given the examination's Stat column and the server's clock.
LabStatChoice Choose_LabStatOption(const QString& stat, const QDateTime& serverNow);

// Laboratory profiles. The profile grid has ExamID, ExamName, ProfileID,
// ProfileName in columns 1 to 4; an order grid has its examination code in codeColumn.
bool Get_ProfileList(const QString& ProfileID, FlexGrid& profileGrid);
bool Check_ExamInProfile(const FlexGrid& profileGrid, const FlexGrid& orderGrid, int codeColumn);
void Remove_ProfileExams(const FlexGrid& profileGrid, FlexGrid& orderGrid, int codeColumn);
bool Check_ProfileExam(const QString& ExamID, const FlexGrid& profileGrid);
// Appends the rows of one profile grid to another (an empty first row of
// `to` is filled first).
void Append_Profiles(FlexGrid& to, const FlexGrid& from);
void Remove_GridExam(const QString& ProfileID, FlexGrid& profileGrid);

// True (after a message) when the request may not be revoked from this station.
bool Check_RequestStatus(const QString& RequestNum);

double Get_LabMaxQty(const QString& LabExamID);
double Get_XrayMaxQty(const QString& XrayExamID);
double Get_UltraMaxQty(const QString& UltraExamID);
bool Check_QtyDigits(const QString& quantity);

bool Check_CommunicationInclude(const QString& RequestNum);
bool Check_NotAdministeredMeds(const QString& IdNum, const QString& ItemID, int Flag);
QString Get_LabSection(const QString& LabExamID);
bool Check_ZPackageItem(const QString& ItemID);
bool Check_ExamFixedRate(const QString& DeptCode, const QString& ExamCode);
bool Check_PNF(const QString& ItemID);
