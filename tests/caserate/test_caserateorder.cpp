// The case-rate discharge order driven through its window: the chart's
// action opening it, the whole road of an order (two diagnoses, a
// procedure and three doctors' fees saved, reloaded unchanged, sent and
// revoked) with its rows in the database, the case-rate tagging rules,
// each refusal of the send with its message, and the free-text window of a
// hospital with every switch off.
#include "caserate/caserate_fixture.h"
#include "caserate/descriptiondialog.h"
#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "support/scenario.h"
#include "support/procedureoverride.h"

#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QTimer>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace caseratefixture;

using Actions = QList<QPair<int, int>>; // row, menu choice

// Runs the discharge order window against a test database and checks both what the window shows
// and which rows it leaves behind. Session builds and takes down the surroundings for each test
// and data row. A test puts its rows and switches in place first, then opens the window, because
// the window reads them as it opens. Dialogs and messages are scripted in a MessageScript before
// the click that raises them, and verifyDone() closes the script. The static helpers type the
// diagnoses, file an order directly in the database and imitate the right-click menu.
class TestCaseRateOrder : public QObject {
    Q_OBJECT

    Session m_session;

    // Scripts a sign-in as NURSE01, the user most tests act as. Like other expectations it takes
    // its place in the script, so it must be called between the messages that come before and
    // after the sign-in.
    static void signAs(MessageScript& ms) { chartfixture::signAs(ms, QStringLiteral("NURSE01")); }

    // The diagnosis grid of a fresh window: K35.8 paired with the posted
    // procedure in row 1, J18.9 in row 2 with its specific description.
    static void enterDiagnoses(frmHBPSCaseRate& f)
    {
        // A failed QCOMPARE returns only from this helper, not from the test that called it. The
        // procedure code must already stand in row 1 when the window opens: with no posted
        // procedure this helper stops here and types nothing.
        FlexGrid* icd = f.mshflxICD;
        QCOMPARE(icd->TextMatrix(1, frmHBPSCaseRate::icdRVS), QStringLiteral("44950"));
        {
            // The first code is typed in lower case and is expected to be taken without a dialog;
            // mainRoad later finds it in the grid as K35.8.
            MessageScript quiet;
            typeInCell(icd, 1, frmHBPSCaseRate::icdCode, QStringLiteral("k35.8"));
            quiet.verifyDone();
        }
        MessageScript ms;
        // J18.9 raises a dialog of specific descriptions. The handler is scripted before the code
        // is typed, because the modal dialog runs inside typeInCell and would otherwise have
        // nobody to answer it. Choosing row 2 gives COMMUNITY-ACQUIRED PNEUMONIA, which mainRoad
        // expects in the first column.
        ms.expectModal(QStringLiteral("frmSpecificDiagnosis"), [](QDialog*) {
            frmSpecificDiagnosis& d = form<frmSpecificDiagnosis>();
            d.flxDiagnoses->setRow(2);
            d.flxDiagnoses_DblClick();
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            return 0;
        });
        typeInCell(icd, 2, frmHBPSCaseRate::icdCode, QStringLiteral("J18.9"));
        ms.verifyDone();
    }

    // An order of A1 on file with the given status, noticed 03/05/2024 9:00.
    static void fileOrder(const QVariant& status)
    {
        // The procedure takes its values by position. The fourth is the order time, read back as
        // 8:00 in statusButtons; the tenth is the remarks, shown in eachOpeningStartsClean; the
        // eleventh is the record status.
        QVariantList order{QStringLiteral("A1"), QStringLiteral("NURSE01"), QStringLiteral("03/05/2024 09:00:00 AM"),
                           QStringLiteral("03/05/2024 08:00:00 AM"), QStringLiteral("03/05/2024 12:00:00 AM"), QString(), QStringLiteral("APPENDICITIS"),
                           QStringLiteral("NONE"), QString(), QString(), QStringLiteral("S"), kPatient, QStringLiteral("I"), QVariant(), 0};
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), order);
        // The order is first filed as saved and then moved to the wanted status by a plain update,
        // so that one helper can produce any status, a null one included. The notice date is fixed
        // in the same step.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = ?, NoticeDate = ? WHERE IdNum = 'A1'"),
                     {status, QDateTime(QDate(2024, 3, 5), QTime(9, 0))});
    }

    static void tag(frmHBPSCaseRate& f, int row, int action)
    {
        // The menu choice travels through a global, so it has to be set before Act_OnPopup is
        // called. Choice 0 tags the row as first case rate, 1 as second, and 2 takes the tag away.
        gHBPSPopupAction = action;
        f.Act_OnPopup(row);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // table do not see each other's database changes.
    void init() { m_session.setUp(); }
    void cleanup() { m_session.tearDown(); }

    // The chart's member 6 opens the case-rate order for the chart's
    // patient when the hospital uses it, captioned "ICD/RVS".
    void chartOpensTheOrder()
    {
        // The switch is a database row that the settings object keeps in memory, hence the reload
        // after the insert. The chart is then unloaded and opened again so that its button is set
        // up with the switch on.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORCaseRateOrder', '1')"));
        gSettings->LoadParameters();
        form<frmFinal>().Unload();
        frmFinal& chart = m_session.chart.open();
        QCOMPARE(chart.cmdNextPatient(6)->text(), QStringLiteral("ICD/RVS"));
        MessageScript ms;
        QString seen;
        // The window is modal, so its contents can be read only inside this handler. They are
        // collected in a string and compared afterwards, since QCOMPARE ends in a bare return and
        // cannot stand in a lambda that returns a number.
        ms.expectModal(QStringLiteral("frmHBPSCaseRate"), [&seen](QDialog* d) {
            frmHBPSCaseRate& f = form<frmHBPSCaseRate>();
            seen = f.IdNum() + QLatin1Char('|') + f.PName() + QLatin1Char('|') + d->windowTitle();
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(6), Qt::LeftButton);
        ms.verifyDone();
        // The patient's name is compared with the one on the chart itself, so the check shows that
        // the order was opened for the chart's patient and not merely for some patient.
        QCOMPARE(seen, QStringLiteral("A1|") + chart.txtPatient->text().trimmed() + QStringLiteral("|Discharge Order"));
    }

    void mainRoad()
    {
        // One long test on purpose: each stage starts from the rows the stage before it wrote,
        // from the new order through save, reload and send to the revocation. A failure early on
        // therefore ends the rest.
        frmHBPSCaseRate& f = openOrder();
        // A new order: sendable, not revocable, the order time the server's.
        QVERIFY(f.cmdSend->isEnabled());
        QVERIFY(!f.cmdRevoke->isEnabled());
        QVERIFY(f.cmdSave->isVisible());
        QVERIFY(f.lblAuto->isVisible());
        QVERIFY(f.optWithOperation1->isChecked());
        QCOMPARE(f.dtpOrder->date(), QDate(2024, 3, 5));
        QCOMPARE(f.Panel(4), QString());
        // The stay's doctors are already listed with blank fees: D1 in the grid for the first case
        // rate, D2 and D3 in the grid of other professional fees.
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|")});
        QCOMPARE(gridRows(f.mshflxPF, {0}, 3), (QStringList{QStringLiteral("D2|LIM, ROSA|"), QStringLiteral("D3|CRUZ, PEDRO|")}));

        enterDiagnoses(f);
        FlexGrid* icd = f.mshflxICD;
        // Columns 6 and 7 hold the hospital and the professional fee. With procedure 44950 in the
        // row they are 16,800 and 7,200; the tagging test, which has no procedure, gets 8,400 and
        // 3,600 for the same diagnosis.
        QCOMPARE(gridRow(icd, 1, 8), QStringLiteral("ACUTE APPENDICITIS|K35.8|44950|APPENDECTOMY|80|APPENDECTOMY|16,800|7,200"));
        QCOMPARE(gridRow(icd, 2, 8),
                 QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA|J18.9||COMMUNITY-ACQUIRED PNEUMONIA||PNEUMONIA, MODERATE RISK|10,500|4,500"));
        // Row 1 has both a diagnosis and a procedure, so the menu offers both edits. Rows that
        // lack one of them get a shorter menu, as editProcedureDescription and
        // diagnosisEntryRefusals check.
        QCOMPARE(f.Popup_Items(1), (QStringList{"mnuCase1", "mnuCase2", "mnuEdit", "mnuEditRVS"}));
        tag(f, 1, 0);
        tag(f, 2, 1);
        QCOMPARE(icd->CellBackColor(1, 3), frmHBPSCaseRate::kFirstCaseRate);
        QCOMPARE(icd->CellBackColor(2, 3), frmHBPSCaseRate::kSecondCaseRate);
        // The totals add up the two tagged rows: 16,800 + 10,500 = 27,300 for the hospital and
        // 7,200 + 4,500 = 11,700 for the doctors.
        QCOMPARE(f.lblHF->text(), QStringLiteral("27,300"));
        QCOMPARE(f.lblPF->text(), QStringLiteral("11,700"));

        {
            MessageScript ms;
            // The first case rate's professional fee, 7,200, is the least its doctors may be
            // given. 7,199 is one below the limit and is refused, and 7,200 further down is
            // accepted, so the two entries pin the boundary from both sides.
            ms.expect(QStringLiteral("The total amount for 'Case Rate 1 Doctor' must not be less than 7,200."), QStringLiteral("Notification"),
                      vbInformation, vbOK);
            typeInCell(f.flxCaseRate1Dr, 1, 2, QStringLiteral("7199"));
            ms.verifyDone();
            // The refused amount must not reach the grid. The entry box is then cancelled so that
            // the next entry starts from a closed box.
            QCOMPARE(f.flxCaseRate1Dr->TextMatrix(1, 2), QString());
            f.txtCase1Dr()->cancel();
        }
        // This script expects nothing, so the entries up to its verifyDone() have to go through
        // without a message.
        MessageScript quiet;
        typeInCell(f.flxCaseRate1Dr, 1, 2, QStringLiteral("7200"));
        // A doctor's code typed in the first column brings in the name and moves the entry box on
        // to the fee in column 2, where the amount is then typed straight into the open box.
        typeInCell(f.flxCaseRate2Dr, 1, 0, QStringLiteral("d4"));
        QVERIFY(f.txtCase2Dr()->isEditing());
        QCOMPARE(f.txtCase2Dr()->col(), 2);
        QTest::keyClicks(f.txtCase2Dr()->lineEdit(), QStringLiteral("4500"));
        QTest::keyClick(f.txtCase2Dr()->lineEdit(), Qt::Key_Return);
        typeInCell(f.mshflxPF, 1, 2, QStringLiteral("5000"));
        // Enter on a fee in this grid moves the box to the next doctor's row. Cancelling it there
        // leaves D3 without a fee, which the database check below relies on.
        QCOMPARE(f.txtEntry()->row(), 2);
        f.txtEntry()->cancel();
        quiet.verifyDone();
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|7,200")});
        QCOMPARE(gridRows(f.flxCaseRate2Dr, {0}), QStringList{QStringLiteral("D4|TAN, LUIS |4,500")});

        // Both grids are copied as text before the save, because the window closes on saving and
        // its contents are loaded anew at the next opening. The reload is compared with these
        // copies.
        const QStringList diagnoses = gridRows(icd, {1, 2}, 8);
        const QStringList others = gridRows(f.mshflxPF, {0}, 3);
        {
            MessageScript ms;
            // The order of the script is the order of events: the nurse signs first, and the
            // confirmation comes only after the write.
            signAs(ms);
            expectCustom(ms, QStringLiteral("Discharge order information successfully updated. \r\n\r\n"
                                            "Please click 'Send Final Discharge Order to Billing' when ready."));
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
            ms.verifyDone();
        }
        // A successful save closes the window and leaves the order with status S, which still
        // allows sending.
        QVERIFY(!f.isLoaded());
        QCOMPARE(status(), QStringLiteral("S"));
        // Amounts are stored without the thousands comma. A doctor without a fee, here D3, is
        // stored as well. The order number starts again at 1 for each case type, and the other
        // fees have a blank case type, which sorts first.
        QCOMPARE(rows(QStringLiteral("SELECT DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE FROM STATION..TBNURSEPROFFEES "
                                     "WHERE IDNUM = 'A1' ORDER BY CASETYPE, ORDERNUMBER")),
                 (QStringList{"D2|LIM, ROSA|5000|1|", "D3|CRUZ, PEDRO||2|", "D1|VILLA, RAMON|7200|1|1", "D4|TAN, LUIS |4500|1|2"}));
        // The first row of the grid becomes the primary diagnosis and the second does not, so the
        // order of the rows on screen matters.
        QCOMPARE(rows(QStringLiteral("SELECT DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS FROM PATIENT_DATA..TBPATIENTDIAGNOSIS "
                                     "WHERE IDNUM = 'A1' ORDER BY ORDERNUMBER")),
                 (QStringList{"K35.8|1|Y", "J18.9|2|N"}));
        // The tags are stored here as case type 1 and 2, together with the codes and the
        // descriptions chosen in the window. These rows let the reopened order show its colours
        // and specific descriptions again.
        QCOMPARE(rows(QStringLiteral("SELECT CASETYPE, RVS, ICD, ICDDescription, RVSDescription FROM STATION..tbPxICDRVS "
                                     "WHERE IDNUM = 'A1' ORDER BY ID")),
                 (QStringList{"1|44950|K35.8|ACUTE APPENDICITIS|APPENDECTOMY", "2||J18.9|COMMUNITY-ACQUIRED PNEUMONIA|"}));

        // Reloaded unchanged.
        frmHBPSCaseRate& again = openOrder();
        QCOMPARE(gridRows(again.mshflxICD, {1, 2}, 8), diagnoses);
        // Colours are checked in another column than after tagging, column 5 instead of 3, as the
        // tag colours more than one cell of the row.
        QCOMPARE(again.mshflxICD->CellBackColor(1, 5), frmHBPSCaseRate::kFirstCaseRate);
        QCOMPARE(again.mshflxICD->CellBackColor(2, 5), frmHBPSCaseRate::kSecondCaseRate);
        QCOMPARE(again.lblPF->text(), QStringLiteral("11,700"));
        QCOMPARE(gridRows(again.mshflxPF, {0}, 3), others);
        QCOMPARE(gridRows(again.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|7,200")});
        QCOMPARE(gridRows(again.flxCaseRate2Dr, {0}), QStringList{QStringLiteral("D4|TAN, LUIS |4,500")});
        QVERIFY(again.cmdSend->isEnabled());
        // The label is shown for a new order only; once an order is on file, its own time is in
        // the boxes.
        QVERIFY(!again.lblAuto->isVisible());

        // Sent with the billing checklist: item 1 done, item 2 pending.
        clickCell(again.mshFlexCheckList, 1, 2);
        clickCell(again.mshFlexCheckList, 2, 2);
        // The checklist clicks write into the remarks at once, before anything is sent.
        QCOMPARE(again.txtRemarks->toPlainText(), QStringLiteral("CLAIM FORM SIGNED"));
        {
            MessageScript ms;
            // The question has No as its default button, so the script has to choose Yes
            // explicitly. The sign-in follows the question, not the other way round.
            ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), QStringLiteral("Notification"),
                      vbYesNo + vbQuestion + vbDefaultButton2, vbYes);
            signAs(ms);
            QTest::mouseClick(again.cmdSend, Qt::LeftButton);
            ms.verifyDone();
        }
        QVERIFY(!again.isLoaded());
        QCOMPARE(status(), QStringLiteral("F"));
        // Although two items were clicked, only item 1 is stored by the send, under the user who
        // signed.
        QCOMPARE(rows(QStringLiteral("SELECT ItemNum, UserID FROM STATION..tbNurse_BillingCheckList WHERE IDNum = 'A1'")), QStringList{"1|NURSE01"});

        // Revoked: the order's diagnoses and fees go with it.
        frmHBPSCaseRate& sent = openOrder();
        // Once sent, the order is locked: saving and sending are off and revoking is the one step
        // left.
        QVERIFY(!sent.cmdSend->isEnabled());
        QVERIFY(!sent.cmdSave->isEnabled());
        QVERIFY(sent.cmdRevoke->isEnabled());
        {
            MessageScript ms;
            // The warning names what will be lost, then the user signs, and only then comes the
            // confirmation.
            ms.expect(QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional fees. \r\n\r\n"
                                     "Are you sure you want to revoke the discharge order?"),
                      vbYes);
            signAs(ms);
            ms.expect(QStringLiteral("Discharge order was successfully revoked."), vbOK);
            QTest::mouseClick(sent.cmdRevoke, Qt::LeftButton);
            ms.verifyDone();
        }
        QCOMPARE(status(), QStringLiteral("R"));
        // The three tables are read in one query, so a row left in any of them would make the
        // comparison fail.
        QCOMPARE(rows(QStringLiteral("SELECT IDNUM FROM STATION..TBNURSEPROFFEES UNION ALL SELECT IDNUM FROM STATION..tbPxICDRVS "
                                     "UNION ALL SELECT IDNUM FROM PATIENT_DATA..TBPATIENTDIAGNOSIS")),
                 QStringList());
        frmHBPSCaseRate& revoked = openOrder();
        // A revoked order has to be saved again before it can be sent, as its diagnoses and fees
        // are gone.
        QVERIFY(revoked.cmdSave->isEnabled());
        QVERIFY(!revoked.cmdSend->isEnabled());
        QVERIFY(!revoked.cmdRevoke->isEnabled());
    }

    // The right-click tags: one row per case rate, fees by case type, the
    // totals of the tagged rows.
    void tagging_data()
    {
        // Each table row lists right-click steps as pairs of grid row and menu choice. The grid
        // rows are K35.8 with 8,400/3,600, J18.9 with 10,500/4,500 and I10 with 6,300/2,700.
        QTest::addColumn<Actions>("actions");
        QTest::addColumn<QString>("tags"); // per row: 1, 2 or -
        QTest::addColumn<QString>("fees"); // the rows' hospital/professional fees
        QTest::addColumn<QString>("totals"); // HF|PF|case 1 PF|case 2 PF
        QTest::addColumn<QString>("message");
        using A = Actions;
        QTest::newRow("first") << A{{1, 0}} << "1--"
                               << "8,400/3,600 10,500/4,500 6,300/2,700"
                               << "8,400|3,600|3600|0"
                               << "";
        // Only one row can be the first case rate. Tagging row 2 takes the tag from row 1, so the
        // totals are those of row 2 alone and not a sum.
        QTest::newRow("first moves") << A{{1, 0}, {2, 0}} << "-1-"
                                     << "8,400/3,600 10,500/4,500 6,300/2,700"
                                     << "10,500|4,500|4500|0"
                                     << "";
        // Both rows count in full: 8,400 + 10,500 = 18,900 and 3,600 + 4,500 = 8,100. The last two
        // figures keep the professional fee apart for each case rate.
        QTest::newRow("second by percentage") << A{{1, 0}, {2, 1}} << "12-"
                                              << "8,400/3,600 10,500/4,500 6,300/2,700"
                                              << "18,900|8,100|3600|4500"
                                              << "";
        // A row carries one tag at a time. Tagging the first case rate as second replaces the tag,
        // so 3,600 moves from the first figure to the second and no first case rate remains.
        QTest::newRow("second of the first") << A{{1, 0}, {1, 1}} << "2--"
                                             << "8,400/3,600 10,500/4,500 6,300/2,700"
                                             << "8,400|3,600|0|3600"
                                             << "";
        // The refused tag leaves the row uncoloured and the totals blank, while the two numeric
        // fees read 0. The message names the case rate, HYPERTENSION, and not the code I10.
        QTest::newRow("second refused") << A{{3, 1}} << "---"
                                        << "8,400/3,600 10,500/4,500 6,300/2,700"
                                        << "||0|0"
                                        << "Case rate HYPERTENSION is not allowed for PHIC Second Case Rate.";
        // Choice 2 removes the tag of row 2 only; the first case rate and its amounts stay as they
        // were.
        QTest::newRow("untag") << A{{1, 0}, {2, 1}, {2, 2}} << "1--"
                               << "8,400/3,600 10,500/4,500 6,300/2,700"
                               << "8,400|3,600|3600|0"
                               << "";
    }
    void tagging()
    {
        QFETCH(Actions, actions);
        QFETCH(QString, tags);
        QFETCH(QString, fees);
        QFETCH(QString, totals);
        QFETCH(QString, message);
        // Without a posted procedure the grid holds just the three diagnoses inserted below, in
        // their stored order, and K35.8 has its own fees instead of the procedure's.
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES "
                                    "('A1', 'K35.8', '1', 'Y'), ('A1', 'J18.9', '2', 'N'), ('A1', 'I10', '3', 'N')"));
        frmHBPSCaseRate& f = openOrder();
        MessageScript ms;
        // A message is expected only where the table row names one; for the other rows the tagging
        // has to pass silently.
        if (!message.isEmpty())
            expectCustom(ms, message);
        for (const auto& [row, choice] : actions)
            tag(f, row, choice);
        ms.verifyDone();
        QString shownTags;
        QStringList shownFees;
        for (int row = 1; row <= 3; ++row) {
            const QColor c = f.mshflxICD->CellBackColor(row, 1);
            // Each row's colour is turned into one character, so the whole grid can be compared at
            // a glance: "12-" means row 1 first, row 2 second, row 3 untagged.
            shownTags += c == frmHBPSCaseRate::kFirstCaseRate ? QLatin1Char('1') : c == frmHBPSCaseRate::kSecondCaseRate ? QLatin1Char('2')
                                                                                                                         : QLatin1Char('-');
            shownFees << f.mshflxICD->TextMatrix(row, 6) + QLatin1Char('/') + f.mshflxICD->TextMatrix(row, 7);
        }
        QCOMPARE(shownTags, tags);
        QCOMPARE(shownFees.join(QLatin1Char(' ')), fees);
        // The labels are shown text with commas, or blank when nothing is tagged, while the two
        // fees are plain numbers. That is why the expected string mixes 3,600 and 3600.
        QCOMPARE(QStringList({f.lblHF->text(), f.lblPF->text(), QString::number(f.lngCase1PF()), QString::number(f.lngCase2PF())})
                     .join(QLatin1Char('|')),
                 totals);
    }

    // A fee saved for the attending doctor survives tagging the first case
    // rate on the reopened order; a fee typed for the case rate but not
    // saved is to be typed again. Enter on a fee (several doctors per case
    // rate) opens a row for the next doctor that goes again when left
    // blank, and the send writes the saved fee.
    void taggingKeepsSavedFees()
    {
        // With this switch on, Enter on a case rate fee opens a row for a further doctor. It is
        // set before the window opens.
        gHBPSMultiCaseRateDoctors = true;
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES "
                                    "('A1', 'K35.8', '1', 'Y'), ('A1', 'J18.9', '2', 'N')"));
        // The fee is placed in the database directly, which makes it a saved one. The diagnoses
        // are inserted without a tag, so the window opens with a fee for case rate 1 but no first
        // case rate yet.
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES "
                                    "('A1', 'D1', 'VILLA, RAMON', '5000', '1', '1')"));
        frmHBPSCaseRate& f = openOrder();
        // The click into the remarks later on has to take the focus out of the entry box, and Qt
        // delivers such focus changes only in an active window.
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|5,000")});
        tag(f, 1, 0);
        // Tagging must not blank the saved 5,000 although the first case rate has just been set.
        // It is also above that row's professional fee of 3,600, which the send at the end
        // requires.
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|5,000")});
        // Second case rate on row 2, a fee typed for it, then the second
        // case rate made first: the typed fee goes, the saved one stays.
        tag(f, 2, 1);
        MessageScript quiet;
        typeInCell(f.flxCaseRate2Dr, 1, 0, QStringLiteral("D4"));
        QTest::keyClicks(f.txtCase2Dr()->lineEdit(), QStringLiteral("4500"));
        QTest::keyClick(f.txtCase2Dr()->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.txtCase2Dr()->row(), 2);
        f.txtCase2Dr()->cancel();
        // The count includes the heading row, so 2 means one doctor: the row opened by Enter went
        // away when its box was cancelled.
        QCOMPARE(f.flxCaseRate2Dr->Rows(), 2);
        QCOMPARE(gridRows(f.flxCaseRate2Dr, {0}), QStringList{QStringLiteral("D4|TAN, LUIS |4,500")});
        tag(f, 2, 0);
        // The amount typed for D4 belonged to a case rate that is no longer second, so it is
        // blanked, but the doctor himself stays listed.
        QCOMPARE(gridRows(f.flxCaseRate2Dr, {0}), QStringList{QStringLiteral("D4|TAN, LUIS |")});
        // Making row 1 the first case rate again must leave the saved 5,000 in place even after
        // the tag has moved away and back.
        tag(f, 1, 0);
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|5,000")});

        // Enter on the saved fee moves on to a new row; leaving it blank
        // takes the row away again.
        typeInCell(f.flxCaseRate1Dr, 1, 2, QStringLiteral("5000"));
        QVERIFY(f.txtCase1Dr()->isEditing());
        QCOMPARE(f.txtCase1Dr()->row(), 2);
        // Clicking elsewhere leaves the new row's box without a doctor. The box closes and the
        // blank row is removed, so no empty doctor is stored.
        QTest::mouseClick(f.txtRemarks->viewport(), Qt::LeftButton);
        QVERIFY(!f.txtCase1Dr()->isEditing());
        QCOMPARE(f.flxCaseRate1Dr->Rows(), 2);
        quiet.verifyDone();

        MessageScript ms;
        // The order is sent straight away without a save before it, so the fees below are written
        // by the send itself.
        ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), vbYes);
        signAs(ms);
        QTest::mouseClick(f.cmdSend, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(status(), QStringLiteral("F"));
        // D1 keeps the saved 5,000. D4 is written with an empty fee, as the amount typed for him
        // was dropped when the case rates were changed.
        QCOMPARE(rows(QStringLiteral("SELECT DOCTORID, PF, ORDERNUMBER, CASETYPE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = 'A1' "
                                     "ORDER BY CASETYPE, ORDERNUMBER")),
                 (QStringList{"D1|5000|1|1", "D4||1|2"}));
    }

    // Each refusal of the send shows its message and writes nothing.
    void sendRefusals_data()
    {
        // setUp is a list of words that the test looks up one by one: "dx" adds a diagnosis, "tag"
        // makes it the first case rate, and so on. custom tells which kind of message box the
        // refusal uses.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("custom");
        QTest::newRow("no diagnosis") << ""
                                      << "Patient's final diagnosis must be entered before sending discharge order." << true;
        // The rows build on each other. Each one meets the requirement the row before it failed
        // on, and so reaches the next check.
        QTest::newRow("no first case rate") << "dx"
                                            << "Please tag PHIC First Case Rate." << false;
        QTest::newRow("no fees") << "dx,tag"
                                 << "Professional fees must be entered before sending discharge order." << true;
        // The 9,000 goes to a doctor in the other fees grid. It satisfies the check that fees were
        // entered but does not count towards case rate 1, whose doctors still have nothing of the
        // 3,600.
        QTest::newRow("case rate 1 below") << "dx,tag,other fee"
                                           << "The total amount for 'Case Rate 1 Doctor' must not be less than 3,600." << true;
        // No diagnosis is set up here, yet the instructions message appears and not the one about
        // the diagnosis, so the instructions are checked first.
        QTest::newRow("instructions") << "instructions"
                                      << "Please complete discharge instructions for the patient before sending discharge order."
                                      << false;
        // A request the chart still lists as pending holds the order back,
        // whatever else is complete.
        QTest::newRow("pending request") << "dx,tag,pending"
                                         << "You can't send discharge order at this time. There are still pending requests.\r\n"
                                            "Please cancel pending requests first or notify concerned cost centers to process "
                                            "requests for this patient."
                                         << false;
    }
    void sendRefusals()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        QFETCH(bool, custom);
        // The posted procedure is removed so that the first grid row depends on setUp alone, and
        // the minimum in the messages is that of K35.8 without a procedure.
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile"));
        if (setUp.contains(QLatin1String("dx")))
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) "
                                        "VALUES ('A1', 'K35.8', '1', 'Y')"));
        if (setUp.contains(QLatin1String("instructions")))
            db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (RequireDcrInstructionsBeforeClearance) VALUES (1)"));
        if (setUp.contains(QLatin1String("pending")))
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, "
                                        "Description, Quantity, StationID, UserID, RequestDate) "
                                        "VALUES ('R1', ?, 'A1', 'US', '201', 'KUB', 1, 'OR', 'NURSE01', GETDATE())"),
                         {form<frmFinal>().HospitalNumber()});
        // The rows above have to be in place first, since the window loads the diagnoses as it
        // opens. The tag and the extra fee need the open window and therefore come after it.
        frmHBPSCaseRate& f = openOrder();
        if (setUp.contains(QLatin1String("tag")))
            tag(f, 1, 0);
        if (setUp.contains(QLatin1String("other fee")))
            f.mshflxPF->setTextMatrix(1, 2, QStringLiteral("9,000"));
        MessageScript ms;
        if (custom)
            expectCustom(ms, message);
        else
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.cmdSend, Qt::LeftButton);
        ms.verifyDone();
        // A refusal keeps the window open for corrections, and "(none)" shows that no order was
        // filed.
        QVERIFY(f.isLoaded());
        QCOMPARE(status(), QStringLiteral("(none)"));
    }

    // The status of the order on file decides what may be done.
    void statusButtons_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("client");
        // Three digits in the order Save, Send, Revoke, with 1 for enabled. "001" is a sent order
        // that can only be revoked.
        QTest::addColumn<QString>("enabled"); // Save, Send, Revoke
        QTest::newRow("saved") << "S"
                               << ""
                               << "110";
        QTest::newRow("sent") << "F"
                              << ""
                              << "001";
        // This hospital code keeps Save enabled after sending, while Send stays off. saveRefusals
        // builds on it, because it needs a Save button that can still be clicked.
        QTest::newRow("sent, ZEP") << "F"
                                   << "ZEP"
                                   << "101";
        // Once Billing has processed the order, all three buttons are off, revoking included.
        QTest::newRow("processed") << "P"
                                   << ""
                                   << "000";
        QTest::newRow("revoked") << "R"
                                 << ""
                                 << "100";
        QTest::newRow("sheet forwarded") << "Y"
                                         << ""
                                         << "110";
        // An empty text stands for a null status in the database. Such an order is treated like a
        // saved one.
        QTest::newRow("no status") << ""
                                   << ""
                                   << "110";
    }
    void statusButtons()
    {
        QFETCH(QString, status);
        QFETCH(QString, client);
        QFETCH(QString, enabled);
        // The hospital code has to be set before the window opens, since the buttons are read
        // right after that.
        gHospitalCode = client;
        fileOrder(status.isEmpty() ? QVariant() : QVariant(status));
        frmHBPSCaseRate& f = openOrder();
        const QString shown = QString::number(f.cmdSave->isEnabled()) + QString::number(f.cmdSend->isEnabled()) + QString::number(f.cmdRevoke->isEnabled());
        QCOMPARE(shown, enabled);
        QCOMPARE(f.dtpOrder->date(), QDate(2024, 3, 5));
        // 8:00 is the order time from the filed row. The notice time of the same row is 9:00, so
        // the check also shows that the two are not mixed up.
        QCOMPARE(f.dtpOrderTime->time(), QTime(8, 0));
        QVERIFY(!f.lblAuto->isVisible());
        // Panel 6 is filled for orders that were sent or processed and is empty for the rest.
        QCOMPARE(f.Panel(6).isEmpty(), status != QLatin1String("F") && status != QLatin1String("P"));
        gHospitalCode.clear();
    }

    // The save of an order that can no longer be sent.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<QString>("message");
        // The two processed rows differ in one database row. When the benefits have been computed,
        // the message naming the patient is shown in place of the general one.
        QTest::newRow("processed") << "P" << false
                                   << "Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing department.";
        QTest::newRow("benefits computed") << "P" << true
                                           << "Sorry, transaction will not proceed. PhilHealth benefits of SANTOS, ANA CRUZ was already computed. "
                                              "Please contact the Billing department.";
        // A sent order may be saved here because Billing has not processed it yet. The save takes
        // its status back from F to S.
        QTest::newRow("sent goes on") << "F" << false << "";
    }
    void saveRefusals()
    {
        QFETCH(QString, status);
        QFETCH(bool, computed);
        QFETCH(QString, message);
        gHospitalCode = QStringLiteral("ZEP"); // keeps Save after the order was sent or processed
        fileOrder(status);
        if (computed)
            db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDACTUAL (IDNUM) VALUES ('A1')"));
        frmHBPSCaseRate& f = openOrder();
        MessageScript ms;
        if (!message.isEmpty()) {
            // No sign-in is scripted for a refusal: the status is checked as soon as Save is
            // clicked, before anyone is asked to sign.
            ms.expect(message, QStringLiteral("Warning"), vbCritical, vbOK);
        } else {
            signAs(ms);
        }
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        // The window stays open exactly when the save was refused.
        QCOMPARE(f.isLoaded(), !message.isEmpty());
        // The fixture's function is named in full because the data column of the same name hides
        // it here.
        QCOMPARE(caseratefixture::status(), message.isEmpty() ? QStringLiteral("S") : status);
        gHospitalCode.clear();
    }

    // "Edit RVS Description": an empty final description is refused, the
    // typed one replaces the procedure's description in the grid.
    void editProcedureDescription()
    {
        frmHBPSCaseRate& f = openOrder();
        // Row 1 holds the posted procedure but no diagnosis yet, so the menu has no mnuEdit entry.
        QCOMPARE(f.Popup_Items(1), (QStringList{"mnuCase1", "mnuCase2", "mnuEditRVS"}));
        MessageScript ms;
        // The script itself is captured because the refusal appears while this dialog is still
        // open; its message is added from inside, just before the click that raises it.
        ms.expectModal(QStringLiteral("frmSpecificProcedure"), [&ms](QDialog*) {
            frmSpecificProcedure& d = form<frmSpecificProcedure>();
            // QCOMPARE cannot be used in a lambda that returns a number, so the failure is
            // reported with qFail. This does not leave the handler, which goes on and closes the
            // dialog.
            if (d.txtOriginalProcedure->text() != QLatin1String("APPENDECTOMY"))
                QTest::qFail("the scale's description is not shown", __FILE__, __LINE__);
            d.txtProcedure->clear();
            ms.expect(QStringLiteral("Please enter the Final RVS Description."), QStringLiteral("Notification"), vbInformation, vbOK);
            // The first OK, with the field empty, has to leave the dialog open, otherwise the text
            // could not be typed and confirmed by the second one.
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            QTest::keyClicks(d.txtProcedure, QStringLiteral("open appendectomy"));
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            return 0;
        });
        // Choice 4 edits the procedure's description. The number is fixed and is not the entry's
        // position in the menu, where it stands third for this row.
        gHBPSPopupAction = 4;
        f.Act_OnPopup(1);
        ms.verifyDone();
        // The description is typed in lower case and reaches the grid in capitals.
        QCOMPARE(f.mshflxICD->TextMatrix(1, frmHBPSCaseRate::icdDescription), QStringLiteral("OPEN APPENDECTOMY"));
    }

    // A doctor re-validated by the opener works on the diagnoses only.
    void doctorMode()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORHBPSDoctorAccess', '1')"));
        // Three things together give doctor mode: the access switch, a doctor's number on the
        // employee and the name of the opener. All are set before the window opens, which is when
        // the mode is decided.
        gSettings->LoadParameters();
        testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET DoctorID = 'D1' WHERE EmployeeID = 'NURSE01'"));
        form<frmHBPSCaseRate>().setOpenedBy(QStringLiteral("NURSE01"));
        frmHBPSCaseRate& f = openOrder();
        // isHidden() asks whether the button itself was hidden, whereas isVisible() would also be
        // false if a parent were not shown.
        QVERIFY(f.cmdSend->isHidden());
        QVERIFY(f.cmdRevoke->isHidden());
        QVERIFY(f.txtRemarks->isReadOnly());
        QVERIFY(!f.fraDcrInfo->isEnabled());
        QVERIFY(!f.mshflxPF->isEnabled());
        QVERIFY(f.fraICDDiagnosis->isEnabled());
    }

    // With doctor access on, the chart's action asks who works on the
    // order: a surgeon of the department, who holds none of the nurses'
    // rights, opens it in doctor mode and saves his diagnoses.
    void doctorSignsTheOrder()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORCaseRateOrder', '1'), ('ORHBPSDoctorAccess', '1')"));
        // Settings, employee and doctor's number come first, and the chart is opened again after
        // them. The employee is added without any rights being set, so the order must open on the
        // doctor's number.
        gSettings->LoadParameters();
        rightsfixture::addEmployee(QStringLiteral("DOC01"), QStringLiteral("doc01"));
        testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET DoctorID = 'D1' WHERE EmployeeID = 'DOC01'"));
        form<frmFinal>().Unload();
        frmFinal& chart = m_session.chart.open();
        MessageScript ms;
        // There are two sign-ins. This one answers the chart's question of who works on the order;
        // the one inside the handler signs the save.
        chartfixture::signAs(ms, QStringLiteral("DOC01"));
        ms.expectModal(QStringLiteral("frmHBPSCaseRate"), [&ms](QDialog*) {
            frmHBPSCaseRate& f = form<frmHBPSCaseRate>();
            if (!f.cmdSend->isHidden() || !f.fraICDDiagnosis->isEnabled())
                QTest::qFail("the order is not in doctor mode", __FILE__, __LINE__);
            chartfixture::signAs(ms, QStringLiteral("DOC01"));
            // A doctor's save has its own message, different from the one a nurse gets, and it
            // still files an order with status S in his name.
            ms.expect(QStringLiteral("ICD/RVS succesfully updated."), QStringLiteral("Notification"), vbInformation, vbOK);
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(6), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(status(), QStringLiteral("S"));
        QCOMPARE(rows(QStringLiteral("SELECT NoticeBy FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'")), QStringList{"DOC01"});
    }

    // A revoke is signed by someone entitled to send the order: a nurse
    // without that right is refused, and Billing keeps the order and fees.
    void revokeSignerWithoutTheRight()
    {
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        // NURSE02 is a valid user with a short list of rights. signerOfEachWrite gives her a
        // longer list, with which her revoke goes through.
        rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|1|"));
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES "
                                    "('A1', 'D4', 'TAN, LUIS', '1500', '1', '')"));
        fileOrder(QStringLiteral("F"));
        frmHBPSCaseRate& f = openOrder();
        MessageScript ms;
        // After the refusal the window asks whether to try again. The answer No ends the attempt;
        // with Yes another sign-in would have to be scripted.
        ms.expectContaining(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
        chartfixture::signAs(ms, QStringLiteral("NURSE02"));
        ms.expect(RightsRefusal::SendClearance, QStringLiteral("Notification"), vbInformation, vbOK);
        ms.expectContaining(QStringLiteral("invalid user information"), vbNo);
        QTest::mouseClick(f.cmdRevoke, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(status(), QStringLiteral("F"));
        QCOMPARE(rows(QStringLiteral("SELECT DOCTORID FROM STATION..TBNURSEPROFFEES")), QStringList{"D4"});
    }

    // A forwarded processing sheet closes the window a second after it
    // opens; the kept window carries nothing of that patient to the next.
    void eachOpeningStartsClean()
    {
        // The order is filed here and not through fileOrder, because it needs remarks of its own,
        // the tenth value. Without them, the empty remarks at the next opening would prove
        // nothing.
        QVariantList order{QStringLiteral("A1"), QStringLiteral("NURSE01"), QStringLiteral("03/05/2024 09:00:00 AM"),
                           QStringLiteral("03/05/2024 08:00:00 AM"), QStringLiteral("03/05/2024 12:00:00 AM"), QString(), QStringLiteral("APPENDICITIS"),
                           QStringLiteral("NONE"), QString(), QStringLiteral("FOR BILLING"), QStringLiteral("S"), kPatient, QStringLiteral("I"), QVariant(), 0};
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"), order);
        db().execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'Y' WHERE IdNum = 'A1'"));
        frmHBPSCaseRate& f = openOrder();
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("FOR BILLING"));
        {
            MessageScript ms;
            ms.expect(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), QStringLiteral("Notification"), vbInformation,
                      vbOK);
            // The timer is started by hand so that the test does not depend on when the window
            // would start it. The closing is then awaited for up to three seconds.
            f.Timer1->start();
            QTRY_VERIFY_WITH_TIMEOUT(!f.isLoaded(), 3000);
            ms.verifyDone();
        }
        fixture::admission({"A2", "H1", fixture::at(2024, 3, 3, 8), {}, {}, "301", "H1", {}, "D1", "D1", "PHIC"});
        // The same window object is used for the second patient. Anything left over from A1, such
        // as the remarks or the forwarded state, would show up here.
        f.setIdNum(QStringLiteral("A2"));
        f.Show();
        QVERIFY(f.txtRemarks->toPlainText().isEmpty());
        QVERIFY(f.cmdSend->isEnabled());
        MessageScript quiet;
        // Qt calls the receivers of a signal in the order they were connected. The spy is
        // connected after the form's own handler, so once it has seen a tick the form has already
        // had its chance to close.
        QSignalSpy ticked(f.Timer1.data(), &QTimer::timeout);
        f.Timer1->start();
        QVERIFY(ticked.wait(10000)); // the form's own handler ran first
        // The same tick that closed the window for A1 must leave it open for A2, which has no
        // forwarded sheet.
        QVERIFY(f.isLoaded());
        quiet.verifyDone();
    }

    // Codes typed into the diagnosis grid that are refused.
    void diagnosisEntryRefusals()
    {
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile"));
        frmHBPSCaseRate& f = openOrder();
        FlexGrid* icd = f.mshflxICD;
        MessageScript ms;
        expectCustom(ms, QStringLiteral("Please enter at least three characters for the search keyword."));
        // Two characters are one short of the minimum. I10 below has exactly three and is
        // accepted.
        typeInCell(icd, 1, frmHBPSCaseRate::icdCode, QStringLiteral("K3"));
        ms.verifyDone();
        QCOMPARE(icd->TextMatrix(1, 1), QString());
        f.txtDiagEntry()->cancel();
        typeInCell(icd, 1, frmHBPSCaseRate::icdCode, QStringLiteral("I10"));
        QCOMPARE(gridRow(icd, 1, 8), QStringLiteral("ESSENTIAL HYPERTENSION|I10||ESSENTIAL HYPERTENSION||HYPERTENSION|6,300|2,700"));
        // The case rate is written in blue when the code has one, and in red with the words "No
        // case rate." when it has none.
        QCOMPARE(icd->CellForeColor(1, 5), QColor(0, 0, 255));
        expectCustom(ms, QStringLiteral("I10 is already selected. Please double-check the code."));
        // The repeated code is typed in lower case and is still recognised, so the comparison does
        // not depend on the case of the letters.
        typeInCell(icd, 2, frmHBPSCaseRate::icdCode, QStringLiteral("i10"));
        ms.verifyDone();
        QCOMPARE(icd->TextMatrix(2, 1), QString());
        f.txtDiagEntry()->cancel();
        // A code without case rate.
        typeInCell(icd, 2, frmHBPSCaseRate::icdCode, QStringLiteral("R10.4"));
        QCOMPARE(gridRow(icd, 2, 8), QStringLiteral("OTHER ABDOMINAL PAIN|R10.4||OTHER ABDOMINAL PAIN||No case rate.||"));
        QCOMPARE(icd->CellForeColor(2, 5), QColor(255, 0, 0));
        // Without a case rate there is nothing to tag, and without a procedure no procedure text
        // to edit, so one menu entry remains.
        QCOMPARE(f.Popup_Items(2), (QStringList{"mnuEdit"}));
    }

    // Typing over a taken code empties its row as the key is released,
    // before Enter: the code, its descriptions, case rate and fees go.
    void typingOverATakenCodeEmptiesItsRow()
    {
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile"));
        frmHBPSCaseRate& f = openOrder();
        FlexGrid* icd = f.mshflxICD;
        typeInCell(icd, 1, frmHBPSCaseRate::icdCode, QStringLiteral("I10"));
        QCOMPARE(gridRow(icd, 1, 8), QStringLiteral("ESSENTIAL HYPERTENSION|I10||ESSENTIAL HYPERTENSION||HYPERTENSION|6,300|2,700"));
        // The row is tagged first so that there is a total to lose: emptying the row has to clear
        // the 6,300 as well.
        tag(f, 1, 0);
        QCOMPARE(f.lblHF->text(), QStringLiteral("6,300"));
        MessageScript quiet;
        clickCell(icd, 1, frmHBPSCaseRate::icdCode);
        QLineEdit* box = f.txtDiagEntry()->lineEdit();
        QCOMPARE(box->text(), QStringLiteral("I10"));
        // The same code again changes nothing; one key more empties the row.
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(icd->TextMatrix(1, frmHBPSCaseRate::icdCode), QStringLiteral("I10"));
        QTest::keyClicks(box, QStringLiteral("9"));
        QCOMPARE(box->text(), QStringLiteral("I109"));
        // Eight empty columns joined by seven bars. Enter has not been pressed, so the row was
        // emptied by the typing alone.
        QCOMPARE(gridRow(icd, 1, 8), QStringLiteral("|||||||"));
        QCOMPARE(f.lblHF->text(), QString());
        f.txtDiagEntry()->cancel();
        quiet.verifyDone();
    }

    // F2: the one-day-stay override asks a sign-in; a refusal is logged as
    // denied and asks nothing more.
    void shortStayOverrideRefused()
    {
        // The switch is set before the window opens. F2 is pressed in the remarks field, so the
        // shortcut has to work while the cursor is in a text box.
        gHBPSCheckOneDayStay = true;
        frmHBPSCaseRate& f = openOrder();
        MessageScript ms;
        chartfixture::signAs(ms, QString());
        QTest::keyClick(f.txtRemarks, Qt::Key_F2);
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("SELECT Remarks, StationID FROM STATION..tbStationLogs WHERE Idnum = 'A1'")),
                 QStringList{QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: DENIED|OR")});
    }

    // Reset: the saved fees go at once and the stay's doctors are listed
    // again, unless Billing already has the order: then nothing it reads
    // changes.
    void resetDoctors_data()
    {
        QTest::addColumn<QString>("status"); // of the order on file, "" for none
        QTest::newRow("no order") << "";
        QTest::newRow("saved") << "S";
        QTest::newRow("revoked") << "R";
        QTest::newRow("sent") << "F";
        QTest::newRow("processed") << "P";
    }
    void resetDoctors()
    {
        QFETCH(QString, status);
        // The statuses fall into two groups: sent and processed orders refuse the reset, while the
        // others, no order included, allow it.
        const bool sent = status == QLatin1String("F") || status == QLatin1String("P");
        // D4 is not among the doctors the window lists by itself. That makes it easy to tell
        // whether the grid shows the saved fees or the freshly listed doctors.
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES "
                                    "('A1', 'D4', 'TAN, LUIS', '1500', '1', '')"));
        if (!status.isEmpty())
            fileOrder(status);
        frmHBPSCaseRate& f = openOrder();
        QCOMPARE(gridRows(f.mshflxPF, {0}, 3), QStringList{QStringLiteral("D4|TAN, LUIS|1,500")});
        MessageScript ms;
        if (sent) {
            // The refusal comes at once, without asking for confirmation. Table, grid and status
            // are then compared to show that nothing moved.
            ms.expect(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), QStringLiteral("Notification"),
                      vbCritical, vbOK);
            QTest::mouseClick(f.cmdResetDoctors, Qt::LeftButton);
            ms.verifyDone();
            QCOMPARE(rows(QStringLiteral("SELECT DOCTORID, PF FROM STATION..TBNURSEPROFFEES")), QStringList{"D4|1500"});
            QCOMPARE(gridRows(f.mshflxPF, {0}, 3), QStringList{QStringLiteral("D4|TAN, LUIS|1,500")});
            QCOMPARE(caseratefixture::status(), status);
            return;
        }
        ms.expect(QStringLiteral("Previous changes on list of professional fees will be deleted."), QStringLiteral("Confirmation"),
                  vbYesNo + vbQuestion, vbNo);
        // The first click is answered with No and must leave the saved fee alone; the second,
        // answered with Yes, deletes it.
        QTest::mouseClick(f.cmdResetDoctors, Qt::LeftButton);
        QCOMPARE(rows(QStringLiteral("SELECT DOCTORID FROM STATION..TBNURSEPROFFEES")), QStringList{"D4"});
        ms.expect(QStringLiteral("Previous changes on list of professional fees will be deleted."), vbYes);
        ms.expect(QStringLiteral("Successfully reset list of professional fees."), vbOK);
        QTest::mouseClick(f.cmdResetDoctors, Qt::LeftButton);
        ms.verifyDone();
        // The deletion does not wait for a save. The grid then shows D2 and D3 with blank fees, as
        // at the opening of a new order.
        QCOMPARE(rows(QStringLiteral("SELECT DOCTORID FROM STATION..TBNURSEPROFFEES")), QStringList());
        QCOMPARE(gridRows(f.mshflxPF, {0}, 3), (QStringList{QStringLiteral("D2|LIM, ROSA|"), QStringLiteral("D3|CRUZ, PEDRO|")}));
    }

    // Another workstation (or Billing) moves the order on while the window
    // is open: each write re-reads the status and refuses in words, and the
    // order, its sent date and its fees stay as the other left them.
    void statusChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("seen"); // the status the window opens on
        QTest::addColumn<QString>("now"); // the status another workstation leaves
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral(" Nothing was changed. Close this window and open it again to see the order as it stands now.");
        // One text for each way the order can have moved on. They share the same ending, so the
        // user is told each time that nothing was changed and to open the window again.
        const QString sent = QStringLiteral("This discharge order was sent to Billing from another workstation after you opened it.") + tail;
        const QString processed = QStringLiteral("Billing processed this discharge order after you opened it.") + tail;
        const QString revoked = QStringLiteral("This discharge order was revoked from another workstation after you opened it.") + tail;
        QTest::newRow("saved, sent meanwhile: reset") << "S"
                                                      << "F"
                                                      << "reset" << sent;
        QTest::newRow("saved, processed meanwhile: reset") << "S"
                                                           << "P"
                                                           << "reset" << processed;
        QTest::newRow("saved, sent meanwhile: save") << "S"
                                                     << "F"
                                                     << "save" << sent;
        QTest::newRow("saved, processed meanwhile: save") << "S"
                                                          << "P"
                                                          << "save" << processed;
        QTest::newRow("saved, sent meanwhile: send") << "S"
                                                     << "F"
                                                     << "send" << sent;
        QTest::newRow("saved, processed meanwhile: send") << "S"
                                                          << "P"
                                                          << "send" << processed;
        QTest::newRow("sent, processed meanwhile: revoke") << "F"
                                                           << "P"
                                                           << "revoke" << processed;
        QTest::newRow("sent, revoked meanwhile: revoke") << "F"
                                                         << "R"
                                                         << "revoke" << revoked;
        // Here the window opens with no order on file at all, and the other workstation creates
        // one that is already sent.
        QTest::newRow("none, sent meanwhile: reset") << ""
                                                     << "F"
                                                     << "reset" << sent;
    }
    void statusChangedMeanwhile()
    {
        QFETCH(QString, seen);
        QFETCH(QString, now);
        QFETCH(QString, action);
        QFETCH(QString, message);
        // The send is held by nothing but the status here.
        gHBPSRequireDiagnosis = gHBPSRequireFees = false;
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES "
                                    "('A1', 'D4', 'TAN, LUIS', '1500', '1', '')"));
        if (!seen.isEmpty())
            fileOrder(seen);
        frmHBPSCaseRate& f = openOrder();

        // A second connection plays the other workstation. It changes the order after the window
        // has loaded it, so the window's own picture is out of date.
        Connection other(QStringLiteral("other_workstation"));
        other.connect(testdb::spec());
        if (now == QLatin1String("F")) {
            // The real send procedure is used because in one row no order exists yet, and a plain
            // update would then change nothing.
            other.call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                       {QStringLiteral("A1"), QStringLiteral("NURSE02"), QStringLiteral("03/05/2024 09:30:00 AM"), QStringLiteral("03/05/2024 08:00:00 AM"),
                        QStringLiteral("03/05/2024 12:00:00 AM"), QString(), QStringLiteral("APPENDICITIS"), QStringLiteral("NONE"),
                        QStringLiteral("TAN, LUIS 1,500"), QString(), QStringLiteral("F"), kPatient, QStringLiteral("I"), QVariant(), 0});
        } else if (now == QLatin1String("R")) {
            other.call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {QStringLiteral("A1"), QStringLiteral("NURSE02"), QStringLiteral("WRONG BILL")});
        } else {
            other.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = ? WHERE IdNum = 'A1'"), {now});
        }
        other.close();
        // The order, the fees and the log are read as one list. The dashes between them keep a row
        // lost in one table from being mistaken for a row of the next.
        const auto snapshot = [] {
            return rows(QStringLiteral("SELECT RecordStatus, NoticeBy, NoticeDate, RevokedBy FROM STATION..tbNurseDischargeNotice")) + QStringList{"--"}
            + rows(QStringLiteral("SELECT DOCTORID, PF FROM STATION..TBNURSEPROFFEES")) + QStringList{"--"}
            + rows(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs"));
        };
        const QStringList before = snapshot();
        // Makes sure the other workstation's change has really arrived; without it the test could
        // pass although nothing had happened meanwhile.
        QCOMPARE(before.first().section(QLatin1Char('|'), 0, 0), now);

        MessageScript ms;
        QPushButton* button = nullptr;
        if (action == QLatin1String("reset")) {
            // The user still answers the question and signs as usual in each branch. The refusal
            // comes after that, so the status is read again just before the write.
            ms.expect(QStringLiteral("Previous changes on list of professional fees will be deleted."), vbYes);
            button = f.cmdResetDoctors;
        } else if (action == QLatin1String("save")) {
            signAs(ms);
            button = f.cmdSave;
        } else if (action == QLatin1String("send")) {
            ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), vbYes);
            signAs(ms);
            button = f.cmdSend;
        } else {
            ms.expectContaining(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
            signAs(ms);
            button = f.cmdRevoke;
        }
        // The button is still enabled because the window does not know of the change. It is the
        // write and not the button that must refuse.
        QVERIFY(button->isEnabled());
        ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(button, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        // The refused write must leave no trace, not even a log entry. The transaction depth after
        // it shows that no transaction was left open.
        QCOMPARE(snapshot(), before);
        QCOMPARE(db().transactionDepth(), 0);
    }

    // Each write of the order is signed by the nurse who signed for it,
    // though another window's sign-in replaces the shared user between her
    // OK and the write; the signer is neither that user nor the one logged in.
    void signerOfEachWrite_data()
    {
        QTest::addColumn<QString>("action");
        // The signer is stored in a different place for each action, so each row brings the query
        // that finds it. The test then expects NURSE02 from all of them.
        QTest::addColumn<QString>("signedBy"); // the query that names who signed
        const QString notice = QStringLiteral("SELECT NoticeBy FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'");
        QTest::newRow("save") << "save" << notice;
        QTest::newRow("send") << "send" << notice;
        QTest::newRow("revoke") << "revoke"
                                << "SELECT RevokedBy FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'";
        QTest::newRow("doctor's save") << "doctor" << notice;
        QTest::newRow("one-day stay override") << "shortstay"
                                               << "SELECT UserID FROM STATION..tbStationLogs WHERE Idnum = 'A1'";
    }
    void signerOfEachWrite()
    {
        QFETCH(QString, action);
        QFETCH(QString, signedBy);
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        // NURSE02 needs rights for each of these actions, because a missing right would end the
        // action before the write whose signer is checked.
        rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|1|2|3|4|5|6|9|19|18|21"));
        // The send is held by nothing but the signature here.
        gHBPSRequireDiagnosis = gHBPSRequireFees = false;
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES "
                                    "('A1', 'D4', 'TAN, LUIS', '1500', '1', '')"));
        // Only the revoke needs an order on file, and it must be a sent one, as Revoke is disabled
        // otherwise.
        if (action == QLatin1String("revoke"))
            fileOrder(QStringLiteral("F"));
        if (action == QLatin1String("doctor")) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORHBPSDoctorAccess', '1')"));
            gSettings->LoadParameters();
            // For the doctor's save the signer herself is made a doctor and named as the opener,
            // which puts the window into doctor mode.
            testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET DoctorID = 'D1' WHERE EmployeeID = 'NURSE02'"));
            form<frmHBPSCaseRate>().setOpenedBy(QStringLiteral("NURSE02"));
        }
        gHBPSCheckOneDayStay = action == QLatin1String("shortstay");
        frmHBPSCaseRate& f = openOrder();

        MessageScript ms;
        if (action == QLatin1String("save")) {
            // NURSE02 signs and the shared user is replaced right after. If the write took its
            // name from that shared value, the query at the end would find someone else.
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            expectCustom(ms, QStringLiteral("Discharge order information successfully updated. \r\n\r\n"
                                            "Please click 'Send Final Discharge Order to Billing' when ready."));
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        } else if (action == QLatin1String("send")) {
            ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), vbYes);
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            QTest::mouseClick(f.cmdSend, Qt::LeftButton);
        } else if (action == QLatin1String("revoke")) {
            ms.expectContaining(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
            // The reason is given along with the sign-in, and the last check reads it back from
            // the order.
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"), QStringLiteral("WRONG BILL"));
            ms.expect(QStringLiteral("Discharge order was successfully revoked."), vbOK);
            QTest::mouseClick(f.cmdRevoke, Qt::LeftButton);
        } else if (action == QLatin1String("doctor")) {
            QVERIFY(f.cmdSend->isHidden());
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("ICD/RVS succesfully updated."), QStringLiteral("Notification"), vbInformation, vbOK);
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        } else {
            scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
            // The question after the sign-in is answered with No, and still the log must hold one
            // entry with the signer's name.
            ms.expectContaining(QStringLiteral("Using this feature will allow you to discharge"), vbNo);
            QTest::keyClick(f.txtRemarks, Qt::Key_F2);
        }
        ms.verifyDone();
        QCOMPARE(rows(signedBy), QStringList{QStringLiteral("NURSE02")});
        // A revocation keeps the reason its signer gave, as the signer.
        if (action == QLatin1String("revoke"))
            QCOMPARE(rows(QStringLiteral("SELECT RevokeReason FROM STATION..tbNurseDischargeNotice WHERE IdNum = 'A1'")),
                     QStringList{QStringLiteral("WRONG BILL")});
    }

    // With doctor access on, whether the chart's signer is a doctor decides
    // the window's mode, whoever signs elsewhere before it opens.
    void openerSignerDecidesDoctorMode()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORCaseRateOrder', '1'), ('ORHBPSDoctorAccess', '1')"));
        gSettings->LoadParameters();
        rightsfixture::addEmployee(QStringLiteral("DOC01"), QStringLiteral("doc01"));
        testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET DoctorID = 'D1' WHERE EmployeeID = 'DOC01'"));
        form<frmFinal>().Unload();
        frmFinal& chart = m_session.chart.open();
        MessageScript ms;
        // The sign-in is played by hand because the shared user must change between the click on
        // OK and the chart's next step. The chart has to go by DOC01, who signed its own dialog,
        // and not by the value it would find afterwards.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("DOC01"));
            v.txtAccessCode->setText(QStringLiteral("doc01"));
            v.cmdOK->click();
            gValidatedUserID = QStringLiteral("NURSE01"); // no doctor
            return 0;
        });
        // Starts as false, so the test also fails if the window never opens.
        bool doctorMode = false;
        ms.expectModal(QStringLiteral("frmHBPSCaseRate"), [&doctorMode](QDialog*) {
            frmHBPSCaseRate& f = form<frmHBPSCaseRate>();
            doctorMode = f.cmdSend->isHidden() && f.fraICDDiagnosis->isEnabled();
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(6), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(doctorMode);
    }

    // With every switch off the order is free text: the diagnosis, the fees
    // and the operation are typed, and the save and the send store them as
    // typed.
    void freeTextWindow_data()
    {
        // Besides the status, the two ways differ in the stored operation: a send with the field
        // left blank writes NONE, whereas a save leaves it empty.
        QTest::addColumn<bool>("save"); // with the Save button shown, saved instead of sent
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("operation");
        QTest::newRow("sent") << false << "F"
                              << "NONE";
        QTest::newRow("saved") << true << "S"
                               << "";
    }
    void freeTextWindow()
    {
        QFETCH(bool, save);
        QFETCH(QString, status);
        QFETCH(QString, operation);
        // This turns off the Save button as well, so the one switch that is needed has to be set
        // after it.
        allSwitches(false);
        gHBPSShowSave = save;
        frmHBPSCaseRate& f = openOrder();
        // With the switches off, the window shows its free-text frames in place of the grids.
        QVERIFY(f.fraOldDiagnosis->isVisible());
        QVERIFY(!f.fraICDDiagnosis->isVisible());
        QVERIFY(f.fraOldPF->isVisible());
        QVERIFY(!f.fraGridPF->isVisible());
        QCOMPARE(f.cmdSave->isVisible(), save);
        QTest::keyClicks(f.txtMedDiagnosis, QStringLiteral("acute appendicitis's"));
        QTest::keyClicks(f.txtMedicalFees, QStringLiteral("dr villa 5000"));
        // The field turns the text into capitals and drops the apostrophe, so "appendicitis's"
        // becomes "APPENDICITISS". The stored diagnosis is compared with the same text.
        QCOMPARE(f.txtMedDiagnosis->toPlainText(), QStringLiteral("ACUTE APPENDICITISS"));
        MessageScript ms;
        if (save) {
            signAs(ms);
            expectCustom(ms, QStringLiteral("Discharge order information successfully updated. \r\n\r\n"
                                            "Please click 'Send Final Discharge Order to Billing' when ready."));
            QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        } else {
            ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), vbYes);
            signAs(ms);
            QTest::mouseClick(f.cmdSend, Qt::LeftButton);
        }
        ms.verifyDone();
        // The order is read back through a stored procedure, and its columns are checked by name.
        const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {QStringLiteral("A1")});
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(QStringLiteral("RecordStatus")).toString(), status);
        QCOMPARE(rs.Fields(QStringLiteral("FinalDiagnosis")).toString(), QStringLiteral("ACUTE APPENDICITISS"));
        QCOMPARE(rs.Fields(QStringLiteral("MedicalFees")).toString(), QStringLiteral("DR VILLA 5000"));
        QCOMPARE(rs.Fields(QStringLiteral("Procedures")).toString(), operation);
        // Reopened, the typed fees are there to send.
        frmHBPSCaseRate& again = openOrder();
        // After the send as well as after the save, the typed fees are loaded again when the order
        // is reopened.
        QCOMPARE(again.txtMedicalFees->toPlainText(), QStringLiteral("DR VILLA 5000"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. Because the class with Q_OBJECT is declared in a .cpp, the generated .moc has to be
// included after it.
QTEST_MAIN(TestCaseRateOrder)
#include "test_caserateorder.moc"
#include "support/testowner.h"
