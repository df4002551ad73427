// The operations index and the standard operation record: finding the
// patient's operations, opening a posted procedure or a new one, filling,
// saving (checked and re-validated), reloading, signing, printing and
// resetting a record, the refusals of the save, a failed save that leaves
// nothing behind, and the relative value scale look-ups.
#include "caserate/modHBPSCaseRate.h"
#include "clientrecords/frmChart_XQ.h"
#include "components/clsRVS.h"
#include "operationrecord/frmChart.h"
#include "operationrecord/frmPHICRVS.h"
#include "operationrecord/frmPatientIndex.h"
#include "operationrecord/frmSurgicalMemo.h"
#include "operationrecord/or_fixture.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "support/codesearchpick.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDateEdit>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include <array>
#include <source_location>
#include <utility>

using namespace orfixture;
using chartfixture::signAs;

namespace {

// Sets the key fields first and loads afterwards, because Load works from them. The number "0"
// stands for a record not saved yet: the procedure and reference arguments, defaults included, are
// then ignored, and a test that needs a procedure types it into txtOPerformed itself. Any other
// number passes them on to the window.
frmChart& openChart(const QString& operatingNum, const QString& procID = QStringLiteral("OR004"),
                    const QString& procName = QStringLiteral("APPENDECTOMY"), const QString& refNum = QStringLiteral("OR7001"))
{
    frmChart& chart = form<frmChart>();
    chart.RecordNum = operatingNum;
    chart.HospNum = kHospNum;
    chart.IdNum = kIdNum;
    if (operatingNum != QLatin1String("0")) {
        chart.ProcedureID = procID;
        chart.ProcedureName = procName;
        chart.RefNum = refNum;
    }
    chart.Load();
    return chart;
}

// Runs the event loop after the key, so that work the key has queued is done before the caller
// checks the boxes. When Enter opens a modal window, its answer has to be scripted before this
// call, since the call does not return until that window is closed.
void pressEnter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Picks the staff member with this code in the staff picker.
void pickStaff(MessageScript& ms, const QString& code)
{
    // The handler is only stored here and runs when the picker opens, so this must come before the
    // key press that opens it. The code is captured by value because the handler outlives the
    // call.
    ms.expectModal([code](QDialog*) {
        frmStaff& s = form<frmStaff>();
        // QCOMPARE leaves its function with a plain return on failure, which does not fit a
        // handler that returns a number. The inner lambda takes that return: the failure is
        // recorded and the handler still goes on to close the picker.
        [&] { QCOMPARE(s.lblHead->text(), QStringLiteral("St. Quillmere's Hospital")); }();
        FlexGrid* g = s.MSHFlexGrid1;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1).trimmed() == code) {
                // Row 0 holds the headings, so the search starts at 1. The double-click is what
                // chooses the current row. If no row has the code nothing is chosen, and the
                // caller's check of the nurse box fails.
                g->setRow(r);
                s.MSHFlexGrid1_DblClick();
            }
        return 1;
    });
}

// A record that passes every check: the team picked through the boxes, the
// times in order, the room and the relative value scale code.
void fillRecord(frmChart& chart, MessageScript& ms)
{
    // Typed as keys rather than set as text, because the box turns typed letters into capitals:
    // "d001" has to read D001 before Enter looks the doctor up and puts the name in the label.
    QTest::keyClicks(chart.txtSurgeon(0), QStringLiteral("d001"));
    QCOMPARE(chart.txtSurgeon(0)->text(), QStringLiteral("D001"));
    pressEnter(chart.txtSurgeon(0));
    QCOMPARE(chart.lblInfo(0)->text(), QStringLiteral("ALVAREZ, RAMON"));
    QTest::keyClicks(chart.txtAnesthesiologist, QStringLiteral("D004"));
    pressEnter(chart.txtAnesthesiologist);
    QCOMPARE(chart.lblInfo(7)->text(), QStringLiteral("SANTOS, LIZA"));
    chart.txtAnesthesia->setText(QStringLiteral("SPINAL ANESTHESIA"));
    // The nurse boxes are filled through the staff picker, which Enter opens. The choice is
    // therefore scripted first, once for the circulating and once for the scrub nurse.
    pickStaff(ms, QStringLiteral("NURSE01"));
    pressEnter(chart.txtCNurse(0));
    QCOMPARE(chart.txtCNurse(0)->text(), QStringLiteral("NURSE01"));
    QCOMPARE(chart.lblInfo(5)->text(), QStringLiteral("SANTOS, MARIA LUNA"));
    pickStaff(ms, QStringLiteral("NURSE02"));
    pressEnter(chart.txtSNurse(0));
    QCOMPARE(chart.txtSNurse(0)->text(), QStringLiteral("NURSE02"));
    chart.cboORRoom->setCurrentText(QStringLiteral("OR-1"));
    // Each moment lies strictly after the one before it: in 08:00, anesthesia 08:10, cutting
    // 08:30, closing 09:30, out 10:00. The save refuses equal times too, and spoil picks its wrong
    // times against these, so a change here has to be matched there.
    chart.dtpTimeIn->setTime(QTime(8, 0));
    chart.dtpAnesTime->setTime(QTime(8, 10));
    chart.dtpCuttingTime->setTime(QTime(8, 30));
    chart.dtpClosingTime->setTime(QTime(9, 30));
    chart.dtpTimeOut->setTime(QTime(10, 0));
    // Enter fills in the description and the units for the typed code. The units label,
    // lblInfo(15), is later saved as the record's Unit.
    QTest::keyClicks(chart.txtPhicCode, QStringLiteral("44950"));
    pressEnter(chart.txtPhicCode);
    QCOMPARE(chart.txtRVSDescription->text(), QStringLiteral("APPENDECTOMY"));
    QCOMPARE(chart.lblInfo(15)->text(), QStringLiteral("80"));
    chart.cboCategory->setCurrentText(QStringLiteral("Major"));
    // The apostrophes here and in the remarks are deliberate: recordSaveReloadSignPrintReset
    // expects them back from the table as backticks. Entry 1 stays empty, on which the missing
    // diagnosis case relies.
    QTest::keyClicks(chart.txtEntry(0), QStringLiteral("ACUTE APPENDICITIS, O'NEIL TYPE"));
    chart.txtRemarks->setPlainText(QStringLiteral("Uneventful; patient's vitals stable"));
}

// Scripts the sign-in and then the confirmation, in the order the save raises them, and clicks
// last because the click runs through both. It does not check that the script was used up; the
// caller does that with verifyDone.
void save(frmChart& chart, MessageScript& ms, const QString& as = QStringLiteral("NURSE01"))
{
    signAs(ms, as);
    ms.expect(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
    chart.cmdOption(0)->click();
}

// Spoils one entry of a filled record, so that the save refuses it: the
// change numbers of saveRefusals.
void spoil(frmChart& chart, int change)
{
    // The operation date already in the window is the base for the changes that need an earlier
    // day, so they do not depend on the calendar.
    const QDate today = chart.dtpOp->date();
    // The times the save checks in turn, each set no later than the one
    // before it.
    const std::array<std::pair<QTimeEdit*, QTime>, 4> earlyTimes{{{chart.dtpAnesTime, QTime(8, 0)},
                                                                  {chart.dtpCuttingTime, QTime(8, 5)},
                                                                  {chart.dtpClosingTime, QTime(8, 30)},
                                                                  {chart.dtpTimeOut, QTime(9, 0)}}};
    // Changes 10 to 13 map to entries 0 to 3. Change 11, for instance, sets the cutting time to
    // 08:05 against an anesthesia time of 08:10. Changes 10 and 12 make the two times equal, 11
    // and 13 put the later one first, so both forms of the refusal are met.
    if (change >= 10 && change <= 13) {
        const auto& [edit, time] = earlyTimes[static_cast<std::size_t>(change - 10)];
        edit->setTime(time);
        return;
    }
    switch (change) {
    case 0:
        // Blanks rather than an empty text, so the save has to trim before it decides that a code
        // is missing. Changes 4 and 7 do the same for the anesthesia type and the scrub nurse.
        chart.txtPhicCode->setText(QStringLiteral("   "));
        break;
    case 1:
        chart.txtSurgeon(0)->clear();
        break;
    case 2:
        // The first box is empty and the second holds a code no doctor has. A filled box is thus
        // not enough for the save, and saveRefusals expects the focus in the second box, not the
        // first.
        chart.txtSurgeon(0)->clear();
        chart.txtSurgeon(1)->setText(QStringLiteral("NOBODY"));
        break;
    case 3:
        chart.txtAnesthesiologist->setText(QStringLiteral("X99"));
        break;
    case 4:
        chart.txtAnesthesia->setText(QStringLiteral(" "));
        break;
    case 5:
        chart.txtOPerformed->setText(QStringLiteral("OR999"));
        break;
    case 6:
        chart.txtCNurse(0)->clear();
        break;
    case 7:
        chart.txtSNurse(0)->setText(QStringLiteral("  "));
        break;
    case 8:
        chart.cboORRoom->setCurrentText(QString());
        break;
    case 9:
        // Nothing to spoil: fillRecord gives no antibiotic, so the setting that requires one is
        // enough for the refusal. Change 17 is the same for the post-operative diagnosis, which
        // fillRecord leaves empty.
        break;
    case 14:
        // The patient leaves the day before the operation date, while the clock times stay in
        // order.
        chart.dtpOut->setDate(today.addDays(-1));
        break;
    case 15:
        // Equal times count as a refusal here as well: the specimen must go out later than it came
        // in.
        chart.dtpSpecimenIn->setTime(QTime(9, 0));
        chart.dtpSpecimenOut->setTime(QTime(9, 0));
        break;
    case 16:
        // The two specimen times are in order, 09:00 and 09:30, but the specimen is dated the day
        // before the patient came in, so that only the date is at fault.
        chart.dateSpecimenIn->setDate(today.addDays(-1));
        chart.dtpSpecimenIn->setTime(QTime(9, 0));
        chart.dtpSpecimenOut->setTime(QTime(9, 30));
        break;
    case 17:
        break;
    case 18:
        // The category differs from the listed "Major" only in its capitals, and the test expects
        // the save to treat it as no category chosen.
        chart.cboCategory->setCurrentText(QStringLiteral("major"));
        break;
    default:
        break;
    }
}

// Fills a new record, spoils it by the change and expects the save to refuse
// it with the message.
void refuseSave(frmChart& chart, MessageScript& ms, int change, const QString& message,
                std::source_location where = std::source_location::current())
{
    // The procedure is set first because a record opened as "0" has none and fillRecord does not
    // give one. Only the refusal is scripted, with no sign-in before it: the checks have to come
    // before the user is asked to sign. The default for where is evaluated at the call, so a
    // failed verifyDone points to the calling test.
    chart.txtOPerformed->setText(QStringLiteral("OR004"));
    fillRecord(chart, ms);
    spoil(chart, change);
    ms.expect(message).withTitle(QStringLiteral("Notification"));
    chart.cmdOption(0)->click();
    ms.verifyDone(where);
}

QVariant column(const QString& name)
{
    // A column name cannot be a bound value, so it is put into the text. There is no condition
    // either: the result is the column of the one record in the table, and a test with several
    // records could not use this.
    return db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbOrMasterFile").arg(name));
}

} // namespace

// Tests of the index and the record windows against a database rebuilt for each function and each
// data row. The windows are reached through form<T>(), which gives the same instance until the
// forms are destroyed, so a test can look at a window that the code under test has opened.
class TestRecord : public QObject {
    Q_OBJECT
    std::unique_ptr<MessageScript> guard;

private slots:
    void init()
    {
        // The guard is in place before the database is set up and before a test makes its own
        // script.
        guard = std::make_unique<MessageScript>();
        hospitalWithPatient();
    }
    void cleanup()
    {
        // The forms go first, so that whatever they do while closing still happens with the guard
        // in place.
        Forms::destroyAll();
        guard.reset();
    }

    // The index finds the patient by a typed hospital number, lists the
    // posted appendectomy and opens its record window on it.
    void indexOpensPostedProcedure()
    {
        frmPatientIndex& index = form<frmPatientIndex>();
        index.Load();
        // The number is typed and confirmed with Enter, the way a user does it; Enter starts the
        // look-up that fills the patient's boxes and the list.
        QTest::keyClicks(index.txtHospNum, kHospNum);
        pressEnter(index.txtHospNum);
        QCOMPARE(index.txtPatientName->text(), QStringLiteral("DELA CRUZ, JUAN, REYES"));
        QCOMPARE(index.txtAddress(2)->text(), QStringLiteral("Malolos, Bulacan"));
        QCOMPARE(index.txtBirthDate->text(), QStringLiteral("05/17/1980"));
        FlexGrid* g = index.grdAdmissionList;
        QVERIFY(g->isEnabled());
        // Two rows are the heading and one operation.
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, frmPatientIndex::colIdNum), kIdNum);
        QCOMPARE(g->TextMatrix(1, frmPatientIndex::colRefNum), QStringLiteral("OR7001"));
        QCOMPARE(g->TextMatrix(1, frmPatientIndex::colProcedureID), QStringLiteral("OR004"));
        // An operating number of "0" marks a posted procedure that has no record yet. The window
        // opened from this row takes it over as its RecordNum.
        QCOMPARE(g->TextMatrix(1, frmPatientIndex::colOperatingNum), QStringLiteral("0"));
        QVERIFY(g->columnWidth(frmPatientIndex::colRefNum) > 0);
        // Either way of keeping the column out of sight is accepted, hidden or with no width.
        QVERIFY(g->isColumnHidden(frmPatientIndex::colOperatingNum) || g->columnWidth(frmPatientIndex::colOperatingNum) == 0);

        MessageScript ms;
        // The checks have to run inside the handler, because the record window exists as a modal
        // only while the double-click below is being handled. The inner lambda keeps a failed
        // check from leaving the handler without a return value.
        ms.expectModal([](QDialog*) {
            frmChart& chart = form<frmChart>();
            [&] {
                QCOMPARE(chart.txtOPerformed->text(), QStringLiteral("OR004"));
                QCOMPARE(chart.lblInfo(9)->text(), QStringLiteral("APPENDECTOMY"));
                QCOMPARE(chart.txtPatient->text(), QStringLiteral("DELA CRUZ, JUAN REYES"));
                QCOMPARE(chart.txtRoom->text(), QStringLiteral("301"));
                QCOMPARE(chart.cboORRoom->count(), 2); // the inactive room is not offered
                QVERIFY(chart.cmdReset->isHidden());
                QCOMPARE(chart.RecordNum, QStringLiteral("0"));
            }();
            return 0;
        });
        // The double-click acts on the current row, so the row is set first. The emit returns only
        // after the record window has closed.
        g->setRow(1);
        emit g->DblClick();
        ms.verifyDone();
        // The index keeps the reference of the opened operation in a box of its own.
        QCOMPARE(index.txttoSMRefnum->text(), QStringLiteral("OR7001"));
    }

    // With the claim-form check on but the claim-form entry not set up,
    // opening a listed procedure says so and opens no record.
    void claimFormEntryNotSetUp()
    {
        // The setting is written to the database, and LoadParameters then brings it into
        // gSettings, so the order matters. The null gCF4 is what "not set up" means to the code
        // under test.
        setting(QStringLiteral("ORValidateCF4ORTech"));
        gSettings->LoadParameters();
        gCF4 = nullptr;
        frmPatientIndex& index = form<frmPatientIndex>();
        index.Load();
        QTest::keyClicks(index.txtHospNum, kHospNum);
        pressEnter(index.txtHospNum);
        FlexGrid* g = index.grdAdmissionList;
        QCOMPARE(g->TextMatrix(1, frmPatientIndex::colIdNum), kIdNum);
        MessageScript ms;
        ms.expect(QStringLiteral("The PhilHealth CF4 entry is not set up, so the operation record cannot be checked before it opens. "
                                 "Please ask your IT department to turn on the CF4 entry."),
                  QStringLiteral("Notification"), vbExclamation, vbOK);
        g->setRow(1);
        emit g->DblClick();
        ms.verifyDone();
        // The message alone would not prove the refusal; the window must also not have been loaded
        // behind it.
        QVERIFY(!form<frmChart>().isLoaded());
    }

    // A record whose moments are kept in its time columns only (the date
    // columns empty, as records saved before them are) opens on the days
    // it holds, across midnight too, and a save without a change writes
    // the same moments back.
    void storedMomentsKept()
    {
        setting(QStringLiteral("ORShowAnesthesiaDone"));
        gSettings->LoadParameters();
        // The day comes from the database server's clock, and the operation starts yesterday at
        // 22:00. The later moments are 22:15, 22:30 and 23:30, then 00:05 and 00:30 today, so the
        // last two lie past midnight.
        const QDateTime in(db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date().addDays(-1), QTime(22, 0));
        const QDateTime anes = in.addSecs(900), cut = in.addSecs(1800), close = in.addSecs(5400), done = in.addSecs(7500),
                        out = in.addSecs(9000);
        // The values go by position, so their order has to be that of the procedure's parameters.
        // The operation date is given at midnight while the time columns hold full moments; the
        // window has to work out the days from those.
        QVariantList v{kHospNum, kIdNum, in, QStringLiteral("NURSE01"), QStringLiteral("D001"), QString(), QString(),
                       QStringLiteral("NURSE02"), QString(), QStringLiteral("NURSE01"), QString(), QStringLiteral("D004"),
                       QStringLiteral("SPINAL ANESTHESIA"), QDateTime(in.date(), QTime(0, 0)), cut, close, QStringLiteral("OR004"),
                       QStringLiteral("3"), QStringLiteral("Y")};
        // Eight empty texts for the note columns, which stand between the sponge answer and the
        // patient type.
        for (int i = 0; i < 8; ++i)
            v << QString();
        v << QStringLiteral("I") << QStringLiteral("OR") << QStringLiteral("OR7001") << 0 << in << anes << QString() << QString()
          << QStringLiteral("44950") << in << out << QStringLiteral("OR-1") << QString() << QString() << QString() << QString()
          << QString() << QString() << QStringLiteral("80") << QString();
        // The procedure answers with the number of the record it has created, which is needed to
        // open it.
        const QString number = db().call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), v).Fields(0).toString();
        // The end of the anesthesia is not among the values above, so it is written to the new row
        // separately.
        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET AnesthesiaEndTime = ?"), {done});

        frmChart& chart = openChart(number);
        // Puts a date box and its time box back together, so that a right time on a wrong day
        // fails as well.
        auto shown = [](QDateEdit* d, QTimeEdit* t) { return QDateTime(d->date(), t->time()); };
        QCOMPARE(shown(chart.dtpOp, chart.dtpTimeIn), in);
        QCOMPARE(shown(chart.dtpAnesDate, chart.dtpAnesTime), anes);
        QCOMPARE(shown(chart.dtpCutDate, chart.dtpCuttingTime), cut);
        QCOMPARE(shown(chart.dtpCloseDate, chart.dtpClosingTime), close);
        QCOMPARE(shown(chart.dtpAnesDoneDate, chart.dtpAnesDone), done);
        // The time out, 00:30, has to appear on the day after the operation date, although the
        // date column for it is empty.
        QCOMPARE(shown(chart.dtpOut, chart.dtpTimeOut), out);

        // Saved without a change, the record keeps every column; its empty
        // date columns take the days it shows.
        QMap<QString, QString> before = storedRecord(number);
        // The expected row is the stored one with only the five empty date columns replaced by the
        // days shown, at midnight. The done and out dates are therefore one day later than the
        // others. The keys are in small letters because storedRecord returns them so.
        auto day = [](const QDateTime& t) { return QDateTime(t.date(), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        before[QStringLiteral("anesthesiadate")] = day(anes);
        before[QStringLiteral("cuttingdate")] = day(cut);
        before[QStringLiteral("closingdate")] = day(close);
        before[QStringLiteral("anesdonedate")] = day(done);
        before[QStringLiteral("operationdateend")] = day(out);
        MessageScript ms;
        save(chart, ms);
        ms.verifyDone();
        // Lists each column that differs from the expected row, so the failure message shows all
        // of them at once instead of the first.
        const QStringList changed = changedColumns(before, storedRecord(number));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        QCOMPARE(column(QStringLiteral("OperationDate")).toDateTime(), QDateTime(in.date(), QTime(0, 0)));

        // A changed date goes in as shown, the times beside it on that day.
        chart.dtpOp->setDate(in.date().addDays(-1));
        save(chart, ms);
        ms.verifyDone();
        QCOMPARE(column(QStringLiteral("OperationDate")).toDateTime(), QDateTime(in.date().addDays(-1), QTime(0, 0)));
        // The time in has no date box of its own but shares the operation date, so it moves back a
        // day with it. The cutting time has its own date box and stays where it was.
        QCOMPARE(column(QStringLiteral("PatientIn")).toDateTime(), in.addDays(-1));
        QCOMPARE(column(QStringLiteral("OperationTime1")).toDateTime(), cut);
    }

    // Every field of the window is saved into its own column: each holds a
    // value no other field holds, so a value sent in a neighbour's place
    // shows.
    void everyFieldSavedInItsColumn()
    {
        // Two more doctors on file, so that the second and third surgeon can each have a code
        // different from the surgeon's D001 and the anesthesiologist's D004.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                    "('D005', 'REYES', 'ANA'), ('D006', 'LIM', 'ROSA')"));
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"), QString(), QString(), QString());
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        // These replace the nurses that fillRecord picked. Setting the text without Enter starts
        // no look-up, so made-up values such as SN-1 stay as they are and go to the save
        // unchanged.
        const QList<std::pair<QLineEdit*, QString>> boxes{
            {chart.txtSurgeon(1), "D005"}, {chart.txtSurgeon(2), "D006"}, {chart.txtSNurse(0), "SN-1"}, {chart.txtSNurse(1), "SN-2"}, {chart.txtSNurse(2), "SN-3"}, {chart.txtCNurse(0), "CN-1"}, {chart.txtCNurse(1), "CN-2"}, {chart.txtAnesth(0), "AN-1"}, {chart.txtAnesth(1), "AN-2"}, {chart.txtCOthers, "CN-OTHERS"}, {chart.txtSOthers, "SN-OTHERS"}, {chart.txtOtherSurgeons, "SURGEON-OTHERS"}, {chart.txtAROD, "AROD-1"}};
        for (const auto& [box, value] : boxes)
            box->setText(value);
        // The nine notes get their index as value. In the expected list notes 0 to 7 run from prod
        // to ot, and note 8 is stored apart from them in Opfindings.
        for (int i = 0; i < 9; ++i)
            chart.txtEntry(i)->setPlainText(QStringLiteral("NOTE %1").arg(i));
        chart.txtRemarks->setPlainText(QStringLiteral("REMARKS"));
        // The second sponge option is stored as "N" in the SC column.
        chart.optSponge(1)->setChecked(true);
        const QDate day = chart.dtpOp->date();
        // One minute before the time in, a value no other time of the record has, so
        // OperationTime3 cannot be mistaken for a neighbour.
        chart.dtpOperation3->setTime(QTime(7, 59));
        save(chart, ms);
        ms.verifyDone();

        // Read under the number the save has put into RecordNum, which was "0" before it.
        const QMap<QString, QString> stored = storedRecord(chart.RecordNum);
        auto at = [&](int h, int m) { return QDateTime(day, QTime(h, m)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        const QList<std::pair<const char*, QString>> expected{
            {"HospNum", kHospNum}, {"IDNUM", kIdNum}, {"USERID", "NURSE01"}, {"SurgeonID1", "D001"}, {"SurgeonID2", "D005"}, {"SurgeonID3", "D006"}, {"SnurseID1", "SN-1"}, {"SnurseID2", "SN-2"}, {"CnurseID1", "CN-1"}, {"CnurseID2", "CN-2"}, {"AnestheID", "D004"}, {"Anesthesia", "SPINAL ANESTHESIA"}, {"OperationDate", at(0, 0)}, {"OperationTime1", at(8, 30)}, {"OperationTime2", at(9, 30)}, {"ProcedureID", "OR004"}, {"Category", "3"}, {"SC", "N"}, {"prod", "NOTE 0"}, {"psod", "NOTE 1"}, {"procnd", "NOTE 2"}, {"psoc", "NOTE 3"}, {"meds", "NOTE 4"}, {"drains", "NOTE 5"}, {"PF", "NOTE 6"}, {"ot", "NOTE 7"}, {"PatientType", "I"}, {"StationID", gStationID.toString()}, {"OperationTime3", at(7, 59)}, {"AnesthesiaTime", at(8, 10)}, {"AROD", "AROD-1"}, {"Remarks", "REMARKS"}, {"PHICCODE", "44950"}, {"PatientIn", at(8, 0)}, {"PatientOut", at(10, 0)}, {"ORNumber", "OR-1"}, {"Opfindings", "NOTE 8"}, {"Anesth1", "AN-1"}, {"Anesth2", "AN-2"}, {"Nurse3", "SN-3"}, {"CNOthers", "CN-OTHERS"}, {"SNOthers", "SN-OTHERS"}, {"Unit", "80"}, {"OtherSurgeons", "SURGEON-OTHERS"}};
        // The names are written as the table spells them and turned to small letters for the
        // look-up. A column that is not in the row gives an empty text and so fails with its name
        // in the message.
        for (const auto& [column, value] : expected)
            QVERIFY2(stored.value(QString::fromLatin1(column).toLower()) == value,
                     qPrintable(QStringLiteral("%1: '%2', expected '%3'")
                                    .arg(QString::fromLatin1(column), stored.value(QString::fromLatin1(column).toLower()), value)));
    }

    // With operations recorded without posted charges the list is the
    // patient's records, and "New Procedure" starts one for the patient of
    // the patient list.
    void indexStartsNewProcedure()
    {
        // This setting changes the list from posted charges to saved records. The patient has none
        // yet, which is why the list is disabled below.
        setting(QStringLiteral("ClinicalOperationWithNoPostCharge"));
        gSettings->LoadParameters();
        MessageScript ms;
        ms.expectModal([](QDialog*) {
            frmPatientIndex& index = form<frmPatientIndex>();
            [&] {
                QVERIFY(!index.cmdNew->isHidden());
                QVERIFY(!index.grdAdmissionList->isEnabled());
            }();
            // The click opens the record window from inside this handler, so the second handler
            // runs before this one returns. The two have to be scripted in that order, index
            // first.
            index.cmdNew->click();
            return 0;
        });
        ms.expectModal([](QDialog*) {
            frmChart& chart = form<frmChart>();
            [&] {
                QCOMPARE(chart.RecordNum, QStringLiteral("0"));
                QCOMPARE(chart.IdNum, kIdNum);
                QCOMPARE(chart.txtId->text(), kIdNum);
                QVERIFY(chart.txtOPerformed->text().isEmpty());
                // Without a posted charge there is no procedure to take over, so the user must be
                // able to enter it in the box.
                QVERIFY(!chart.txtOPerformed->isReadOnly());
            }();
            return 0;
        });
        Open_OperationsIndex(kHospNum, kIdNum);
        ms.verifyDone();
        // The patient is handed to the index through these globals. Once it has closed they must
        // be empty, or a later window could take up the old patient.
        QVERIFY(gIdNum.isEmpty() && gHospNum.isEmpty());
    }

    // "New Procedure" after an operation was opened: the new record starts
    // without that operation's procedure and reference, in every record window.
    void newProcedureAfterAnOpenedOperationStartsEmpty_data()
    {
        // The two columns choose the window: a client code selects that client's form, otherwise
        // memo decides between the memorandum and the standard record.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("memo");
        QTest::newRow("standard record") << QString() << false;
        QTest::newRow("surgical memorandum") << QString() << true;
        QTest::newRow("client record") << QStringLiteral("XQ") << false;
    }
    void newProcedureAfterAnOpenedOperationStartsEmpty()
    {
        QFETCH(QString, client);
        QFETCH(bool, memo);
        if (!client.isEmpty()) {
            hospital(client);
            // The client's code is set both through the fixture and in the global before the
            // settings are loaded, so the index opens the client's own window.
            gHospitalCode = client;
        }
        setting(QStringLiteral("ClinicalOperationWithNoPostCharge"));
        if (memo)
            setting(QStringLiteral("EnableSurgicalMemoForm"));
        gSettings->LoadParameters();
        // In this mode the list shows saved records, so one is inserted to give the index a row to
        // open.
        db().execute(QStringLiteral("INSERT INTO STATION..tbOrMasterFile (HospNum, IDNUM, ProcedureID, RefNum) VALUES (?, ?, 'OR004', 'OR7001')"),
                     {kHospNum, kIdNum});
        // Reads from the window this data row is about. The other windows are not touched, since
        // asking form<T>() for one is enough to create it.
        const auto shownProcedure = [client, memo]() -> QString {
            if (!client.isEmpty())
                return form<frmChart_XQ>().txtOPerformed->text();
            return memo ? form<frmSurgicalMemo>().txtOPerformed->text() : form<frmChart>().txtOPerformed->text();
        };
        const auto shownRecord = [client, memo]() -> QString {
            if (!client.isEmpty())
                return form<frmChart_XQ>().RecordNum;
            return memo ? form<frmSurgicalMemo>().RecordNum : form<frmChart>().RecordNum;
        };
        QStringList shown;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientIndex"), [](QDialog*) {
            frmPatientIndex& index = form<frmPatientIndex>();
            index.grdAdmissionList->setRow(1);
            emit index.grdAdmissionList->DblClick();
            // Runs after the double-click has opened the first record and its handler has closed
            // it. The index stays open in between, so anything it or the window kept from OR004
            // would show in the new record.
            index.cmdNew->click();
            return 0;
        });
        // This handler answers the opened operation, the next one the new record. Both only
        // collect what they see; the comparison waits until the windows are closed.
        ms.expectModal([&](QDialog*) {
            shown << shownProcedure();
            return 0;
        });
        ms.expectModal([&](QDialog*) {
            shown << shownProcedure() << shownRecord();
            return 0;
        });
        Open_OperationsIndex(kHospNum, kIdNum);
        ms.verifyDone();
        // The first entry shows that the operation really was opened, without which the empty
        // procedure after it would prove nothing.
        QCOMPARE(shown, (QStringList{QStringLiteral("OR004"), QString(), QStringLiteral("0")}));
    }

    // The captions of what the save requires are red, the optional ones
    // black; one client makes the nurses and the anesthesia optional.
    void requiredCaptions_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("teamRequired");
        QTest::newRow("standard record") << QString() << false << true;
        QTest::newRow("surgical memorandum") << QString() << true << true;
        QTest::newRow("standard record, TAVO") << QStringLiteral("TAVO") << false << false;
        QTest::newRow("surgical memorandum, TAVO") << QStringLiteral("TAVO") << true << false;
    }
    void requiredCaptions()
    {
        QFETCH(QString, client);
        QFETCH(bool, memo);
        QFETCH(bool, teamRequired);
        // An empty client is passed on as well and stands for a hospital without rules of its own.
        hospital(client);
        if (memo)
            setting(QStringLiteral("EnableSurgicalMemoForm"));
        gSettings->LoadParameters();
        // Both windows derive from ORRecordForm and share the captions checked here. The cast
        // gives the two arms of the choice one type, so that the reference binds to the window
        // itself.
        ORRecordForm& r = memo ? static_cast<ORRecordForm&>(form<frmSurgicalMemo>()) : form<frmChart>();
        r.RecordNum = QStringLiteral("0");
        r.HospNum = kHospNum;
        r.IdNum = kIdNum;
        r.Load();
        // Required for the clients in the table alike: the surgeons' frame, the procedure, the
        // room's frame and the labels of the first times.
        for (QWidget* w : std::initializer_list<QWidget*>{r.Frame1, r.lblOPerformed, r.Frame6, r.Label1(0), r.Label1(1), r.Label1(2)})
            QVERIFY2(ORRecordForm::CaptionRequired(w), qPrintable(w->objectName()));
        // These four follow the client. The comparison with teamRequired also fails when a caption
        // is red although the save does not ask for the entry.
        for (QWidget* w : std::initializer_list<QWidget*>{r.fraAnesthesiologists, r.fraScrub, r.fraCirculating, r.lblAnesthesia})
            QVERIFY2(ORRecordForm::CaptionRequired(w) == teamRequired, qPrintable(w->objectName()));
        QVERIFY(!ORRecordForm::CaptionRequired(r.lblCategory));
        QVERIFY(!ORRecordForm::CaptionRequired(r.Frame5));
        // Only the frame's title is red, not the captions of its boxes.
        const QLabel* inside = r.Frame1->findChild<QLabel*>();
        QVERIFY(inside && !ORRecordForm::CaptionRequired(inside));
    }

    // A look-up that finds nobody leaves nothing of the previous patient to open.
    void indexFailedLookupClearsList()
    {
        frmPatientIndex& index = form<frmPatientIndex>();
        index.Load();
        index.txtId->setText(kIdNum);
        // The validation is called directly with the admission number already in its box. It takes
        // the flag by name, so a variable is needed even though the test does not look at it
        // afterwards.
        bool cancel = false;
        index.txtHospNum->setText(kHospNum);
        index.txtHospNum_Validate(cancel);
        // The list has to hold the operation first, or the emptiness checked below would be no
        // evidence of clearing.
        QCOMPARE(index.grdAdmissionList->TextMatrix(1, 3), QStringLiteral("OR004"));
        index.txtHospNum->setText(QStringLiteral("999999"));
        pressEnter(index.txtHospNum);
        QVERIFY(!index.grdAdmissionList->isEnabled());
        // The row itself may remain, but without its procedure, and the disabled list keeps it
        // from being opened.
        QVERIFY(index.grdAdmissionList->TextMatrix(1, 3).isEmpty());
        QVERIFY(index.txtPatientName->text().isEmpty());
        QVERIFY(index.txtId->text().isEmpty());
    }

    // Save, reload unchanged, sign, print both templates, reset.
    void recordSaveReloadSignPrintReset()
    {
        setting(QStringLiteral("ORShowSignature"));
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"), QString(), QString(), QString());
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        save(chart, ms);
        ms.verifyDone();
        // One row, and its number is now the window's RecordNum. This is what makes the second
        // save rewrite the row instead of adding another.
        QCOMPARE(recordCount(), 1);
        const QString number = db().scalar(QStringLiteral("SELECT OperatingNum FROM STATION..tbOrMasterFile")).toString();
        QCOMPARE(chart.RecordNum, number);
        QCOMPARE(column(QStringLiteral("USERID")).toString(), QStringLiteral("NURSE01"));
        // The apostrophe typed in fillRecord is stored as a backtick, in the notes as well as in
        // the remarks.
        QCOMPARE(column(QStringLiteral("prod")).toString(), QStringLiteral("ACUTE APPENDICITIS, O`NEIL TYPE"));
        QCOMPARE(column(QStringLiteral("Remarks")).toString(), QStringLiteral("Uneventful; patient`s vitals stable"));
        // The category is stored as a number: "Major" becomes 3 and has to come back as "Major"
        // after the reload.
        QCOMPARE(column(QStringLiteral("Category")).toString(), QStringLiteral("3"));
        QCOMPARE(column(QStringLiteral("PatientIn")).toDateTime().time(), QTime(8, 0));
        // The signature button appears once the record is saved, and only for a role that is
        // filled in.
        QVERIFY(!chart.cmdSignature(0)->isHidden());
        QVERIFY(chart.cmdSignature(1)->isHidden()); // no assistant surgeon

        // A second save rewrites the same row.
        chart.txtOtherSurgeons->setText(QStringLiteral("DR. LIM"));
        save(chart, ms);
        ms.verifyDone();
        QCOMPARE(recordCount(), 1);

        // Unloading first makes sure that what the checks below read comes from the table and is
        // not left over in the boxes.
        chart.Unload();
        frmChart& again = openChart(number);
        QCOMPARE(again.txtSurgeon(0)->text(), QStringLiteral("D001"));
        QCOMPARE(again.lblInfo(0)->text(), QStringLiteral("ALVAREZ, RAMON"));
        QCOMPARE(again.lblInfo(5)->text(), QStringLiteral("SANTOS, MARIA LUNA"));
        QCOMPARE(again.txtOtherSurgeons->text(), QStringLiteral("DR. LIM"));
        QCOMPARE(again.dtpAnesTime->time(), QTime(8, 10));
        QCOMPARE(again.cboORRoom->currentText(), QStringLiteral("OR-1"));
        QCOMPARE(again.cboCategory->currentText(), QStringLiteral("Major"));
        QCOMPARE(again.txtPhicCode->text(), QStringLiteral("44950"));
        QCOMPARE(again.lblInfo(15)->text(), QStringLiteral("80"));
        // Reset is offered only for a record that exists; indexOpensPostedProcedure checks that it
        // is hidden for a new one.
        QVERIFY(!again.cmdReset->isHidden());

        // The surgeon signs as the user linked to his code.
        signAs(ms, QStringLiteral("DOC01"));
        ms.expect(QStringLiteral("Successfully Saved!"), QStringLiteral("Notification"), vbInformation, vbOK);
        // The click asks for the sign-in and compares the user with the doctor in the box. DOC01
        // is the user linked to D001, and what is stored is the user's name, not the doctor's
        // code.
        again.cmdSignature(0)->click();
        ms.verifyDone();
        QVERIFY(again.isSigned(0));
        QCOMPARE(column(QStringLiteral("SurgeonSignID")).toString(), QStringLiteral("DOC01"));

        // Printing needs the other signatures.
        ms.expect(QStringLiteral("Anesthesiologist Signature is Required"), QStringLiteral("Notification"), vbInformation, vbOK);
        // The surgeon has signed, so the print stops at the next missing signature, the
        // anesthesiologist's.
        again.cmdOption(2)->click();
        ms.verifyDone();
        // The other signatures are written straight to the row to save three sign-ins. The window
        // does not know of them until it is opened again, hence the reload before printing.
        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET AnestSignID = 'DOC04', CNurseSignID = 'NURSE01', SNurseSignID = 'NURSE02'"));
        again.Unload();
        frmChart& signedChart = openChart(number);
        Printed record, anesthesia;
        // The viewer is answered by the script, which hands the text of the printed page over in
        // record once the click is done.
        expectViewer(ms, record);
        signedChart.cmdOption(2)->click();
        ms.verifyDone();
        const QString text = record.text;
        QVERIFY2(text.contains(QStringLiteral("OPERATION RECORD")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("DELA CRUZ, JUAN")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("OR004 APPENDECTOMY")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Signed by surgeon: DOC01")), qPrintable(text));
        // Printing leaves a log row, and it names the record's template. It is read before the
        // second print so that only the first can have written it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs WHERE Remarks LIKE 'PRINT%'")).toString(),
                 QStringLiteral("PRINT CLINICAL OPERATION"));
        expectViewer(ms, anesthesia);
        signedChart.cmdOption(3)->click();
        ms.verifyDone();
        QVERIFY2(anesthesia.text.contains(QStringLiteral("ANESTHESIA RECORD")), qPrintable(anesthesia.text));
        QVERIFY2(anesthesia.text.contains(QStringLiteral("SANTOS, LIZA")), qPrintable(anesthesia.text));

        // Reset: NURSE02 lacks right 37 even though NURSE01 is logged in.
        ms.expect(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYes);
        signAs(ms, QStringLiteral("NURSE02"));
        // The right is checked after the question and the sign-in, for the user who signed. That
        // order is part of what the script checks.
        ms.expect(QStringLiteral("Sorry, you don't have access to reset clinical operations."), vbOK);
        signedChart.cmdReset->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 1);
        // The audit row keeps the reason the signer gave, whatever another
        // window's sign-in leaves in the shared one.
        ms.expect(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYes);
        // The reason is given together with the sign-in and has to reach the audit row, although
        // another sign-in replaces the shared user right after it.
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"), QStringLiteral("WRONG PATIENT"));
        ms.expect(QStringLiteral("Information successfully reset."), vbOK);
        signedChart.cmdReset->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
        // A successful reset closes the window, since the record it showed is gone.
        QVERIFY(!signedChart.isLoaded());
        QVERIFY(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE 'RESET OR CHART: %'")).toInt() == 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs WHERE Remarks LIKE 'RESET OR CHART: %'")).toString(),
                 QStringLiteral("RESET OR CHART: WRONG PATIENT"));
    }

    // The printed record names everyone the record names, in the role the
    // window gives him (by name, or by the code when no one on file has
    // it), the antibiotic prophylaxis and the specimen with its moments;
    // a role the record leaves empty is not printed.
    void printedRecordCarriesWhatItHolds_data()
    {
        QTest::addColumn<bool>("whole"); // the assistants, the second nurses, AROD, the room's nurse, the specimen and the prophylaxis
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Expected in both data rows. A line of the team is the role, a bar and the name, so a
        // right name under a wrong role fails.
        const QStringList team{"Surgeon | ALVAREZ, RAMON", "Anesthesiologist | SANTOS, LIZA", "Scrub nurse 1 | RAMOS, JOSEFINA CRUZ",
                               "Circulating nurse 1 | SANTOS, MARIA LUNA", "Anesthesia type: SPINAL ANESTHESIA"};
        // D009 is on no doctor's file and so is expected as the bare code, while D002 is printed
        // by name. D004 and the nurses turn up in a second role on purpose, which the role in
        // front of the bar tells apart.
        QTest::newRow("assistants, specimen and prophylaxis")
            << true
            << (team + QStringList{"1st assistant surgeon | BAUTISTA, JOSE", "2nd assistant surgeon | D009", "Other surgeons | DR. LIM", "1st assistant anesthesiologist | SANTOS, LIZA", "Scrub nurse 2 | SANTOS, MARIA LUNA", "Other scrub nurses | NURSE ANA", "Circulating nurse 2 | RAMOS, JOSEFINA CRUZ", "Assistant nurse 1 | RAMOS, JOSEFINA CRUZ", "AROD | BAUTISTA, JOSE", "Nurse | SANTOS, MARIA LUNA", "Antibiotic prophylaxis given: CEFAZOLIN 1G IV \\ 30 MIN PRE-INCISION", "Specimen", "09:00 AM | Out: ", "09:05 AM", "APPENDIX", "Assistant surgeon: DOC02"})
            << QStringList{"2nd assistant anesthesiologist", "Assistant nurse 2", ", |"};
        // The headings of the empty roles must be missing altogether, not just their names. The
        // last text, a comma before the bar, would show a name printed with an empty part.
        QTest::newRow("surgeon and first nurses only")
            << false << team
            << QStringList{"assistant", "Scrub nurse 2", "Circulating nurse 2", "Other", "Specimen", "AROD", "Nurse |", ", |"};
    }
    void printedRecordCarriesWhatItHolds()
    {
        QFETCH(bool, whole);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // The specimen and the assistant nurse depend on settings of their own, which only the
        // full record turns on.
        if (whole) {
            setting(QStringLiteral("ORShowSpecimen"));
            setting(QStringLiteral("EnableORPrcAsstNurse"));
        }
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D002', 'BAUTISTA', 'JOSE')"));
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"), QString(), QString(), QString());
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        const QDate day = chart.dtpOp->date();
        if (whole) {
            // Set as text without Enter, so the window looks up no names for these boxes; the
            // print has to find them by the saved codes. The backslash in the prophylaxis must
            // come through unchanged.
            const QList<std::pair<QLineEdit*, QString>> boxes{
                {chart.txtSurgeon(1), "D002"}, {chart.txtSurgeon(2), "D009"}, {chart.txtOtherSurgeons, "DR. LIM"}, {chart.txtAnesth(0), "D004"}, {chart.txtSNurse(1), "NURSE01"}, {chart.txtSOthers, "NURSE ANA"}, {chart.txtCNurse(1), "NURSE02"}, {chart.txtANurse(0), "NURSE02"}, {chart.txtAROD, "D002"}, {chart.txtSNurse(2), "NURSE01"}, {chart.txtProphylaxis, "CEFAZOLIN 1G IV \\ 30 MIN PRE-INCISION"}};
            for (const auto& [box, value] : boxes)
                box->setText(value);
            chart.dateSpecimenIn->setDate(day);
            chart.dateSpecimenOut->setDate(day);
            chart.dtpSpecimenIn->setTime(QTime(9, 0));
            chart.dtpSpecimenOut->setTime(QTime(9, 5));
            chart.txtEntry(10)->setPlainText(QStringLiteral("APPENDIX"));
        }
        save(chart, ms);
        ms.verifyDone();
        // The signatures go straight into the row. The assistant surgeon's is left null for the
        // short record, where "assistant" may not appear in the print in any form.
        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET SurgeonSignID = 'DOC01', ASurgeonSignID = ?, AnestSignID = 'DOC04', "
                                    "CNurseSignID = 'NURSE01', SNurseSignID = 'NURSE02'"),
                     {whole ? QVariant(QStringLiteral("DOC02")) : QVariant()});
        Printed printed;
        expectViewer(ms, printed);
        chart.cmdOption(2)->click();
        ms.verifyDone();
        const QString text = printed.text;
        // This line holds the day of the run, so it cannot stand in the data table and is added
        // here.
        if (whole)
            present << QStringLiteral("In: %1 09:00 AM").arg(day.toString(QStringLiteral("MM/dd/yyyy")));
        for (const QString& line : std::as_const(present))
            QVERIFY2(text.contains(line), qPrintable(QStringLiteral("missing \"%1\"\n%2").arg(line, text)));
        for (const QString& line : std::as_const(absent))
            QVERIFY2(!text.contains(line), qPrintable(QStringLiteral("printed \"%1\"\n%2").arg(line, text)));
    }

    // The reset and its audit row are one: when the row cannot be written
    // the record stays, and the user hears of it.
    void resetWithoutItsAuditRowKeepsTheRecord()
    {
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        save(chart, ms);
        ms.verifyDone();
        {
            // The log table is missing while this object lives, which the inner block limits to
            // the reset. The record is saved before that, since it has to be there for the reset
            // to fail on.
            testdb::DroppedTable noAudit(QStringLiteral("STATION..tbStationLogs"));
            ms.expect(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYes);
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
            chart.cmdReset->click();
            ms.verifyDone();
        }
        // The record is still there although its deletion was asked for and signed, so the failed
        // log row has undone the deletion as well.
        QCOMPARE(recordCount(), 1);
        QVERIFY(chart.isLoaded());
    }

    // Every refusal of the save, before anything is written; the window
    // shows the box the refusal names, whichever tab holds it, with the
    // focus in it.
    void saveRefusals_data()
    {
        // An empty setting means that the check needs none. The change is a number of spoil, and
        // the box is the object name of the expected control, with the index after an underscore
        // for members of a control array.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::newRow("no code") << "" << 0 << "Can't save blank PHIC Code and RVS. Please enter RVS."
                                 << "txtPhicCode";
        QTest::newRow("no surgeon") << "" << 1 << "Please provide the surgeons."
                                    << "txtSurgeon_0";
        // Differs from the row above in the box: with a wrong code in the second surgeon box the
        // user is taken there.
        QTest::newRow("no surgeon box holds a doctor") << "" << 2 << "Please provide the surgeons."
                                                       << "txtSurgeon_1";
        QTest::newRow("no anesthesiologist") << "" << 3 << "Please provide the anesthesiologists."
                                             << "txtAnesthesiologist";
        QTest::newRow("no anesthesia") << "" << 4 << "Please provide anesthesia type."
                                       << "txtAnesthesia";
        QTest::newRow("unknown procedure") << "" << 5 << "Please provide operation procedure."
                                           << "txtOPerformed";
        QTest::newRow("no circulating nurse") << "" << 6 << "Please provide circulating nurses."
                                              << "txtCNurse_0";
        QTest::newRow("no scrub nurse") << "" << 7 << "Please provide scrub nurses."
                                        << "txtSNurse_0";
        QTest::newRow("no room") << "" << 8 << "Please provide OR room."
                                 << "cboORRoom";
        QTest::newRow("no antibiotic") << "ORRequireAntibioticGiven" << 9 << "Please provide Antibiotic Prophylaxis Given."
                                       << "txtProphylaxis";
        QTest::newRow("anesthesia at time in") << "" << 10 << "Anesthesia time must not be the same or earlier than Patient Time In."
                                               << "dtpAnesTime";
        QTest::newRow("cutting before anesthesia") << "" << 11 << "Cutting time must not be the same or earlier than Anesthesia Time."
                                                   << "dtpCuttingTime";
        QTest::newRow("closing before cutting") << "" << 12 << "Closing time must not be the same or earlier than Cutting Time."
                                                << "dtpClosingTime";
        QTest::newRow("out before closing") << "" << 13 << "Patient Time Out must not be the same or earlier than Closing Time."
                                            << "dtpTimeOut";
        // The setting concerns the date and time entry. The refusal names the operation date, so
        // that box is expected although the change was made to the date out.
        QTest::newRow("date in after date out") << "ORDisableDateTimeOperation" << 14 << "Operation Date must not be later than Date Out."
                                                << "dtpOp";
        QTest::newRow("specimen out before in") << "ORShowSpecimen" << 15
                                                << "Specimen out time must not be the same or earlier than Specimen in Time."
                                                << "dtpSpecimenOut";
        QTest::newRow("specimen before date in") << "ORShowSpecimen" << 16 << "Specimen In Date must not be earlier than Date In."
                                                 << "dateSpecimenIn";
        QTest::newRow("no diagnosis") << "ORRequireOperativeDiagnosis" << 17 << "Please provide Post-Operative Diagnosis."
                                      << "txtEntry_1";
        QTest::newRow("no category") << "ORRequireChartCategory" << 18 << "Please select category of procedure."
                                     << "cboCategory";
    }
    void saveRefusals()
    {
        // This local takes the name of the fixture's function, which is why the call below has to
        // be qualified.
        QFETCH(QString, setting);
        QFETCH(int, change);
        QFETCH(QString, message);
        QFETCH(QString, box);
        if (!setting.isEmpty())
            orfixture::setting(setting);
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        QWidget* w = chart.window();
        w->show();
        // Visibility and focus mean something only in a window that is really on the screen, so
        // the test waits for it before the save is tried.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        refuseSave(chart, ms, change, message);
        QCOMPARE(recordCount(), 0);
        QWidget* named = w->findChild<QWidget*>(box);
        QVERIFY2(named, qPrintable(box));
        // A box on a tab that is not in front counts as not visible, so this shows that the save
        // has turned to the right tab.
        QVERIFY(named->isVisible());
        // A date, time or list box takes the focus in its own edit line; a
        // box the settings lock (the times without their entry) takes none.
        QWidget* focus = w->focusWidget();
        if (named->isEnabled())
            QVERIFY2(focus && (focus == named || named->isAncestorOf(focus)), qPrintable(focus ? focus->objectName() : QString()));
    }

    // The save's code checks leave the shared code search checking typed
    // codes. A refusal among them, or a save past them, sets it back to
    // listing; a refusal after them (the scale code, a nurse, the room, a
    // time, a diagnosis) leaves it so. The anesthesia type and the AROD
    // button do not set it: after such a refusal a typed code is still
    // taken, but a text that is no code, or none, opens no list.
    void searchModeAfterRefusedSave_data()
    {
        // The expected list flag tells the two outcomes apart: true where the refusal came before
        // or during the code checks and listing works, false where it came after them.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("change"); // as in saveRefusals
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("list"); // the anesthesia box and the AROD button list afterwards
        // The same change 0 is refused here with the mode left on checking, because under this
        // setting the procedure's code is checked before the scale code.
        QTest::newRow("scale code, procedure checked first") << "ClinicalOperationWithNoPostCharge" << 0
                                                             << "Can't save blank PHIC Code and RVS. Please enter RVS." << false;
        QTest::newRow("surgeons") << "" << 2 << "Please provide the surgeons." << true;
        QTest::newRow("procedure") << "" << 5 << "Please provide operation procedure." << true;
        QTest::newRow("circulating nurse") << "" << 6 << "Please provide circulating nurses." << false;
        QTest::newRow("room") << "" << 8 << "Please provide OR room." << false;
        QTest::newRow("cutting time") << "" << 11 << "Cutting time must not be the same or earlier than Anesthesia Time." << false;
        QTest::newRow("diagnosis") << "ORRequireOperativeDiagnosis" << 17 << "Please provide Post-Operative Diagnosis." << false;
        QTest::newRow("category") << "ORRequireChartCategory" << 18 << "Please select category of procedure." << true;
    }
    void searchModeAfterRefusedSave()
    {
        QFETCH(QString, setting);
        QFETCH(int, change);
        QFETCH(QString, message);
        QFETCH(bool, list);
        if (!setting.isEmpty())
            orfixture::setting(setting);
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        refuseSave(chart, ms, change, message);
        QCOMPARE(recordCount(), 0);

        chart.txtAnesthesia->clear();
        // A list is scripted only where one should open. The other rows script nothing, so a list
        // opened there has no answer waiting.
        if (list)
            expectCodePick(ms, QStringLiteral("EA002"));
        QTest::keyClicks(chart.txtAnesthesia, QStringLiteral("spin"));
        pressEnter(chart.txtAnesthesia);
        ms.verifyDone();
        // Without the list the typed text stays in the box, in capitals as the box writes it.
        QCOMPARE(chart.txtAnesthesia->text(), list ? QStringLiteral("SPINAL ANESTHESIA") : QStringLiteral("SPIN"));

        chart.txtAnesthesia->clear();
        // A complete code is taken in both modes without a list, and the box then shows the item's
        // description instead of the code.
        QTest::keyClicks(chart.txtAnesthesia, QStringLiteral("ea002"));
        pressEnter(chart.txtAnesthesia);
        ms.verifyDone();
        QCOMPARE(chart.txtAnesthesia->text(), QStringLiteral("SPINAL ANESTHESIA"));

        // The frame is shown by hand so that the button can be clicked whatever the settings say.
        chart.fraAROD->show();
        if (list)
            expectCodePick(ms, QStringLiteral("D004"));
        chart.cmdAROD->click();
        ms.verifyDone();
        // The box is empty at this point, so with no list to choose from it has to stay empty.
        QCOMPARE(chart.txtAROD->text(), list ? QStringLiteral("D004") : QString());
    }

    // A record can only be opened for an admission the patient search finds;
    // otherwise the window says so and does not open.
    void openingFailsForUnknownAdmission()
    {
        MessageScript ms;
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
        // The fields are set directly instead of through openChart, because the window has to go
        // through Show, which loads it and reports the failure to the user.
        form<frmChart>().RecordNum = QStringLiteral("0");
        form<frmChart>().HospNum = kHospNum;
        form<frmChart>().IdNum = QStringLiteral("999999");
        form<frmChart>().Show(vbModal);
        ms.verifyDone();
        // Show returns once the message is answered, without leaving a half-loaded window behind.
        QVERIFY(!form<frmChart>().isLoaded());
    }

    // Right 36 belongs to the user who signs again, not to the logged-in one.
    void saveNeedsRight36OfRevalidatedUser()
    {
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        // NURSE02 has no right 36. All entries are valid, so the refusal can only come from the
        // right.
        signAs(ms, QStringLiteral("NURSE02"));
        ms.expect(QStringLiteral("Sorry, you don't have access to save clinical operation."), vbOK);
        chart.cmdOption(0)->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
        // Declining to sign again and answering No saves nothing.
        signAs(ms, QString());
        // An empty name in the script stands for a cancelled sign-in. The text of the question is
        // compared as it is, double blank and line break included.
        ms.expect(QStringLiteral("Entered operating procedure details  will not be saved! \r\n"
                                 "Are you sure you want to save this operating procedure details?"),
                  vbNo);
        chart.cmdOption(0)->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
    }

    // A failure after the row was written rolls everything back: no row,
    // the entries on screen, and the window still treats the record as new.
    void failedSaveLeavesNoRow()
    {
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        const ProcedureInfo real = *procedures::find(QStringLiteral("STATION..sp_Save_ORDiagnosis"));
        // Runs the real procedure first and fails afterwards, so the row has been written when the
        // error comes. Failing before the write would leave nothing to roll back and prove less.
        procedures::add(real.name, real.parameters, [real](Connection& c, QVariantList& a) -> RecordSet {
            real.body(c, a);
            throw DbError(QStringLiteral("disk full"));
        });
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("disk full"), vbOK);
        chart.cmdOption(0)->click();
        // Put back before the first check, since a failing check leaves the function at once and
        // the later tests would go on using the failing procedure.
        procedures::add(real.name, real.parameters, real.body);
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
        // Still "0": the window must not keep the number of a row that was rolled back, or the
        // next save would try to rewrite a row that is not there.
        QCOMPARE(chart.RecordNum, QStringLiteral("0"));
        QCOMPARE(chart.txtSurgeon(0)->text(), QStringLiteral("D001"));
        // The next save creates the row.
        save(chart, ms);
        ms.verifyDone();
        // One row after two attempts, so the first has left nothing and the second has created the
        // record anew.
        QCOMPARE(recordCount(), 1);
    }

    // A signature never lands on entries that were changed since the save,
    // and replacing a signed surgeon withdraws his signature with the save.
    void signingFollowsTheSavedRecord()
    {
        setting(QStringLiteral("ORShowSignature"));
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        save(chart, ms);
        chart.txtRemarks->setPlainText(QStringLiteral("changed"));
        // No sign-in is scripted before this message: unsaved changes are refused before anyone is
        // asked to sign.
        ms.expect(QStringLiteral("Please save the changes to this operation record before signing."), vbOK);
        chart.cmdSignature(0)->click();
        ms.verifyDone();
        save(chart, ms);
        signAs(ms, QStringLiteral("NURSE01"));
        // NURSE01 may save the record but is not the user linked to its surgeon. The check
        // compares the person with the role, not a general right.
        ms.expect(QStringLiteral("Sorry, you are not a valid signatory for surgeon."), vbOK);
        chart.cmdSignature(0)->click();
        signAs(ms, QStringLiteral("DOC01"));
        ms.expect(QStringLiteral("Successfully Saved!"), vbOK);
        chart.cmdSignature(0)->click();
        ms.verifyDone();

        // Replacing the signed surgeon: asked, then only the save clears it.
        ms.expect(QStringLiteral("Do you want to change the Surgeon?"), QStringLiteral("Clarification"), vbYesNo + vbQuestion, vbYes);
        // The question comes with Enter, when the new code is taken, and not with the change of
        // the text.
        chart.txtSurgeon(0)->setText(QStringLiteral("D004"));
        pressEnter(chart.txtSurgeon(0));
        ms.verifyDone();
        QVERIFY(!chart.isSigned(0));
        // The window already counts the signature as withdrawn while the table still has it. A
        // user who closes without saving leaves the signed record as it was.
        QCOMPARE(column(QStringLiteral("SurgeonSignID")).toString(), QStringLiteral("DOC01"));
        save(chart, ms);
        ms.verifyDone();
        // The save clears the signature and stores the new surgeon together, so D004 never stands
        // beside the signature of DOC01.
        QVERIFY(column(QStringLiteral("SurgeonSignID")).isNull());
        QCOMPARE(column(QStringLiteral("SurgeonID1")).toString(), QStringLiteral("D004"));
        // The withdrawal is logged under the user who signed for the save, not under the surgeon
        // whose signature is removed.
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserID FROM STATION..tbStationLogs WHERE Remarks = 'Edit Surgeon Signatory'")).toString(),
                 QStringLiteral("NURSE01"));
    }

    // Each write of the record is signed by who signed for it, though another
    // window's sign-in replaces the shared user between the OK and the write;
    // the signer is not the user logged in either.
    void signerOfEachWrite_data()
    {
        // The third column holds a whole query, since the signer is kept in the record for some
        // writes and in the station log for others.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("signer");
        QTest::addColumn<QString>("signedBy"); // the query that names who signed
        QTest::newRow("save") << "save"
                              << "NURSE02"
                              << "SELECT USERID FROM STATION..tbOrMasterFile";
        QTest::newRow("memorandum's save") << "memo"
                                           << "NURSE02"
                                           << "SELECT USERID FROM STATION..tbOrMasterFile";
        QTest::newRow("signature withdrawn by a save")
            << "withdraw"
            << "NURSE02"
            << "SELECT UserID FROM STATION..tbStationLogs WHERE Remarks = 'Edit Surgeon Signatory'";
        QTest::newRow("signature") << "sign"
                                   << "DOC01"
                                   << "SELECT SurgeonSignID FROM STATION..tbOrMasterFile";
        QTest::newRow("reset") << "reset"
                               << "NURSE02"
                               << "SELECT UserID FROM STATION..tbStationLogs WHERE Remarks LIKE 'RESET OR CHART: %'";
    }
    void signerOfEachWrite()
    {
        QFETCH(QString, action);
        QFETCH(QString, signer);
        QFETCH(QString, signedBy);
        setting(QStringLiteral("ORShowSignature"));
        // NURSE02 lacks the rights to save and to reset by default. They are granted here, 36 for
        // the save and 37 for the reset, so that the signer can differ from the user logged in.
        rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|25|36|37|"));
        MessageScript ms;
        if (action == QLatin1String("memo")) {
            setting(QStringLiteral("EnableSurgicalMemoForm"));
            gSettings->LoadParameters();
            frmSurgicalMemo& memo = openMemo(QStringLiteral("0"));
            fillMemo(memo);
            memo.txtOPerformed->setText(QStringLiteral("OR004"));
            // Another user takes the signer's place as soon as the sign-in is confirmed. A write
            // that reads the shared user afterwards would store that other name.
            scenario::signAsThenReplaced(ms, signer);
            ms.expect(kSaved, vbOK);
            QTest::mouseClick(memo.cmdOption(0), Qt::LeftButton);
        } else {
            frmChart& chart = openChart(QStringLiteral("0"));
            chart.txtOPerformed->setText(QStringLiteral("OR004"));
            fillRecord(chart, ms);
            if (action == QLatin1String("save")) {
                scenario::signAsThenReplaced(ms, signer);
                ms.expect(kSaved, vbOK);
                QTest::mouseClick(chart.cmdOption(0), Qt::LeftButton);
            } else {
                // The remaining actions need a saved record first. It is signed by NURSE01, so the
                // signer checked at the end cannot come from this save.
                save(chart, ms);
                ms.verifyDone();
                if (action == QLatin1String("withdraw")) {
                    // The surgeon's signature is written to the row directly, and the record is
                    // opened again so that the window knows it is signed.
                    db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET SurgeonSignID = 'DOC01', SurgeonDateSign = GETDATE()"));
                    chart.Unload();
                    frmChart& signedChart = openChart(chart.RecordNum);
                    ms.expect(QStringLiteral("Do you want to change the Surgeon?"), vbYes);
                    // Replacing the signed surgeon only marks the signature for removal; the log
                    // row checked below is written by the save that follows.
                    signedChart.txtSurgeon(0)->setText(QStringLiteral("D004"));
                    pressEnter(signedChart.txtSurgeon(0));
                    scenario::signAsThenReplaced(ms, signer);
                    ms.expect(kSaved, vbOK);
                    QTest::mouseClick(signedChart.cmdOption(0), Qt::LeftButton);
                } else if (action == QLatin1String("sign")) {
                    scenario::signAsThenReplaced(ms, signer);
                    ms.expect(QStringLiteral("Successfully Saved!"), vbOK);
                    QTest::mouseClick(chart.cmdSignature(0), Qt::LeftButton);
                } else {
                    ms.expect(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYes);
                    scenario::signAsThenReplaced(ms, signer);
                    ms.expect(QStringLiteral("Information successfully reset."), vbOK);
                    QTest::mouseClick(chart.cmdReset, Qt::LeftButton);
                }
            }
        }
        ms.verifyDone();
        // Each write is judged the same way: the query of the data row has to give the scripted
        // signer.
        QCOMPARE(db().scalar(signedBy).toString(), signer);
    }

    // Whether an other-revenue item of a section has a fixed rate, asked of
    // either record window: a look-up that fails is shown and answers no.
    void withClinicalOperationData_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("fixed");
        // Six cases for each of the two windows make twelve rows. addRow puts the window's name
        // into each title so that they stay distinct.
        for (bool memo : {false, true}) {
            const char* window = memo ? "memorandum" : "record";
            QTest::addRow("%s: fixed rate Y", window) << memo << "OR"
                                                      << "OR010" << false << true;
            QTest::addRow("%s: fixed rate N", window) << memo << "OR"
                                                      << "OR011" << false << false;
            QTest::addRow("%s: no fixed rate", window) << memo << "OR"
                                                       << "OR004" << false << false;
            // The item exists with a fixed rate, but under the section OR. The section has to be
            // part of the look-up for the answer to be no.
            QTest::addRow("%s: another section's item", window) << memo << "EA"
                                                                << "OR010" << false << false;
            // An apostrophe in the item must neither break the query nor show a message; such an
            // item is just not found.
            QTest::addRow("%s: an item with an apostrophe", window) << memo << "OR"
                                                                    << "OR'10" << false << false;
            QTest::addRow("%s: the look-up fails", window) << memo << "OR"
                                                           << "OR010" << true << false;
        }
    }
    void withClinicalOperationData()
    {
        QFETCH(bool, memo);
        QFETCH(QString, section);
        QFETCH(QString, item);
        QFETCH(bool, fails);
        QFETCH(bool, fixed);
        // OR010 and OR011 differ in their rate flag. OR004 is used for the case in which an item
        // has no flag set.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "FixRate) VALUES ('OR010', 'CIRCUMCISION', 'OR', 'PRC', 'Y'), ('OR011', 'TONSILLECTOMY', 'OR', 'PRC', 'N')"));
        ORRecordForm& window = memo ? static_cast<ORRecordForm&>(form<frmSurgicalMemo>()) : form<frmChart>();
        MessageScript ms;
        // Empty unless the row asks for a failure. It stands outside the branch so that the table
        // is still missing when the look-up below runs.
        std::optional<testdb::DroppedTable> gone;
        if (fails) {
            gone.emplace(QStringLiteral("BUILD_FILE..tbCoOtherRevenue"));
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        }
        // A failed look-up gives false after its message, the same answer as for an item without a
        // fixed rate.
        QCOMPARE(window.WithClinicalOperationData(section, item), fixed);
        ms.verifyDone();
    }

    // A click on a tab of the notes on the "Others" page picks that tab,
    // the first time and every time, whichever row the tab stands in.
    void notesTabPickedByItsClick()
    {
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        QWidget* w = chart.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The notes stand on the second page, whose tabs can be clicked only when that page is in
        // front.
        scenario::pickTab(chart.SSTab2, QStringLiteral("Others"));
        QCOMPARE(chart.SSTab2->currentIndex(), 1);
        QTabWidget* notes = chart.SSTab1;
        int picked = 0;
        // All eleven tabs in a mixed order, so that the picks jump back and forth instead of
        // always going to the next tab.
        for (int i : {7, 1, 10, 0, 8, 2, 9, 3, 6, 4, 5}) {
            if (!notes->isTabVisible(i))
                continue;
            scenario::pickTab(notes, notes->tabText(i));
            // The captions are compared, so a click that lands on a neighbouring tab shows up by
            // its name.
            QCOMPARE(notes->tabText(notes->currentIndex()), notes->tabText(i));
            ++picked;
        }
        // At least seven tabs have to be tried. Without this the test would pass even if nearly
        // all of them were hidden.
        QVERIFY(picked > 6); // the tabs stand in more than one row
        ms.verifyDone();
    }

    // On a screen lower than the record, the command buttons stay in the
    // window below the scrolling page, also after a signature made the page
    // taller, and answer a click where they stand.
    void commandButtonsStayInSightAfterSigning()
    {
        setting(QStringLiteral("ORShowSignature"));
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        chart.txtOPerformed->setText(QStringLiteral("OR004"));
        fillRecord(chart, ms);
        save(chart, ms);
        ms.verifyDone();
        QWidget* w = chart.window();
        w->show();
        // Only the height is cut, to 560, so the page has to scroll while the width stays as
        // designed.
        w->resize(w->width(), 560);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        signAs(ms, QStringLiteral("DOC01"));
        ms.expect(QStringLiteral("Successfully Saved!"), vbOK);
        // Pressed through the window by its object name, not by calling click on the button as
        // other tests do.
        ui::press(w, QStringLiteral("cmdSignature_0"));
        ms.verifyDone();
        QVERIFY(chart.isSigned(0));
        // Lets the new layout take effect before any position is measured.
        QCoreApplication::processEvents();

        for (const char* name : {"cmdOption_0", "cmdOption_1", "cmdOption_2", "cmdOption_3"}) {
            auto* b = ui::control<QPushButton>(w, QString::fromLatin1(name));
            if (b->isHidden()) // not offered for this record
                continue;
            // The button's rectangle is moved into window coordinates and has to lie wholly
            // inside. That alone would not notice a button covered or clipped by the scrolling
            // page, so the next check wants its visible part to be the whole button.
            QVERIFY2(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())), name);
            QVERIFY2(b->visibleRegion().boundingRect() == b->rect(), name);
        }
        // The message proves that the press reached the print button: only the surgeon has signed,
        // so printing is refused for the anesthesiologist.
        ms.expect(QStringLiteral("Anesthesiologist Signature is Required"), QStringLiteral("Notification"), vbInformation, vbOK);
        ui::press(w, QStringLiteral("cmdOption_2"));
        ms.verifyDone();
    }

    // Code boxes pick from the code search's lists: the anesthesia type takes
    // the item's description, the AROD doctor's name starts with a blank, a
    // cancelled list changes nothing.
    void codePicks()
    {
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        // Scripts one choice from the code search. It looks for the text in every column, so a row
        // can be named by its code or by its description. If no cell matches, the current row is
        // selected and the check after the pick fails.
        auto pickRow = [&ms](const QString& text) {
            ms.expectModal(QStringLiteral("frmCodeSearch"), [text](QDialog* dlg) {
                auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
                for (int r = 1; grid && r < grid->Rows(); ++r)
                    for (int c = 0; c < grid->Cols(); ++c)
                        if (grid->TextMatrix(r, c) == text)
                            grid->setRow(r);
                dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
                return int(QDialog::Accepted);
            });
        };
        pickRow(QStringLiteral("SPINAL ANESTHESIA"));
        QTest::keyClicks(chart.txtAnesthesia, QStringLiteral("spin"));
        pressEnter(chart.txtAnesthesia);
        ms.verifyDone();
        QCOMPARE(chart.txtAnesthesia->text(), QStringLiteral("SPINAL ANESTHESIA"));

        // Closing the list without a choice must leave the typed text and bring no name.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            dlg->reject();
            return int(QDialog::Rejected);
        });
        chart.txtSurgeon(1)->setText(QStringLiteral("ZZ"));
        pressEnter(chart.txtSurgeon(1));
        ms.verifyDone();
        // The text stays although no doctor has this code; it is for the save to refuse it.
        QCOMPARE(chart.txtSurgeon(1)->text(), QStringLiteral("ZZ"));
        QVERIFY(chart.lblInfo(1)->text().isEmpty());

        pickRow(QStringLiteral("D004"));
        chart.fraAROD->show();
        chart.cmdAROD->click();
        ms.verifyDone();
        QCOMPARE(chart.txtAROD->text(), QStringLiteral("D004"));
        QCOMPARE(chart.lblInfo(8)->text(), QStringLiteral(" SANTOS, LIZA"));

        // The staff picker closed without a choice empties the nurse box.
        chart.txtSNurse(1)->setText(QStringLiteral("NURSE02"));
        // Unlike the cancelled code search, leaving the staff picker clears the box, so the nurse
        // set before is gone together with the name.
        ms.expectModal([](QDialog*) {
            form<frmStaff>().cmdExit->click();
            return 0;
        });
        pressEnter(chart.txtSNurse(1));
        ms.verifyDone();
        QVERIFY(chart.txtSNurse(1)->text().isEmpty());
        QVERIFY(chart.lblInfo(4)->text().isEmpty());
    }

    // For the clients that use the scale's own list, Enter in the code box
    // opens it even for a code the tables know.
    void scaleListForClient()
    {
        hospital(QStringLiteral("ZEP"));
        // The scale object belongs to this function, and the global only points to it for as long
        // as the test needs it.
        clsRVS rvs;
        gRVS = &rvs;
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        // The list has to open although 44950 is a code that the tables know and that would
        // otherwise be filled in without one.
        ms.expectModal(QStringLiteral("frmRVSList"), [](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdRVS"));
            grid->setRow(1);
            dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
            return int(QDialog::Accepted);
        });
        chart.txtPhicCode->setText(QStringLiteral("44950"));
        pressEnter(chart.txtPhicCode);
        ms.verifyDone();
        // Cleared before the comparisons, because a failing one returns at once and would leave
        // the global pointing to a destroyed object.
        gRVS = nullptr;
        QCOMPARE(chart.txtPhicCode->text(), QStringLiteral("44950"));
        // The ending "(SCALE)" exists only in the scale's own list, so it shows that the
        // description came from there and not from the tables.
        QCOMPARE(chart.txtRVSDescription->text(), QStringLiteral("APPENDECTOMY (SCALE)"));
        QCOMPARE(chart.lblInfo(15)->text(), QStringLiteral("80"));
    }

    // An empty description or unit means that nothing was found.
    void rvsLookups_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("unit");
        QTest::newRow("insurer's description wins") << "44950"
                                                    << "APPENDECTOMY"
                                                    << "80";
        QTest::newRow("scale only") << "99999"
                                    << "UNLISTED PROCEDURE"
                                    << "10";
        // The units come from the other table, so a procedure listed without them there has a
        // description but an empty unit.
        QTest::newRow("procedure without units") << "59400"
                                                 << "ROUTINE OBSTETRIC CARE"
                                                 << "";
        QTest::newRow("unknown") << "00000"
                                 << ""
                                 << "";
        // Put into the query as text, this code would turn the condition into one that is true for
        // every row. Passed as a value it is just an unknown code and finds nothing.
        QTest::newRow("apostrophe stays a value") << "4' OR '1'='1"
                                                  << ""
                                                  << "";
    }
    void rvsLookups()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, unit);
        // 99999 is put only into the scale table and 59400 only into the insurer's procedures, so
        // each row tests one source alone. Both descriptions are stored in mixed letters, and the
        // look-up has to return capitals.
        db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDRVS (NODE_KEY, DESCRIPTION, UNIT) VALUES ('99999', 'Unlisted procedure', '10')"));
        db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMED_PROCEDURES (RVSCODE, DESCRIPTION) VALUES ('59400', 'Routine obstetric care')"));
        QCOMPARE(Get_RVSDescription(code), description);
        QCOMPARE(Get_RVSUnit(code), unit);
    }

    // A code the tables do not know opens the picker on it; the chosen code,
    // description and units come back into the record window.
    void unknownCodeOpensPicker()
    {
        // A second procedure that contains the search text, so the picker has two rows and the
        // choice of the second one can be told from the default.
        db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMED_PROCEDURES (RVSCODE, DESCRIPTION) VALUES ('44955', 'Appendectomy, with abscess')"));
        MessageScript ms;
        frmChart& chart = openChart(QStringLiteral("0"));
        ms.expectModal([](QDialog*) {
            frmPHICRVS& picker = form<frmPHICRVS>();
            [&] {
                // The text typed into the record window arrives in the picker as its search key
                // and is applied before the user does anything.
                QCOMPARE(picker.txtKey->text(), QStringLiteral("APPEND"));
                QCOMPARE(picker.mshflexEntry->TextMatrix(1, 1), QStringLiteral("44950"));
                QCOMPARE(picker.mshflexEntry->TextMatrix(2, 2), QStringLiteral("APPENDECTOMY, WITH ABSCESS"));
            }();
            picker.mshflexEntry->setRow(2);
            picker.cmdSelect->click();
            return 1;
        });
        QTest::keyClicks(chart.txtPhicCode, QStringLiteral("append"));
        pressEnter(chart.txtPhicCode);
        ms.verifyDone();
        QCOMPARE(chart.txtPhicCode->text(), QStringLiteral("44955"));
        QCOMPARE(chart.txtRVSDescription->text(), QStringLiteral("APPENDECTOMY, WITH ABSCESS"));
        // 44955 is in the procedures but has no units in the scale, so the label has to be empty
        // instead of keeping an older number.
        QVERIFY(chart.lblInfo(15)->text().isEmpty());
        // Any key empties the description until Enter confirms again.
        QTest::keyClick(chart.txtPhicCode, Qt::Key_Backspace);
        // With the description gone, the window cannot show a text that belongs to the code before
        // the change.
        QVERIFY(chart.txtRVSDescription->text().isEmpty());
    }
};

QTEST_MAIN(TestRecord)
#include "test_record.moc"
