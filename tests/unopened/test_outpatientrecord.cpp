// The result entry of an emergency-room or out-patient visit: the visit as
// it loads, the look-ups, the save through the real buttons with what it
// writes, the admitting request it withdraws, every refusal, a save that
// fails half-way, and the past consultations picker.
#include "unopened/outpatientrecord_fixture.h"

#include "unopened/frmPastConsultaion.h"
#include "unopened/handover.h"
#include "platform/vb/vb.h"
#include "support/listpick.h"
#include "support/scenario.h"
#include "platform/ui/flexgrid.h"
#include "support/press.h"
#include "support/testowner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace outpatientfixture;

namespace {

// What a save leaves of the visit, to compare before and after.
QStringList stored(const QString& idNum = QStringLiteral("V1B"))
{
    const RecordSet rs = db().open(QStringLiteral("SELECT O.DcrDate, O.DoctorID2, O.ServiceID2, E.DischargeRemarks, E.DateTimeTransferred, "
                                                  "H.BriefHistory, H.ChiefComplaintID2, H.ICDCode2 FROM PATIENT_DATA..tbOutPatient O "
                                                  "JOIN PATIENT_DATA..tbERMaster E ON E.IdNum = O.IdNum "
                                                  "JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = O.IdNum WHERE O.IdNum = ?"),
                                   {idNum});
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i)
        out << rs.value(0, i).toString();
    return out;
}

void typeKeys(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

} // namespace

class TestOutpatientRecord : public QObject {
    Q_OBJECT

    Session m_session;

private slots:
    void init() { m_session.setUp(); }
    void cleanup() { m_session.tearDown(); }

    // The visit as the window shows it: the patient, the visit's numbers,
    // today's date as discharge date while the visit is open, the stored
    // disposition and classification, coded entries with their names and
    // the history.
    void loadsTheVisit()
    {
        MessageScript ms;
        frmUpdateORRecord& f = m_session.open();
        ms.verifyDone();
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Update Operation Room Record ( Result Entry ) - SANTOS, ANA CRUZ"));
        QCOMPARE(f.lblPatientName(0)->text(), QStringLiteral("SANTOS"));
        QCOMPARE(f.lblPatientName(2)->text(), QStringLiteral("CRUZ"));
        QVERIFY(f.optSex(1)->isChecked());
        QCOMPARE(f.lblBirthDate(1)->text(), QStringLiteral("43"));
        QCOMPARE(f.HospitalNumber(), QStringLiteral("H1"));
        QCOMPARE(f.VisitNumber(), QStringLiteral("V1B"));
        QCOMPARE(f.lblERNo->text(), QStringLiteral("ER-V1B"));
        QCOMPARE(f.dtpAdmDate->date(), QDate(2024, 3, 4));
        QCOMPARE(f.DischargeDateText(), QStringLiteral("03/05/2024"));
        QCOMPARE(f.dtpDcrTime->time(), QTime(14, 0));
        QVERIFY(f.optType(0)->isChecked());
        QVERIFY(f.optPatient(3)->isChecked());
        QVERIFY(f.optERClass(8)->isChecked());
        QCOMPARE(f.txtService(5)->text(), QStringLiteral("SURGERY"));
        QCOMPARE(f.txtDoctor(5)->text(), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(f.txtICDCode(5)->text(), QStringLiteral("OTHER AND UNSPECIFIED ABDOMINAL PAIN"));
        QCOMPARE(f.txtFindings->toPlainText(), QStringLiteral("TENDER RLQ"));
        QCOMPARE(f.txtChiefID(0)->text(), QStringLiteral("CC01"));
        QCOMPARE(f.lblChiefID(0)->text(), QStringLiteral("ABDOMINAL PAIN"));
        QCOMPARE(f.txtBriefHistory->toPlainText(), QStringLiteral("PAIN SINCE THIS MORNING"));
        // The past-consultations button stays hidden.
        QVERIFY(!f.cmdPastConsultations->isVisible());
        QVERIFY(f.cmdPastConsultations->isEnabled());
    }

    // The main path: a doctor and a service looked up by code, remarks typed
    // (the apostrophe never reaches the box), the discharge typed in; Save
    // re-validates, writes the result in one go, says so and closes.
    void saveWithRemarks()
    {
        frmUpdateORRecord& f = m_session.open();
        QWidget* w = f.window();
        MessageScript ms;
        ui::typeInto(w, QStringLiteral("txtDoctor_1"), QStringLiteral("d2"));
        QTest::keyClick(f.txtDoctor(1), Qt::Key_Return);
        QCOMPARE(f.txtDoctor(1)->text(), QStringLiteral("D2"));
        QCOMPARE(f.txtDoctor(6)->text(), QStringLiteral("REYES, JOSE"));
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
            g->setRow(1); // INTERNAL MEDICINE, listed by name first
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
            return 0;
        });
        ui::press(w, QStringLiteral("cmdService_1"));
        QCOMPARE(f.txtService(1)->text(), QStringLiteral("MED"));
        QCOMPARE(f.txtService(6)->text(), QStringLiteral("INTERNAL MEDICINE"));
        f.tabERRecord->setCurrentIndex(1);
        typeKeys(f.txtRemarks, QStringLiteral("PATIENT'S PAIN RELIEVED; SENT HOME 50% BETTER"));
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("PATIENTS PAIN RELIEVED; SENT HOME 50% BETTER"));
        f.tabERRecord->setCurrentIndex(0);
        f.mskDcrDate->clear();
        typeKeys(f.mskDcrDate, QStringLiteral("03052024"));
        QCOMPARE(f.DischargeDateText(), QStringLiteral("03/05/2024"));
        f.dtpDcrTime->setTime(QTime(13, 30));
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("OR record successfully updated."), QStringLiteral("Notification"), vbExclamation, vbOK);
        ui::press(w, QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        QCOMPARE(value(QStringLiteral("SELECT DischargeRemarks FROM PATIENT_DATA..tbERMaster WHERE IdNum = 'V1B'")).toString(),
                 QStringLiteral("PATIENTS PAIN RELIEVED; SENT HOME 50% BETTER"));
        RecordSet rs = db().open(QStringLiteral("SELECT DcrDate, AdmDate, DoctorID1, DoctorID2, ServiceID1, ServiceID2 "
                                                "FROM PATIENT_DATA..tbOutPatient WHERE IdNum = 'V1B'"));
        QCOMPARE(rs.Fields(QStringLiteral("DcrDate")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 30)));
        QCOMPARE(rs.Fields(QStringLiteral("AdmDate")).toDateTime(), QDateTime(QDate(2024, 3, 4), QTime(8, 0)));
        QCOMPARE(rs.Fields(QStringLiteral("DoctorID2")).toString(), QStringLiteral("D2"));
        QCOMPARE(rs.Fields(QStringLiteral("ServiceID2")).toString(), QStringLiteral("MED"));
        QCOMPARE(rs.Fields(QStringLiteral("ServiceID1")).toString(), QStringLiteral("SURG"));
        rs = db().open(QStringLiteral("SELECT BriefHistory, ChiefComplaintID1, ICDCode1, Findings FROM PATIENT_DATA..tbOutpatientHistory "
                                      "WHERE IDNum = 'V1B'"));
        QCOMPARE(rs.Fields(QStringLiteral("BriefHistory")).toString(), QStringLiteral("PAIN SINCE THIS MORNING"));
        QCOMPARE(rs.Fields(QStringLiteral("ChiefComplaintID1")).toString(), QStringLiteral("CC01"));
        QCOMPARE(rs.Fields(QStringLiteral("ICDCode1")).toString(), QStringLiteral("R10.4"));
        // Not referred: no transfer moment; the patient list was not open,
        // so no patient is current any more.
        QVERIFY(value(QStringLiteral("SELECT DateTimeTransferred FROM PATIENT_DATA..tbERMaster WHERE IdNum = 'V1B'")).isNull());
        QVERIFY(gIdNum.isEmpty());
        QCOMPARE(listPatient(), ListPatient());
    }

    // A visit waiting for admission loads without the admission question;
    // its save withdraws the open admitting request in the same transaction
    // and notes who did it, while a request already handled stays.
    void saveWithdrawsTheAdmittingRequest()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = 'A' WHERE IdNum = 'V1B'"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum, RecordStatus, RequestDate) "
                                    "VALUES ('H1', 'V1B', NULL, ?), ('H1', 'V1B', 'X', ?)"),
                     {kNow.addSecs(-3600), kNow.addDays(-1)});
        MessageScript ms;
        frmUpdateORRecord& f = m_session.open();
        QVERIFY(f.optPatient(2)->isChecked());
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("OR record successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbER_Admitting_Communication WHERE OPDIDnum = 'V1B'")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT RecordStatus FROM PATIENT_DATA..tbER_Admitting_Communication WHERE OPDIDnum = 'V1B'"))
                     .toString(),
                 QStringLiteral("X"));
        QVERIFY(value(QStringLiteral("SELECT OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IdNum = 'V1B'")).isNull());
        QCOMPARE(value(QStringLiteral("SELECT UserID FROM STATION..tbStationLogs WHERE Idnum = 'V1B' AND Remarks = 'Revoke for admission'"))
                     .toString(),
                 QStringLiteral("NURSE01"));
    }

    // The save is signed by the nurse who signed for it, though another
    // window's sign-in replaces the shared user between her OK and the save.
    void saveSignedByWhoSigned()
    {
        rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        // An open request to admit: its withdrawal is logged under the signer.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = 'A' WHERE IdNum = 'V1B'"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum, RecordStatus, RequestDate) "
                                    "VALUES ('H1', 'V1B', NULL, ?)"),
                     {kNow.addSecs(-3600)});
        MessageScript ms;
        frmUpdateORRecord& f = m_session.open();
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE02"));
        ms.expect(QStringLiteral("OR record successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QCOMPARE(value(QStringLiteral("SELECT UserID FROM STATION..tbStationLogs WHERE Idnum = 'V1B' AND Remarks = 'Revoke for admission'"))
                     .toString(),
                 QStringLiteral("NURSE02"));
    }

    // A referred patient keeps the reason, where to and when; the condition
    // on discharge is kept where the hospital asks for it.
    void saveReferralAndCondition()
    {
        m_session.setting("ERShowConditionDischarge");
        frmUpdateORRecord& f = m_session.open();
        QVERIFY(f.fraCondition->isVisible());
        QVERIFY(!f.fraReason->isEnabled());
        f.optERClass(7)->show();
        ui::press(f.window(), QStringLiteral("optERClass_7"));
        QVERIFY(f.fraReason->isEnabled());
        ui::typeInto(f.window(), QStringLiteral("txtReasonofReferral"), QStringLiteral("NO ICU BED"));
        f.txtReferredTo->setPlainText(QStringLiteral("CITY GENERAL HOSPITAL"));
        f.dtpDateTransferred->setDate(QDate(2024, 3, 5));
        f.dtpTimeTransferred->setTime(QTime(11, 15));
        ui::press(f.window(), QStringLiteral("optCondition_1"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("OR record successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT ReasonofReferral, ReferredTo, DateTimeTransferred, DischargeCondition "
                                                      "FROM PATIENT_DATA..tbERMaster WHERE IdNum = 'V1B'"));
        QCOMPARE(rs.Fields(QStringLiteral("ReasonofReferral")).toString(), QStringLiteral("NO ICU BED"));
        QCOMPARE(rs.Fields(QStringLiteral("ReferredTo")).toString(), QStringLiteral("CITY GENERAL HOSPITAL"));
        QCOMPARE(rs.Fields(QStringLiteral("DateTimeTransferred")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(11, 15)));
        QCOMPARE(rs.Fields(QStringLiteral("DischargeCondition")).toString(), QStringLiteral("1"));
    }

    // Where a death needs no discharge date, choosing "Expired" hides and
    // empties it; the save then stores no discharge and does not wait for
    // pending requests. Another classification brings the date back.
    void expiredWithoutDischargeDate()
    {
        m_session.setting("ERNoDcrDateForAdm");
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, Description, Quantity, "
                                    "RequestDate, UserID, RequestNum) VALUES ('V1B', 'LB', '101', 'CBC', 1, ?, 'NURSE01', '1')"),
                     {kNow.addSecs(-600)});
        frmUpdateORRecord& f = m_session.open();
        f.optERClass(2)->show();
        ui::press(f.window(), QStringLiteral("optERClass_2"));
        QVERIFY(!f.mskDcrDate->isVisible());
        QCOMPARE(f.DischargeDateText(), QStringLiteral("  /  /    "));
        ui::press(f.window(), QStringLiteral("optERClass_8"));
        QVERIFY(f.mskDcrDate->isVisible());
        QCOMPARE(f.DischargeDateText(), QStringLiteral("03/05/2024"));
        ui::press(f.window(), QStringLiteral("optERClass_2"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("OR record successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(value(QStringLiteral("SELECT DcrDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = 'V1B'")).isNull());
    }

    // What each hospital sees of the dispositions and classifications.
    void clientVariants_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("caption"); // of the window
        QTest::addColumn<QString>("disposition"); // title of the disposition frame; "" when hidden
        QTest::addColumn<QString>("shown"); // the shown option's caption: optPatient 3, or optERClass 12 for OSKAL
        QTest::newRow("any other") << ""
                                   << "Update Operation Room Record ( Result Entry )"
                                   << "Patient Category"
                                   << "DAMA/HAMA";
        QTest::newRow("XQ") << "XQ"
                            << "Update Operation Room Record ( Result Entry )"
                            << "Disposition"
                            << "DAMA/HAMA";
        QTest::newRow("DRESK") << "DRESK"
                               << "Update Discharge Status"
                               << "Patient Category"
                               << "DAMA/HAMA";
        QTest::newRow("MURG") << "MURG"
                              << "Update Operation Room Record ( Result Entry )"
                              << "Patient Category"
                              << "Minor OR";
        QTest::newRow("OSKAL") << "OSKAL"
                               << "Update Operation Room Record ( Result Entry )"
                               << "Patient Category"
                               << "Refused Adm.";
        QTest::newRow("TAVO") << "TAVO"
                              << "Update Operation Room Record ( Result Entry )"
                              << ""
                              << "DAMA/HAMA";
    }
    void clientVariants()
    {
        QFETCH(QString, client);
        QFETCH(QString, caption);
        QFETCH(QString, disposition);
        QFETCH(QString, shown);
        gHospitalCode = client;
        frmUpdateORRecord& f = m_session.open();
        QCOMPARE(f.window()->windowTitle(), caption + QStringLiteral(" - SANTOS, ANA CRUZ"));
        QCOMPARE(f.fraPatientType->isVisible(), !disposition.isEmpty());
        QCOMPARE(f.fraERClass->isVisible(), client == QLatin1String("TAVO"));
        if (!disposition.isEmpty())
            QCOMPARE(f.fraPatientType->title(), disposition);
        QRadioButton* option = client == QLatin1String("OSKAL") ? f.optERClass(12)
            : client == QLatin1String("TAVO")                   ? f.optERClass(6)
                                                                : f.optPatient(3);
        QCOMPARE(option->text(), shown);
        QCOMPARE(option->isVisibleTo(f.window()), client != QLatin1String("TAVO"));
        QCOMPARE(f.optPatient(5)->isVisibleTo(f.window()), client == QLatin1String("XQ"));
    }

    // At the client that codes ER procedures, the stored ones are ticked on
    // load and the ticked ones saved back by their numbers; the visit's
    // status chooses a classification instead of a disposition.
    void erProceduresSaved()
    {
        gHospitalCode = QStringLiteral("TAVO");
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET ERClassID1 = '5' WHERE IdNum = 'V1B'"));
        frmUpdateORRecord& f = m_session.open();
        QVERIFY(f.chkERClass(5)->isChecked());
        QVERIFY(f.optERClass(6)->isChecked()); // status "M"
        ui::press(f.window(), QStringLiteral("chkERClass_3"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("OR record successfully updated."), vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        const RecordSet rs =
            db().open(QStringLiteral("SELECT ERClassID1, ERClassID2, ERClassID3 FROM PATIENT_DATA..tbERMaster WHERE IdNum = 'V1B'"));
        QCOMPARE(rs.Fields(QStringLiteral("ERClassID1")).toString(), QStringLiteral("3"));
        QCOMPARE(rs.Fields(QStringLiteral("ERClassID2")).toString(), QStringLiteral("5"));
        QVERIFY(rs.Fields(QStringLiteral("ERClassID3")).isNull());
    }

    // Choosing "For Admission" by hand asks first; No leaves no disposition.
    void forAdmissionAsks()
    {
        frmUpdateORRecord& f = m_session.open();
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure that this patient is for admission? \r\n\r\nThis will prompt the Admitting department "
                                 "to admit this patient.\r\nPlease verify correctly that the discharge date is the same as current date."),
                  QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbNo);
        f.optPatient(2)->show();
        ui::press(f.window(), QStringLiteral("optPatient_2"));
        ms.verifyDone();
        for (int i = 0; i < 6; ++i)
            QVERIFY(!f.optPatient(i)->isChecked());
        QVERIFY(f.optERClass(8)->isEnabled());
    }

    // Every refusal comes before the transaction: the visit stays as it
    // was and the entries stay on screen.
    void refused_data()
    {
        QTest::addColumn<QString>("setting"); // a department switch turned on, or ""
        QTest::addColumn<QString>("change"); // what the user did before Save
        QTest::addColumn<bool>("signs"); // the refusal comes after the re-validation
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("tab"); // the tab shown afterwards; -1 the one shown before
        QTest::newRow("no patient") << ""
                                    << "no patient" << false << "Can't save incomplete data. Please select patient." << -1;
        QTest::newRow("no discharge date") << ""
                                           << "empty date" << false << "Please provide discharge date." << 0;
        QTest::newRow("discharge at the admission moment")
            << ""
            << "discharge at admission" << false << "You can't discharge this patient earlier than the date and time of admission."
            << 0;
        QTest::newRow("no date even when expired, switch off") << ""
                                                               << "expired, empty date" << false << "Please provide discharge date."
                                                               << 0;
        QTest::newRow("findings required") << "ERRequireAdmDiagIfForAdm"
                                           << "empty findings" << false
                                           << "Please provide diagnosis/findings for the patient." << 1;
        QTest::newRow("condition required") << "ERShowConditionDischarge"
                                            << "" << false << "Please provide condition on discharge."
                                            << 0;
        QTest::newRow("pending request") << ""
                                         << "pending request" << true
                                         << "Records indicate that this patient has pending requests. \r\nYou can`t discharge this patient."
                                         << -1;
    }
    void refused()
    {
        QFETCH(QString, setting);
        QFETCH(QString, change);
        QFETCH(bool, signs);
        QFETCH(QString, message);
        QFETCH(int, tab);
        if (!setting.isEmpty())
            m_session.setting(setting.toLatin1().constData());
        if (change == QLatin1String("no patient"))
            listpick::none();
        if (change == QLatin1String("pending request"))
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, Description, Quantity, "
                                        "RequestDate, UserID, RequestNum) VALUES ('V1B', 'LB', '101', 'CBC', 1, ?, 'NURSE01', '1')"),
                         {kNow.addSecs(-600)});
        const QStringList before = stored();
        frmUpdateORRecord& f = m_session.open();
        const int shown = tab == 1 ? 0 : 1;
        f.tabERRecord->setCurrentIndex(shown);
        f.txtRemarks->setPlainText(QStringLiteral("KEPT ON SCREEN"));
        if (change == QLatin1String("empty date") || change == QLatin1String("expired, empty date"))
            f.mskDcrDate->clear();
        if (change == QLatin1String("expired, empty date")) {
            f.optERClass(2)->show();
            ui::press(f.window(), QStringLiteral("optERClass_2"));
        }
        if (change == QLatin1String("discharge at admission")) {
            f.mskDcrDate->setText(QStringLiteral("03/04/2024"));
            f.dtpDcrTime->setTime(QTime(8, 0));
        }
        if (change == QLatin1String("empty findings"))
            f.txtFindings->setPlainText(QStringLiteral("   "));
        MessageScript ms;
        if (signs)
            chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(message, QStringLiteral("Notification"), vbCritical, vbOK);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.tabERRecord->currentIndex(), tab < 0 ? shown : tab);
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("KEPT ON SCREEN"));
        QCOMPARE(stored(), before);
    }

    // A refused re-validation asks whether to go on: No ends the save with
    // nothing written, Yes opens the dialog again.
    void revalidationRefused()
    {
        frmUpdateORRecord& f = m_session.open();
        f.txtRemarks->setPlainText(QStringLiteral("NOT SAVED"));
        const QStringList before = stored();
        MessageScript ms;
        const QString question = QStringLiteral("Transaction was not saved. \r\nAre you sure you want to continue?");
        chartfixture::signAs(ms, QString());
        ms.expect(question, QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbYes);
        chartfixture::signAs(ms, QString());
        ms.expect(question, vbNo);
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(stored(), before);
    }

    // A statement that fails after the visit was already written undoes the
    // whole save: no success message, the visit as it was, the entries on
    // screen for another try.
    void failedSaveLeavesNothing()
    {
        frmUpdateORRecord& f = m_session.open();
        f.txtRemarks->setPlainText(QStringLiteral("TYPED BEFORE THE FAILURE"));
        f.txtBriefHistory->setPlainText(QStringLiteral("NEW HISTORY"));
        f.txtDoctor(1)->setText(QStringLiteral("D2"));
        const QStringList before = stored();
        testdb::dropTable(QStringLiteral("PATIENT_DATA..tbER_Admitting_Communication"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("cmdSave"));
        ms.verifyDone();
        testdb::restoreSchema();
        QCOMPARE(stored(), before);
        QVERIFY(f.isLoaded());
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("TYPED BEFORE THE FAILURE"));
        QCOMPARE(f.txtBriefHistory->toPlainText(), QStringLiteral("NEW HISTORY"));
        QCOMPARE(f.txtDoctor(1)->text(), QStringLiteral("D2"));
    }

    // The discharge date is checked once complete: a date after today or
    // before the admission is refused and emptied, today is taken.
    void dischargeDateCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("today") << "03052024" << true;
        QTest::newRow("the admission day") << "03042024" << true;
        QTest::newRow("tomorrow") << "03062024" << false;
        QTest::newRow("before the admission") << "03032024" << false;
        QTest::newRow("no such date") << "02302024" << false;
    }
    void dischargeDateCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        frmUpdateORRecord& f = m_session.open();
        f.mskDcrDate->clear();
        MessageScript ms;
        if (!accepted)
            ms.expect(QStringLiteral("Invalid discharge date."), QStringLiteral("Notification"), vbInformation, vbOK);
        typeKeys(f.mskDcrDate, typed);
        ms.verifyDone();
        QCOMPARE(f.DischargeDateText(), accepted ? typed.left(2) + '/' + typed.mid(2, 2) + '/' + typed.mid(4) : QStringLiteral("  /  /    "));
    }

    // With a wrong date in the box, a click on Save only brings the date's
    // refusal; Exit leaves whatever the box holds, asking nothing.
    void wrongDateThenButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Save") << "cmdSave" << true;
        QTest::newRow("Exit") << "cmdExit" << false;
    }
    void wrongDateThenButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, refused);
        frmUpdateORRecord& f = m_session.open();
        QApplication::setActiveWindow(f.window());
        f.mskDcrDate->setText(QStringLiteral("03/09/2024"));
        f.mskDcrDate->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(f.mskDcrDate->hasFocus());
        const QStringList before = stored();
        MessageScript ms;
        if (refused)
            ms.expect(QStringLiteral("Invalid discharge date."), vbOK);
        ui::press(f.window(), button);
        QCoreApplication::processEvents();
        ms.verifyDone();
        QCOMPARE(f.isLoaded(), refused);
        if (refused)
            QCOMPARE(f.DischargeDateText(), QStringLiteral("  /  /    "));
        QCOMPARE(stored(), before);
    }

    // Look-ups that find nothing say so and change nothing; Backspace in a
    // complaint code removes the whole code; the diet's remark shows for a
    // code typed by hand.
    void lookups()
    {
        frmUpdateORRecord& f = m_session.open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog*) { return int(QDialog::Rejected); });
        ms.expect(QStringLiteral("Doctor code does not exist."), QStringLiteral("Notification"), vbInformation, vbOK);
        f.txtDoctor(2)->setText(QStringLiteral("NOBODY"));
        ui::press(f.window(), QStringLiteral("cmdSearch_2"));
        QCOMPARE(f.txtDoctor(2)->text(), QStringLiteral("NOBODY"));
        QVERIFY(f.txtDoctor(7)->text().isEmpty());
        // A code of another section is no complaint.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog*) { return int(QDialog::Rejected); });
        ms.expect(QStringLiteral("Chief complaint code does not exist."), vbOK);
        f.tabERRecord->setCurrentIndex(1);
        f.txtChiefID(1)->setText(QStringLiteral("OR01"));
        ui::press(f.window(), QStringLiteral("cmdChiefIDSearch_1"));
        ui::typeInto(f.window(), QStringLiteral("txtChiefID_1"), QStringLiteral("cc02"));
        QTest::keyClick(f.txtChiefID(1), Qt::Key_Return);
        QCOMPARE(f.txtChiefID(1)->text(), QStringLiteral("CC02"));
        QCOMPARE(f.lblChiefID(1)->text(), QStringLiteral(" FEVER"));
        QTest::keyClick(f.txtChiefID(1), Qt::Key_Backspace);
        QVERIFY(f.txtChiefID(1)->text().isEmpty());
        QVERIFY(f.lblChiefID(1)->text().isEmpty());
        ui::typeInto(f.window(), QStringLiteral("txtICDCode_1"), QStringLiteral("k35.8"));
        QTest::keyClick(f.txtICDCode(1), Qt::Key_Return);
        QCOMPARE(f.txtICDCode(6)->text(), QStringLiteral("ACUTE APPENDICITIS"));
        // No apostrophe lands in a box of the window.
        ui::typeInto(f.window(), QStringLiteral("txtDietID"), QStringLiteral("N'PO"));
        QCOMPARE(f.txtDietID->text(), QStringLiteral("NPO"));
        QTest::keyClick(f.txtDietID, Qt::Key_Return);
        QCOMPARE(f.txtDietName->text(), QStringLiteral("NOTHING PER OREM"));
        QCOMPARE(f.txtDietRemarks->text(), QStringLiteral("NO FOOD OR DRINK BY MOUTH"));
        ms.verifyDone();
    }

    // A window hands the list a whole patient or none: the numbers of a
    // visit of that patient bring the visit and its patient, read as the list
    // reads a picked row; numbers that name no visit of that patient leave
    // nothing of the patient the list held.
    void handOverIsWholeOrNone_data()
    {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("found");
        QTest::newRow("a past visit of the patient") << "H1"
                                                     << "V0B" << true;
        QTest::newRow("the visit of another patient") << "H9"
                                                      << "V0B" << false;
        QTest::newRow("no such visit") << "H1"
                                       << "V9B" << false;
        QTest::newRow("no numbers") << ""
                                    << "" << false;
    }
    void handOverIsWholeOrNone()
    {
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        QFETCH(bool, found);
        erVisit(QStringLiteral("V0B"), at(2024, 1, 10, 9, 15));
        unopened::handOver(hospNum, idNum);
        if (!found) {
            QCOMPARE(listPatient(), ListPatient());
            return;
        }
        const ListPatient& p = listPatient();
        QCOMPARE(p.hospNum, QStringLiteral("H1"));
        QCOMPARE(p.idNum, QStringLiteral("V0B"));
        QCOMPARE(p.patientType, QStringLiteral("O"));
        QCOMPARE(p.name, QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(p.roomID, QStringLiteral("OPD"));
        QCOMPARE(p.admissionDate, vb::CStr(at(2024, 1, 10, 9, 15)));
        QCOMPARE(p.accountNum, QStringLiteral("H1"));
        QCOMPARE(p.companyName, QStringLiteral("PERSONAL"));
    }

    // The past consultations list the patient's visits, latest first; a
    // double click makes one the current visit and the window shows it.
    // Cancel keeps the visit shown.
    void pastConsultation()
    {
        erVisit(QStringLiteral("V0B"), at(2024, 1, 10, 9, 15), QStringLiteral("R"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DischargeRemarks = 'SEEN IN JANUARY' WHERE IdNum = 'V0B'"));
        frmUpdateORRecord& f = m_session.open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPastConsultaion"), [](QDialog* dlg) {
            [&] {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("List of Past Consultations"));
                auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("mshflexPast"));
                QCOMPARE(g->Rows(), 3);
                QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("ADM Number"));
                QCOMPARE(g->TextMatrix(1, frmPastConsultaion::colIdNum), QStringLiteral("V1B"));
                QCOMPARE(g->TextMatrix(2, frmPastConsultaion::colIdNum), QStringLiteral("V0B"));
                QCOMPARE(g->TextMatrix(2, frmPastConsultaion::colERNum), QStringLiteral("ER-V0B"));
                QCOMPARE(g->TextMatrix(2, frmPastConsultaion::colService), QStringLiteral("SURGERY"));
                QCOMPARE(g->TextMatrix(2, frmPastConsultaion::colDoctor), QStringLiteral("VILLA, RAMON"));
                g->scrollTo(g->cellIndex(2, frmPastConsultaion::colIdNum));
                const QPoint at = g->cellRect(2, frmPastConsultaion::colIdNum).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
            }();
            return 0;
        });
        f.cmdPastConsultations_Click();
        ms.verifyDone();
        QCOMPARE(gIdNum, QStringLiteral("V0B"));
        // The visit picked is the list's patient whole, as a picked row is.
        QCOMPARE(listPatient().patientType, QStringLiteral("O"));
        QCOMPARE(listPatient().roomID, QStringLiteral("OPD"));
        QCOMPARE(listPatient().admissionDate, vb::CStr(at(2024, 1, 10, 9, 15)));
        QCOMPARE(f.VisitNumber(), QStringLiteral("V0B"));
        QCOMPARE(f.DischargeDateText(), QStringLiteral("03/05/2024"));
        QCOMPARE(f.dtpAdmDate->date(), QDate(2024, 1, 10));
        QVERIFY(f.optPatient(5)->isChecked());
        QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("SEEN IN JANUARY"));

        ms.expectModal(QStringLiteral("frmPastConsultaion"), [](QDialog* dlg) {
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOption_1")), Qt::LeftButton);
            return 0;
        });
        f.cmdPastConsultations_Click();
        ms.verifyDone();
        QCOMPARE(gIdNum, QStringLiteral("V0B"));
        QCOMPARE(f.VisitNumber(), QStringLiteral("V0B"));
    }
};

QTEST_MAIN(TestOutpatientRecord)
#include "test_outpatientrecord.moc"
