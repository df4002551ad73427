// The chart window: opened from the patient list on the right tab with the
// right reload flags, the deferred header load for an admission and for a
// visit, a second patient replacing the first, the tabs' rights and lazy
// loads, and leaving the chart.
#include "chart/frmFinal.h"
#include "chart/modPatientHeader.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgVitalSigns.h"
#include "discharge/frmDischargeMenu.h"
#include "entry/modPostCharges.h"
#include "platform/db/connection.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "mainwindow/frmSearch.h"
#include "chart/chart_fixture.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "orders/pgScheduleRequest.h"
#include "examrequests/frmExamLists.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "results/pgChartResults.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modMouseWheel.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"
#include "platform/db/clock.h"

#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <QTimer>

using namespace fixture;

namespace {

// The cart's send as far as the user declines it: no requesting doctor, no
// re-validation, and "No" to sending anyway.
void expectDeclinedSend(MessageScript& script)
{
    script.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
    script.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) { return int(QDialog::Rejected); });
    script.expect(QStringLiteral("Entered request(s) were not saved! \r\nDo you want to save and send the request(s)?"), vbNo);
}

void hospital()
{
    patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
    patient({"H2", "REYES", "LINA", "", "F", at(1990, 7, 3), "SINGLE", "TAGUIG", "H2"});
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BloodType = 'O+' WHERE HospNum = 'H1'"));
    room("301", "C", 2800, "3P", "THIRD FLOOR PRIVATE");
    doctor("D1", "VILLA", "RAMON");
    doctor("D2", "LUNA", "ROSA");
    company("C1", "ACME INSURANCE");
    admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1", "C1", "D1", "D2", "PHIC"});
    admission({"A2", "H2", at(2024, 3, 2, 14), at(2024, 3, 5, 9), {}, "301", "C1", {}, "D2", {}, "NON-PHIC"});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, Height, Weight)"
                                " VALUES ('A1', 'ACUTE APPENDICITIS', 'RLQ PAIN', '160', '55')"));
    visit({"V1B", "H2", at(2024, 3, 4, 8), {}, {}, "", {}, {}, {}, "PAY", "D1", "D2"});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, ChiefComplaints, HowAdmitted, Height, Weight)"
                                " VALUES ('V1B', 'COUGH', 'WALK-IN', '158', '50')"));
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (HospNum, Philhealth) VALUES ('H1', 'MEMBER'), ('H2', 'DEPENDENT')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('SOFT', 'SOFT DIET')"));
    // Every department may charge A1's account; A2's is on cash basis for all.
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS) "
                                "VALUES ('A1', 'SOFT', 1, 1, 1, 1, 1), ('A2', NULL, 0, 0, 0, 0, 0)"));
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|10|11')"));
}

frmSearch& listWithRow(int type, const QString& idNum)
{
    frmSearch& f = form<frmSearch>();
    f.Show();
    if (type != 0 && !f.optPatientType(type)->isChecked())
        f.optPatientType(type)->click();
    f.txtSearch(2)->setText(idNum);
    f.Command1_Click();
    FlexGrid* g = f.MSHFlexList;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == idNum) {
            g->setRow(r);
            f.MSHFlexList_Click();
            return f;
        }
    qFatal("row not listed");
}

// Lets the chart's deferred load run.
void settle()
{
    frmFinal& chart = form<frmFinal>();
    QTRY_VERIFY_WITH_TIMEOUT(!chart.Timer1 || !chart.Timer1->isActive(), 2000);
}

QString box(const char* name)
{
    return form<frmFinal>().window()->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

    clsPatientSearch* m_search = nullptr;
    clsCodeSearch m_codeSearch;
    // Any message a test does not expect fails it instead of waiting for a person.
    std::unique_ptr<MessageScript> m_messages;

private slots:
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
        m_messages = std::make_unique<MessageScript>();
        m_search = chartfixture::installPatientSearch();
        gCodeSearch = &m_codeSearch;
        testuser::signIn();
        hospital();
    }
    void cleanup()
    {
        Forms::destroyAll();
        m_messages.reset();
        gPatientSearch = nullptr;
        gCodeSearch = nullptr;
        delete m_search;
    }

    void openedOnItsTab_data()
    {
        QTest::addColumn<int>("link"); // -1: double-click on the row
        QTest::addColumn<int>("tab");
        QTest::newRow("Send Requests / Post charges") << 0 << 0;
        QTest::newRow("View Clinical Results") << 1 << 2;
        QTest::newRow("Clinical Summary") << 2 << 6;
        QTest::newRow("double-click") << -1 << 0;
    }
    void openedOnItsTab()
    {
        QFETCH(int, link);
        QFETCH(int, tab);
        frmSearch& f = listWithRow(0, QStringLiteral("A1"));
        if (link >= 0)
            f.lblProcedures_Click(link);
        else
            f.MSHFlexList_DblClick();
        frmFinal& chart = form<frmFinal>();
        QVERIFY(chart.isLoaded());
        QCOMPARE(chart.txtPno->text(), QStringLiteral("H1"));
        QCOMPARE(chart.txtId->text(), QStringLiteral("A1"));
        QCOMPARE(chart.tabSSTab1->currentIndex(), tab);
        // Choosing the tab loaded its page at once and cleared its flag.
        QCOMPARE(gReloadChartTab2, tab != 2);
        QCOMPARE(gReloadChartTab6, tab != 6);
        // Every opening marks every result page for its next showing.
        QVERIFY(gReloadResultTab1 && gReloadResultTab7 && gReloadResultTab8 && gReloadResultTab9 && gReloadResultTab10);
        settle();
        QCOMPARE(chart.txtPatient->text(), QStringLiteral("SANTOS, ANA CRUZ"));
        QVERIFY(chart.tabSSTab1->isEnabled());
    }

    // From the patient list's link to the loaded header and first page,
    // as the chart's timer runs the load: the settings and the first page's
    // catalogues in one flight, then the header's reads (the senior-citizen
    // check among them, two, since this admission has its clinical row).
    void firstPageRoundTrips()
    {
        frmSearch& list = listWithRow(0, QStringLiteral("A1"));
        const qint64 before = db().roundTrips();
        list.lblProcedures_Click(0);
        frmFinal& chart = form<frmFinal>();
        chart.Timer1->stop();
        chart.Timer1_Timer();
        const qint64 trips = db().roundTrips() - before;
        QCOMPARE(chart.txtPatient->text(), QStringLiteral("SANTOS, ANA CRUZ"));
        QVERIFY(chart.OtherPagesDue());
        if (db().engine() == Engine::PostgreSQL)
            QCOMPARE(trips, qint64(10));
    }

    // The profile's clinical boxes carry their captions as the page words them.
    void profileCaptions()
    {
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        QStringList captions;
        for (const QLabel* l : form<frmFinal>().Header->clinicalPanel->findChildren<QLabel*>())
            captions << l->text();
        QVERIFY2(captions.contains(QStringLiteral("Admitting Diagnosis:")), qPrintable(captions.join(QLatin1Char('|'))));
        QVERIFY2(captions.contains(QStringLiteral("Chief Complaints:")), qPrintable(captions.join(QLatin1Char('|'))));
    }

    void otherPagesLoadWhenShownOrPainted_data()
    {
        QTest::addColumn<int>("tab"); // -1: none, the chart paints and waits
        QTest::addColumn<bool>("statusPage");
        QTest::addColumn<bool>("schedulePage");
        QTest::addColumn<bool>("examDialogs");
        QTest::newRow("request-status tab shown") << 1 << true << false << false;
        QTest::newRow("schedule tab shown") << 7 << false << true << false;
        QTest::newRow("after the first paint") << -1 << true << true << true;
    }

    // The first page and the header load first; the request-status and
    // schedule pages and the examination dialogs' lists follow when their
    // tab is shown, or all of them once the chart has painted.
    void otherPagesLoadWhenShownOrPainted()
    {
        QFETCH(int, tab);
        QFETCH(bool, statusPage);
        QFETCH(bool, schedulePage);
        QFETCH(bool, examDialogs);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID, Status, Common) "
                                    "VALUES ('101', 'CBC', 'H', 'A', 'Y')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPTExam (PTExamID, Description, Status) VALUES ('PT01', 'GAIT TRAINING', 'A')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurse_ReportList (ReportType, ReportName, RecordStatus) VALUES ('1', 'CENSUS', 1)"));
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) VALUES (1, 'OR 1', 1, 'Y')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, "
                                    "Description, Quantity, StationID, UserID, RequestDate) "
                                    "VALUES ('R1', 'H1', 'A1', 'US', '201', 'KUB', 1, 'OR', 'NURSE01', GETDATE())"));
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        frmFinal& chart = form<frmFinal>();
        // The patient's load as its timer runs it, before the chart paints.
        chart.Timer1->stop();
        chart.Timer1_Timer();
        QCOMPARE(chart.txtPatient->text(), QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(chart.LaboratoryList()->count(), 1);
        QVERIFY(chart.LaboratoryList()->isEnabled());
        QVERIFY(chart.OtherPagesDue());

        if (tab >= 0)
            chart.tabSSTab1->setCurrentIndex(tab);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!chart.OtherPagesDue(), 2000);
        pgRequestStatus& status = *chart.Orders->status;
        const bool statusShown = status.mshflexProcessed[pgRequestStatus::Pending]->TextMatrix(1, 1) == QLatin1String("KUB")
            && status.mshflexReports->TextMatrix(1, 3) == QLatin1String("CENSUS");
        QCOMPARE(statusShown, statusPage);
        QCOMPARE(chart.Orders->schedule->Schedule1->rooms().contains(QStringLiteral("OR 1")), schedulePage);
        frmPTFile& pt = form<frmPTFile>();
        QCOMPARE(pt.isLoaded() && pt.List->count() == 1, examDialogs);

        // Whatever is still due loads at once when asked for.
        chart.Load_OtherPages();
        QVERIFY(!chart.OtherPagesDue());
        QCOMPARE(status.mshflexProcessed[pgRequestStatus::Pending]->TextMatrix(1, 1), QStringLiteral("KUB"));
        QVERIFY(chart.Orders->schedule->Schedule1->rooms().contains(QStringLiteral("OR 1")));
        QCOMPARE(pt.List->count(), 1);
    }

    // A page built for one patient is not the next one's, also when the
    // next one opens on that page before the first chart's window is gone.
    void nextPatientGetsPagesOfItsOwn()
    {
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(1);
        settle();
        frmFinal& chart = form<frmFinal>();
        QPointer<QWidget> first = chart.Results.data();
        QVERIFY(first);
        listWithRow(0, QStringLiteral("A2")).lblProcedures_Click(1);
        QCOMPARE(chart.txtId->text(), QStringLiteral("A2"));
        QCOMPARE(chart.tabSSTab1->currentIndex(), 2);
        QVERIFY(chart.Results.data() != first.data());
        auto* area = qobject_cast<QScrollArea*>(chart.tabSSTab1->widget(2));
        QVERIFY(area);
        QCOMPARE(area->widget(), static_cast<QWidget*>(chart.Results.data()));
        settle();
    }

    void erPatientsAreOnlyViewed_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("saves");
        QTest::newRow("in-patient") << 0 << "A1" << true;
        QTest::newRow("ER patient") << 2 << "V3B" << false;
    }

    // Opened from the ER list the chart saves no vital signs and no notes,
    // also on pages built after it opened.
    void erPatientsAreOnlyViewed()
    {
        QFETCH(int, list);
        QFETCH(QString, idNum);
        QFETCH(bool, saves);
        visit({"V3B", "H1", at(2024, 3, 6, 10), {}, {}, "", "ER-7", {}, {}, "PAY", "D1", "D2"});
        listWithRow(list, idNum).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        for (int tab : {3, 4}) {
            chart.tabSSTab1->setCurrentIndex(tab);
            QWidget* page = tab == 3 ? static_cast<QWidget*>(chart.VitalSigns.data()) : static_cast<QWidget*>(chart.NursesNotes.data());
            auto* save = page->findChild<QPushButton*>(tab == 3 ? QStringLiteral("cmdSaveVitalSign") : QStringLiteral("cmdSaveNotes_0"));
            QVERIFY(save);
            QCOMPARE(save->isEnabled(), saves);
        }
    }

    void resultsRefusedWithoutTheRight()
    {
        testdb::owner().execute(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|11'"));
        frmSearch& f = listWithRow(0, QStringLiteral("A1"));
        MessageScript script;
        script.expect(QStringLiteral("Sorry, you don't have access right to View Results."), QStringLiteral("Notification"),
                      vbInformation, vbOK);
        f.lblProcedures_Click(1);
        script.verifyDone();
        frmFinal& chart = form<frmFinal>();
        QCOMPARE(chart.tabSSTab1->currentIndex(), 0);
        QVERIFY(chart.Results->loads().isEmpty());
        settle();
        QCOMPARE(chart.txtPatient->text(), QStringLiteral("SANTOS, ANA CRUZ"));
    }

    void headerOfAnAdmission()
    {
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        QCOMPARE(box("txtPatient"), QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(box("txtSex"), QStringLiteral("F"));
        QCOMPARE(box("txtStatus"), QStringLiteral("MARRIED"));
        QCOMPARE(box("txtDob"), QStringLiteral("5/1/1980"));
        // The age now (born 5/1/1980), not at admission.
        const QDate today = Clock::today();
        const int age = today.year() - 1980 - (today < QDate(today.year(), 5, 1) ? 1 : 0);
        QCOMPARE(box("txtAge"), QString::number(age));
        QCOMPARE(box("txtDiagnosis"), QStringLiteral("ACUTE APPENDICITIS"));
        QCOMPARE(box("txtADMDiagnosis"), QStringLiteral("ACUTE APPENDICITIS"));
        QCOMPARE(box("txtChiefComplaints"), QStringLiteral("RLQ PAIN"));
        QCOMPARE(box("txtHt"), QStringLiteral("160"));
        QCOMPARE(box("txtRoom"), QStringLiteral("301"));
        QCOMPARE(box("txtDateAdmitted"), QStringLiteral("03/01/2024 08:30:00 AM"));
        QCOMPARE(box("txtDateDischarged"), QString());
        QCOMPARE(box("txtDoctor1"), QStringLiteral("LUNA, ROSA"));
        QCOMPARE(box("txtDoctor2"), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(box("txtPxAccount"), QStringLiteral("PERSONAL/ACME INSURANCE"));
        QCOMPARE(box("txtBloodType"), QStringLiteral("O+"));
        QCOMPARE(box("txtAdiet"), QStringLiteral("SOFT DIET"));
        QCOMPARE(box("txtAdmType"), QStringLiteral("PHIC"));
        QCOMPARE(chart.Header->lblPhilhealth1->text(), QStringLiteral(" MEMBER"));
        // What the load read beyond the boxes stays with the chart.
        QCOMPARE(chart.RoomClass(), QStringLiteral("C"));
        QCOMPARE(chart.RoomRate(), QStringLiteral("2800"));
        QCOMPARE(chart.Address(), QStringLiteral("PASIG"));
        QCOMPARE(chart.AttendingDoctorCode(), QStringLiteral("D1"));
        QCOMPARE(chart.Charge_Patient().Membership, QStringLiteral("MEMBER"));
        QVERIFY(chart.Orders->cmdSave->isEnabled());
        QVERIFY(chart.cmdNextPatient(1)->isEnabled());
    }

    void headerOfAVisit_data()
    {
        QTest::addColumn<bool>("sameChecking");
        QTest::addColumn<QString>("philhealth");
        QTest::newRow("membership from the patient's record") << false << " WITH-PHIC";
        QTest::newRow("same checking as admissions") << true << " DEPENDENT";
    }
    void headerOfAVisit()
    {
        QFETCH(bool, sameChecking);
        QFETCH(QString, philhealth);
        if (sameChecking)
            setup(QStringLiteral("OutInPHICSameChecking"), QStringLiteral("1"));
        gSettings->LoadParameters();
        listWithRow(1, QStringLiteral("V1B")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        QCOMPARE(box("txtPatient"), QStringLiteral("REYES, LINA "));
        QCOMPARE(box("txtRoom"), QStringLiteral("ER/OPD"));
        QCOMPARE(box("txtDateAdmitted"), QStringLiteral("03/04/2024"));
        QCOMPARE(box("txtChiefComplaints"), QStringLiteral("COUGH"));
        QCOMPARE(box("txtMannerOfAdmission"), QStringLiteral("WALK-IN"));
        QCOMPARE(box("txtHt"), QStringLiteral("158"));
        QCOMPARE(box("txtWt"), QStringLiteral("50"));
        QCOMPARE(box("txtDoctor1"), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(box("txtDoctor2"), QStringLiteral("LUNA, ROSA"));
        QCOMPARE(box("txtPxAccount"), QStringLiteral("PERSONAL"));
        QCOMPARE(box("txtAdmType"), QStringLiteral("OPD"));
        QCOMPARE(box("txtDiagnosis"), QString());
        QCOMPARE(chart.Header->lblPhilhealth1->text(), philhealth);
        QCOMPARE(chart.RoomClass(), QStringLiteral("A"));
        QCOMPARE(chart.RoomRate(), QString());
        QCOMPARE(chart.AttendingDoctorCode(), QStringLiteral("D1"));
        QCOMPARE(chart.AccountNumber(), QStringLiteral("H2"));
    }

    // The header is read again for the chart's own patient, whatever was
    // put in its number boxes meanwhile: they only show the chart's key.
    void headerReadsTheChartsOwnPatient_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("another admission in the admission box") << "txtId"
                                                                << "A2";
        QTest::newRow("a visit in the admission box") << "txtId"
                                                      << "V1B";
        QTest::newRow("another patient in the hospital number box") << "txtPno"
                                                                    << "H2";
    }
    void headerReadsTheChartsOwnPatient()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        chart.window()->findChild<QLineEdit*>(box)->setText(typed);
        chart.ReloadHeader();
        QCOMPARE(::box("txtPatient"), QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(::box("txtRoom"), QStringLiteral("301"));
        QCOMPARE(::box("txtDateAdmitted"), QStringLiteral("03/01/2024 08:30:00 AM"));
        QCOMPARE(::box("txtAdiet"), QStringLiteral("SOFT DIET"));
        QCOMPARE(::box("txtBloodType"), QStringLiteral("O+"));
        QCOMPARE(chart.Address(), QStringLiteral("PASIG"));
        QCOMPARE(chart.RoomClass(), QStringLiteral("C"));
    }

    // The wheel scrolls every shown grid of the chart under the pointer by
    // one row (a grid laid over the cart as well as the cart), and no grid
    // when the pointer is over none.
    void wheelScrollsTheGridsUnderThePointer()
    {
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        QVERIFY(QTest::qWaitForWindowExposed(chart.window()));
        const auto fill = [](FlexGrid* g) {
            g->setRows(41);
            for (int r = 1; r < g->Rows(); ++r)
                g->setTextMatrix(r, 1, QString::number(r));
        };
        FlexGrid* cart = chart.Orders->mshflexOrders;
        fill(cart);
        auto* over = new FlexGrid(cart->parentWidget());
        over->setCols(2);
        fill(over);
        over->setGeometry(cart->geometry());
        over->show();
        // The grids take their new rows into their scroll range first.
        QTRY_VERIFY(cart->verticalScrollBar()->maximum() > 0 && over->verticalScrollBar()->maximum() > 0);
        QList<FlexGrid*> others;
        QList<int> othersTop;
        for (FlexGrid* g : chart.window()->findChildren<FlexGrid*>())
            if (g != cart && g != over) {
                others << g;
                othersTop << Grid_TopRow(g);
            }
        QCOMPARE(Grid_TopRow(cart), 1);

        const QPoint middle = cart->mapToGlobal(cart->rect().center());
        chart.MouseWheel(0, -120, middle.x(), middle.y());
        QCOMPARE(Grid_TopRow(cart), 2);
        QCOMPARE(Grid_TopRow(over), 2);
        chart.MouseWheel(0, 120, middle.x(), middle.y());
        QCOMPARE(Grid_TopRow(cart), 1);
        QCOMPARE(Grid_TopRow(over), 1);
        for (int i = 0; i < others.size(); ++i)
            QCOMPARE(Grid_TopRow(others.at(i)), othersTop.at(i));

        const QPoint outside = chart.window()->mapToGlobal(QPoint(-10, -10));
        chart.MouseWheel(0, -120, outside.x(), outside.y());
        QCOMPARE(Grid_TopRow(cart), 1);
        QCOMPARE(Grid_TopRow(over), 1);
    }

    void secondPatientReplacesTheFirst()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP, NInitial) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("A1"), QDateTime(QDate(2024, 3, 1), QTime(8, 0)), QStringLiteral("120/80"), QStringLiteral("NURSE01")});
        frmSearch& f = listWithRow(0, QStringLiteral("A1"));
        f.lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        chart.tabSSTab1->setCurrentIndex(3);
        QCOMPARE(chart.VitalSigns->mshflexProcessed3->TextMatrix(1, 2), QStringLiteral("120/80"));
        QCOMPARE(box("txtBloodType"), QStringLiteral("O+"));

        listWithRow(0, QStringLiteral("A2")).lblProcedures_Click(0);
        settle();
        QCOMPARE(box("txtPno"), QStringLiteral("H2"));
        QCOMPARE(box("txtId"), QStringLiteral("A2"));
        QCOMPARE(box("txtPatient"), QStringLiteral("REYES, LINA "));
        // Nothing of the first patient stays.
        QCOMPARE(box("txtBloodType"), QString());
        QCOMPARE(box("txtAdiet"), QString());
        QCOMPARE(box("txtChiefComplaints"), QString());
        QCOMPARE(box("txtHt"), QString());
        QCOMPARE(box("txtDateDischarged"), QStringLiteral("03/05/2024 09:00:00 AM"));
        QCOMPARE(box("txtPxAccount"), QStringLiteral("ACME INSURANCE"));
        QCOMPARE(chart.Address(), QStringLiteral("TAGUIG"));
        QCOMPARE(gIdNum, QStringLiteral("A2"));
        QCOMPARE(chart.AttendingDoctorCode(), QStringLiteral("D2"));
        form<frmFinal>().tabSSTab1->setCurrentIndex(3);
        QCOMPARE(form<frmFinal>().VitalSigns->mshflexProcessed3->TextMatrix(1, 2), QString());
    }

    void newPatientOffersToSendTheCart()
    {
        frmSearch& f = listWithRow(0, QStringLiteral("A1"));
        f.lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        chart.Orders->mshflexOrders->setTextMatrix(1, 1, QStringLiteral("LB"));
        MessageScript script;
        script.expectModal(QStringLiteral("frmMessage"), [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("cmdOption_0"))->click();
            return int(QDialog::Accepted);
        });
        // The first patient's cart is sent before the chart closes: the send
        // asks for the requesting doctor and the user (declined here).
        expectDeclinedSend(script);
        listWithRow(0, QStringLiteral("A2")).lblProcedures_Click(0);
        script.verifyDone();
        settle();
        QCOMPARE(box("txtId"), QStringLiteral("A2"));
        QCOMPARE(chart.Orders->hasUnsentRows(), false);
    }

    // Another workstation moves A1 to room 302 while the chart is open with
    // a request in its cart. Leaving the chart, for another patient or by
    // its exit, the nurse chooses to send the cart first: the send is refused
    // in the room check's words and the cart emptied, and she reads that the
    // request was not sent before the chart goes. Nothing is stored.
    void cartOfAMovedPatientIsSaidNotSent_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("another patient picked") << false;
        QTest::newRow("exit") << true;
    }
    void cartOfAMovedPatientIsSaidNotSent()
    {
        QFETCH(bool, byExit);
        room("302", "I", 6500, "ICU", "INTENSIVE CARE");
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        chart.Orders->mshflexOrders->setTextMatrix(1, 1, QStringLiteral("LB"));
        {
            Connection ward(QStringLiteral("wardworkstation"));
            ward.connect(testdb::spec());
            ward.call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                      {QStringLiteral("A1"), QStringLiteral("302"), QDateTime::currentDateTime(), QStringLiteral("SUPER01"), 6500,
                       QStringLiteral("0")});
        }
        MessageScript script;
        script.expectModal(QStringLiteral("frmMessage"), [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("cmdOption_0"))->click();
            return int(QDialog::Accepted);
        });
        script.expect(QStringLiteral("Patient is transfered to room 302  -ICU"), vbAppTitle, vbOKOnly, vbOK);
        script.expect(QStringLiteral("The request(s) for SANTOS, ANA CRUZ were not sent.\r\nPlease open the patient's chart again and enter "
                                     "them there."),
                      QStringLiteral("Notification"), vbExclamation, vbOK);
        if (byExit) {
            script.expect(QStringLiteral("Go back to patient list?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbYes);
            QTest::mouseClick(chart.cmdExit, Qt::LeftButton);
        } else {
            listWithRow(0, QStringLiteral("A2")).lblProcedures_Click(0);
        }
        script.verifyDone();
        for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook"})
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
        if (byExit) {
            QVERIFY(!chart.isLoaded());
        } else {
            settle();
            QCOMPARE(box("txtId"), QStringLiteral("A2"));
        }
    }

    void exit_data()
    {
        QTest::addColumn<bool>("unsent");
        QTest::addColumn<int>("send"); // vbYes / vbNo on "IMPORTANT MESSAGE"
        QTest::addColumn<int>("goBack"); // vbYes / vbNo on "Go back to patient list?"
        QTest::newRow("empty cart, back") << false << 0 << vbYes;
        QTest::newRow("empty cart, stay") << false << 0 << vbNo;
        QTest::newRow("send, then stay") << true << vbYes << vbNo;
        QTest::newRow("don't send, back") << true << vbNo << vbYes;
    }
    void exit()
    {
        QFETCH(bool, unsent);
        QFETCH(int, send);
        QFETCH(int, goBack);
        frmSearch& f = listWithRow(0, QStringLiteral("A1"));
        f.lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        if (unsent)
            chart.Orders->mshflexOrders->setTextMatrix(1, 1, QStringLiteral("XR"));
        MessageScript script;
        if (unsent)
            script.expectModal(QStringLiteral("frmMessage"), [send](QDialog* d) {
                d->findChild<QPushButton*>(send == vbYes ? QStringLiteral("cmdOption_0") : QStringLiteral("cmdOption_1"))->click();
                return int(QDialog::Accepted);
            });
        if (unsent && send == vbYes)
            expectDeclinedSend(script);
        // The rest of the chart, as it loads once the first page has painted,
        // fills the examination lists for this patient.
        chart.Load_OtherPages();
        for (frmExamList* list : ExamLists())
            QVERIFY(list->isLoaded());
        script.expect(QStringLiteral("Go back to patient list?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo, goBack);
        QTest::mouseClick(chart.cmdExit, Qt::LeftButton);
        script.verifyDone();
        QCOMPARE(chart.isLoaded(), goBack != vbYes);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.lblProcedures(i)->isEnabled(), goBack != vbYes);
        // Going back takes them along; staying keeps them.
        for (frmExamList* list : ExamLists())
            QCOMPARE(list->isLoaded(), goBack != vbYes);
    }

    // Closing the chart from code takes the discharge window and the
    // examination lists along, and leaves a chart without a patient name
    // (its name begins with a blank) as it is.
    void closedFromCode_data()
    {
        QTest::addColumn<bool>("stopTimer");
        QTest::addColumn<bool>("blankName");
        QTest::newRow("close") << false << false;
        QTest::newRow("close, timer stopped") << true << false;
        QTest::newRow("no patient name") << false << true;
        QTest::newRow("no patient name, timer left") << true << true;
    }
    void closedFromCode()
    {
        QFETCH(bool, stopTimer);
        QFETCH(bool, blankName);
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        chart.Load_OtherPages();
        form<frmDischargeMenu>().Load();
        if (blankName)
            chart.txtPatient->setText(QStringLiteral(" ") + chart.txtPatient->text());
        chart.Timer1->start(60000);
        stopTimer ? chart.Close_ChartStopTimer() : chart.Close_Chart();
        QCOMPARE(chart.isLoaded(), blankName);
        QCOMPARE(form<frmDischargeMenu>().isLoaded(), blankName);
        for (frmExamList* list : ExamLists())
            QCOMPARE(list->isLoaded(), blankName);
        if (blankName)
            QVERIFY(chart.Timer1->isActive());
    }

    void loadGatesTheChartControls()
    {
        setup(QStringLiteral("EnableWCResult"), QStringLiteral("1"));
        setup(QStringLiteral("ORDisableDcrOrder"), QStringLiteral("1"));
        setup(QStringLiteral("NurseEnablePrintRequested"), QStringLiteral("1"));
        gSettings->LoadParameters();
        gHospitalCode = QStringLiteral("TAVO");
        listWithRow(0, QStringLiteral("A1")).lblProcedures_Click(0);
        settle();
        frmFinal& chart = form<frmFinal>();
        QTabWidget* results = chart.Results->tabSSTab2;
        for (int t : {5, 6, 7, 8})
            QVERIFY(!results->isTabEnabled(t));
        QVERIFY(results->isTabEnabled(9));
        QVERIFY(!chart.cmdNextPatient(6)->isEnabled());
        QVERIFY(chart.PrintPendingMode);
        QCOMPARE(chart.Caption(), QStringLiteral("Clinical Procedure"));
        // Client TAVO without precautions: the three tissue buttons stack one
        // row apart below the last action, ahead of the way back to the list.
        QVERIFY(!chart.cmdNextPatient(8)->isHidden());
        QWidget* bar = chart.cmdNextPatient(8)->parentWidget();
        bar->resize(bar->width(), bar->minimumSizeHint().height());
        bar->layout()->activate();
        QVERIFY(chart.cmdNextPatient(8)->y() > chart.cmdNextPatient(12)->geometry().bottom());
        // (a caption too long for the bar takes two lines, and its button
        // two lines' height; the buttons keep the bar's 2-pixel spacing)
        QCOMPARE(chart.cmdNextPatient(10)->y(), chart.cmdNextPatient(8)->geometry().bottom() + 1 + 2);
        QCOMPARE(chart.cmdNextPatient(11)->y(), chart.cmdNextPatient(10)->geometry().bottom() + 1 + 2);
        QVERIFY(chart.cmdExit->y() > chart.cmdNextPatient(11)->geometry().bottom());
    }
};

QTEST_MAIN(TestChart)
#include "test_chart.moc"
