#pragma once
// Pricing class letters, rates and revenue look-ups of the posting screens.
#include "platform/db/connection.h"

#include <QString>

class FlexGrid;

QString Get_RoomClassification(const QString& RoomID);
// The pricing class letter: "A" out-patient and default, the room's class,
// "F" special patients, "H" out-patient rate type H of one client.
QString Get_PatientType(const QString& IdNum, const QString& PatientType, const QString& RoomID);
QString Get_PackageRate(const QString& PackageID, const QString& RateClass);
double Get_RateByClass(const QString& IdNum, const QString& RoomID, const QString& DeptCode, const QString& ItemCode);
// Whether the admission is an HMO patient's: the class the HMO look-up
// gives is "P" (a lower-case "p" is not). A failed look-up passes its error
// on, to a caller that reports it where its step stops.
bool Is_HMOPatient(const QString& IdNum);
// The same answer, for the screens that go on after a failed look-up: the
// failure is shown and answers false.
bool Check_HMO(const QString& IdNum);
double Get_HMORateByClass(const QString& IdNum, const QString& RoomID, const QString& DeptCode, const QString& ItemCode);
bool Check_International(const QString& IdNum);

double Get_DoctorsRate(const QString& DoctorID, const QString& RateClass);
bool Check_DoctorBill(const QString& DoctorID);
double Get_ProcedureRUV(const QString& IdNum, const QString& ProcedureCode);
bool Is_ORProcedure(const QString& OtherRevenueID);
QString Get_ORSection(const QString& OtherRevenueID);
// True when a data row's department code (column 1) is "OR" or the requesting-doctor revenue code.
bool Has_ORRevenueRow(const FlexGrid& entryGrid);

QString Get_ARCode(const QString& ItemCode, const QString& DeptCode, const QString& Flag);
// Sets gRevenueLocation; see the definition for when it is kept.
bool Get_RevenueLocation(const QString& RevenueID);
int Get_OnHand(const QString& LocationID, const QString& ItemID);
QString Get_InventoryType(const QString& LocationID);
// Its read, for a window that asks for it ahead with its others (ReadAhead).
Connection::Read inventoryTypeRead(const QString& LocationID);
bool Check_PharmacyRevenue(const QString& RevenueID);
bool Get_InvSwitch89();
Connection::Read invSwitch89Read();
