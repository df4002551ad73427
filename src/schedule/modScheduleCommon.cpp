/*
 * Helpers for the schedule windows: room names and ids from the database, doctor and procedure
 * picks through the shared code search, repeated signing, and time sums. They keep no state of
 * their own, but the picks work on the global gCodeSearch and the usual length of an operation
 * comes from the client profile.
 */
#include "schedule/modScheduleCommon.h"

#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "shared/clientprofile.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

void PickOnlyCombo::keyPressEvent(QKeyEvent* e)
{
    // Escape is no typing: it goes on to the window, whose Cancel button
    // takes it.
    if (e->matches(QKeySequence::Cancel))
        e->ignore();
    else
        e->accept();
}

void Fill_ORRooms(QComboBox* list)
{
    list->clear();
    const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
    for (const auto& row : rs.rows()) {
        // The name is found by its heading; without that heading the second column is used.
        const int at = rs.FieldNames().indexOf(QStringLiteral("Room Name"));
        const QString name = row.at(at < 0 ? 1 : at).toString();
        if (!name.trimmed().isEmpty())
            list->addItem(name);
    }
}

QString Get_ORRoomID(const QString& roomName)
{
    const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_Get_ORRoom"), {roomName.trimmed()});
    // An unknown room gives an empty id, which callers have to test for.
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("RoomID")).toString().trimmed();
}

bool Pick_Doctor(const QString& searchText, QLineEdit* code, QLabel* name)
{
    if (!gCodeSearch)
        return false;
    clsCodeSearchRecord* doctor = gCodeSearch->DoctorRecord();
    if (!gCodeSearch->SearchListing(searchText, clsCodeSearch::kDoctors, true))
        return false;
    if (code)
        code->setText(doctor->ResultCode());
    if (name)
        name->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
    return true;
}

bool Pick_ORProcedure(const QString& section, const QString& searchText, QString& code, QString& description)
{
    if (!gCodeSearch)
        return false;
    // The section must be set before the search starts, as SearchListing is not passed it.
    gCodeSearch->OtherSectionID = section;
    clsCodeSearchRecord* item = gCodeSearch->OtherRevenueRecord();
    if (!gCodeSearch->SearchListing(searchText, clsCodeSearch::kOtherRevenue, true))
        return false;
    code = item->ResultCode();
    description = item->OtherRevenue();
    return true;
}

QString Revalidate_User(const QString& question, const QString& title, int icon)
{
    QString signer;
    for (;;) {
        signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            return signer;
        // Any answer but Yes ends with an empty text, meaning not signed.
        if (MsgBox(question, vbYesNo | icon, title) != vbYes)
            return QString();
    }
}

QDateTime Usual_EndTime(const QDateTime& start)
{
    return start.addSecs(qint64(clientProfile().usualOperationHours) * 3600);
}

QTime Usual_EndTime(const QTime& start)
{
    // A QTime has no date and wraps at midnight: 23:00 plus 2 hours gives 01:00.
    return start.addSecs(clientProfile().usualOperationHours * 3600);
}

int Minutes_Between(const QDateTime& start, const QDateTime& end)
{
    // Part minutes are cut, so 90 seconds give 1; an end before the start gives a negative number
    // or 0.
    return int(start.secsTo(end) / 60);
}
