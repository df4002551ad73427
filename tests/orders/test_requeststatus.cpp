// The chart's request-status lists (processed, pending, with results) and
// revoking a pending request from them: the refusals, the question, the
// re-validation with its reason, and the request leaving the pending list
// with the revoking user and reason recorded.
#include "orders/orders_fixture.h"

#include "chart/pgVitalSigns.h"
#include "orders/pgRequestStatus.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmReportViewer.h"
#include "shared/frmTransaction_UserValidation.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

using namespace ordersfixture;

namespace {

// Writes requests straight into the nurse communication table, opens the chart, and checks what
// its three status lists make of them. Revoking is driven as a user would do it: a double-click on
// a pending row, then scripted answers to the question and the sign-in dialog, and last a look at
// both the table row and the refilled lists. Because dialogs open while the double-click is still
// being handled, a test queues its expected messages first. Several tests change the table after
// the chart has read it, to check what happens when a list is out of date.
void request(const QString& number, const QString& dept, const QString& item, const QString& status, bool result = false)
{
    // Status X also fills in who processed the request and when, as LAB01; with other statuses
    // both stay null. An empty status makes the request pending. The result date is set
    // separately, so a processed request can exist with or without a result.
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, Description, "
                                "Quantity, StationID, UserID, RequestDate, RecordStatus, ProcessBy, ProcessDate, ResultDate) "
                                "VALUES (?, 'H1', 'A1', ?, ?, ?, 1, 'OR', 'NURSE01', GETDATE(), ?, ?, ?, ?)"),
                 {number, dept, item, item + QStringLiteral(" EXAM"), status,
                  status == QLatin1String("X") ? QVariant(QStringLiteral("LAB01")) : QVariant(),
                  status == QLatin1String("X") ? QVariant(Clock::now()) : QVariant(),
                  result ? QVariant(Clock::now()) : QVariant()});
}

} // namespace

// The chart session is set up before each test but the chart itself opens later, when a test calls
// open(), so that requests and settings can be in the database before the lists are first filled.
// The accessors reach the lists through the open chart and must not be used before that.
class TestRequestStatus : public QObject {
    Q_OBJECT

    ChartSession m_session;

    pgRequestStatus& status() { return *m_session.chart->Orders->status; }
    FlexGrid& list(int i) { return *status().mshflexProcessed[i]; }

    void open() { m_session.open(); }
    void doubleClickPending(int row)
    {
        // The current row has to be set first: the signal carries no row, so the handler can only
        // learn from the grid which request is meant.
        list(pgRequestStatus::Pending).setRow(row);
        emit list(pgRequestStatus::Pending).DblClick();
    }

private slots:

    void init() { m_session.setUp(); }
    void cleanup() { m_session.tearDown(); }

    void listsShowEachKind()
    {
        request(QStringLiteral("R1"), QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("X"), true);
        request(QStringLiteral("R2"), QStringLiteral("XR"), QStringLiteral("CHEST"), QStringLiteral("X"));
        request(QStringLiteral("R3"), QStringLiteral("US"), QStringLiteral("KUB"), QString());
        // A revoked request belongs in none of the three lists; R4 would show up as one row too
        // many in the counts below.
        request(QStringLiteral("R4"), QStringLiteral("LB"), QStringLiteral("FBS"), QStringLiteral("R"));
        open();
        // Counts include the header: R1 and R2 are processed, R3 alone is pending, and R1 appears
        // a second time among the results because it has a result date.
        QCOMPARE(list(pgRequestStatus::Processed).Rows(), 3);
        QCOMPARE(list(pgRequestStatus::Pending).Rows(), 2);
        QCOMPARE(list(pgRequestStatus::Pending).TextMatrix(1, 1), QStringLiteral("KUB EXAM"));
        // The last column of the pending list holds the request number, by which a double-clicked
        // row can be traced to its request.
        QCOMPARE(list(pgRequestStatus::Pending).TextMatrix(1, list(pgRequestStatus::Pending).Cols() - 1), QStringLiteral("R3"));
        QCOMPARE(list(pgRequestStatus::Results).Rows(), 2);
        QCOMPARE(list(pgRequestStatus::Results).TextMatrix(1, 1), QStringLiteral("CBC EXAM"));
        QCOMPARE(list(pgRequestStatus::Results).TextMatrix(0, 1), QStringLiteral("ITEM DESCRIPTION"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(list(i).isEnabled());
        // isVisible() is false while a parent window is not shown. isVisibleTo() asks instead
        // whether the message box would appear once fraList does, so the check holds in both
        // cases.
        QVERIFY(status().txtMessage->isVisible() || status().txtMessage->isVisibleTo(status().fraList));
    }

    void emptyListsAreDisabled()
    {
        open();
        for (int i = 0; i < 3; ++i) {
            // An empty list keeps a blank row under its header, so its row count equals that of a
            // list with one request. Being disabled and having an empty description are what tell
            // the two apart.
            QCOMPARE(list(i).Rows(), 2);
            QVERIFY(!list(i).isEnabled());
        }
        QVERIFY(list(pgRequestStatus::Pending).TextMatrix(1, 1).isEmpty());
    }

    void revokeRecordsTheUserAndReason()
    {
        request(QStringLiteral("R3"), QStringLiteral("US"), QStringLiteral("KUB"), QString());
        open();
        MessageScript ms;
        // The question names the request by its description, which the request helper builds from
        // the item code: KUB gives KUB EXAM.
        ms.expect(QStringLiteral("Are you sure you want to revoke KUB EXAM?"), QStringLiteral("Confirmation"), vbYesNo | vbQuestion, vbYes);
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& f = form<frmTransaction_UserValidation>();
            f.txtUserID->setText(QStringLiteral("NURSE01"));
            f.txtAccessCode->setText(QStringLiteral("nurse01"));
            f.txtRemarks->setPlainText(QStringLiteral("WRONG PATIENT"));
            // click() runs the dialog's own handler before it returns, so the sign-in has been
            // handled by the time the shared remark is overwritten below.
            f.cmdOK->click();
            // Another window's sign-in leaves its own reason in the shared
            // one: the revocation keeps the reason its own dialog returned.
            gValidationRemarks = QStringLiteral("SOMEONE ELSE'S REASON");
            return 0;
        });
        // The question, the sign-in and the update run inside this call; the table can be read as
        // soon as the script is done.
        doubleClickPending(1);
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT RecordStatus, RevokeBy, RevokeReason, RevokeDate FROM STATION..tbNurseCommunicationFile "
                                                      "WHERE RequestNum = 'R3'"));
        QCOMPARE(rs.value(0, 0).toString(), QStringLiteral("R"));
        QCOMPARE(rs.value(0, 1).toString(), QStringLiteral("NURSE01"));
        // This would read SOMEONE ELSE'S REASON if the reason were taken from the shared variable
        // after the dialog had closed.
        QCOMPARE(rs.value(0, 2).toString(), QStringLiteral("WRONG PATIENT"));
        QVERIFY(!rs.value(0, 3).isNull());
        // The only pending request is gone, so the refilled list is back to its blank row and
        // disabled.
        QVERIFY(list(pgRequestStatus::Pending).TextMatrix(1, 1).isEmpty());
        QVERIFY(!list(pgRequestStatus::Pending).isEnabled());
    }

    void revokeRefusals_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("disableLB");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("message");
        // Laboratory cancellation is left enabled and the department is not the laboratory, so the
        // missing right is the one ground for refusing.
        QTest::newRow("no right") << "|1|"
                                  << "0"
                                  << "US"
                                  << "Sorry, you don't have access right to revoke requests.";
        // The user has the additional right 2 here, which gets past the first refusal and lets the
        // laboratory setting decide.
        QTest::newRow("laboratory cancellation disabled")
            << "|1|2|"
            << "1"
            << "LB"
            << "Sorry, cancellation of laboratory requests was disabled by your administrator.\r\n\r\n"
               "Please notify the laboratory department to do the cancellation instead.";
    }
    void revokeRefusals()
    {
        QFETCH(QString, rights);
        QFETCH(QString, disableLB);
        QFETCH(QString, dept);
        QFETCH(QString, message);
        // Rights and setting are stored before the chart opens, so it does not matter whether the
        // chart reads them on opening or at the double-click.
        rightsfixture::setRights(QStringLiteral("NURSE01"), rights);
        fixture::setup(QStringLiteral("DisableLBCancellation"), disableLB);
        request(QStringLiteral("R5"), dept, QStringLiteral("KUB"), QString());
        open();
        MessageScript ms;
        // The refusal is the one message scripted: neither the question nor the sign-in is
        // expected to come up.
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        doubleClickPending(1);
        ms.verifyDone();
        // The table holds just this request, so a count of 1 means that it is still pending.
        // ISNULL lets a null and an empty status count alike.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE ISNULL(RecordStatus, '') = ''")), 1);
    }

    void doubleClickWithoutRequestRefills_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("vital-signs list") << "vital signs";
        QTest::newRow("processed list") << "processed";
        QTest::newRow("results list") << "results";
        QTest::newRow("pending row without a request number") << "pending";
    }

    // A double-click that revokes nothing (another list, or the empty row of
    // the pending list) still refills the request lists, asking nothing.
    void doubleClickWithoutRequestRefills()
    {
        QFETCH(QString, clicked);
        open();
        QVERIFY(list(pgRequestStatus::Pending).TextMatrix(1, 1).isEmpty());
        // Added after the lists were filled, so the chart does not show it yet. It can reach the
        // pending list only if the double-click reads the table again.
        request(QStringLiteral("R7"), QStringLiteral("XR"), QStringLiteral("CHEST"), QString());
        // Nothing is scripted, since these double-clicks must neither ask nor report anything.
        MessageScript ms;
        if (clicked == QLatin1String("vital signs"))
            emit m_session.chart->VitalSigns->mshflexProcessed3->DblClick();
        else if (clicked == QLatin1String("processed"))
            emit list(pgRequestStatus::Processed).DblClick();
        else if (clicked == QLatin1String("results"))
            emit list(pgRequestStatus::Results).DblClick();
        else
            doubleClickPending(1);
        // The blank row was clicked while R7 already waited in the table; the refill must show R7
        // without starting to revoke it.
        ms.verifyDone();
        QCOMPARE(list(pgRequestStatus::Pending).TextMatrix(1, 1), QStringLiteral("CHEST EXAM"));
    }

    // The all-station label stands beside its picture on this page. With the
    // print switch on it says so in bold, and a click on it (or on the
    // picture) shows the patient's pending requests before the all-station
    // list; without it only the list.
    void allStationLabelAndPicture_data()
    {
        QTest::addColumn<bool>("printSwitch");
        QTest::addColumn<bool>("onLabel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("reports");
        const QString all = QStringLiteral("List of All Pending Requests By All Station");
        // The order of the captions matters: the patient's own requests open first, the
        // all-station list second.
        QTest::newRow("label, print switch on") << true << true << "Print Pending Requests." << QStringList{QStringLiteral("REQUESTS LISTS"), all};
        QTest::newRow("picture, print switch on") << true << false << "Print Pending Requests." << QStringList{QStringLiteral("REQUESTS LISTS"), all};
        QTest::newRow("label, print switch off") << false << true << "Pending Requests All Station" << QStringList{all};
    }
    void allStationLabelAndPicture()
    {
        QFETCH(bool, printSwitch);
        QFETCH(bool, onLabel);
        QFETCH(QString, caption);
        QFETCH(QStringList, reports);
        if (printSwitch) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('NurseEnablePrintRequested', '1')"));
            // The settings object was filled before this row was inserted, so it must load again,
            // and before the chart opens and sets the label's caption. The switch-off case simply
            // leaves the row out.
            gSettings->LoadParameters();
        }
        request(QStringLiteral("R3"), QStringLiteral("US"), QStringLiteral("KUB"), QString());
        open();
        QLabel* label = status().lblPendingRequest[1];
        QCOMPARE(label->parentWidget(), status().imgPendingRequest[1]->parentWidget());
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->font().bold(), printSwitch);
        // Nothing on the action bar claims to print.
        QCOMPARE(m_session.chart->window()->findChildren<QLabel*>(QStringLiteral("lblPendingRequest_1")), QList<QLabel*>{label});
        // Viewers left open would be counted among the reports shown by the click, so they are
        // closed first.
        frmReportViewer::closeAll();
        MessageScript ms;
        if (onLabel)
            QTest::mouseClick(label, Qt::LeftButton);
        else
            QTest::mouseClick(status().imgPendingRequest[1], Qt::LeftButton);
        ms.verifyDone();
        QStringList shown;
        for (frmReportViewer* v : frmReportViewer::openViewers())
            shown << v->Caption();
        QCOMPARE(shown, reports);
        // The viewers opened here are closed too, so that they do not stay behind for the next
        // data row.
        frmReportViewer::closeAll();
    }

    void processedMeanwhileIsNotRevoked()
    {
        request(QStringLiteral("R6"), QStringLiteral("XR"), QStringLiteral("CHEST"), QString());
        open();
        // The chart still lists R6 as pending at this point; only the table knows that it has been
        // processed.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = 'RAD01', "
                                    "ProcessDate = GETDATE() WHERE RequestNum = 'R6'"));
        MessageScript ms;
        // The question is not scripted, so the change must be noticed before the user is asked.
        // The text is matched in part and leaves out what follows the name.
        ms.expectContaining(QStringLiteral("Item(s)/exam(s) requested has been processed By: RAD01"), vbOK);
        doubleClickPending(1);
        ms.verifyDone();
        // The lists were refilled: the request is processed now.
        QVERIFY(list(pgRequestStatus::Pending).TextMatrix(1, 1).isEmpty());
        QCOMPARE(list(pgRequestStatus::Processed).TextMatrix(1, 1), QStringLiteral("CHEST EXAM"));
    }

    // The request was processed by its department, or revoked at another
    // workstation, while the user signed: nothing is revoked over it, the
    // message says who did what, and the lists show the request as it is.
    void changedWhileSigningIsNotRevoked_data()
    {
        // The change is the SET part of an UPDATE statement, run while the sign-in dialog is open.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("revokedBy");
        // The message is given up to "at ", because the time after it differs from run to run.
        // Nobody has revoked this request, so the expected user is null.
        QTest::newRow("processed") << "RecordStatus = 'X', ProcessBy = 'RAD01', ProcessDate = GETDATE()"
                                   << "Item(s)/exam(s) requested has been processed By: RAD01 at " << QVariant();
        QTest::newRow("revoked at another workstation")
            << "RecordStatus = 'R', RevokeBy = 'NURSE02', RevokeDate = GETDATE(), RevokeReason = 'DUPLICATE'"
            << "Item(s)/exam(s) requested has been revoked By: NURSE02 at " << QVariant(QStringLiteral("NURSE02"));
    }
    void changedWhileSigningIsNotRevoked()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QVariant, revokedBy);
        request(QStringLiteral("R6"), QStringLiteral("XR"), QStringLiteral("CHEST"), QString());
        open();
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to revoke CHEST EXAM?"), vbYes);
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog*) {
            {
                // A connection of its own stands for the other workstation. The inner block ends
                // it before the user signs, so the change is complete when the sign-in goes on.
                Connection other(QStringLiteral("other-workstation"));
                other.connect(testdb::spec());
                other.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET ") + change + QStringLiteral(" WHERE RequestNum = 'R6'"));
            }
            auto& f = form<frmTransaction_UserValidation>();
            f.txtUserID->setText(QStringLiteral("NURSE01"));
            f.txtAccessCode->setText(QStringLiteral("nurse01"));
            f.txtRemarks->setPlainText(QStringLiteral("WRONG PATIENT"));
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            return 0;
        });
        // This message comes after the sign-in: the request was still pending when the question
        // was asked, so the state has to be checked again once the user has signed.
        ms.expectContaining(message, vbOK).withTitle(QStringLiteral("Notification"));
        doubleClickPending(1);
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT RevokeBy, RevokeReason FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'R6'"));
        // A null from the database may still carry a column type and then differ from a plain
        // QVariant(); turning it into one lets both data rows use the same comparison.
        QCOMPARE(rs.value(0, 0).isNull() ? QVariant() : rs.value(0, 0), revokedBy);
        // The other workstation's reason, or none at all, must remain: the reason typed here may
        // not overwrite it.
        QVERIFY(rs.value(0, 1).toString() != QLatin1String("WRONG PATIENT"));
        QVERIFY(list(pgRequestStatus::Pending).TextMatrix(1, 1).isEmpty());
    }
};

// The tests use real widgets, clicks and dialogs, so they need the application object that
// QTEST_MAIN creates.
QTEST_MAIN(TestRequestStatus)
#include "test_requeststatus.moc"
