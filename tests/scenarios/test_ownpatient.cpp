// A window saves for the patient it shows. A nurse or clerk opens a
// window on one patient (A, admitted), leaves it open, picks another
// patient (B, an out-patient) in the patient list, opens B's chart and B's
// Post Charges, then comes back to A's window and saves it with its own
// buttons: every row the save stores is A's, as A's type of patient, and B
// gets nothing; where the save asks for the requesting doctor, it proposes
// A's attending doctor. Post Charges itself, which B's would take over, is
// left open on A while B's chart opens.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testgroup.h"

#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "entry/chargedialogs.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "receivables/frmRecievable.h"
#include "shared/frmRequestingDoctor.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

const QString kNotification = QStringLiteral("Notification");
// B: an out-patient visit, listed under "Out Patient".
const QString kOther = QStringLiteral("FAJARDO, LIGAYA");

// The values pass through the test table as int and are cast back for requestEntry. Each one has a
// data row and a case in savesForThePatientItShows, so a new window needs both, and its switch if
// it has one.
enum Window {
    PostCharges,
    CashAssessment,
    ClinicalAssessment,
    Receivable,
    SupplyEntry,
    PharmacyEntry,
    PharmacyEntryWithDosage,
    PharmacyEntryWithRouting,
    Transcription,
    OperationRecord,
    SurgicalMemorandum,
    DischargeOrder,
    CaseRateOrder
};

// Finds B's visit by surname through the hospital number that both tables share. It is trimmed
// because it is compared with trimmed admission numbers; the caller stops the test when it is
// empty.
QString visitOf(const QString& lastName)
{
    return scenario::scalar(QStringLiteral("SELECT O.IdNum FROM PATIENT_DATA..tbOutPatient O JOIN PATIENT_DATA..tbMaster M "
                                           "ON M.HospNum = O.HospNum WHERE M.LastName = ?"),
                            {lastName})
        .toString()
        .trimmed();
}

// The rows of `table` of one admission number, and those of them stored as
// an in-patient's (all of them where the table keeps no patient type).
int rowsOf(const QString& table, const QString& idNum, bool typed, bool asInPatient = false)
{
    // The table name is put into the text, as a parameter cannot stand for a table; the admission
    // number is bound.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = ?").arg(table);
    // For a table without a patient type the filter is left out, so both counts are the same and
    // the in-patient comparison at the end of the test holds by itself.
    if (typed && asInPatient)
        sql += QStringLiteral(" AND PatientType = 'I'");
    return scenario::count(sql, {idNum});
}

// Types into the cell editor that stands in `dialog` and presses Enter.
void typeCell(QWidget* dialog, const QString& text)
{
    // The editor is looked up again for every cell within the given dialog, so an editor of
    // another open window is not typed into.
    auto* box = ui::control<QLineEdit>(dialog, QStringLiteral("txtEntry"));
    // On failure this leaves typeCell only; typeRequestLine reads the failure flag to stop the
    // line.
    QVERIFY2(box && box->isVisible(), qPrintable(text));
    // Selecting the old text makes the typed keys replace it instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    // Lets events still queued after Enter run, so that the caller reads the editor's new row and
    // column.
    QCoreApplication::processEvents();
}

// One line of a request entry, cell by cell as its editor asks for them,
// until the editor moves to the next line.
void typeRequestLine(QWidget* dialog, CellEditor* editor, const std::function<QString(int col)>& cellText)
{
    // The row and column are read afresh on each pass because Enter decides which cell comes next.
    // The limit of ten cells ends the loop when the editor never leaves row 1.
    for (int guard = 0; guard < 10 && editor->isEditing() && editor->row() == 1; ++guard) {
        const int col = editor->col();
        typeCell(dialog, cellText(col));
        if (QTest::currentTestFailed())
            return;
    }
}

// Types the given cells in order, whatever column the editor stands in, so the list must follow
// the order of the window's own prompts: department, item, quantity.
void typeChargeLine(CellEditor* editor, FlexGrid* grid, const QStringList& cells)
{
    for (const QString& cell : cells)
        scenario::enterInCell(editor, cell);
    // A line that goes on to its price takes the price as looked up.
    for (int guard = 0; guard < 3 && editor->isEditing() && editor->row() == 1 && editor->col() != chgDept; ++guard)
        scenario::enterInCell(editor, grid->TextMatrix(1, editor->col()));
}

// The request entry of a row.
RequestEntryForm& requestEntry(Window window)
{
    // Meant for the five request entries only: the default answers for the plain pharmacy entry,
    // but would also take any other value without complaint.
    switch (window) {
    case SupplyEntry:
        return form<frmCSREntry>();
    case PharmacyEntryWithDosage:
        return form<frmPHEntrywithDosage>();
    case PharmacyEntryWithRouting:
        return form<frmPHEntrywithRouting>();
    case Transcription:
        return form<frmTranscription>();
    default:
        return form<frmPHEntry>();
    }
}

// Takes the proposed requesting doctor, which must be A's attending doctor
// (B's chart, opened since, proposes B's).
void pressRequestingDoctorOK(MessageScript& ms, const QString& attending)
{
    // This only registers the handler; it runs later, during the save. The code is therefore
    // captured by value, as the parameter is gone by then.
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [attending](QDialog* d) {
        frmRequestingDoctor& doctor = form<frmRequestingDoctor>();
        const QString proposed = doctor.txtRequestingDoctor[1]->text().trimmed();
        // The failure is recorded with qFail because the handler has to return a value. It does
        // not stop there: OK is still pressed, so the modal window closes and the save can end.
        if (proposed != attending)
            QTest::qFail(qPrintable(QStringLiteral("proposed %1, not A's attending doctor %2").arg(proposed, attending)), __FILE__,
                         __LINE__);
        QTest::mouseClick(doctor.cmdOK.data(), Qt::LeftButton);
        return d->result();
    });
}

// NURSE01 at the operating room's 1366x768 screen, where the whole
// toolbar shows.
void onOperatingRoomScreen(scenario::Workstation& ws, const QString& user)
{
    ws.logInOnTheScreen(user);
}

} // namespace

// Each row opens a window on A, fills it in, opens B's chart through otherPatient, then saves A's
// window. The result is judged by row counts in the table the window saves to, taken before and
// after, for both patients.
class TestOwnPatient : public QObject {
    Q_OBJECT

private slots:
    // The hospital is made once and shared by all rows, so what one row stores is still there for
    // the next. This is why the test compares counts instead of expecting fixed numbers.
    void initTestCase() { scenario::makeDemoHospital(); }
    // CTest runs the program in groups (tests/CMakeLists.txt).
    void init()
    {
        // A skip raised in init() keeps the test function from running for that data row.
        if (!testgroup::takes(testgroup::ofCurrentTest()))
            QSKIP("another group of this program runs it");
    }

    void savesForThePatientItShows_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("patient"); // A
        QTest::addColumn<QString>("table"); // where the save stores A's rows
        // When false, rows are counted without regard to the patient type.
        QTest::addColumn<bool>("typed"); // the table keeps the patient type
        // Chooses the check at the end: new rows must appear for A, or else all of A's rows must
        // be an in-patient's.
        QTest::addColumn<bool>("adds"); // the save adds rows (else it updates A's)
        QTest::newRow("Post Charges") << int(PostCharges) << "BILLING01"
                                      << "DELA CRUZ, JUAN"
                                      << "STATION..tbNurseLogBook" << true << true;
        // The assessment table is counted without a patient type, so this row proves whose lines
        // they are but not the type they were stored under.
        QTest::newRow("cash assessment") << int(CashAssessment) << "BILLING01"
                                         << "REYES, MARIA CRISTINA"
                                         << "BILLING..tbCashAssessment" << false
                                         << true;
        QTest::newRow("clinical assessment") << int(ClinicalAssessment) << "NURSE01"
                                             << "DE LEON, CORAZON"
                                             << "BILLING..tbCashAssessment" << false << true;
        QTest::newRow("receivable") << int(Receivable) << "BILLING01"
                                    << "VILLANUEVA, ROSARIO"
                                    << "STATION..tbNurseLogBook" << true << true;
        QTest::newRow("supply entry") << int(SupplyEntry) << "NURSE01"
                                      << "MERCADO, FERDINAND"
                                      << "STATION..tbNurseCommunicationFile" << true
                                      << true;
        // Same patient and table as the supply entry above. Rows stored by that one are part of
        // this row's starting count.
        QTest::newRow("pharmacy entry") << int(PharmacyEntry) << "NURSE01"
                                        << "MERCADO, FERDINAND"
                                        << "STATION..tbNurseCommunicationFile"
                                        << true << true;
        QTest::newRow("pharmacy entry with dosage")
            << int(PharmacyEntryWithDosage) << "NURSE01"
            << "CASTILLO, EDGARDO"
            << "STATION..tbNurseCommunicationFile" << true << true;
        QTest::newRow("pharmacy entry with routing")
            << int(PharmacyEntryWithRouting) << "NURSE01"
            << "BAUTISTA, ROGELIO"
            << "STATION..tbNurseCommunicationFile" << true << true;
        QTest::newRow("transcription") << int(Transcription) << "NURSE01"
                                       << "MERCADO, FERDINAND"
                                       << "STATION..tbNurseTranscriptionNotes"
                                       << true << true;
        // The save rewrites a record that A already has, so an unchanged number of rows is not a
        // failure here.
        QTest::newRow("operation record") << int(OperationRecord) << "NURSE01"
                                          << "DELA CRUZ, JUAN"
                                          << "STATION..tbOrMasterFile" << true
                                          << false;
        QTest::newRow("surgical memorandum") << int(SurgicalMemorandum) << "NURSE01"
                                             << "DELA CRUZ, JUAN"
                                             << "STATION..tbOrMasterFile"
                                             << true << false;
        QTest::newRow("discharge order") << int(DischargeOrder) << "NURSE01"
                                         << "DOMINGO, ARNEL"
                                         << "STATION..tbNurseDischargeNotice"
                                         << true << true;
        QTest::newRow("case-rate discharge order") << int(CaseRateOrder) << "NURSE01"
                                                   << "SALAZAR, BENJAMIN"
                                                   << "STATION..tbNurseDischargeNotice" << true << true;
    }
    void savesForThePatientItShows()
    {
        QFETCH(int, window);
        QFETCH(QString, user);
        QFETCH(QString, patient);
        QFETCH(QString, table);
        QFETCH(bool, typed);
        QFETCH(bool, adds);
        // Splits the listed name at the comma: "DELA CRUZ, JUAN" gives the surname "DELA CRUZ" and
        // the first name "JUAN".
        const QString idNum = scenario::admissionOf(patient.section(QLatin1Char(','), 0, 0).trimmed(),
                                                    patient.section(QLatin1Char(','), 1).trimmed());
        const QString otherId = visitOf(kOther.section(QLatin1Char(','), 0, 0));
        // An empty number would match no patient's rows and make the counts below meaningless, so
        // the test stops here.
        QVERIFY(!idNum.isEmpty() && !otherId.isEmpty());
        // Read straight from A's admission, so the doctor proposed by the window is checked
        // against the database and not against another window.
        const QString attending =
            scenario::scalar(QStringLiteral("SELECT AttendingDr1 FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}).toString().trimmed();

        // The windows' switches as each row needs them.
        const auto on = [](bool yes) { return yes ? QStringLiteral("1") : QStringLiteral("0"); };
        // Every switch is written for every row, on or off. The hospital is shared, and a switch
        // left on by an earlier row could bring up a different window from the one the row
        // expects.
        scenario::setSwitch(QStringLiteral("NurseShowDosage"), on(window == PharmacyEntryWithDosage));
        scenario::setSwitch(QStringLiteral("NurseShowRoute"), on(window == PharmacyEntryWithRouting));
        scenario::setSwitch(QStringLiteral("EnableSurgicalMemoForm"), on(window == SurgicalMemorandum));
        scenario::setSwitch(QStringLiteral("ORCaseRateOrder"), on(window == CaseRateOrder));
        scenario::setSwitch(QStringLiteral("HBPSFeeGrids"), on(false));

        // The starting counts are taken before any window opens, so that everything the user does
        // falls between the two readings.
        const int before = rowsOf(table, idNum, typed);
        const int beforeAsInPatient = rowsOf(table, idNum, typed, true);
        // B's count is needed as well: it need not be zero, it must only stay the same.
        const int otherBefore = rowsOf(table, otherId, typed);

        scenario::Workstation ws;
        onOperatingRoomScreen(ws, user);
        MessageScript ms;

        // B's chart from the patient list, and (but for the Post Charges
        // row) B's Post Charges, while A's window stays open.
        const auto otherPatient = [&] {
            // B is listed under another type of patient than A, so the list is switched before the
            // name is looked for.
            QTest::mouseClick(form<frmSearch>().optPatientType1.data(), Qt::LeftButton);
            ws.openChart(kOther);
            frmFinal& chart = form<frmFinal>();
            // The same chart form served A, so being loaded is not enough: the wait of up to 5
            // seconds also asks for B's admission number.
            QVERIFY2(QTest::qWaitFor([&] { return chart.isLoaded() && chart.AdmissionNumber().trimmed() == otherId; }, 5000),
                     qPrintable(chart.AdmissionNumber()));
            if (window != PostCharges) {
                // Opening B's Post Charges makes B the patient of the last charge screen opened,
                // which a save that takes its patient from there would pick up.
                QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
                QCOMPARE(form<frmCharge>().Patient().txtId.trimmed(), otherId);
            }
        };

        // A's chart, as the user opens it from the patient list.
        const auto chartOfA = [&]() -> frmFinal& {
            ws.openChart(patient);
            frmFinal& chart = form<frmFinal>();
            // The lambda must return a chart, so a timeout is recorded with qFail and the case
            // goes on; the failure flag stops the test before the final counts.
            if (!QTest::qWaitFor([&] { return chart.isLoaded() && chart.AdmissionNumber().trimmed() == idNum; }, 5000))
                QTest::qFail("A's chart did not open", __FILE__, __LINE__);
            return chart;
        };

        // The cases share one order: open the window on A, type into it, call otherPatient, script
        // the answers to the save, press the window's own button. Modal windows do all of this
        // inside their handler.
        switch (window) {
        case PostCharges: {
            frmFinal& chart = chartOfA();
            QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
            frmCharge& f = form<frmCharge>();
            QCOMPARE(f.Patient().txtId.trimmed(), idNum);
            // Allowed, not expected: the line may be typed with or without this question coming
            // up.
            ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
            typeChargeLine(f.Editor(), f.mshflexEntry, {QStringLiteral("OR"), QStringLiteral("OR003"), QStringLiteral("1")});
            // Settles the script of the typing before B's chart is opened, so a question left over
            // from the line is not mistaken for one of the save.
            ms.verifyDone();
            otherPatient();
            ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
            scenario::signAs(ms, user);
            // B's chart was opened last, so this is where a proposal taken from the current chart
            // instead of the window's patient shows.
            pressRequestingDoctorOK(ms, attending);
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            break;
        }
        case CashAssessment: {
            frmFinal& chart = chartOfA();
            QTest::mouseClick(chart.cmdNextPatient(7), Qt::LeftButton);
            ms.verifyDone();
            AssessmentWindow& w = form<frmCashAssessment>();
            QCOMPARE(w.Patient().txtId.trimmed(), idNum);
            ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
            typeChargeLine(w.Editor(), w.mshflexEntry, {QStringLiteral("OR"), QStringLiteral("OR003"), QStringLiteral("1")});
            otherPatient();
            ms.allowContaining(QStringLiteral("Do you want to"), vbYes);
            scenario::signAs(ms, user);
            pressRequestingDoctorOK(ms, attending);
            QTest::mouseClick(w.Command1(0), Qt::LeftButton);
            break;
        }
        case ClinicalAssessment: {
            frmFinal& chart = chartOfA();
            // This assessment is modal, so B's chart has to be opened from within its handler,
            // while the window is still up.
            ms.expectModal(QStringLiteral("frmAssessmentClinical"), [&](QDialog*) {
                AssessmentWindow& w = form<frmAssessmentClinical>();
                // A void lambda for the QCOMPARE. When the patient is wrong it skips the typing
                // and B's chart, and the handler still goes on to return its value.
                [&] {
                    QCOMPARE(w.Patient().txtId.trimmed(), idNum);
                    ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
                    typeChargeLine(w.Editor(), w.mshflexEntry, {QStringLiteral("PH"), QStringLiteral("PH002"), QStringLiteral("2")});
                    otherPatient();
                }();
                scenario::signAs(ms, user);
                // The medication sheet that follows this save is closed at once; its contents play
                // no part in the test.
                ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
                QTest::mouseClick(w.Command1(0), Qt::LeftButton);
                return 0;
            });
            QTest::mouseClick(chart.cmdNextPatient(9), Qt::LeftButton);
            break;
        }
        case Receivable: {
            // This window is opened from the menu and picks its patient in its own look-up, not
            // through a chart.
            ws.choose(QStringLiteral("mnuRecvbles"));
            QWidget* w = ws.window(QStringLiteral("frmRecievable"));
            QVERIFY(w);
            frmRecievable& f = form<frmRecievable>();
            scenario::pickReceivable(ms, patient.section(QLatin1Char(','), 0, 0), patient);
            ui::press(w, QStringLiteral("Command1_3"));
            ms.verifyDone();
            QCOMPARE(f.Patient().txtId.trimmed(), idNum);
            // Clicking the department cell of the first line puts the editor there, where
            // typeChargeLine expects to begin.
            scenario::clickCell(f.mshflexEntry, 1, chgDept);
            typeChargeLine(f.Editor(), f.mshflexEntry, {QStringLiteral("OR"), QStringLiteral("OR003"), QStringLiteral("1")});
            ms.verifyDone();
            otherPatient();
            ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charge(s)?"), vbYes);
            scenario::signAs(ms, user);
            ui::press(w, QStringLiteral("Command1_0"));
            break;
        }
        case SupplyEntry:
        case PharmacyEntry:
        case PharmacyEntryWithDosage:
        case PharmacyEntryWithRouting:
        case Transcription: {
            frmFinal& chart = chartOfA();
            const bool supply = window == SupplyEntry;
            // The dialog name has to agree with the form that requestEntry returns for the same
            // window, since the handler types into that form.
            const QString entry = supply             ? QStringLiteral("frmCSREntry")
                : window == PharmacyEntryWithDosage  ? QStringLiteral("frmPHEntrywithDosage")
                : window == PharmacyEntryWithRouting ? QStringLiteral("frmPHEntrywithRouting")
                : window == Transcription            ? QStringLiteral("frmTranscription")
                                                     : QStringLiteral("frmPHEntry");
            ms.allowContaining(QStringLiteral("The Drug you are requesting is"), vbOK);
            // Two modal windows are nested: the request menu, and the entry opened from it. The
            // entry's handler is registered while the menu is up, before the button that opens the
            // entry is pressed.
            ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog* menu) {
                ms.expectModal(entry, [&](QDialog* dlg) {
                    CellEditor* editor = nullptr;
                    std::function<QString(int)> cellText;
                    RequestEntryForm& shown = requestEntry(Window(window));
                    // The pharmacy entries tell where their columns are, so their cells are
                    // answered by column, in whatever order the editor visits them. The other
                    // entries are answered in a fixed order.
                    if (auto* ph = qobject_cast<PharmacyEntryForm*>(&shown)) {
                        editor = ph->Editor();
                        const PharmacyEntryForm::Columns C = ph->columns();
                        // The column positions are captured by value because the local copy ends
                        // with this block, before typeRequestLine calls the function.
                        cellText = [C, ph](int col) {
                            if (col == C.code)
                                return QStringLiteral("cefazolin");
                            if (col == C.dosage)
                                return QStringLiteral("PRN");
                            if (col == C.dose)
                                return QStringLiteral("1 g iv");
                            if (col == C.qty)
                                return QStringLiteral("2");
                            if (col == C.remarks)
                                return QStringLiteral("for surgery");
                            if (col == C.stat)
                                return QStringLiteral("N");
                            // A column with no answer of its own keeps its text: it is typed back
                            // as the grid shows it.
                            return ph->mshflexEntry->TextMatrix(1, col);
                        };
                    } else {
                        RequestEntryForm* form = &shown;
                        editor = form->Editor();
                        // The answers follow the order of the editor's cells: four for supplies,
                        // five for a transcription. A cell added to either entry shifts all that
                        // come after it.
                        const QStringList cells = supply ? QStringList{QStringLiteral("surgical gloves"), QStringLiteral("3"),
                                                                       QStringLiteral("size 7"), QStringLiteral("N")}
                                                         : QStringList{QStringLiteral("cefazolin"), QStringLiteral("PRN"), QStringLiteral("2"),
                                                                       QStringLiteral("for surgery"), QStringLiteral("N")};
                        // The position is shared through a pointer because a std::function can be
                        // copied, and all copies must move on together. It also lets the lambda
                        // advance it without being mutable.
                        auto next = std::make_shared<int>(0);
                        cellText = [cells, next, form](int col) {
                            // Once the answers are used up, further cells are accepted with the
                            // text they already have.
                            return *next < cells.size() ? cells.at((*next)++) : form->mshflexEntry->TextMatrix(1, col);
                        };
                    }
                    [&] {
                        typeRequestLine(dlg, editor, cellText);
                        otherPatient();
                    }();
                    // A transcription is confirmed by a notice alone; the other entries ask for
                    // the doctor and a signature and then show the medication sheet.
                    if (window == Transcription) {
                        ms.expect(QStringLiteral("Transcription successfully saved."), kNotification, vbInformation, vbOK);
                    } else {
                        pressRequestingDoctorOK(ms, attending);
                        scenario::signAs(ms, user);
                        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return int(QDialog::Rejected); });
                    }
                    // Pressed only after the whole script is in place, since the save's windows
                    // come up during this press.
                    ui::press(dlg, QStringLiteral("cmdMedOption_0"));
                    return dlg->result();
                });
                if (window == Transcription)
                    // The menu's transcription button, which the department
                    // keeps hidden, opens it.
                    form<frmPharmacyRequest>().cmdRequest_Click(0);
                else
                    ui::press(menu, QStringLiteral("cmdRequest_1"));
                // The menu is unloaded once the entry has returned, so that the click on the
                // chart's button can come back.
                form<frmPharmacyRequest>().Unload();
                return int(QDialog::Rejected);
            });
            // The chart has one button for supplies and another for the pharmacy; either brings up
            // the request menu expected above.
            QTest::mouseClick(chart.cmdNextPatient(supply ? 2 : 1), Qt::LeftButton);
            break;
        }
        case OperationRecord:
        case SurgicalMemorandum: {
            // The operation record is reached from the patient picked in the list, without opening
            // A's chart first.
            ws.pickPatient(patient);
            const QString record = window == SurgicalMemorandum ? QStringLiteral("frmSurgicalMemo") : QStringLiteral("frmChart");
            // otherPatient is handed over as a callback instead of being called here, as the
            // helper does both the opening and the saving of the record.
            scenario::saveOperationRecordFromIndex(ws, ms, record, user, otherPatient);
            break;
        }
        case DischargeOrder:
        case CaseRateOrder: {
            frmFinal& chart = chartOfA();
            const bool caseRate = window == CaseRateOrder;
            // Both orders open from the same chart button; the ORCaseRateOrder switch set above
            // goes with the dialog expected here.
            ms.expectModal(caseRate ? QStringLiteral("frmHBPSCaseRate") : QStringLiteral("frmHBPS"), [&](QDialog* d) {
                // The order is put on screen before B's chart is opened, so it really is an open
                // window on A at that moment.
                d->show();
                otherPatient();
                ui::typeInto(d, QStringLiteral("txtMedicalFees"), QStringLiteral("DR ALVAREZ 5000"));
                scenario::signAs(ms, user);
                // The message is expected for the case-rate order only; rejecting it lets the save
                // return.
                if (caseRate)
                    ms.expectModal(QStringLiteral("frmCustomMessage"), [](QDialog* m) {
                        m->reject();
                        return 0;
                    });
                // The case-rate order's Save; the other order is sent.
                ui::press(d, caseRate ? QStringLiteral("Command1_0") : QStringLiteral("Command1_1"));
                // If the order is still on screen after the button, it is closed here so that the
                // modal call can end.
                if (d->isVisible())
                    d->reject();
                return 0;
            });
            ui::press(chart.window(), QStringLiteral("cmdNextPatient_6"));
            break;
        }
        }
        ms.verifyDone();
        // Failures inside handlers and lambdas only set the flag. Stopping here keeps them from
        // being followed by count errors that merely result from them.
        if (QTest::currentTestFailed())
            return;

        // Every row the save stored is A's, as an in-patient's; B has none.
        const int added = rowsOf(table, idNum, typed) - before;
        if (adds) {
            // Guards the next comparison, which would also hold with zero rows on both sides.
            QVERIFY2(added > 0, "the save stored nothing for A");
            // If the save adds two rows for A, the in-patient count must also grow by two; a row
            // stored under another type would leave it at one.
            QCOMPARE(rowsOf(table, idNum, typed, true) - beforeAsInPatient, added);
        } else { // the save rewrote A's record
            // Looks at all of A's rows in the table, not just the rewritten one, so none may carry
            // another patient type.
            QCOMPARE(rowsOf(table, idNum, typed, true), rowsOf(table, idNum, typed));
        }
        // Checked for rows that add and rows that update alike: nothing may have been stored under
        // B's number.
        QCOMPARE(rowsOf(table, otherId, typed), otherBefore);
    }
};

QTEST_MAIN(TestOwnPatient)
#include "test_ownpatient.moc"
