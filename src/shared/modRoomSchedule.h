#pragma once
// Whether an operating room is free for an interval before a booking is made
// or moved, and the write that keeps it so.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// StartTime and EndTime as date-time texts ("YYYY-MM-DD HH:mm:ss"); TransNum
// is the booking being edited, "" for a new one. True when the caller may book
// (the room is free, or the user goes on for an ER case).
//
// A confirmed booking conflicts when it starts before the new end and ends
// after the new start (touching ends are free), on full date-times, so an
// operation across midnight counts too.
bool Check_RoomSchedule(const QString& RoomID, const QString& StartTime, const QString& EndTime, const QString& TransNum);

// Runs `write` in one transaction on db(), after holding the room and
// looking again for overlapping confirmed bookings: one stored meanwhile by
// another workstation, which the user has not yet accepted, rolls back and
// is asked about with the same question; Yes writes, No writes nothing and
// answers False. True once `write` is committed. Call it after
// Check_RoomSchedule answered True for the same interval.
bool Book_Room(const QString& RoomID, const QDateTime& start, const QDateTime& end, const QString& TransNum,
               const std::function<void(Connection&)>& write);
