#pragma once
// The common procedures every window calls.
#include <QString>
#include <exception>

// The system's one failure report: the description, two line breaks and
// "Please notify your IT department.", titled "Notification".
void Show_Error(const QString& description);
// The same for a caught exception (DbError and vb::VbError carry the description).
void Show_Error(const std::exception& e);

// Reads the server's date and time into gServerDate; errors go to the caller.
void Get_ServerDate();

// Writes one audit row; never fails the action that asked for it.
void Save_StationLog(const QString& IdNum, const QString& Remarks, const QString& UserID, const QString& StationID);
