/*
 * Seeds the schedule tables and scripts the answers a user would give to modal dialogs. Rows go in
 * through the shared db() connection, usually before a window is opened, so that the window finds
 * them on loading. The dialog helpers only register a handler on the MessageScript; it runs later,
 * while the dialog is open, so a test calls them before the click that opens the dialog. Doctor
 * and item codes in the Booking defaults match the rows of addCatalogue, which a test adds when it
 * needs them listed.
 */
#pragma once
// Rows and answers the schedule tests share: rooms, doctors, operating-room
// items, bookings, and the re-validation dialog answered by a user.
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmTransaction_UserValidation.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace schedfx {

// Status Y is an active room and X an inactive one. SortOrder is 0 for each room added here, so it
// cannot put them in any order.
inline void addRoom(int id, const QString& name, const QString& status = QStringLiteral("Y"))
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, RevenueID, Status) VALUES (?, ?, 0, 'OR', ?)"),
                 {id, name, status});
}

inline void addDoctor(const QString& id, const QString& last, const QString& first)
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                 {id, last, first});
}

inline void addItem(const QString& code, const QString& description, const QString& section = QStringLiteral("OR"))
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID) VALUES (?, ?, ?)"),
                 {code, description, section});
}

// Rooms OR-1 and OR-2 (active) and OR-OLD (inactive); doctors D1 to D4;
// operating-room items P1 and P2.
inline void addCatalogue()
{
    addRoom(1, QStringLiteral("OR-1"));
    addRoom(2, QStringLiteral("OR-2"));
    addRoom(3, QStringLiteral("OR-OLD"), QStringLiteral("X"));
    addDoctor(QStringLiteral("D1"), QStringLiteral("REYES"), QStringLiteral("JOSE"));
    addDoctor(QStringLiteral("D2"), QStringLiteral("SANTOS"), QStringLiteral("ANA"));
    // The apostrophe goes in as a bound value; pasted into the statement text it would end the SQL
    // string early.
    addDoctor(QStringLiteral("D3"), QStringLiteral("O'BRIEN"), QStringLiteral("LIAM"));
    addDoctor(QStringLiteral("D4"), QStringLiteral("LIM"), QStringLiteral("TESS"));
    addItem(QStringLiteral("P1"), QStringLiteral("APPENDECTOMY"));
    addItem(QStringLiteral("P2"), QStringLiteral("CHOLECYSTECTOMY"));
}

// By default a confirmed one-hour booking in room 1. The caller sets transNum and start, which
// otherwise stay a null string and an invalid date.
struct Booking {
    QString transNum;
    QString status = QStringLiteral("C");
    // The room number as text, compared as text by the tests as well.
    QString roomId = QStringLiteral("1");
    QDateTime start;
    int length = 60;
    QString surgeon = QStringLiteral("D1");
    QString anesthesiologist = QStringLiteral("D2");
    QString patient = QStringLiteral("DELA CRUZ, JUAN");
    QString idNum = QStringLiteral("240301");
    QString hospNum = QStringLiteral("00012");
    QString timeTag;
};

// The start is bound twice: ScheduleDate and StartTime both get the full date and time. The
// procedure is P1 in each row.
inline void addBooking(const Booking& b)
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureCode,"
                                " ProcedureDesc, DoctorID1, DoctorID2, RecordStatus, ScheduleDate, StartTime, Length, RoomID,"
                                " TimeTag, RequestRef, RequestingStation, RequestDate)"
                                " VALUES (?, ?, ?, ?, 'P1', 'APPENDECTOMY', ?, ?, ?, ?, ?, ?, ?, ?, 'REF-1', '3F', GETDATE())"),
                 {b.transNum, b.idNum, b.hospNum, b.patient, b.surgeon, b.anesthesiologist, b.status, b.start, b.start,
                  b.length, b.roomId, b.timeTag});
}

// A column name cannot be a bound value, so it is put into the statement text; pass literal names
// from the test.
inline QVariant column(const QString& transNum, const QString& column)
{
    return db().scalar(QStringLiteral("SELECT %1 FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?").arg(column), {transNum});
}

// Takes all that follows FROM, so it may carry a WHERE clause whose question marks are filled from
// values.
inline int count(const QString& sqlFrom, const QVariantList& values = {})
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sqlFrom, values).toInt();
}

// Runs `change` on a second connection to the same database, as another
// workstation does, each statement committed before this returns.
inline void atOtherWorkstation(const std::function<void(Connection&)>& change)
{
    Connection other(QStringLiteral("other-workstation"));
    other.connect(testdb::spec());
    change(other);
    other.close();
}

// The re-validation dialog: signed by NURSE01, or closed without a user.
inline void revalidate(MessageScript& ms, bool accept = true)
{
    // accept is captured by value because the handler runs after this function has returned.
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [accept](QDialog* dlg) {
        auto& v = form<frmTransaction_UserValidation>();
        if (!accept) {
            dlg->reject();
            return int(QDialog::Rejected);
        }
        v.txtUserID->setText(QStringLiteral("NURSE01"));
        v.txtAccessCode->setText(testuser::kPassword);
        // The remarks box can be absent, hence the test of its pointer.
        if (v.txtRemarks)
            v.txtRemarks->setPlainText(QStringLiteral("checked"));
        v.cmdOK->click();
        return int(QDialog::Accepted);
    });
}

// The code search's pick list: picks the row whose code (first column) is
// `code` with the list's Select button.
inline void pickInCodeSearch(MessageScript& ms, const QString& code)
{
    ms.expectModal(QStringLiteral("frmCodeSearch"), [code](QDialog* dlg) {
        auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
        // Row 0 is the heading. Without a match the current row stays and Select is pressed all
        // the same; of several matches the last one wins.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == code)
                g->setRow(r);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
        return 0;
    });
}

// The staff picker: its heading must name the hospital; double-clicks the
// row of `code`.
inline void pickStaff(MessageScript& ms, const QString& code, const QString& hospitalName)
{
    ms.expectModal(QStringLiteral("frmStaff"), [code, hospitalName](QDialog* dlg) {
        // QCOMPARE leaves by a plain return, which a lambda returning int cannot contain. The
        // inner lambda takes that return, so after a failed heading the pick still goes on.
        [&] {
            QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("lblHead"))->text(), hospitalName);
            QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("lblSTitle"))->text(), QStringLiteral("OR Staff "));
        }();
        auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("MSHFlexGrid1"));
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1).trimmed() == code) {
                // Column 2 only gives the point to click; the code itself is matched in column 1,
                // trimmed of padding.
                const QPoint at = g->cellRect(r, 2).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
                break;
            }
        return 0;
    });
}

} // namespace schedfx
