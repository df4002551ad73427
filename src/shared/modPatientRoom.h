#pragma once
// Whether an admitted patient is still in the room a window shows. A window
// learns the room when it opens; another workstation may move the patient
// meanwhile, and a request or charge written with the room left behind names
// the wrong room and is priced at the rate class the patient left.
#include "platform/db/connection.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// The room and station an admitted patient is in now.
struct PatientRoom {
    QString RoomID;
    QString StationID;
};

// The room the patient of the admission is in now: `RoomID` while the
// patient is still there, for a visit, and for an admission not on file. A
// window that posts for the chart's patient opens on it and prices for its
// class, since the chart read the room when it was loaded. The room is read
// by the admission number alone; `HospNum` is not needed.
QString Get_PresentRoom(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID);
// Its read, for a window that asks for it ahead with its others (ReadAhead);
// none for a visit.
QList<Connection::Read> presentRoomReads(const QString& IdNum);

// A write refused because the patient was moved to another room after the
// window read the room. Its text is the sentence the user reads: "Patient is
// transfered to room 202  -2W".
class PatientTransferred : public std::runtime_error {
public:
    explicit PatientTransferred(const PatientRoom& now);
    QString words() const { return m_words; }

private:
    QString m_words;
};

// How the room check of a write holds the patient's row until the write's
// transaction ends: for share, or, where the write itself then updates the
// patient's row, for that update (two such writes then queue instead of
// each holding a share the other's update waits for).
enum class RoomLock { Share,
                      Update };

// The room check of a request or charge: throws PatientTransferred when the
// patient of the admission is no longer in `RoomID`. Inside the write's
// transaction it holds the patient's row as `lock` says until the
// transaction ends. A room transfer updates that row: one committed before
// the check is seen; one under way at the check is waited for and then
// seen; one begun after it waits for the write's commit, so it comes after
// the write. (A write's transaction on SQLite holds the whole file from its
// start, so there no transfer comes between either.) Outside a transaction
// it is a plain read.
void Check_PatientRoom(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID,
                       RoomLock lock = RoomLock::Share);

// The refusal as the user reads it: the sentence, an OK button, no icon and
// the program's own title.
void Show_PatientTransferred(const PatientTransferred& refusal);
