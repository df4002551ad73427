// The list's patient: whichever of the two patient lists makes a row current,
// and however it does (a click, the arrow and page keys, Home and End, a
// search), the list's patient is that row's patient whole, and what reads
// it (Personal Info, the chart it opens) names one patient only.
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "entry/modPostCharges.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSearchAdmitted.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace fixture;

// The whole value in a failure message.
char* toString(const ListPatient& p)
{
    const QStringList parts{p.hospNum, p.idNum, p.patientType, p.name, p.address, p.sex, p.attendingDoctorName, p.roomClass,
                            p.roomID, p.roomRate, p.admissionDate, p.dischargeDate, p.accountNum, p.companyName, p.payClass};
    return QTest::toString(parts.join(QLatin1Char('|')));
}

namespace {

// Three admitted patients in three rooms, under two attending doctors, paying
// through three different accounts. The list orders them by name: REYES,
// SANTIAGO, SANTOS.
void hospital()
{
    patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
    patient({"H2", "SANTIAGO", "JOSE", "", "M", at(1975, 1, 2), {}, "MAKATI"});
    patient({"H3", "REYES", "LINA", "", "F", at(1990, 7, 3), {}, "QUEZON CITY"});
    room("301", "C", 2800);
    room("304", "B", 3500);
    room("401", "A", 5200);
    doctor("D1", "VILLA", "RAMON");
    doctor("D2", "LUNA", "ROSA");
    company("C1", "ACME INSURANCE");
    company("C2", "BETA HEALTH");
    admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1", {}, "D1"});
    admission({"A2", "H2", at(2024, 3, 2, 9), {}, {}, "304", "C1", {}, "D2"});
    admission({"A3", "H3", at(2024, 3, 3, 10), {}, {}, "401", "C2", {}, "D1"});
}

// What the lists make of each patient, every part of it: a list that reads
// a row its own way, leaving out or mixing up any part, fails.
ListPatient expectedFor(const QString& idNum)
{
    ListPatient p;
    p.idNum = idNum;
    p.patientType = QStringLiteral("I");
    if (idNum == QLatin1String("A1")) {
        p.hospNum = QStringLiteral("H1");
        p.name = QStringLiteral("SANTOS, ANA CRUZ");
        p.address = QStringLiteral("PASIG");
        p.sex = QStringLiteral("F");
        p.attendingDoctorName = QStringLiteral("VILLA, RAMON");
        p.roomClass = QStringLiteral("C");
        p.roomID = QStringLiteral("301");
        p.roomRate = QStringLiteral("2800");
        p.admissionDate = QStringLiteral("3/1/2024 8:30:00 AM");
        p.accountNum = QStringLiteral("H1");
        p.companyName = QStringLiteral("PERSONAL");
    } else if (idNum == QLatin1String("A2")) {
        p.hospNum = QStringLiteral("H2");
        p.name = QStringLiteral("SANTIAGO, JOSE ");
        p.address = QStringLiteral("MAKATI");
        p.sex = QStringLiteral("M");
        p.attendingDoctorName = QStringLiteral("LUNA, ROSA");
        p.roomClass = QStringLiteral("B");
        p.roomID = QStringLiteral("304");
        p.roomRate = QStringLiteral("3500");
        p.admissionDate = QStringLiteral("3/2/2024 9:00:00 AM");
        p.accountNum = QStringLiteral("C1");
        p.companyName = QStringLiteral("ACME INSURANCE");
    } else {
        p.hospNum = QStringLiteral("H3");
        p.name = QStringLiteral("REYES, LINA ");
        p.address = QStringLiteral("QUEZON CITY");
        p.sex = QStringLiteral("F");
        p.attendingDoctorName = QStringLiteral("VILLA, RAMON");
        p.roomClass = QStringLiteral("A");
        p.roomID = QStringLiteral("401");
        p.roomRate = QStringLiteral("5200");
        p.admissionDate = QStringLiteral("3/3/2024 10:00:00 AM");
        p.accountNum = QStringLiteral("C2");
        p.companyName = QStringLiteral("BETA HEALTH");
    }
    return p;
}

// The admission date as Personal Info shows it.
QString admittedShown(const QString& idNum)
{
    if (idNum == QLatin1String("A1"))
        return QStringLiteral("03/01/2024 08:30:00 AM");
    if (idNum == QLatin1String("A2"))
        return QStringLiteral("03/02/2024 09:00:00 AM");
    return QStringLiteral("03/03/2024 10:00:00 AM");
}

enum List { PatientList,
            AdmittedList };

FlexGrid* grid(List l)
{
    return l == PatientList ? form<frmSearch>().MSHFlexList.data() : form<frmSearchAdmitted>().MSHFlexList.data();
}

void clickRow(List l, int row)
{
    fixture::clickRow(grid(l), row);
}

} // namespace

class TestListPatient : public QObject {
    Q_OBJECT

    ListSession m_session;

    void openList(List l)
    {
        if (l == PatientList)
            form<frmSearch>().Show();
        else
            form<frmSearchAdmitted>().Show();
        QWidget* w = grid(l)->window();
        w->resize(1000, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(grid(l)->Rows(), 4);
    }

private slots:
    void init()
    {
        m_session.start();
        hospital();
    }
    void cleanup() { m_session.stop(); }

    void everyMoveMakesTheRowThePatientWhole_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("from"); // the row clicked first: another patient, read whole
        QTest::addColumn<int>("key"); // 0: a click on row `to`
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("idNum");
        const struct {
            const char* name;
            int from, key, modifiers, to;
            const char* idNum;
        } moves[] = {
            {"click", 1, 0, 0, 2, "A2"},
            {"Down", 1, Qt::Key_Down, 0, 2, "A2"},
            {"Up", 3, Qt::Key_Up, 0, 2, "A2"},
            {"Page Down", 1, Qt::Key_PageDown, 0, 3, "A1"},
            {"Home", 3, Qt::Key_Home, Qt::ControlModifier, 1, "A3"},
            {"End", 1, Qt::Key_End, Qt::ControlModifier, 3, "A1"},
        };
        for (List l : {PatientList, AdmittedList})
            for (const auto& m : moves)
                QTest::addRow("%s, %s", l == PatientList ? "patient list" : "admitted list", m.name)
                    << int(l) << m.from << m.key << m.modifiers << m.to << QString::fromLatin1(m.idNum);
    }
    void everyMoveMakesTheRowThePatientWhole()
    {
        QFETCH(int, list);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        QFETCH(QString, idNum);
        const List l = List(list);
        openList(l);
        clickRow(l, from);
        QSignalSpy changed(&listPatientNotifier(), &ListPatientNotifier::changed);
        if (key == 0) {
            clickRow(l, to);
        } else {
            grid(l)->setFocus();
            QTest::keyClick(grid(l), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(grid(l)->Row(), to);
        QCOMPARE(changed.count(), 1);

        const ListPatient e = expectedFor(idNum);
        QCOMPARE(listPatient(), e);
        // The globals the commands read are the same value.
        QCOMPARE(gPatientName, e.name);
        QCOMPARE(gRoomID, e.roomID);
        QCOMPARE(gAccountNum, e.accountNum);

        // Personal Info, once the list is closed, names the same patient.
        if (l == AdmittedList)
            form<frmSearchAdmitted>().Unload();
        frmInfo& info = form<frmInfo>();
        info.Load();
        QCOMPARE(info.lblInfo(0)->text(), e.hospNum);
        QCOMPARE(info.lblInfo(1)->text(), e.idNum);
        QCOMPARE(info.lblPatient->text(), e.name);
        QCOMPARE(info.lblInfo(2)->text(), admittedShown(idNum));
        QCOMPARE(info.lblInfo(3)->text(), e.roomID);
        info.Unload();
    }

    // Whatever loads the list again lands on its first row, and that row's
    // patient, read again, is the list's patient whole: Refresh after the
    // first row's patient moved to another room, or a search by name.
    void aReloadMakesItsFirstRowThePatientWhole_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("name"); // typed into the last-name box; none: Refresh
        QTest::addColumn<QString>("idNum");
        for (List l : {PatientList, AdmittedList}) {
            const char* which = l == PatientList ? "patient list" : "admitted list";
            QTest::addRow("%s, refresh", which) << int(l) << QString() << "A3";
            QTest::addRow("%s, search", which) << int(l) << "SANTIAGO"
                                               << "A2";
        }
    }
    void aReloadMakesItsFirstRowThePatientWhole()
    {
        QFETCH(int, list);
        QFETCH(QString, name);
        QFETCH(QString, idNum);
        const List l = List(list);
        openList(l);
        clickRow(l, 3);
        ListPatient e = expectedFor(idNum);
        QPushButton* press = nullptr;
        if (name.isEmpty()) {
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '304' WHERE IdNum = ?"), {idNum});
            e.roomID = QStringLiteral("304");
            e.roomClass = QStringLiteral("B");
            e.roomRate = QStringLiteral("3500");
            press = l == PatientList ? form<frmSearch>().Command2.data() : form<frmSearchAdmitted>().Command2.data();
        } else {
            QLineEdit* box = l == PatientList ? form<frmSearch>().txtSearch(0) : form<frmSearchAdmitted>().txtSearch(0);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClicks(box, name);
            press = l == PatientList ? form<frmSearch>().Command1.data() : form<frmSearchAdmitted>().Command1.data();
        }
        QSignalSpy changed(&listPatientNotifier(), &ListPatientNotifier::changed);
        QTest::mouseClick(press, Qt::LeftButton);
        QCOMPARE(grid(l)->Row(), 1);
        QCOMPARE(grid(l)->TextMatrix(1, 2), idNum);
        QCOMPARE(listPatient(), e);
        QCOMPARE(gRoomID, e.roomID);
        QVERIFY(changed.count() >= 1);
    }

    // A search that finds nobody drops the highlight: the list has no
    // patient, in either list, and its commands go off.
    void aSearchThatFindsNobodyLeavesNoPatient_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("patient list") << int(PatientList);
        QTest::newRow("admitted list") << int(AdmittedList);
    }
    void aSearchThatFindsNobodyLeavesNoPatient()
    {
        QFETCH(int, list);
        const List l = List(list);
        openList(l);
        clickRow(l, 2);
        QCOMPARE(gIdNum, QStringLiteral("A2"));
        QLineEdit* box = l == PatientList ? form<frmSearch>().txtSearch(2) : form<frmSearchAdmitted>().txtSearch(2);
        box->setText(QStringLiteral("NOBODY"));
        if (l == PatientList)
            form<frmSearch>().Command1_Click();
        else
            form<frmSearchAdmitted>().Command1_Click();
        QCOMPARE(listPatient(), ListPatient());
        for (const QString* g : {&gHospNum, &gIdNum, &gPatientName, &gRoomID, &gAccountNum, &gCompanyName})
            QCOMPARE(*g, QString());
    }

    // The chart takes the list's company only for the patient the list
    // names: a second chart, opened after one whose company the list knew,
    // carries none of it.
    void aSecondChartCarriesNoneOfTheFirstsCompany()
    {
        openList(PatientList);
        clickRow(PatientList, 2); // SANTIAGO, through ACME INSURANCE
        frmFinal& chart = form<frmFinal>();
        chart.SetPatientNumbers(QStringLiteral("H2"), QStringLiteral("A2"));
        QCOMPARE(chart.Charge_Patient().CompanyName, QStringLiteral("ACME INSURANCE"));
        chart.SetPatientNumbers(QStringLiteral("H3"), QStringLiteral("A3"));
        QCOMPARE(chart.AdmissionNumber(), QStringLiteral("A3"));
        QCOMPARE(chart.Charge_Patient().CompanyName, QString());
        // The chart's identity is the key it holds, not what its box shows.
        chart.txtId->setText(QStringLiteral("A1"));
        QCOMPARE(chart.AdmissionNumber(), QStringLiteral("A3"));
    }
};

QTEST_MAIN(TestListPatient)
#include "test_listpatient.moc"
