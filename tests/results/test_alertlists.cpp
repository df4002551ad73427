// The windows behind the main window's result alerts: panic values (listed,
// painted, opened in the laboratory viewer; the alert ends only when the
// laboratory's list is empty), released laboratory results and their
// receipt after re-validation, and revoked requests with their
// acknowledgement.
#include "chart/chart_fixture.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "results/frmForLabRelease.h"
#include "results/frmPanicValues.h"
#include "results/frmPatientLabResultReceived.h"
#include "results/frmRevokedRequests.h"
#include "results_fixture.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace resultsfixture;
using ui::press;

namespace {

// Stores an unacknowledged value for station OR, since the AcknowledgedDate column is left out.
// Result, limit and time are fixed, so a laboratory row meant to match it needs the same request
// and slip. An empty slip gives a row that View must refuse.
void panicValue(const QString& idNum, const QString& hospNum, const QString& exam, const QString& request, const QString& slip)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNursePanicValues (StationID, IdNum, HospNum, ExamName, Result, Unit, PanicValue,"
                                " ResultDate, RequestNum, ReferenceNum) VALUES ('OR', ?, ?, ?, '6.9', 'mmol/L', '> 6.0', ?, ?, ?)"),
                 {idNum, hospNum, exam, at(2024, 3, 2, 8), request, slip});
}

// ReceivedBy and ReceivedDate are left unset, which is what makes the row a new one for the
// release list.
void released(const QString& idNum, const QString& hospNum, const QString& name, const QString& request)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, HospNum, PatientName, RequestNum,"
                                " ExamName, ReleaseDate, ReleasedBy) VALUES ('OR', ?, ?, ?, ?, 'POTASSIUM', ?, 'MEDTECH1')"),
                 {idNum, hospNum, name, request, at(2024, 3, 2, 9)});
}

// One line of a revoked request; calling it twice with the same request number makes a request of
// two lines. The item is bound twice, once as ItemID and once for the description, so LB01 becomes
// "EXAM LB01".
void revokedLine(const QString& request, const QString& item, const QString& idNum, const QString& hospNum)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, Description,"
                                " StationID, RequestDate, RecordStatus, RevokeBy, RevokeDate, RevokeReason)"
                                " VALUES (?, ?, ?, 'LB', ?, 'EXAM ' || ?, 'OR', ?, 'R', 'LAB01', ?, 'ORDERED TWICE')"),
                 {request, idNum, hospNum, item, item, at(2024, 3, 1, 8), at(2024, 3, 1, 9)});
}

} // namespace

// Each test starts from a fresh database with the hospital() patients and no forms. The forms
// outlive the test function that asked for them, so cleanup() destroys them; Qt Test runs it after
// a failed test too. Message boxes and dialogs are scripted in a MessageScript before the press
// that raises them.
class TestAlertLists : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
        hospital();
    }
    void cleanup() { Forms::destroyAll(); }

    // Rows painted alternately with the result in bold red; a row opens
    // in the viewer, after which the list is read again and View is
    // disarmed. A row without its charge slip cannot be opened.
    void panicValuesListAndView()
    {
        panicValue(QStringLiteral("A1"), QStringLiteral("H1"), QStringLiteral("POTASSIUM"), QStringLiteral("L-1"), QStringLiteral("CS-1"));
        panicValue(QStringLiteral("A2"), QStringLiteral("H2"), QStringLiteral("SODIUM"), QStringLiteral("L-2"), QString());
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.9"), QStringLiteral("H"), at(2024, 3, 2, 8));
        MessageScript ms;
        auto& f = form<frmPanicValues>();
        f.Load();
        f.window()->show();
        FlexGrid* g = f.mshPx;
        // The second row has nothing between MARTIN and SODIUM because its value was stored
        // without a charge slip.
        QCOMPARE(rowsOf(g, 1, 9), (QStringList{"H1|A1|SANTOS|ANA|CRUZ|CS-1|POTASSIUM|> 6.0|6.9", "H2|A2|REYES|LINA|MARTIN||SODIUM|> 6.0|6.9"}));
        // The request number sits in a hidden column: the user does not see it, but it stays with
        // the row.
        QCOMPARE(g->TextMatrix(1, 12), QStringLiteral("L-1"));
        QVERIFY(g->isColumnHidden(12));
        QCOMPARE(g->CellBackColor(1, 3), QColor(Qt::white));
        // Row 1 is white and row 2 light blue, which shows the alternation. Bold and red are
        // checked on row 2 so that they are seen to hold on a tinted row as well.
        QCOMPARE(g->CellBackColor(2, 3), QColor(197, 226, 254));
        QVERIFY(g->CellFontBold(2, 9));
        QCOMPARE(g->CellForeColor(2, 9), QColor(255, 0, 0));

        // Row 2 has no charge slip, so choosing it leaves View disabled. Row 1 with CS-1 then
        // enables it.
        clickCell(g, 2, 3);
        QVERIFY(!f.cmdViewResult->isEnabled());
        clickCell(g, 1, 3);
        QVERIFY(f.cmdViewResult->isEnabled());
        QString patientShown, room, ageSex;
        // The labels are copied out while the dialog is open and compared after it has closed, so
        // the variables are captured by reference.
        ms.expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* dlg) {
            patientShown = dlg->findChild<QLabel*>(QStringLiteral("lblInfo_2"))->text();
            room = dlg->findChild<QLabel*>(QStringLiteral("lblInfo_3"))->text();
            ageSex = dlg->findChild<QLabel*>(QStringLiteral("lblInfo_4"))->text();
            return int(QDialog::Rejected);
        });
        press(f.window(), QStringLiteral("cmdViewResult"));
        ms.verifyDone();
        QCOMPARE(patientShown, QStringLiteral("A1"));
        // The list knows only the admission; the result still says where
        // the patient lies and who she is.
        QCOMPARE(room, QStringLiteral("301"));
        // The pattern fixes the sex and leaves the number of years open, so the test does not
        // depend on a particular age.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ / F$")).match(ageSex).hasMatch(), qPrintable(ageSex));
        QVERIFY(!f.cmdViewResult->isEnabled());
        // The heading and two values: looking at a result acknowledges nothing, so neither row has
        // left the list.
        QCOMPARE(g->Rows(), 3);
    }

    // Enter in the viewer a panic value opens in presses none of its
    // buttons: the result stays on the screen and no print dialog opens.
    void enterInTheViewerPrintsNothing()
    {
        panicValue(QStringLiteral("A1"), QStringLiteral("H1"), QStringLiteral("POTASSIUM"), QStringLiteral("L-1"), QStringLiteral("CS-1"));
        lab(QStringLiteral("A1"), QStringLiteral("L-1"), QStringLiteral("CS-1"), QStringLiteral("LB01"), QStringLiteral("POTASSIUM"),
            QStringLiteral("BLOOD CHEMISTRY"), QStringLiteral("6.9"), QStringLiteral("H"), at(2024, 3, 2, 8));
        MessageScript ms;
        auto& f = form<frmPanicValues>();
        f.Load();
        f.window()->show();
        clickCell(f.mshPx, 1, 3);
        QStringList pressed;
        bool stillShown = false;
        ms.expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* dlg) {
            // Records the name of any button that gets clicked, so a failure tells which one Enter
            // reached. With dlg as the context object the connections end with the dialog.
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                QObject::connect(b, &QPushButton::clicked, dlg, [&pressed, b] { pressed << b->objectName(); });
            // Keyboard focus needs an active window. Without this the keys might not meet the
            // focus situation a user has, and the test would say little.
            dlg->activateWindow();
            (void)QTest::qWaitForWindowActive(dlg);
            auto* results = dlg->findChild<FlexGrid*>(QStringLiteral("grdResults"));
            results->setFocus();
            // A QDialog clicks its default button when Enter reaches it unhandled, and the focused
            // grid is where the key starts. Return and the keypad's Enter are different key codes,
            // so both are tried.
            QTest::keyClick(results, Qt::Key_Return);
            QTest::keyClick(results, Qt::Key_Enter, Qt::KeypadModifier);
            // Has to be read inside the handler, because the dialog is closed by the time press()
            // returns.
            stillShown = dlg->isVisible();
            return int(QDialog::Rejected);
        });
        press(f.window(), QStringLiteral("cmdViewResult"));
        ms.verifyDone();
        QCOMPARE(pressed, QStringList());
        QVERIFY(stillShown);
    }

    // The main window's alert shows while the procedure returns rows.
    // Opening and closing the window records nothing, so the alert stays
    // until the laboratory's panic value is settled.
    void panicAlertEndsWhenNoneRemains()
    {
        // Calls the procedure anew at each use, so it reports the state of the table at that
        // moment; a row returned means the alert shows.
        auto alerting = [] { return !db().call(QStringLiteral("Station..GetLBAbnormalResult"), {gStationID.toString()}).Eof(); };
        QVERIFY(!alerting());
        panicValue(QStringLiteral("A1"), QStringLiteral("H1"), QStringLiteral("POTASSIUM"), QStringLiteral("L-1"), QStringLiteral("CS-1"));
        QVERIFY(alerting());
        MessageScript ms;
        auto& f = form<frmPanicValues>();
        f.Load();
        // Refresh is pressed as well as Close, so that neither of them can settle the value
        // unnoticed.
        press(f.window(), QStringLiteral("cmdRefresh"));
        press(f.window(), QStringLiteral("cmdClose"));
        QVERIFY(!f.isLoaded());
        QVERIFY(alerting());
        // No WHERE is needed, as the table holds just the one value stored above. The
        // acknowledgement is written straight to the table in the laboratory's place.
        db().execute(QStringLiteral("UPDATE STATION..tbNursePanicValues SET AcknowledgedDate = ?, AcknowledgedBy = 'LAB01'"),
                     {at(2024, 3, 2, 10)});
        QVERIFY(!alerting());
        ms.verifyDone();
    }

    // Receiving the last released result: re-validation, the receipt with
    // the validated user, the audit row, the message, then the emptied
    // list closes; the received list shows it.
    void receiveReleasedResult()
    {
        released(QStringLiteral("A1"), QStringLiteral("H1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("L-1"));
        MessageScript ms;
        auto& f = form<frmForLabRelease>();
        f.Show();
        FlexGrid* g = f.grdNewPx;
        // released() stores no room, so the 301 at the end has to come from the patient's
        // admission.
        QCOMPARE(rowsOf(g, 0, 5), QStringList{"H1|A1|SANTOS, ANA|L-1|POTASSIUM|301"});
        clickCell(g, 1, 1);
        // The answers are scripted in the order the press meets them: the re-validation, the
        // receipt message, then the notice that the list is empty. The last one comes because the
        // only released row has just been received.
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Results of patient SANTOS, ANA received  by OR station ."), QStringLiteral("Notification"), vbInformation,
                  vbOK);
        ms.expect(QStringLiteral("There are no new patients as of this moment. \n\nThis window will be closed."), QStringLiteral("Notification"),
                  vbInformation, vbOK);
        press(f.window(), QStringLiteral("cmdAcknowledge"));
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        const RecordSet rs = db().open(QStringLiteral("SELECT ReceivedBy, ReceivedDate FROM STATION..tbNurseLabResultRelease"));
        QCOMPARE(rs.Fields(QStringLiteral("ReceivedBy")).toString(), QStringLiteral("NURSE01"));
        QVERIFY(!rs.Fields(QStringLiteral("ReceivedDate")).isNull());
        const RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("PX Lab Results Received."));

        auto& received = form<frmPatientLabResultReceived>();
        received.Show();
        // The same row has moved from one list to the other: setting its receipt is what takes it
        // out of the release list and into this one.
        QCOMPARE(rowsOf(received.grdNewPx, 0, 3), QStringList{"H1|A1|SANTOS, ANA|L-1"});
        ms.verifyDone();
    }

    // The receipt and its audit row are one: without the row nothing is received.
    void receiptWithoutItsAuditRowIsNotSaved()
    {
        released(QStringLiteral("A1"), QStringLiteral("H1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("L-1"));
        MessageScript ms;
        auto& f = form<frmForLabRelease>();
        f.Show();
        clickCell(f.grdNewPx, 1, 1);
        // Dropped after the list is shown and before the press, so the loading runs normally and
        // the audit insert is the step that fails. The receipt must then not remain either, which
        // the query for a filled ReceivedDate checks.
        testdb::DroppedTable noAudit(QStringLiteral("STATION..tbStationLogs"));
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
        press(f.window(), QStringLiteral("cmdAcknowledge"));
        ms.verifyDone();
        QVERIFY(db().open(QStringLiteral("SELECT 1 FROM STATION..tbNurseLabResultRelease WHERE ReceivedDate IS NOT NULL")).Eof());
        // Unlike after a successful receipt of the last row, the window stays open, since the
        // result is still waiting.
        QVERIFY(f.isLoaded());
    }

    // Nothing selected, or the re-validation refused: nothing is written.
    void receiptRefused_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("no row chosen") << false;
        QTest::newRow("re-validation refused") << true;
    }
    void receiptRefused()
    {
        QFETCH(bool, select);
        released(QStringLiteral("A1"), QStringLiteral("H1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("L-1"));
        MessageScript ms;
        auto& f = form<frmForLabRelease>();
        f.Show();
        if (select) {
            clickCell(f.grdNewPx, 1, 1);
            // An empty user stands for a refused re-validation. No message is scripted after it,
            // so the refusal itself is quiet.
            chartfixture::signAs(ms, QString());
        } else {
            // Row 0 is the heading, and a current row there counts as nothing chosen. The message
            // comes before any re-validation, so none is scripted.
            f.grdNewPx->setRow(0);
            ms.expect(QStringLiteral("Please select patient to acknowledge."), QStringLiteral("Notification"), vbInformation, vbOK);
        }
        press(f.window(), QStringLiteral("cmdAcknowledge"));
        ms.verifyDone();
        QVERIFY(db().open(QStringLiteral("SELECT 1 FROM STATION..tbNurseLabResultRelease WHERE ReceivedDate IS NOT NULL")).Eof());
        QVERIFY(f.isLoaded());
    }

    // The received list stays open when empty.
    void emptyReceivedList()
    {
        MessageScript ms;
        // Scripted before the form exists because the message comes up during Show(). The release
        // list's notice goes on to say that the window will be closed; this one does not.
        ms.expect(QStringLiteral("There are no new patients as of this moment."), QStringLiteral("Notification"), vbInformation, vbOK);
        auto& f = form<frmPatientLabResultReceived>();
        f.Show();
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        // An empty list still has its heading and one blank row.
        QCOMPARE(f.grdNewPx->Rows(), 2);
    }

    // Acknowledging stamps every line of the request with the validated
    // user; the row turns green and cannot be acknowledged again.
    void acknowledgeRevokedRequest()
    {
        setSwitch(QStringLiteral("NurseNotifyRevokedNote"));
        // setSwitch() fills just Field and value, so the note's text is added here. Both steps
        // come before LoadParameters(), otherwise lblNote would not get the text.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET Description = 'Call the laboratory.' WHERE Field = 'NurseNotifyRevokedNote'"));
        gSettings->LoadParameters();
        revokedLine(QStringLiteral("R-1"), QStringLiteral("LB01"), QStringLiteral("A1"), QStringLiteral("H1"));
        // A second line under the same request number. One row is clicked below, yet both lines
        // must be stamped.
        revokedLine(QStringLiteral("R-1"), QStringLiteral("LB02"), QStringLiteral("A1"), QStringLiteral("H1"));
        MessageScript ms;
        auto& f = form<frmRevokedRequests>();
        f.Load();
        f.window()->show();
        QCOMPARE(f.lblNote->text(), QStringLiteral("Call the laboratory."));
        FlexGrid* g = f.grdRevoked;
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("SANTOS"));
        QVERIFY(g->isColumnHidden(1));
        clickCell(g, 1, 2);
        // NURSE02 is created here and is not the signed-in user, so finding this name in the stamp
        // proves that it came from the re-validation and not from the session.
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        chartfixture::signAs(ms, QStringLiteral("NURSE02"));
        ms.expect(QStringLiteral("You have successfully acknowledged the revoked request."), QStringLiteral("Notification"), vbInformation,
                  vbOK);
        press(f.window(), QStringLiteral("cmdAcknowledge"));
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT RevAcknow_UserID, RevAcknow_Date FROM STATION..tbNurseCommunicationFile"));
        QCOMPARE(rs.RecordCount(), 2);
        for (const auto& row : rs.rows()) {
            QCOMPARE(row.at(0).toString(), QStringLiteral("NURSE02"));
            QVERIFY(!row.at(1).isNull());
        }
        QCOMPARE(g->TextMatrix(1, 13), QStringLiteral("A"));
        QCOMPARE(g->CellBackColor(1, 5), QColor(128, 255, 128));
        clickCell(g, 1, 2);
        // No re-validation is scripted this time: the row marked "A" is turned away before anybody
        // is asked to sign.
        ms.expect(QStringLiteral("This revoked request was previously acknowledged."), QStringLiteral("Notification"), vbInformation, vbOK);
        press(f.window(), QStringLiteral("cmdAcknowledge"));
        ms.verifyDone();
        // Once its lines are acknowledged, the request is also gone from what the procedure
        // returns for the station.
        QVERIFY(db().call(QStringLiteral("STATION..LoadRevokedRequests"), {QStringLiteral("OR"), 1}).Eof());
    }

    // No revoked line is stored, so there is no request to choose. The press must end in the
    // message, with no re-validation asked for.
    void acknowledgeWithoutSelection()
    {
        MessageScript ms;
        auto& f = form<frmRevokedRequests>();
        f.Load();
        ms.expect(QStringLiteral("Please select revoked request to acknowledge."), QStringLiteral("Notification"), vbInformation, vbOK);
        f.cmdAcknowledge->click();
        ms.verifyDone();
    }
};

QTEST_MAIN(TestAlertLists)
#include "test_alertlists.moc"
