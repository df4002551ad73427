#pragma once
// The price of an examination ticked in a departmental list, left as text in
// gExamPrice: the station's amount for RoomClass, the class of the patient
// the examination is ordered for, the catalogue's special rate for patients
// of pricing class F (PatientType, "I" or "O", is that patient's), and the
// international surcharge where the hospital applies it. A price read from the database carries the blank of a
// non-negative number (" 1500"); a surcharged one is plain ("385"). No price
// found leaves gExamPrice "".
#include <QString>

void Get_ExamPrice(const QString& DeptCode, const QString& ExamCode, const QString& IdNum, const QString& RoomID,
                   const QString& RoomClass, const QString& PatientType);

// The text of a price read from the database, exact to four decimals and
// without trailing zeros ("1500", "150.5"); with `signPlace` a non-negative
// amount keeps a leading blank where a sign would stand (" 1500"). Empty
// for a value no price can hold.
QString Exam_PriceText(double amount, bool signPlace);
// A price raised by the international factor 1.1, exact, in plain decimal
// text ("385", "135.795"); a blank price stays blank.
QString Raise_InternationalPrice(const QString& price);
