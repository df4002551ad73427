#pragma once
// Whether an operating room is free for an interval before a booking is made or moved.
#include <QString>

// StartTime and EndTime as date-time texts ("YYYY-MM-DD HH:mm:ss"); TransNum
// is the booking being edited, "" for a new one. True when the caller may book
// (the room is free, or the user goes on for an ER case).
bool Check_RoomSchedule(const QString& RoomID, const QString& StartTime, const QString& EndTime, const QString& TransNum);
