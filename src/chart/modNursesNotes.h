#pragma once
// Nurses' notes apart from the window: the shift names, the shift a time
// falls in, and the writes.
#include <QDateTime>
#include <QString>
#include <QStringList>

// The three shifts every hospital has, in list order.
const QStringList& Nurse_StandardShifts();
// The shift names of the lists when the shift table has none: the three
// standard ones, then the client's own (its profile's extraShifts).
QStringList Nurse_ClientShifts(const QString& hospitalCode);
// The shifts in use from STATION..tbNurseShifts, in the order stored (empty
// when there are none). Errors reach the caller.
QStringList Nurse_TableShifts();

// The standard shift a time of day falls in: 6:00 to 13:59 "6AM-2PM",
// 14:00 to 21:59 "2PM-10PM", 22:00 to 5:59 "10PM-6AM".
QString Propose_NurseShift(const QTime& time);

// True when the note of that number was written by that user.
bool Check_NoteAuthor(const QString& transNum, const QString& userID);

// Stores a new note; answers its number. The text, here and in a
// correction, is stored as the chart stores its free text (Chart_StoredText).
qlonglong Save_NurseNote(const QString& idNum, const QDateTime& taken, const QString& notes, const QString& shift,
                         const QString& userID, const QString& stationID);
// Corrects a note's shift, date and time, and text.
void Update_NurseNote(const QString& transNum, const QString& shift, const QDateTime& taken, const QString& notes);
// Deletes a note of the admission with its audit row, in one transaction;
// the audit line carries the deleted note's own text. False when there is
// no such note (nothing is written then).
bool Delete_NurseNote(const QString& transNum, const QString& idNum, const QString& userID, const QString& stationID);
