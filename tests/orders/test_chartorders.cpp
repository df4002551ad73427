// The chart's order cart driven through the real chart: examinations of two
// departments ticked in its lists, sent with its Save button in one
// transaction (request lines with the numbers their inserts gave, laboratory
// staging, direct charging, the laboratory request form), a failure at the
// last row leaving nothing behind and the cart as it was, the refusals that
// keep the cart, and deleting a row that gives its item back.
#include "orders/orders_fixture.h"

#include "mainwindow/frmSearch.h"
#include "orders/pgRequestStatus.h"
#include "platform/db/procedures.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/modLookups.h"
#include "shared/modReports.h"
#include "support/testdb.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace ordersfixture;

class TestChartOrders : public QObject {
    Q_OBJECT

    ChartSession m_session;

    pgChartOrders& orders() { return *m_session.chart->Orders; }
    FlexGrid& cart() { return *orders().mshflexOrders; }

    void sendLabAndXray(MessageScript& ms)
    {
        order(ms, orders().lstListLaboratory, QStringLiteral("101"), QStringLiteral("FASTING O'CLOCK"), true);
        order(ms, orders().lstListXray, QStringLiteral("201"), QStringLiteral("PORTABLE"));
    }

    // Both examinations ticked and sent with Save, answered as the nurse.
    void sendLabAndXrayWithSave()
    {
        MessageScript ms;
        sendLabAndXray(ms);
        expectSend(ms);
        QTest::mouseClick(orders().cmdSave, Qt::LeftButton);
        ms.verifyDone();
    }

private slots:

    void init()
    {
        m_session.setUp();
        m_session.open();
    }
    void cleanup() { m_session.tearDown(); }

    // With laboratory requests refused for out-patients, only out-patients
    // are refused: the patient list's out-patient choice, or without the
    // list a visit that is not an emergency visit. An emergency visit's
    // tick goes to the cart.
    void outPatientLaboratoryRule_data()
    {
        QTest::addColumn<bool>("emergency");
        QTest::addColumn<int>("listChoice"); // the patient list's patient type, -1 the list not open
        QTest::addColumn<bool>("refused");
        QTest::newRow("out-patient visit") << false << -1 << true;
        QTest::newRow("emergency visit") << true << -1 << false;
        QTest::newRow("list on out-patients") << false << 1 << true;
        QTest::newRow("list on emergency patients") << true << 2 << false;
    }
    void outPatientLaboratoryRule()
    {
        QFETCH(bool, emergency);
        QFETCH(int, listChoice);
        QFETCH(bool, refused);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORNoOPDLab', '1')"));
        gSettings->LoadParameters();
        if (emergency)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET ERNum = 'ER77' WHERE IdNum = 'V1B'"));
        if (listChoice >= 0) {
            frmSearch& list = form<frmSearch>();
            list.Load();
            list.optPatientType(listChoice)->click();
        }
        m_session.open(QStringLiteral("V1B"));
        QVERIFY(orders().lstListLaboratory->isEnabled());
        MessageScript ms;
        if (refused)
            ms.expect(QStringLiteral("Sorry, you are not allowed to send Laboratory requests for outpatients.\r\n\r\n"
                                     "For queries, you may call IT department."),
                      QStringLiteral("Notification"), vbInformation, vbOK);
        else
            expectRemarks(ms, QString());
        examItem(orders().lstListLaboratory, QStringLiteral("101"))->setCheckState(Qt::Checked);
        ms.verifyDone();
        QCOMPARE(orders().hasUnsentRows(), !refused);
    }

    void listsShowTheCommonActiveExaminations()
    {
        QCOMPARE(orders().lstListLaboratory->count(), 3);
        QVERIFY(examItem(orders().lstListLaboratory, QStringLiteral("101")));
        QVERIFY(!examItem(orders().lstListLaboratory, QStringLiteral("103")));
        QVERIFY(!examItem(orders().lstListLaboratory, QStringLiteral("104")));
        QCOMPARE(orders().lstListOthers->count(), 2);
        QCOMPARE(gExamPendingMsgHead, QStringLiteral("The same exam had been requested at "));
        QVERIFY(orders().lstListLaboratory->isEnabled());
    }

    // The tab's settings, report list and every catalogue (its own lists'
    // and the examination dialogs') come in one round trip on the server.
    void tabLoadsInOneRoundTrip()
    {
        const qint64 before = db().roundTrips();
        orders().Form_Initialize();
        if (db().engine() == Engine::PostgreSQL)
            QCOMPARE(db().roundTrips() - before, qint64(1));
        QCOMPARE(orders().lstListLaboratory->count(), 3);
        QCOMPARE(orders().lstListXray->count(), 1);
        QCOMPARE(orders().lstListOthers->count(), 2);
    }

    void tickingFillsTheCartWithTheItemsOwnValues()
    {
        MessageScript ms;
        sendLabAndXray(ms);
        ms.verifyDone();
        QCOMPARE(cart().Rows(), 3);
        QCOMPARE(cart().TextMatrix(1, cart::Dept), QStringLiteral("LB"));
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("101"));
        QCOMPARE(cart().TextMatrix(1, cart::Amount), QStringLiteral("250"));
        QCOMPARE(cart().TextMatrix(1, cart::Section), QStringLiteral("HE"));
        QCOMPARE(cart().TextMatrix(1, cart::Transplant), QStringLiteral("1"));
        QCOMPARE(cart().TextMatrix(2, cart::Dept), QStringLiteral("XR"));
        QCOMPARE(cart().TextMatrix(2, cart::Transplant), QStringLiteral("0"));
        QCOMPARE(cart().TextMatrix(2, cart::Remarks), QStringLiteral("PORTABLE"));

        // Unticking takes the row out again.
        examItem(orders().lstListLaboratory, QStringLiteral("101"))->setCheckState(Qt::Unchecked);
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("201"));
        ms.verifyDone();
    }

    // A section and a code longer than their columns still reach the cart whole.
    void longSectionAndCode()
    {
        MessageScript ms;
        order(ms, orders().lstListLaboratory, QStringLiteral("LB0105"), QString());
        ms.verifyDone();
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("LB0105"));
        QCOMPARE(cart().TextMatrix(1, cart::Section), QStringLiteral("CHEM"));
        QCOMPARE(cart().TextMatrix(1, cart::Amount), QStringLiteral("190"));
    }

    void saveSendsEveryRowInOneTransaction()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = 1"));
        gIsXRDirectCharging = true;
        sendLabAndXrayWithSave();

        const RecordSet lines = db().open(QStringLiteral("SELECT RevenueID, ItemID, RequestNum, UserID, Remarks, TransplantID, ReferenceNum, "
                                                         "StationID FROM STATION..tbNurseCommunicationFile WHERE IDNum = 'A1' ORDER BY LineID"));
        QCOMPARE(lines.RecordCount(), 2);
        QCOMPARE(lines.value(0, 0).toString(), QStringLiteral("LB"));
        QCOMPARE(lines.value(1, 0).toString(), QStringLiteral("XR"));
        QCOMPARE(lines.value(0, 3).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(lines.value(0, 4).toString(), QStringLiteral("FASTING O'CLOCK"));
        QCOMPARE(lines.value(0, 7).toString(), QStringLiteral("OR"));
        // Each row kept its own transplant value.
        QCOMPARE(lines.value(0, 5).toString(), QStringLiteral("1"));
        QCOMPARE(lines.value(1, 5).toString(), QStringLiteral("0"));
        // The numbers the inserts gave are the ones the save kept.
        QCOMPARE(orders().lastRequestNumbers(), (QStringList{lines.value(0, 2).toString(), lines.value(1, 2).toString()}));
        QVERIFY(lines.value(0, 2).toString() != lines.value(1, 2).toString());
        // Only the laboratory row is staged; only the X-ray row is charged at once.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest WHERE UserID = 'NURSE01' AND ExamID = '101'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest")), 1);
        QVERIFY(lines.value(0, 6).toString().isEmpty());
        QVERIFY(!lines.value(1, 6).toString().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = 'A1' AND RevenueID = 'XR' AND ItemID = '201'")), 1);

        // The laboratory request form of the save.
        QVERIFY(gReport);
        const QString form = gReport->toText();
        QVERIFY2(form.contains(QStringLiteral("LABORATORY REQUEST FORM")), qPrintable(form));
        QVERIFY2(form.contains(QStringLiteral("COMPLETE BLOOD COUNT")), qPrintable(form));
        QVERIFY(form.contains(QStringLiteral("ROUTINE")));
        QVERIFY(form.contains(QStringLiteral("Transplant")));
        QVERIFY(!form.contains(QStringLiteral("CHEST PA")));

        // The cart is empty again, its ticks gone, and the requests pending.
        QVERIFY(Cart_IsEmpty(cart()));
        QCOMPARE(examItem(orders().lstListLaboratory, QStringLiteral("101"))->checkState(), Qt::Unchecked);
        FlexGrid& pending = *orders().status->mshflexProcessed[pgRequestStatus::Pending];
        QCOMPARE(pending.Rows(), 3);
        QVERIFY(pending.isEnabled());
    }

    // A request charged at once, then revoked from the pending list, leaves
    // the bill with it in the revoke's own transaction: the patient's bill
    // is back to what it was without the request, the other request's
    // charge kept. A request that was never charged gains no line.
    void revokedRequestLeavesTheBill_data()
    {
        QTest::addColumn<QString>("dept"); // the request revoked
        QTest::addColumn<bool>("charged"); // both departments charge at once
        QTest::newRow("laboratory, charged") << "LB" << true;
        QTest::newRow("x-ray, charged") << "XR" << true;
        QTest::newRow("laboratory, not charged") << "LB" << false;
    }
    void revokedRequestLeavesTheBill()
    {
        QFETCH(QString, dept);
        QFETCH(bool, charged);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = ?, IsXRDirectCharging = ?"), {charged, charged});
        gIsLBDirectCharging = gIsXRDirectCharging = charged;
        sendLabAndXrayWithSave();
        const QString bill = QStringLiteral("SELECT ISNULL(SUM(Amount), 0) FROM BILLING..tbBillDailyBill WHERE IDNum = 'A1'");
        const QString billOf = bill + QStringLiteral(" AND RevenueID = ?");
        const QString other = dept == QLatin1String("LB") ? QStringLiteral("XR") : QStringLiteral("LB");
        const int otherCharge = count(billOf, {other});
        QCOMPARE(count(bill), charged ? 250 + 450 : 0);
        const int lines = count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill"));

        FlexGrid& pending = *orders().status->mshflexProcessed[pgRequestStatus::Pending];
        int row = 1;
        while (row < pending.Rows() && pending.TextMatrix(row, 3).trimmed() != dept)
            ++row;
        QVERIFY(row < pending.Rows());
        const QString requestNum = pending.TextMatrix(row, pending.Cols() - 1).trimmed();
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to revoke ") + pending.TextMatrix(row, 1) + QStringLiteral("?"), vbYes);
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        pending.setRow(row);
        emit pending.DblClick();
        ms.verifyDone();

        QCOMPARE(db().scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"), {requestNum})
                     .toString(),
                 QStringLiteral("R"));
        QCOMPARE(count(billOf, {dept}), 0);
        QCOMPARE(count(bill), otherCharge);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill")), charged ? lines + 1 : 0);
        if (charged)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE RevenueID = ? AND Amount < 0 AND Quantity < 0 "
                                          "AND UserID = 'NURSE01' AND RefNum = (SELECT ReferenceNum FROM STATION..tbNurseCommunicationFile "
                                          "WHERE RequestNum = ?)"),
                           {dept, requestNum}),
                     1);
    }

    // With the reprint of laboratory forms on, the save marks the laboratory
    // lines it printed with one print group: the admission, the user and the
    // save's date and time, however long they run together.
    void saveMarksTheLaboratoryLinesWithTheirPrintGroup()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORShowReprintLab', '1')"));
        gSettings->LoadParameters();
        QVERIFY(gSettings->ShowReprintLab());
        sendLabAndXrayWithSave();

        const QString group = db().scalar(QStringLiteral("SELECT PrintGroup FROM STATION..tbNurseCommunicationFile "
                                                         "WHERE IDNum = 'A1' AND RevenueID = 'LB'"))
                                  .toString();
        QCOMPARE(group, QStringLiteral("A1NURSE01") + vb::CStr(gServerDate));
        QVERIFY2(group.size() > 20, qPrintable(group));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = 'A1' AND RevenueID = 'XR' "
                                      "AND PrintGroup IS NOT NULL")),
                 0);
    }

    // The form is rebuilt as a whole with its print group: a form row the
    // laboratory refuses part way leaves the user's earlier form and the
    // lines unmarked, while the requests themselves stay sent.
    void refusedFormRowKeepsTheEarlierFormAndNoPrintGroup()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORShowReprintLab', '1')"));
        gSettings->LoadParameters();
        db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (ExamID, UserID) VALUES ('OLD', 'NURSE01')"));
        MessageScript ms;
        order(ms, orders().lstListLaboratory, QStringLiteral("101"), QString());
        order(ms, orders().lstListLaboratory, QStringLiteral("102"), QString());
        const ProcedureInfo saved = *procedures::find(QStringLiteral("LABORATORY..Lab_SaveRequestForm"));
        procedures::add(saved.name, saved.parameters, [saved](Connection& c, QVariantList& a) -> RecordSet {
            if (procedures::text(a, 1) == QLatin1String("102"))
                throw DbError(QStringLiteral("form row refused"));
            return saved.body(c, a);
        });
        expectSend(ms);
        ms.expectContaining(QStringLiteral("form row refused"), vbOK);
        QTest::mouseClick(orders().cmdSave, Qt::LeftButton);
        procedures::add(saved.name, saved.parameters, saved.body);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = 'A1' AND RevenueID = 'LB'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE PrintGroup IS NOT NULL")), 0);
        const RecordSet form = db().open(QStringLiteral("SELECT ExamID FROM LABORATORY..tbLabRequestForm WHERE UserID = 'NURSE01'"));
        QCOMPARE(form.RecordCount(), 1);
        QCOMPARE(form.value(0, 0).toString(), QStringLiteral("OLD"));
    }

    // Ticking another department in the chart's list: each department's
    // cash-basis rule or clearance says so in its own words and opens what
    // its rule allows (nothing, or its request window), for the clients
    // whose rules differ too.
    void otherDepartmentCashBasisAndClearance_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("setup"); // a statement on the patient's records, "" none
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("message"); // "" none
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("opens"); // the caption of the window that opens, "" none
        const QString creditCash = QStringLiteral("The patient's account has been placed under cash basis \r%1\r"
                                                  "Please refer to Credit & Collection Department for further instructions.");
        const QString billingCash = QStringLiteral("The patient's account has been placed under cash basis for ( %1 Charges ) by the Billing "
                                                   "Officer. Please advice the patient/watcher to see the Billing staff immediately for further "
                                                   "instructions.");
        const QString cleared = QStringLiteral("Patient is already cleared by (%1 Department). If you have requests to make, notify the "
                                               "Billing staff immediately for further instructions.");
        const QString clear = QStringLiteral("INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES ('A1', '%1', "
                                             "'2024-03-02 09:00:00')");
        const QString okey = QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = 0 WHERE IDNum = 'A1'");
        QTest::newRow("WC on cash basis")
            << "WC" << okey.arg("okeymammo") << ""
            << creditCash.arg("for ( Center For Women Charges ) by the Credit & Collection Officer. ") << int(vbExclamation) << "";
        QTest::newRow("WC on cash basis at ZUB")
            << "WC" << okey.arg("okeymammo") << "ZUB"
            << creditCash.arg("for ( OB-Ultrasound Charges ) by the Credit & Collection Officer. ") << int(vbExclamation) << "OB-Ultrasound";
        QTest::newRow("WC cleared") << "WC" << clear.arg("WC") << "" << cleared.arg("CENTRE FOR WOMEN") << int(vbInformation) << "";
        QTest::newRow("WC charged") << "WC"
                                    << ""
                                    << ""
                                    << "" << 0 << "Centre for Women Request Entry";
        QTest::newRow("MR with no department charging") << "MR"
                                                        << "UPDATE PATIENT_DATA..tbPatient2 SET okeymammo = 0, OkeyNU = 0, OkeyAU = 0 "
                                                           "WHERE IDNum = 'A1'"
                                                        << ""
                                                        << "" << 0 << "MRI Request Entry";
        QTest::newRow("MI cleared") << "MI" << clear.arg("MI") << "" << cleared.arg("MAGNETIC RESONANCE IMAGING") << int(vbInformation) << "";
        QTest::newRow("NU on cash basis") << "NU" << okey.arg("OkeyNU") << "" << billingCash.arg("Nuclear") << int(vbExclamation) << "";
        QTest::newRow("NU on cash basis at ZUB") << "NU" << okey.arg("OkeyNU") << "ZUB" << billingCash.arg("Nuclear") << int(vbExclamation)
                                                 << "";
        QTest::newRow("NU cleared") << "NU" << clear.arg("NU") << "" << cleared.arg("Nuclear Medicine") << int(vbInformation) << "";
        QTest::newRow("AU on cash basis")
            << "AU" << okey.arg("OkeyAU") << "ZUB"
            << QStringLiteral("The patient's account has been placed under cash basis for ( Audiometry Charges ) by the Credit & Collection "
                              "Officer. Please refer to Credit & Collection Department for further instructions.")
            << int(vbExclamation) << "";
        QTest::newRow("AU cleared") << "AU" << clear.arg("AU") << "" << cleared.arg("Audiometry") << int(vbInformation) << "";
        QTest::newRow("another department on cash basis")
            << "EE"
            << "INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Status) VALUES ('A1', 'A')"
            << ""
            << creditCash.arg("for ( ELECTROENCEPHALOGRAPHY ) by the Credit & Collection Officer. ") << int(vbExclamation) << "";
    }
    void otherDepartmentCashBasisAndClearance()
    {
        QFETCH(QString, code);
        QFETCH(QString, setup);
        QFETCH(QString, client);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, opens);
        m_session.tearDown();
        m_session.setUp();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES ('WC', 'CENTRE FOR WOMEN'), "
                                    "('MR', 'MAGNETIC RESONANCE IMAGING'), ('MI', 'MAGNETIC RESONANCE IMAGING'), ('NU', 'NUCLEAR MEDICINE'), "
                                    "('AU', 'AUDIOMETRY')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {client});
        if (!setup.isEmpty())
            db().execute(setup);
        m_session.open();
        gHospitalCode = client;
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < orders().lstListOthers->count(); ++i)
            if (orders().lstListOthers->item(i)->text().endsWith(code))
                item = orders().lstListOthers->item(i);
        QVERIFY2(item, qPrintable(code));
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), icon, vbOK);
        QString shown;
        if (!opens.isEmpty())
            ms.expectModal([&shown](QDialog* d) {
                shown = d->windowTitle();
                return int(QDialog::Rejected);
            });
        item->setCheckState(Qt::Checked);
        ms.verifyDone();
        QCOMPARE(shown, opens);
        QCOMPARE(item->checkState(), Qt::Unchecked);
        QVERIFY(Cart_IsEmpty(cart()));
    }

    void failureAtTheLastRowLeavesNothingAndKeepsTheCart()
    {
        MessageScript ms;
        sendLabAndXray(ms);
        const ProcedureInfo saved = *procedures::find(QStringLiteral("STATION..Nurse_AppendNurseLogBook"));
        procedures::add(saved.name, saved.parameters, [saved](Connection& c, QVariantList& a) -> RecordSet {
            if (procedures::text(a, 3) == QLatin1String("201"))
                throw DbError(QStringLiteral("disk full"));
            return saved.body(c, a);
        });
        expectSend(ms);
        ms.expect(QStringLiteral("Error While Saving Request  disk full"), vbOK);
        QTest::mouseClick(orders().cmdSave, Qt::LeftButton);
        procedures::add(saved.name, saved.parameters, saved.body);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest")), 0);
        QCOMPARE(cart().Rows(), 3);
        QCOMPARE(cart().TextMatrix(2, cart::Code), QStringLiteral("201"));
        QVERIFY(orders().cmdSave->isEnabled());
    }

    void refusalsKeepTheCart_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty cart") << ""
                                    << "No data to save.";
        QTest::newRow("final discharge notice") << "notice"
                                                << "You have to revoke the discharge order to send additional requests.";
    }
    void refusalsKeepTheCart()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        MessageScript ms;
        if (setup == QLatin1String("notice")) {
            order(ms, orders().lstListXray, QStringLiteral("201"), QString());
            db().execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NoRequestingAfterFinalNotice = 1"));
            gNoRequestingAfterFinalNotice = true;
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, RecordStatus) VALUES ('A1', 'F')"));
        }
        const int rows = cart().Rows();
        ms.expectContaining(message, vbOK);
        QTest::mouseClick(orders().cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(cart().Rows(), rows);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
    }

    // Another workstation moves the patient to another room after the chart
    // was loaded; the cart's amounts were priced for the room the chart
    // shows. Moved before Save, the refusal comes before anyone is asked to
    // sign. Moved while the nurse signs, the save's own transaction sees it
    // last, before its commit: it refuses in the same words and sends
    // nothing, no request line, no laboratory staging, no direct charge.
    // Either way the cart is emptied, as the chart still shows the room left.
    void patientMovedSinceTheChartLoaded_data()
    {
        QTest::addColumn<bool>("whileSigning");
        QTest::newRow("before Save") << false;
        QTest::newRow("while signing") << true;
    }
    void patientMovedSinceTheChartLoaded()
    {
        QFETCH(bool, whileSigning);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsXRDirectCharging = 1, IsLBDirectCharging = 1"));
        gIsXRDirectCharging = gIsLBDirectCharging = true;
        room(QStringLiteral("302"), QStringLiteral("I"), 6500, QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE"));
        MessageScript ms;
        sendLabAndXray(ms);
        if (whileSigning) {
            ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
            ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
                transferTo302();
                auto& v = form<frmTransaction_UserValidation>();
                v.txtUserID->setText(QStringLiteral("NURSE01"));
                v.txtAccessCode->setText(QStringLiteral("nurse01"));
                v.cmdOK->click();
                return 0;
            });
        } else {
            transferTo302();
        }
        ms.expect(QStringLiteral("Patient is transfered to room 302  -ICU"), vbAppTitle, vbOKOnly, vbOK);
        QTest::mouseClick(orders().cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(Cart_IsEmpty(cart()));
        QCOMPARE(examItem(orders().lstListXray, QStringLiteral("201"))->checkState(), Qt::Unchecked);
        QVERIFY(orders().cmdSave->isEnabled());
        for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook", "STATION..tbNurse_StatRequest",
                                  "STATION..tbNurse_DepartmentCharging", "BILLING..tbBillDailyBill"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
    }

    void declinedRevalidationWritesNothing()
    {
        MessageScript ms;
        order(ms, orders().lstListXray, QStringLiteral("201"), QString());
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
        chartfixture::signAs(ms, QString());
        ms.expect(QStringLiteral("Entered request(s) were not saved! \r\nDo you want to save and send the request(s)?"), vbNo);
        QTest::mouseClick(orders().cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
        QVERIFY(!Cart_IsEmpty(cart()));
    }

    void deleteGivesTheItemBack()
    {
        MessageScript ms;
        sendLabAndXray(ms);
        cart().setRow(1);
        QTest::mouseClick(orders().cmdDelete, Qt::LeftButton);
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("201"));
        QCOMPARE(examItem(orders().lstListLaboratory, QStringLiteral("101"))->checkState(), Qt::Unchecked);
        QCOMPARE(examItem(orders().lstListXray, QStringLiteral("201"))->checkState(), Qt::Checked);
        QTest::mouseClick(orders().cmdDelete, Qt::LeftButton);
        QVERIFY(Cart_IsEmpty(cart()));
        ms.verifyDone();
    }

    void cashBasisRefusesAndUnticks()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = 'A1'"));
        gPatientSearch->Admission().Refresh();
        MessageScript ms;
        ms.expect(QStringLiteral("The patient's account has been placed under cash basis for ( Laboratory Charges ) by the Billing Officer. "
                                 "Please advise the patient/watcher to see the Billing staff immediately for further instructions."),
                  QStringLiteral("Notification"), vbExclamation, vbOK);
        QListWidgetItem* item = examItem(orders().lstListLaboratory, QStringLiteral("102"));
        item->setCheckState(Qt::Checked);
        ms.verifyDone();
        QCOMPARE(item->checkState(), Qt::Unchecked);
        QVERIFY(Cart_IsEmpty(cart()));
    }

    // Only the asking user's own staged rows count, whatever the user ID holds.
    void stagedLabRequests_data()
    {
        QTest::addColumn<QStringList>("stagedFor");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("staged");
        QTest::newRow("nothing staged") << QStringList{} << "NURSE01" << false;
        QTest::newRow("another user's rows") << QStringList{"NURSE02", "NURSE02"} << "NURSE01" << false;
        QTest::newRow("the user's row") << QStringList{"NURSE02", "NURSE01"} << "NURSE01" << true;
        QTest::newRow("apostrophe in the ID") << QStringList{"O'NEIL"} << "O'NEIL" << true;
        QTest::newRow("apostrophe, other user") << QStringList{"O'NEIL"} << "O" << false;
    }
    void stagedLabRequests()
    {
        QFETCH(QStringList, stagedFor);
        QFETCH(QString, user);
        QFETCH(bool, staged);
        for (const QString& u : stagedFor)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurse_StatRequest (UserID, ExamID, IdNum) VALUES (?, '101', 'A1')"), {u});
        QCOMPARE(orders().Check_StagedLabRequests(user), staged);
    }

    // The catalogues are read together; one that cannot be read leaves its
    // own list empty, and the other lists still fill.
    void catalogueThatCannotBeReadLeavesOnlyItsListEmpty()
    {
        // The X-ray catalogue's table is out of reach for this test alone.
        Connection& owner = testdb::owner();
        const bool sqlite = owner.engine() == Engine::SQLite;
        const auto rename = [&](const QString& from, const QString& to) {
            owner.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
        };
        rename(QStringLiteral("BUILD_FILE..tbCoXrayExam"), sqlite ? QStringLiteral("build_file__away") : QStringLiteral("away"));
        const auto back = qScopeGuard(
            [&] { rename(QStringLiteral("BUILD_FILE..away"), sqlite ? QStringLiteral("build_file__tbcoxrayexam") : QStringLiteral("tbcoxrayexam")); });
        orders().Form_Initialize();
        QCOMPARE(orders().lstListXray->count(), 0);
        QCOMPARE(orders().lstListLaboratory->count(), 3);
        QCOMPARE(orders().lstListOthers->count(), 2);
    }
};

QTEST_MAIN(TestChartOrders)
#include "test_chartorders.moc"
