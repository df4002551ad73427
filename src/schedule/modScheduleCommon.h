#pragma once
// What the schedule windows share: the room list and look-up, the doctor and
// procedure pickers, the re-validation loop and the lists that take no typing.
#include <QComboBox>
#include <QDateTime>
#include <QString>

class Connection;
class QLabel;
class QLineEdit;

// A list whose text the keyboard cannot change: picked from the list only.
class PickOnlyCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Fills the list with the "Room Name" of every room offered for booking,
// in the order given. Database errors reach the caller.
void Fill_ORRooms(QComboBox* list);

// The RoomID of the active room of that name (trimmed); "" when there is
// none. Database errors reach the caller.
QString Get_ORRoomID(const QString& roomName);

// The doctor picker: on a pick the code box takes the doctor's code and the
// label "Last, First". True when a doctor was picked; nothing changes otherwise.
bool Pick_Doctor(const QString& searchText, QLineEdit* code, QLabel* name);

// The operating-room procedure picker (other revenue of the section):
// True with the code and description when an item was picked.
bool Pick_ORProcedure(const QString& section, const QString& searchText, QString& code, QString& description);

// Shows the re-validation dialog until a user is accepted (the user who
// signed) or the user answers No to the question asked after a refusal
// (empty).
QString Revalidate_User(const QString& question, const QString& title, int icon);

// The ending time every schedule window proposes for a start: the start
// plus the hospital's usual length of an operation. A time of day wraps
// past midnight.
QDateTime Usual_EndTime(const QDateTime& start);
QTime Usual_EndTime(const QTime& start);

// Whole minutes from start to end.
int Minutes_Between(const QDateTime& start, const QDateTime& end);
