#pragma once
// The price of an examination ticked in a departmental list, left as text in
// gExamPrice: the station's amount for the patient's room class, the
// catalogue's special rate for patients of pricing class F, and the
// international surcharge where the hospital applies it. A price read from
// the database carries the blank of a non-negative number (" 1500"); a
// surcharged one is plain ("385"). No price found leaves gExamPrice "".
#include <QString>

void Get_ExamPrice(const QString& DeptCode, const QString& ExamCode, const QString& IdNum, const QString& RoomID);
