// The chart and the patient list each serve their own patient, as a nurse
// meets them on the demo hospital: REYES's chart (room 301, class C) stays
// open while the list picks DELA CRUZ (room 201, class A). What the main
// window's commands hand over or print for the list's patient is DELA
// CRUZ's, even after REYES's header was read again; what the chart orders
// for REYES is priced by REYES's room class, and the results it prints name
// REYES's address and hospital number.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include "chart/frmFinal.h"
#include "chart/pgClinicalSummary.h"
#include "chart/pgPatientProfile.h"
#include "examrequests/frmExamLists.h"
#include "examrequests/frmReprintLabForm.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "mainwindow/frmInfo.h"
#include "examrequests/modOrderCart.h"
#include "nursingdocs/frmFluid.h"
#include "nursingdocs/nursingdocuments.h"
#include "orders/pgChartOrders.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "results/pgChartResults.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "shared/modReports.h"

#include <QDateTime>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

const QString kUser = QStringLiteral("SUPER01");
const QString kPassword = QStringLiteral("super01");
const QString kListed = QStringLiteral("DELA CRUZ, JUAN"); // A: picked in the list
const QString kCharted = QStringLiteral("REYES, MARIA CRISTINA"); // B: the chart's patient
// A with another attending doctor than B's (room 401, a suite).
const QString kListedOtherDoctor = QStringLiteral("BAUTISTA, ROGELIO");

// Splits at the first comma and trims both halves: "REYES, MARIA CRISTINA" gives the last name
// REYES and the first names MARIA CRISTINA. The number is looked up by name, so the tests hold no
// admission numbers of their own.
QString admission(const QString& name)
{
    return scenario::admissionOf(name.section(QLatin1Char(','), 0, 0).trimmed(), name.section(QLatin1Char(','), 1).trimmed());
}

// Trimmed, so that padding in the column cannot make equal rooms look different in the
// comparisons.
QString roomOf(const QString& idNum)
{
    return scenario::scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}).toString().trimmed();
}

// The room a nursing record was handed when its command opened it.
QString handedRoom(const QString& window)
{
    // The forms keep the room under different members, Room or RoomNo, hence one branch for each
    // window. Call it while the window is open, from its modal callback. A window without a branch
    // gives "?", which matches no room and so fails the test instead of passing unnoticed.
    if (window == QLatin1String("frmNursePreopChecklist"))
        return form<frmNursePreopChecklist>().Room;
    if (window == QLatin1String("frmPreAnesthetic"))
        return form<frmPreAnesthetic>().Room;
    if (window == QLatin1String("frmHourlyMonitor"))
        return form<frmHourlyMonitor>().RoomNo;
    if (window == QLatin1String("frmLRForm"))
        return form<frmLRForm>().Room;
    return QStringLiteral("?");
}

// What a chart does for its own patient before a list window is opened.
enum ChartAction { XrayTicked,
                   CartSent,
                   PharmacyRequest,
                   SupplyRequest,
                   ClinicalSummaryShown };

} // namespace

// The demo hospital is built once for the whole class and nothing here rebuilds it between rows.
// What one test inserts or requests can therefore still be there for the next, which is why
// request numbers are kept apart and examinations are ticked only if the patient has not requested
// them yet.
class TestListBesideChart : public QObject {
    Q_OBJECT

    // B's chart from the list, then A picked in the list while it stays open.
    frmFinal& chartOnBListOnA(scenario::Workstation& ws, const QString& listed = kListed)
    {
        // The order matters: the chart is opened first and A is picked last, so the list's
        // globals, such as gIdNum, hold A while the chart still holds B. The tests need exactly
        // this split.
        ws.logIn(kUser, kPassword);
        frmFinal& chart = ws.openLoadedChart(kCharted);
        // The checks stand in a lambda called at once because a failing QCOMPARE or QVERIFY does a
        // plain return, which a function returning a reference does not allow. A failure thus
        // leaves only the lambda, and the chart is returned all the same, so each caller has to
        // ask currentTestFailed before it goes on.
        [&] {
            QCOMPARE(chart.AdmissionNumber().trimmed(), admission(kCharted));
            QVERIFY(ws.pickPatient(listed) > 0);
            QCOMPARE(gIdNum.trimmed(), admission(listed));
        }();
        return chart;
    }

private slots:
    // The nursing records' commands are the XQ hospital's.
    void initTestCase() { scenario::makeDemoHospital(QStringLiteral("XQ")); }

    void listCommandsServeTheListedPatient_data()
    {
        // The command is the object name of the menu entry, and the window is the name under which
        // handedRoom knows the form.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window"); // "" for the ledger, which prints
        QTest::newRow("pre-operative checklist") << "mnuPreOp"
                                                 << "frmNursePreopChecklist";
        QTest::newRow("pre-anesthetic evaluation") << "mnuPreAnesFirst"
                                                   << "frmPreAnesthetic";
        QTest::newRow("hourly monitoring") << "mnuHourlyMonitoring"
                                           << "frmHourlyMonitor";
        QTest::newRow("labor room form") << "mnuLRForm"
                                         << "frmLRForm";
        QTest::newRow("patient's ledger") << "mnuLedger"
                                          << "";
    }

    // B's profile is saved, which reads B's header again, before the
    // command runs for A.
    void listCommandsServeTheListedPatient()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        const QString listedId = admission(kListed), chartedId = admission(kCharted);
        const QString listedRoom = roomOf(listedId), chartedRoom = roomOf(chartedId);
        // If both patients lay in the same room, the room could not tell whose data a command
        // used.
        QVERIFY(listedRoom != chartedRoom);

        scenario::Workstation ws;
        frmFinal& chart = chartOnBListOnA(ws);
        // The helper cannot end this test itself, so its failure is picked up here.
        if (QTest::currentTestFailed())
            return;
        // What the list learnt of A when it was picked.
        const QString listedAdmitted = gAdmissionDate, listedAccount = gAccountNum;
        // These were read before B's profile is saved, since that save is what might disturb them.
        // They must not be empty: a blank would be found among the report's values as soon as any
        // of those is blank.
        QVERIFY(!listedAdmitted.isEmpty() && !listedAccount.isEmpty());

        MessageScript ms;
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Patient Profile"));
        pgPatientProfile* profile = chart.PatientProfile;
        // cmdUpdate comes before the typing and the save, as on the page itself. The re-validation
        // is scripted ahead of the press that asks for it.
        ui::press(profile, QStringLiteral("cmdUpdate"));
        ui::typeInto(profile, QStringLiteral("txtBriefHistory"), QStringLiteral("LIST BESIDE CHART"));
        scenario::signAs(ms, kUser);
        ms.expect(QStringLiteral("Patient Profile Successfully Updated."), vbOK);
        ui::press(profile, QStringLiteral("cmdSaveprofile"));
        ms.verifyDone();
        // The chart still shows B's room after its header was read again, so the save went to B
        // and not to the patient in the list.
        QCOMPARE(chart.Room().trimmed(), chartedRoom);

        if (window.isEmpty()) {
            // gReport is global and may still hold an earlier report, whose values would otherwise
            // be taken for this one's.
            gReport.reset();
            ws.choose(command);
            ms.verifyDone();
            const QStringList values = scenario::reportValues();
            const QString shown = values.join(QLatin1Char('|'));
            // A string list's contains compares whole values, so a room such as 201 is not found
            // by chance inside a longer number.
            for (const QString& listed : {listedId, listedRoom, listedAdmitted, listedAccount})
                QVERIFY2(values.contains(listed), qPrintable(listed + QStringLiteral(" not in ") + shown));
            // Nothing of B's: B's account is B's own hospital number.
            for (const QString& charted : {chartedId, chartedRoom, chart.HospitalNumber().trimmed()})
                QVERIFY2(!values.contains(charted), qPrintable(charted + QStringLiteral(" in ") + shown));
        } else {
            // This start value matches no room, so the last comparison fails if the command never
            // opens its window.
            QString room = QStringLiteral("(not opened)");
            // The room is read while the window is open. Returning Rejected then closes it without
            // saving.
            ms.expectModal(window, [&](QDialog*) {
                room = handedRoom(window);
                return int(QDialog::Rejected);
            });
            ws.choose(command);
            ms.verifyDone();
            QCOMPARE(room, listedRoom);
        }
    }

    // B's chart does something for B with A picked in the list; then the
    // list's windows and papers, opened on A, name, store and print A
    // whole: Personal Info's room, the laboratory form reprinted for A's
    // request (its rows' account and doctor, the paper's accommodation),
    // the patient's ledger and a nursing record handed A's room.
    void listWindowsAfterAChartAction_data()
    {
        // The enum travels as an int, which test data can hold without registering a type. The
        // same number also makes each row's request number unique.
        QTest::addColumn<int>("action");
        QTest::newRow("an X-ray ticked in the chart's list") << int(XrayTicked);
        QTest::newRow("a CT ticked in the examination list and the cart sent") << int(CartSent);
        QTest::newRow("the pharmacy request entry opened") << int(PharmacyRequest);
        QTest::newRow("the supply request entry opened") << int(SupplyRequest);
        QTest::newRow("the clinical summary refreshed and viewed") << int(ClinicalSummaryShown);
    }
    void listWindowsAfterAChartAction()
    {
        QFETCH(int, action);
        const QString listedId = admission(kListedOtherDoctor), chartedId = admission(kCharted);
        // The column's name is put into the SQL text because a placeholder can stand only for a
        // value. The room and its class are joined from the left, so an admission without a room
        // still gives its account and doctor, and an empty class.
        const auto admitted = [](const char* column, const QString& idNum) {
            return scenario::scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = "
                                                   "P.HospNum LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID LEFT JOIN "
                                                   "BUILD_FILE..tbCoRoomClass RC ON RC.RoomClassID = R.RoomClassID WHERE P.IdNum = ?")
                                        .arg(QLatin1String(column)),
                                    {idNum})
                .toString()
                .trimmed();
        };
        const QString listedRoom = roomOf(listedId), chartedRoom = roomOf(chartedId);
        const QString listedAccount = admitted("M.AccountNum", listedId), chartedAccount = admitted("M.AccountNum", chartedId);
        const QString listedDoctor = admitted("P.AttendingDr1", listedId), chartedDoctor = admitted("P.AttendingDr1", chartedId);
        const QString listedClass = admitted("RC.RoomClass", listedId), chartedClass = admitted("RC.RoomClass", chartedId);
        // Each value checked later must differ between the two patients, or a mix-up would go
        // unseen. This is why the list picks the patient with another attending doctor here.
        QVERIFY(listedRoom != chartedRoom && listedAccount != chartedAccount && listedDoctor != chartedDoctor);
        // The class is later searched for on the printed paper, so it must not be empty either.
        QVERIFY(!listedClass.isEmpty() && listedClass != chartedClass);

        scenario::Workstation ws;
        frmFinal& chart = chartOnBListOnA(ws, kListedOtherDoctor);
        if (QTest::currentTestFailed())
            return;
        // A laboratory request of A's at this station, for the reprint.
        const QString request = QStringLiteral("LBC-LAB-%1").arg(action);
        // The request is dated ten minutes back, so it already lies in the past when the reprint
        // window lists it. Its number also serves as print group and reference number, which ties
        // the row to this test alone. NURSE01 is entered as the requesting user, while SUPER01
        // does the reprint.
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, ItemID, RevenueID, StationID, "
                                               "PrintGroup, Stat, UserID, RequestDate, SectionID, ReferenceNum) "
                                               "VALUES (?, ?, 'LB001', 'LB', ?, ?, 'N', 'NURSE01', ?, 'HE', ?)"),
                                {request, listedId, gStationID.toString(), request, QDateTime::currentDateTime().addSecs(-600), request});

        MessageScript ms;
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Send Requests"));
        pgChartOrders* orders = chart.Orders;
        switch (action) {
        case XrayTicked:
            // tickFirstFree returns the code of the examination it ticked, or an empty string when
            // the patient has none left to request.
            QVERIFY(!scenario::tickFirstFree(ms, orders->lstListXray, chartedId).isEmpty());
            break;
        case CartSent: {
            QListWidgetItem* ct = nullptr;
            // The CT entry is found by the end of its text, so whatever stands before those
            // letters does not matter. Without a match ct stays null and the next check stops the
            // test.
            for (int i = 0; i < orders->lstListOthers->count(); ++i)
                if (orders->lstListOthers->item(i)->text().endsWith(QLatin1String("CT")))
                    ct = orders->lstListOthers->item(i);
            QVERIFY(ct);
            // Ticking the CT entry opens this window modally, so the expectation has to be in
            // place before tickItem is called.
            ms.expectModal(QStringLiteral("frmCTfile"), [&](QDialog* dlg) {
                // QTest::qFail is used because QVERIFY would do a plain return, which a callback
                // returning int cannot have. It records the failure but does not leave the
                // callback, so the window is still closed properly.
                if (scenario::tickFirstFree(ms, form<frmCTfile>().List, chartedId).isEmpty())
                    QTest::qFail("no CT examination left to request", __FILE__, __LINE__);
                ui::press(dlg, QStringLiteral("cmdCTExit"));
                return int(QDialog::Rejected);
            });
            QListWidget* others = orders->lstListOthers;
            scenario::tickItem(others, ct);
            ms.verifyDone();
            // Sending is what sets this action apart from the X-ray one, where the examination is
            // ticked but the cart is not sent.
            scenario::sendCartAs(ms, orders, kUser);
            break;
        }
        case PharmacyRequest:
        case SupplyRequest: {
            // Both requests start from the same menu window and differ in the entry window behind
            // it and in the chart button that leads there: button 2 for supplies, button 1 for the
            // pharmacy.
            const QString entry = action == SupplyRequest ? QStringLiteral("frmCSREntry") : QStringLiteral("frmPHEntrywithDosage");
            bool opened = false;
            // REYES is under the patient's own medicines.
            ms.allow(QStringLiteral("Records indicate that this Patient is under patients medicine."), vbOK);
            // The callbacks are nested as the windows are: the entry window is opened by a press
            // inside the menu, so it is expected from the menu's callback, before that press. The
            // menu is unloaded only after the entry has closed.
            ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog* menu) {
                ms.expectModal(entry, [&](QDialog*) {
                    opened = true;
                    return int(QDialog::Rejected);
                });
                ui::press(menu, QStringLiteral("cmdRequest_1"));
                form<frmPharmacyRequest>().Unload();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(chart.cmdNextPatient(action == SupplyRequest ? 2 : 1), Qt::LeftButton);
            ms.verifyDone();
            // The flag is set only inside the entry's callback, so this tells an entry that opened
            // from a menu that merely came and went.
            QVERIFY2(opened, qPrintable(entry + QStringLiteral(" did not open")));
            break;
        }
        case ClinicalSummaryShown: {
            // The page's labels and confinements are B's, read for B with A
            // picked in the list.
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Clinical Summary"));
            pgClinicalSummary* summary = chart.ClinicalSummary;
            ui::press(summary, QStringLiteral("cmdClinicalOption_0"));
            // Reads the master row by the chart's hospital number, so the expected texts are B's
            // whatever the list's globals hold.
            const auto master = [&](const char* column) {
                return scenario::scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbMaster WHERE HospNum = ?").arg(QLatin1String(column)),
                                        {chart.HospitalNumber().trimmed()})
                    .toString()
                    .trimmed();
            };
            QCOMPARE(summary->lblClinHEad[9]->text(), chart.Address().trimmed());
            const std::pair<int, const char*> labels[] = {{12, "BirthPlace"}, {17, "FatherName"}, {18, "MotherName"}};
            for (const auto& [label, column] : labels) {
                // An empty column would equal an empty label and prove nothing, so each one must
                // have a value first.
                QVERIFY2(!master(column).isEmpty(), column);
                QCOMPARE(summary->lblClinHEad[label]->text().trimmed(), master(column));
            }
            // Both directions are needed: B's admission is listed among the confinements, and A's
            // is not.
            QVERIFY(scenario::findRow(summary->mshflexClin, 1, chartedId) > 0);
            QVERIFY(scenario::findRow(summary->mshflexClin, 1, listedId) < 0);
            // The row is selected before the view button is pressed, as the button works on the
            // selected confinement. The text shown must then carry B's admission number.
            scenario::clickCell(summary->mshflexClin, scenario::findRow(summary->mshflexClin, 1, chartedId), 1);
            ui::press(summary, QStringLiteral("cmdClinical_0"));
            QVERIFY(chart.ClinicalText()->toPlainText().contains(chartedId));
            break;
        }
        }
        ms.verifyDone();
        // A qFail inside one of the callbacks above only marks the test as failed, so the function
        // has to leave by itself here.
        if (QTest::currentTestFailed())
            return;
        // Whatever the chart did for B, the list's patient must still be A. The windows below are
        // opened on that state.
        QCOMPARE(gIdNum.trimmed(), listedId);

        // Personal Info.
        QString shownRoom = QStringLiteral("(not opened)");
        // The label is copied while the window is open. If the window never opens, the start text
        // stays and the comparison fails.
        ms.expectModal(QStringLiteral("frmInfo"), [&](QDialog*) {
            shownRoom = form<frmInfo>().lblInfo3->text().trimmed();
            return int(QDialog::Rejected);
        });
        ws.choose(QStringLiteral("mnuInfo"));
        ms.verifyDone();
        QCOMPARE(shownRoom, listedRoom);

        // A's laboratory form reprinted: the rows and the paper are A's.
        gReport.reset();
        QStringList paper;
        // The whole reprint happens inside this callback: the request's row is selected, the
        // re-validation and the report window are scripted, and only then is the print button
        // pressed, since that press brings up both.
        ms.expectModal(QStringLiteral("frmReprintLabForm"), [&](QDialog* dlg) {
            FlexGrid* list = form<frmReprintLabForm>().mshflexLabList;
            // Column 8 of this list holds the request number, which finds A's row whatever other
            // requests the station has.
            const int row = scenario::findRow(list, 8, request);
            if (row < 0) {
                QTest::qFail("A's request is not listed", __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            scenario::clickCell(list, row, 1);
            scenario::signAs(ms, kUser);
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&](QDialog*) {
                // The values are collected while the report window is up and kept in paper,
                // because the ledger printed later replaces the global report.
                paper = scenario::reportValues();
                return int(QDialog::Rejected);
            });
            ui::press(dlg, QStringLiteral("cmdOption_0"));
            return int(QDialog::Rejected);
        });
        ws.choose(QStringLiteral("mnuReprintLab"));
        ms.verifyDone();
        // The rows are looked up under the user who reprints, not under NURSE01, who is entered on
        // the request itself.
        const QString rows = QStringLiteral(" FROM LABORATORY..tbLabRequestForm WHERE UserID = ? AND RequestNum = ?");
        // Exactly one row is expected, so the scalar reads of account and doctor below cannot pick
        // among several.
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*)") + rows, {kUser, request}), 1);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT AccountNum") + rows, {kUser, request}).toString().trimmed(), listedAccount);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT DoctorID") + rows, {kUser, request}).toString().trimmed(), listedDoctor);
        // The accommodation on the paper is the name of the room class, so A's must be there and
        // B's must not. The message lists all printed values to show what was there instead.
        QVERIFY2(paper.contains(listedClass), qPrintable(paper.join(QLatin1Char('|'))));
        QVERIFY2(!paper.contains(chartedClass), qPrintable(paper.join(QLatin1Char('|'))));

        // The patient's ledger.
        gReport.reset();
        // The ledger opens no window for the script to expect; its values are read from the global
        // report after the command returns.
        ws.choose(QStringLiteral("mnuLedger"));
        ms.verifyDone();
        const QStringList ledger = scenario::reportValues();
        for (const QString& listed : {listedId, listedRoom, listedAccount})
            QVERIFY2(ledger.contains(listed), qPrintable(listed + QStringLiteral(" not in ") + ledger.join(QLatin1Char('|'))));
        // A ledger put together from both patients would pass the check above, so B's number and
        // room must also be absent.
        for (const QString& charted : {chartedId, chartedRoom})
            QVERIFY2(!ledger.contains(charted), qPrintable(charted + QStringLiteral(" in ") + ledger.join(QLatin1Char('|'))));

        // A nursing record the list hands its patient.
        QString handed = QStringLiteral("(not opened)");
        // The hourly record stands for the nursing records here; the others are covered after a
        // profile save in listCommandsServeTheListedPatient.
        ms.expectModal(QStringLiteral("frmHourlyMonitor"), [&](QDialog*) {
            handed = handedRoom(QStringLiteral("frmHourlyMonitor"));
            return int(QDialog::Rejected);
        });
        ws.choose(QStringLiteral("mnuHourlyMonitoring"));
        ms.verifyDone();
        QCOMPARE(handed, listedRoom);
    }

    // Clinical Operation, opened from the toolbar on A and closed, leaves
    // the list's patient A, whole, as A's row stays highlighted: the list's
    // commands act on A.
    void listCommandsAfterTheOperationsIndex_data()
    {
        // The command and the window are object names, as in the first test's data.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window"); // "" when the command prints
        QTest::newRow("patient's ledger") << "mnuLedger"
                                          << "";
        QTest::newRow("patient's CSSR ledger") << "mnuPxCSSR"
                                               << "";
        QTest::newRow("request status") << "mnuRS"
                                        << "";
        QTest::newRow("personal info") << "mnuInfo"
                                       << "frmInfo";
        QTest::newRow("fluid intake and output") << "mnuFluid"
                                                 << "frmFluid";
    }
    void listCommandsAfterTheOperationsIndex()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        scenario::Workstation ws;
        ws.logInOnTheScreen(kUser);
        QVERIFY(ws.pickPatient(kListed) > 0);
        // A copy of everything the list holds of its patient, taken before the operations index
        // opens, so that it can be compared as a whole afterwards and not only by admission
        // number.
        const ListPatient listed = listPatient();
        MessageScript ms;
        // The index is closed at once with its own button and no patient is chosen in it, so
        // nothing gives the list a reason to change.
        ms.expectModal(QStringLiteral("frmPatientIndex"), [](QDialog* index) {
            ui::press(index, QStringLiteral("cmdClose"));
            return 0;
        });
        ws.click(QStringLiteral("Operation"));
        ms.verifyDone();
        QCOMPARE(listPatient(), listed);

        gReport.reset();
        QString handed = QStringLiteral("(not opened)");
        // A window is expected only for the commands that open one. For the printing commands the
        // script stays empty and the report is read instead.
        if (!window.isEmpty())
            ms.expectModal(window, [&](QDialog*) {
                // The fluid record is checked by admission number and name, joined by a bar. For
                // Personal Info an empty string only marks that the window opened, since the start
                // text is not empty.
                handed = window == QLatin1String("frmFluid") ? form<frmFluid>().IdNum + QLatin1Char('|') + form<frmFluid>().PName
                                                             : QString();
                return int(QDialog::Rejected);
            });
        ws.choose(command);
        ms.verifyDone();
        // Three kinds of proof: a printed paper must contain A's admission number, the fluid
        // record must have been handed A's number and name, and Personal Info must have opened at
        // all.
        if (window.isEmpty())
            QVERIFY2(scenario::reportValues().contains(listed.idNum.trimmed()), "the paper is not A's");
        else if (window == QLatin1String("frmFluid"))
            QCOMPARE(handed, listed.idNum + QLatin1Char('|') + listed.name);
        else
            QVERIFY(handed.isEmpty());
    }

    // The client's operation record of A, opened from Clinical Operation,
    // is saved after the list picked an out-patient: the record stores A's
    // type, an in-patient's, not the list's.
    void clientOperationRecordStoresItsOwnPatientType()
    {
        const QString idNum = admission(kListed);
        const QString other = QStringLiteral("FAJARDO, LIGAYA"); // an out-patient
        // The text is a stem: used alone it counts A's operation records, and with the type added
        // it counts only those stored as an in-patient's.
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile WHERE IDNum = ?");
        scenario::Workstation ws;
        ws.logInOnTheScreen(kUser);
        QVERIFY(ws.pickPatient(kListed) > 0);
        MessageScript ms;
        // The last argument runs while the record is open and before it is saved. It moves the
        // list to another patient in between, which is the situation this test is about.
        scenario::saveOperationRecordFromIndex(ws, ms, QStringLiteral("frmChart_XQ"), kUser, [&] {
            // The list has to be switched to out-patients first, or the out-patient would not be
            // among its rows. The type is then checked as well, because the test means nothing
            // unless the list's type really became O.
            QTest::mouseClick(form<frmSearch>().optPatientType1.data(), Qt::LeftButton);
            if (ws.pickPatient(other) < 0 || gPatientType != QLatin1String("O"))
                QTest::qFail("the list did not pick the out-patient", __FILE__, __LINE__);
        });
        ms.verifyDone();
        // Without this check the next comparison would also hold for no records at all, as zero
        // equals zero.
        QVERIFY(scenario::count(rows, {idNum}) > 0);
        // The two counts are equal only if every operation record of A has the type I.
        QCOMPARE(scenario::count(rows + QStringLiteral(" AND PatientType = 'I'"), {idNum}), scenario::count(rows, {idNum}));
    }

    // A result of B's printed from B's chart: the print rows and the report
    // carry B's address and hospital number, not those of A in the list.
    void chartPrintsResultsOfItsOwnPatient_data()
    {
        // Each row names the controls of one results tab, so a single test body can add, find and
        // view a result of that family.
        QTest::addColumn<QString>("family"); // the results page's tab
        QTest::addColumn<QString>("table"); // where B's result is added
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("hospNumParameter"); // "" for a report without one
        QTest::newRow("X-ray") << "X-ray"
                               << "RADIOLOGY..tbXRResult"
                               << "XR001"
                               << "mshflexXray"
                               << "cmdResultX_2"
                               << "";
        QTest::newRow("MRI") << "MRI"
                             << "RADIOLOGY..tbMRIResult"
                             << "MR01"
                             << "MSHFlexMRI"
                             << "cmdMRIResult_2"
                             << "HospNum";
        // The blood gas has no item code: its result is inserted with an examination name and a
        // form type instead.
        QTest::newRow("arterial blood gas") << "Pulmonary"
                                            << "CARDIO..tbPulmoResult"
                                            << ""
                                            << "mshflexPulmo"
                                            << "cmdPulmo_1"
                                            << "HospNum";
    }
    void chartPrintsResultsOfItsOwnPatient()
    {
        QFETCH(QString, family);
        QFETCH(QString, table);
        QFETCH(QString, item);
        QFETCH(QString, grid);
        QFETCH(QString, view);
        QFETCH(QString, hospNumParameter);
        // The blood gas's View is offered where the hospital prints it.
        scenario::setSwitch(QStringLiteral("EnablePulmoResultPrint"));
        // The same number serves all three rows without a clash, because each row adds its result
        // to a different table.
        const QString request = QStringLiteral("LBC-1");
        scenario::Workstation ws;
        frmFinal& chart = chartOnBListOnA(ws);
        if (QTest::currentTestFailed())
            return;
        const QString chartedId = chart.AdmissionNumber().trimmed(), chartedHospNum = chart.HospitalNumber().trimmed();
        const QString chartedAddress = chart.Address().trimmed();
        QVERIFY(!chartedAddress.isEmpty());
        // The chart's address and hospital number are compared with the list's globals. Only if
        // both differ can the printed values show which patient they came from.
        QVERIFY(chartedAddress != gPatientAddress.trimmed());
        QVERIFY(chartedHospNum != gHospNum.trimmed());

        // The result is a day old, with its result date half an hour or an hour after the
        // request's, so both dates lie in the past.
        const QDateTime done = QDateTime::currentDateTime().addDays(-1);
        // The two kinds of table take different columns, so each has its own insert. The table's
        // name is put into the text because it cannot be bound as a value.
        if (table.startsWith(QLatin1String("CARDIO")))
            testdb::owner().execute(QStringLiteral("INSERT INTO %1 (RequestNum, IdNum, ExamName, TransDate, ResultDate, DoctorID, FormType,"
                                                   " Interpretation) VALUES (?, ?, 'ARTERIAL BLOOD GAS', ?, ?, 'D005', 'A', 'Normal.')")
                                        .arg(table),
                                    {request, chartedId, done, done.addSecs(1800)});
        else
            testdb::owner().execute(QStringLiteral("INSERT INTO %1 (RequestNum, IdNum, HospNum, ItemCode, ExamName, TransDate, ResultDate,"
                                                   " RadCode, RadCode2, Encoder, XrayNum, ControlNum, Interpretation)"
                                                   " VALUES (?, ?, ?, ?, 'LIST BESIDE CHART', ?, ?, 'D009', 'D009', 'RADTECH1', ?, ?,"
                                                   " 'Normal study.')")
                                        .arg(table),
                                    {request, chartedId, chartedHospNum, item, done, done.addSecs(3600), request, request});

        {
            // This script expects nothing, so a message that comes up while the tabs are opened is
            // caught here. The block ends its life before the script for the printing is made.
            MessageScript quiet;
            // The caption is written with two spaces, and the tab is looked for by this text.
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("View  Results"));
            QTabWidget* families = ui::control<QTabWidget>(chart.window(), QStringLiteral("tabSSTab2"));
            QVERIFY(families);
            scenario::pickTab(families, family);
            quiet.verifyDone();
        }
        auto* results = ui::control<FlexGrid>(chart.window(), grid);
        QVERIFY(results);
        // Column 1 of each results grid holds the request number. Row 0 is the heading, so a hit
        // must lie above zero.
        const int row = scenario::findRow(results, 1, request);
        QVERIFY2(row > 0, qPrintable(request + QStringLiteral(" not listed")));
        // Cleared so that the later check of gReport proves that this click made the report, not
        // an earlier print.
        gReport.reset();
        MessageScript ms;
        scenario::clickCell(results, row, 1);
        // The chart's window is not on a screen here: the button is clicked
        // as a keyboard user does, wherever a layout put it.
        auto* viewButton = ui::control<QPushButton>(chart.window(), view);
        // The button must exist and be enabled, because click on a disabled button does nothing
        // and the failure would show up only later, as a missing report.
        QVERIFY(viewButton && viewButton->isEnabled());
        viewButton->click();
        ms.verifyDone();
        QVERIFY(gReport);

        // Only the two radiology families write print rows to this table. The count goes by the
        // admission alone, so rows left over from an earlier print for B would be counted too and
        // fail the test.
        if (table.startsWith(QLatin1String("RADIOLOGY"))) {
            const QString where = QStringLiteral(" FROM RADIOLOGY..tbRadioResult WHERE AdmNum = ?");
            QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*)") + where, {chartedId}), 1);
            QCOMPARE(scenario::scalar(QStringLiteral("SELECT Address") + where, {chartedId}).toString().trimmed(), chartedAddress);
            QCOMPARE(scenario::scalar(QStringLiteral("SELECT HospNum") + where, {chartedId}).toString().trimmed(), chartedHospNum);
        }
        // The X-ray report has no such parameter, so for it the stored print row alone proves the
        // hospital number.
        if (!hospNumParameter.isEmpty())
            QCOMPARE(gReport->parameter(hospNumParameter).toString().trimmed(), chartedHospNum);
    }

    // An examination ticked in the chart's CT list is priced, and sent, at
    // B's class C rate, not at the class A rate of A picked in the list.
    void chartPricesByItsOwnRoomClass()
    {
        const QString chartedId = admission(kCharted);
        scenario::Workstation ws;
        frmFinal& chart = chartOnBListOnA(ws);
        if (QTest::currentTestFailed())
            return;
        // The price checks rest on B having class C. If the demo data changed, the test should
        // stop here rather than at a puzzling amount.
        QCOMPARE(chart.RoomClass(), QStringLiteral("C"));

        MessageScript ms;
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Send Requests"));
        pgChartOrders* orders = chart.Orders;
        QListWidgetItem* ct = nullptr;
        for (int i = 0; i < orders->lstListOthers->count(); ++i)
            if (orders->lstListOthers->item(i)->text().endsWith(QLatin1String("CT")))
                ct = orders->lstListOthers->item(i);
        QVERIFY(ct);
        QString code;
        ms.expectModal(QStringLiteral("frmCTfile"), [&](QDialog* dlg) {
            // The first examination B has not requested yet.
            QListWidget* list = form<frmCTfile>().List;
            // The ticked code is kept, since the cart row, the price list and the stored request
            // are all looked up by it.
            code = scenario::tickFirstFree(ms, list, chartedId);
            ui::press(dlg, QStringLiteral("cmdCTExit"));
            return int(QDialog::Rejected);
        });
        QListWidget* others = orders->lstListOthers;
        scenario::tickItem(others, ct);
        ms.verifyDone();
        QVERIFY(!code.isEmpty());

        // Reads one price column for the ticked examination. The lambda refers to code, so it may
        // be called only once the code is known.
        const auto rate = [&code](const char* column) {
            return scenario::scalar(QStringLiteral("SELECT %1 FROM BUILD_FILE..tbCoCTExam WHERE CTExamID = ?").arg(QLatin1String(column)),
                                    {code})
                .toDouble();
        };
        const double classC = rate("RateC");
        // An examination that costs the same in classes A and C could not show which class was
        // used.
        QVERIFY(classC != rate("RateA"));
        FlexGrid* cart = orders->mshflexOrders;
        const int row = scenario::findRow(cart, cart::Code, code);
        QVERIFY(row > 0);
        // The cart holds the amount as text, so it is turned into a number before it is compared
        // with the price list's.
        QCOMPARE(cart->TextMatrix(row, cart::Amount).trimmed().toDouble(), classC);

        scenario::sendCartAs(ms, orders, kUser);
        ms.verifyDone();
        // The price is checked again after sending, so that a cart priced correctly but stored at
        // the class of the list's patient would still fail. The row is looked up under B's
        // admission, which also shows for whom the request was sent.
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT Amount FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ?"),
                                  {chartedId, code})
                     .toDouble(),
                 classC);
    }
};

QTEST_MAIN(TestListBesideChart)
#include "test_listbesidechart.moc"
