// The discharge instruction sheet with its home care plan: opened from the
// chart on the chart's patient, the sheet saved as a draft and then saved
// and printed, the plan started from a station template and saved and
// printed, the follow-up doctor picked, and the refusals.
#include "orders/orders_fixture.h"

#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmSearchHCP.h"
#include "discharge/modDischarge.h"
#include "platform/db/clock.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmReportViewer.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/press.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace ordersfixture;

namespace {

// Every date and age in these tests is reckoned from this moment, which init() hands to Clock.
// ageOfTheDay derives its birthday from it, so the expected 22 holds on whatever day the tests
// really run.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0));

// All four descriptions begin with POST, so the typed text alone rules out none of them. T3
// differs by its Status of 0 and T4 by its station W3, which lets the row count in
// homeCarePlanFromTemplate prove both filters at once.
void templates()
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbHCPInterpretation (Code, Description, Status, StationID, ActivityLevel, DietInstruction,"
                                " Treatment, WhatToObserve, Consideration) VALUES"
                                " ('T1', 'POST APPENDECTOMY', 1, 'OR', 'WALK DAILY', 'SOFT DIET', 'WOUND CARE', 'FEVER', 'NO LIFTING'),"
                                " ('T2', 'POST CESAREAN', 1, 'OR', 'REST', 'HIGH PROTEIN', 'INCISION CARE', 'BLEEDING', 'BREASTFEED'),"
                                " ('T3', 'POST OLD PLAN', 0, 'OR', 'X', 'X', 'X', 'X', 'X'),"
                                " ('T4', 'POST WARD PLAN', 1, 'W3', 'X', 'X', 'X', 'X', 'X')"));
}

// The column name is spliced into the statement because a bound parameter can only stand for a
// value, so pass column names written in the test and nothing else. A NULL comes back as "(null)",
// which keeps a column that was not written apart from one holding an empty text.
QString sheetField(const QString& field)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseDischargeInstructions WHERE IdNum = 'A1'").arg(field));
    return v.isNull() ? QStringLiteral("(null)") : v.toString();
}

// The setting is stored first and the parameters are loaded again after it. Call this before
// openSheet(), since the tests look at which buttons are shown as soon as the sheet is open.
void setSwitch(const QString& key)
{
    fixture::setup(key, QStringLiteral("1"));
    gSettings->LoadParameters();
}

} // namespace

// One chart session serves all the tests, but QtTest runs init() and cleanup() around each test
// function and each data row. The row counts rely on that: saveAndPrint expects exactly one sheet
// and sheetRefused none, whatever ran before.
class TestInstructionSheet : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // The chart has to be opened first, because the sheet takes its patient from it;
    // noChartNoSheet shows what happens otherwise. The window is shown without a modal loop, so
    // the caller goes straight on to fill fields and press buttons. Calling it again after a save
    // checks what is loaded back.
    frmDCRInstructionMedicationSheet& openSheet()
    {
        m_session.open();
        auto& f = form<frmDCRInstructionMedicationSheet>();
        f.Load();
        f.window()->show();
        return f;
    }

private slots:
    void init()
    {
        m_session.setUp();
        Clock::set(kNow);
        templates();
    }
    // QtTest calls this even after a failed check, so viewers, session and the fixed clock do not
    // leak into the next test.
    void cleanup()
    {
        frmReportViewer::closeAll();
        m_session.tearDown();
        Clock::reset();
    }

    // The chart's button opens the sheet on the chart's patient, on the
    // entry tab with the draft buttons; a draft is saved with "changed"
    // and no report; the stored texts keep their apostrophes.
    void draftFromTheChart()
    {
        frmFinal& chart = m_session.open();
        MessageScript ms;
        // The handler is registered before the chart's button is clicked, because the sheet opens
        // as a modal window inside that click. All the checks and typing have to happen there; the
        // lines after the click see only the outcome.
        ms.expectModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&](QDialog* dlg) {
            // QCOMPARE and QVERIFY leave the enclosing function with a plain return, which a
            // handler that returns int cannot contain. The inner lambda returns nothing, so a
            // failed check ends only that lambda and the handler still returns its 0.
            [&] {
                auto& f = form<frmDCRInstructionMedicationSheet>();
                dlg->show();
                QCOMPARE(f.tabDcr->currentIndex(), 1);
                QVERIFY(!f.tabDcr->isTabEnabled(0));
                QCOMPARE(f.txtIDnum->text(), QStringLiteral("A1"));
                QCOMPARE(f.txtName->text(), QStringLiteral("SANTOS, ANA CRUZ"));
                QCOMPARE(f.txtADMDate->text(), QStringLiteral("03/01/2024"));
                QCOMPARE(f.txtADMTime->text(), QStringLiteral("08:30:00 AM"));
                QVERIFY(f.txtDcrDate->text().isEmpty());
                QCOMPARE(f.txtFinalDiagnosis->toPlainText(), QStringLiteral("APPENDICITIS"));
                QVERIFY(f.txtDoctors->text().startsWith(QLatin1String("VILLA, RAMON")));
                // Without the AllowPrintHCPDraft switch, button 2 is shown and button 1 is not.
                // saveAndPrint turns the switch on and finds the reverse.
                QVERIFY(f.lblExit(2)->isVisible());
                QVERIFY(!f.lblExit(1)->isVisible());
                // Zero means that no saved sheet was found for the patient; a sheet loaded from
                // the table has a number above zero, as in saveAndPrint.
                QCOMPARE(f.LoadedTransNum(), 0);
                // The apostrophes here and in the follow-up doctor's name would end a quoted SQL
                // text early if the save pasted them in raw. The checks after the click compare
                // the stored texts letter for letter.
                ui::typeInto(dlg, QStringLiteral("txtDCRInstructions"), QStringLiteral("Keep the wound dry; don't bathe for 3 days."));
                ui::typeInto(dlg, QStringLiteral("txtDCRMedications"), QStringLiteral("Cefuroxime 500 mg 1 tab BID x 7 days"));
                ui::typeInto(dlg, QStringLiteral("txtCheckUp"), QStringLiteral("Dr. O'Hara"));
                ui::typeInto(dlg, QStringLiteral("txtCheckInOn"), QStringLiteral("1 week"));
                // The sign-in and the message are both queued before the press, in the order in
                // which they appear, since the save runs to its end within the press.
                chartfixture::signAs(ms, QStringLiteral("NURSE01"));
                ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbOK)
                    .withTitle(QStringLiteral("Notification"));
                ui::press(dlg, QStringLiteral("lblExit_2"));
            }();
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(12), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(gDischargeInstructionsDue);
        // A successful save closes the sheet, whereas a refused one leaves it loaded, as
        // sheetRefused checks.
        QVERIFY(!form<frmDCRInstructionMedicationSheet>().isLoaded());
        QCOMPARE(sheetField(QStringLiteral("Instructions")), QStringLiteral("Keep the wound dry; don't bathe for 3 days."));
        QCOMPARE(sheetField(QStringLiteral("CheckUpTo")), QStringLiteral("Dr. O'Hara"));
        QCOMPARE(sheetField(QStringLiteral("EncodedBy")), QStringLiteral("NURSE01"));
        // Nobody typed the diagnosis in this test: the sheet stores the one it filled in on
        // opening.
        QCOMPARE(sheetField(QStringLiteral("FinalDiagnosis")), QStringLiteral("APPENDICITIS"));
        QVERIFY(frmReportViewer::openViewers().isEmpty());
    }

    // The sheet keeps the age the chart shows on the day it is saved: a
    // patient whose birthday is today, admitted the day before, is a year
    // older than on admission.
    void ageOfTheDay()
    {
        // The clock stands at 5 March 2024, so this birthday is 5 March 2002. The sheet's
        // admission date is 03/01/2024, when the patient was still 21; an age counted to the
        // admission would therefore show 21 instead of 22. The update must come before
        // openSheet(), which reads the patient.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = ? WHERE HospNum = 'H1'"),
                     {QDateTime(kNow.date().addYears(-22), QTime(0, 0))});
        auto& f = openSheet();
        QCOMPARE(f.txtAge->text(), QStringLiteral("22"));
        ui::typeInto(f.window(), QStringLiteral("txtDCRInstructions"), QStringLiteral("Rest at home."));
        ui::typeInto(f.window(), QStringLiteral("txtDCRMedications"), QStringLiteral("Paracetamol 500 mg"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QCOMPARE(sheetField(QStringLiteral("Age")), QStringLiteral("22"));
        QCOMPARE(openSheet().txtAge->text(), QStringLiteral("22"));
    }

    // With drafts printable, the saved sheet loads back, is changed and
    // saved and printed; the report shows what was written.
    void saveAndPrint()
    {
        setSwitch(QStringLiteral("AllowPrintHCPDraft"));
        // The row is written before the sheet opens, because the sheet looks for a saved one while
        // loading. The texts differ from anything the chart supplies, so finding them in the
        // fields shows that they came from this row.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IdNum, Sex, Age, Physician, Instructions,"
                                    " Medications, CheckUpTo, CheckUpInOn) VALUES ('A1', 'F', '43', 'VILLA, RAMON', 'REST AT HOME',"
                                    " 'PARACETAMOL 500 MG', 'DR. VILLA', '1 WEEK')"));
        auto& f = openSheet();
        // The patient list picks another patient meanwhile: the paper
        // still names the sheet's own patient.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H1-LIST"), .idNum = QStringLiteral("A1-LIST")}));
        // isHidden() asks only whether the button itself was hidden. isVisible() would also be
        // false for a button whose tab page or window is not on show, which matters here because
        // the sheet and the plan lie on different tabs.
        QVERIFY(!f.lblExit(1)->isHidden());
        QVERIFY(f.lblExit(2)->isHidden());
        QVERIFY(!f.lblHomeCare(1)->isHidden());
        QVERIFY(f.lblHomeCare(2)->isHidden());
        QVERIFY(f.LoadedTransNum() > 0);
        QCOMPARE(f.txtDCRMedications->toPlainText(), QStringLiteral("PARACETAMOL 500 MG"));
        QCOMPARE(f.txtAge->text(), QStringLiteral("43"));
        f.txtDCRMedications->setPlainText(QStringLiteral("PARACETAMOL 500 MG EVERY 6 HOURS"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_1"));
        ms.verifyDone();
        // The count stays at 1: saving a sheet that was loaded from the table changes its row and
        // adds no second one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 1);
        QCOMPARE(sheetField(QStringLiteral("Medications")), QStringLiteral("PARACETAMOL 500 MG EVERY 6 HOURS"));
        // A first save records the signer in EncodedBy, as in draftFromTheChart; a later change
        // records the signer in UpdatedBy.
        QCOMPARE(sheetField(QStringLiteral("UpdatedBy")), QStringLiteral("NURSE01"));
        // This check returns from the test when there is no report, so the next line never follows
        // a null pointer.
        QVERIFY(gReport);
        const QString printed = gReport->toText();
        QVERIFY2(printed.contains(QStringLiteral("DISCHARGE INSTRUCTIONS AND MEDICATION SHEET")), qPrintable(printed));
        // The blank and bar right after H1 count: the list now points to H1-LIST, which begins
        // with the same letters and would pass a check for "H1" alone.
        QVERIFY2(printed.contains(QStringLiteral("Patient: SANTOS, ANA CRUZ | Hospital No.: H1 | Adm. No.: A1")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("REST AT HOME")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("PARACETAMOL 500 MG EVERY 6 HOURS")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Follow-up/Check-up With: DR. VILLA | On/In: 1 WEEK")), qPrintable(printed));
    }

    // A draft whose first sign-in is refused and retried is saved and printed.
    void refusedDraftRetriedPrints()
    {
        auto& f = openSheet();
        f.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        f.txtDCRMedications->setPlainText(QStringLiteral("NONE"));
        MessageScript ms;
        // An empty name stands for a refused sign-in. The expected sequence is refusal, question
        // answered Yes, second sign-in as NURSE01, success message; the Yes leads back to the
        // sign-in without the button being pressed again.
        chartfixture::signAs(ms, QString());
        ms.expect(QStringLiteral("Selected transaction(s) will not be saved. \r\nAre you sure you want to save Discharge Instructions and "
                                 "Medications?"),
                  vbYes)
            .withButtons(vbQuestion + vbYesNo);
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("successfully saved"), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QCOMPARE(sheetField(QStringLiteral("Instructions")), QStringLiteral("REST"));
        QVERIFY(gReport && gReport->toText().contains(QStringLiteral("REST")));
    }

    // Refusals that save nothing and keep the window open.
    void sheetRefused_data()
    {
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QString>("medications");
        QTest::addColumn<bool>("signIn"); // a refused sign-in, then "No"
        // Three blanks count as no text, so the medications need at least one character that is
        // not a space.
        QTest::newRow("no medications") << "REST"
                                        << "   " << false;
        QTest::newRow("no instructions") << ""
                                         << "NONE" << false;
        QTest::newRow("sign-in refused, not retried") << "REST"
                                                      << "NONE" << true;
    }
    void sheetRefused()
    {
        QFETCH(QString, instructions);
        QFETCH(QString, medications);
        QFETCH(bool, signIn);
        auto& f = openSheet();
        f.txtDCRInstructions->setPlainText(instructions);
        f.txtDCRMedications->setPlainText(medications);
        MessageScript ms;
        // The two refusals come at different stages: a missing text is reported before any sign-in
        // is asked for, while a refused sign-in is reached only with both texts filled in.
        if (signIn) {
            chartfixture::signAs(ms, QString());
            ms.expectContaining(QStringLiteral("Selected transaction(s) will not be saved."), vbNo);
        } else {
            ms.expect(QStringLiteral("Please enter discharge instructions and discharge medications."), vbOK)
                .withTitle(QStringLiteral("Notification"));
        }
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 0);
    }

    // The sheet is the chart's patient's: opened with no chart open while
    // the list holds the patient, it names no patient and saves nothing.
    void noChartNoSheet()
    {
        // Unloading the chart leaves gIdNum at A1, as the next line checks. The empty fields
        // further down thus prove that the sheet does not fall back on the patient picked in the
        // list.
        m_session.open().Unload();
        QCOMPARE(gIdNum, QStringLiteral("A1"));
        MessageScript ms;
        // The message is queued before Load() because it appears while the sheet is opening.
        // openSheet() cannot be used here, as it would open the chart again.
        ms.expect(NoChartPatientMessage(), vbOK);
        auto& f = form<frmDCRInstructionMedicationSheet>();
        f.Load();
        f.window()->show();
        ms.verifyDone();
        QVERIFY(f.txtIDnum->text().isEmpty());
        QVERIFY(f.txtName->text().isEmpty());
        f.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        f.txtDCRMedications->setPlainText(QStringLiteral("NONE"));
        // The first message has already been verified as done, so this second one can only come
        // from pressing the save button.
        ms.expect(QStringLiteral("There is no admitted patient to save the discharge instructions for."), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 0);
    }

    // The plan: a template found by its beginning (typed in lower case) is
    // copied in, the follow-up doctor picked, and the plan saved and printed.
    void homeCarePlanFromTemplate()
    {
        // With the switch on, the plan's button 1 replaces its button 2, and it is button 1 that
        // is pressed at the end of this test.
        setSwitch(QStringLiteral("AllowPrintHCPDraft"));
        auto& f = openSheet();
        f.tabDcr->setCurrentIndex(2);
        MessageScript ms;
        ui::typeInto(f.window(), QStringLiteral("txtSearch"), QStringLiteral("post"));
        // The lower-case text is turned to capitals in the field itself, and the picker receives
        // it in that form.
        QCOMPARE(f.txtSearch->text(), QStringLiteral("POST"));
        ms.expectModal(QStringLiteral("frmSearchHCP"), [](QDialog* dlg) {
            [&] {
                auto& picker = form<frmSearchHCP>();
                QCOMPARE(picker.txtSearchStr->text(), QStringLiteral("POST"));
                FlexGrid* g = picker.grdDispWindow;
                // Three rows are the heading in row 0 plus T1 and T2. T3 drops out for its status
                // and T4 for its station.
                QCOMPARE(g->Rows(), 3); // the station's active templates only
                QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("POST APPENDECTOMY"));
                QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("POST CESAREAN"));
                QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("ACTIVE"));
                // Row 2 is T2. Emitting the grid's double-click signal picks the current row, so
                // setRow() has to come first.
                g->setRow(2);
                emit g->DblClick();
                Q_UNUSED(dlg);
            }();
            return 0;
        });
        QTest::keyClick(f.txtSearch, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.txtSearch->text(), QStringLiteral("POST CESAREAN"));
        // The template's code is kept beside its description, and this code is what the saved plan
        // stores as DescriptionID.
        QCOMPARE(f.txtDescID->text(), QStringLiteral("T2"));
        QCOMPARE(f.txtDietInstructions->toPlainText(), QStringLiteral("HIGH PROTEIN"));
        QCOMPARE(f.txtTreatments->toPlainText(), QStringLiteral("INCISION CARE"));

        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            [&] {
                auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
                // Row 0 is the heading, so row 1 is the first doctor offered.
                g->setRow(1);
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
            }();
            return 0;
        });
        f.SSTab1->setCurrentIndex(1);
        ui::press(f.window(), QStringLiteral("cmdShowdoctor"));
        QCOMPARE(f.txtDoc->text(), QStringLiteral("VILLA, RAMON"));
        ui::typeInto(f.window(), QStringLiteral("txtReceivedBy"), QStringLiteral("Pedro's wife"));
        // This replaces the template's "BLEEDING" and adds blanks at both ends. The stored value
        // is expected as "BLEEDING, FEVER", so the save trims the text and keeps the user's
        // wording over the template's.
        f.txtObserve->setPlainText(QStringLiteral("  BLEEDING, FEVER  "));

        // The list moves to another patient after the plan is filled in and before it is saved.
        // The row must still be found under A1 and the paper must still name H1.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H1-LIST"), .idNum = QStringLiteral("A1-LIST")}));
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Home care plan successfully saved."), vbOK).withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("lblHomeCare_1"));
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        RecordSet rs = db().open(QStringLiteral("SELECT DescriptionID, DietInstruction, WhatToObserve, DocName, ReceivedBy, PatientName, UserID"
                                                " FROM STATION..tbNurseHomeCarePlan WHERE IdNum = 'A1'"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("DescriptionID")).toString(), QStringLiteral("T2"));
        QCOMPARE(rs.Fields(QStringLiteral("WhatToObserve")).toString(), QStringLiteral("BLEEDING, FEVER"));
        QCOMPARE(rs.Fields(QStringLiteral("ReceivedBy")).toString(), QStringLiteral("Pedro's wife"));
        QCOMPARE(rs.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        // A missing report becomes an empty text, so the checks below fail with a message instead
        // of following a null pointer.
        const QString printed = gReport ? gReport->toText() : QString();
        QVERIFY2(printed.contains(QStringLiteral("HOME CARE PLAN")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Plan: POST CESAREAN")), qPrintable(printed));
        // The character after the number is part of the check, because "H1" alone would also match
        // H1-LIST.
        QVERIFY2(printed.contains(QStringLiteral("Hospital No.: H1\n")) || printed.contains(QStringLiteral("Hospital No.: H1 ")),
                 qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("HIGH PROTEIN")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Follow-up/Check-up With: VILLA, RAMON")), qPrintable(printed));

        // Opened again, the plan is there with its template's description.
        auto& again = openSheet();
        QCOMPARE(again.txtSearch->text(), QStringLiteral("POST CESAREAN"));
        QCOMPARE(again.txtReceivedBy->text(), QStringLiteral("Pedro's wife"));
        QCOMPARE(again.txtDoc->text(), QStringLiteral("VILLA, RAMON"));
    }

    // A search that matches nothing: a disabled list; Cancel changes nothing.
    void noTemplateFound()
    {
        auto& f = openSheet();
        // A text of the user's own is put in first, so that a picker closed without a choice can
        // be seen to overwrite nothing.
        f.txtActivityLevel->setPlainText(QStringLiteral("MINE"));
        f.txtSearch->setText(QStringLiteral("ZZZ"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSearchHCP"), [](QDialog* dlg) {
            [&] {
                auto& picker = form<frmSearchHCP>();
                QVERIFY(!picker.grdDispWindow->isEnabled());
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }();
            return 0;
        });
        // The search is started by calling its handler directly; homeCarePlanFromTemplate covers
        // the way through the Return key.
        f.txtSearch_Enter();
        ms.verifyDone();
        QCOMPARE(f.txtActivityLevel->toPlainText(), QStringLiteral("MINE"));
        QVERIFY(f.txtDescID->text().isEmpty());
    }

    // A visit is no admission: nothing to save under.
    void visitHasNoSheet()
    {
        MessageScript quiet;
        // V1B is a visit, so a chart is open here, unlike in noChartNoSheet, and the sheet still
        // stays without an admission number.
        m_session.open(QStringLiteral("V1B"));
        auto& f = form<frmDCRInstructionMedicationSheet>();
        f.Load();
        QVERIFY(f.txtIDnum->text().isEmpty());
        f.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        f.txtDCRMedications->setPlainText(QStringLiteral("NONE"));
        MessageScript ms;
        ms.expectContaining(QStringLiteral("There is no admitted patient"), vbOK);
        // The window was never shown, so the handlers are called directly. Each refusal is queued
        // just before its own call, which ties one message to the sheet's save and one to the
        // plan's.
        f.lblExit_Click(2);
        ms.expectContaining(QStringLiteral("There is no admitted patient"), vbOK);
        f.lblHomeCare_Click(2);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseHomeCarePlan")), 0);
    }
};

// The macro supplies main() with the QApplication that the widgets need. The .moc include after it
// brings in the meta-object code of a Q_OBJECT class declared in a .cpp file; without it the
// program would not link.
QTEST_MAIN(TestInstructionSheet)
#include "test_instructionsheet.moc"
