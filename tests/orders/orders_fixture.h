#pragma once
// The set-up the chart-orders tests share: one admitted patient (A1, room
// 301 of class C) and one visit (V1B), every department allowed to charge
// the admission, a small laboratory, X-ray and ultrasound catalogue, NURSE01
// signed in with the ordering rights, and the chart opened and loaded on
// the patient.
#include "chart/chart_fixture.h"
#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "examrequests/frmRemarks.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "examrequests/modOrderCart.h"
#include "orders/pgChartOrders.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/listpick.h"

#include <QDateTime>
#include <QDialog>
#include <QListWidget>

namespace ordersfixture {

using namespace fixture;

inline void hospital()
{
    patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
    room("301", "C", 2800, "3P", "THIRD FLOOR PRIVATE");
    doctor("D1", "VILLA", "RAMON");
    admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1", {}, "D1", "D1", "PHIC"});
    visit({"V1B", "H1", at(2024, 3, 4, 8), {}, {}, "", {}, {}, {}, "PAY", "D1", "D1"});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis) VALUES ('A1', 'APPENDICITIS')"));
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, "
                                "OkeyHS, OkeyRTS, OkeyNU, OkeyAU, okeymammo, OkeyOR) VALUES ('A1', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID, Status, Common, RateC, Stat) VALUES "
                                "('101', 'COMPLETE BLOOD COUNT', 'HE', 'A', 'Y', 250, 'N'), ('102', 'SODIUM', 'CH', 'A', 'Y', 280, NULL), "
                                "('103', 'HIDDEN EXAM', 'CH', 'A', 'N', 300, NULL), ('104', 'INACTIVE EXAM', 'CH', 'I', 'Y', 300, NULL), "
                                "('LB0105', 'URIC ACID', 'CHEM', 'A', 'Y', 190, 'N')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, Status, Common, RateC) VALUES "
                                "('201', 'CHEST PA', 'A', 'Y', 450)"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoUltraExam (UltraExamID, Description, Status, Common, RateC) VALUES "
                                "('301', 'WHOLE ABDOMEN', 'A', 'Y', 2200)"));
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES ('CT', 'CT-SCAN'), "
                                "('EE', 'ELECTROENCEPHALOGRAPHY')"));
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (clientname) VALUES ('')"));
}

inline void signIn(const QString& rights = QStringLiteral("|1|2|3|4|5|6|9|19|18|21"))
{
    static clsCodeSearch codeSearch;
    gCodeSearch = &codeSearch;
    chartfixture::signInNurse();
    rightsfixture::setRights(QStringLiteral("NURSE01"), rights);
}

// The chart, loaded on the admission or visit.
inline frmFinal& openChart(const QString& idNum = QStringLiteral("A1"))
{
    if (idNum.endsWith(QLatin1Char('B')))
        listpick::visit(QStringLiteral("H1"), idNum);
    else
        listpick::admission(QStringLiteral("H1"), idNum);
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    chart.Timer1->stop();
    chart.SetPatientNumbers(QStringLiteral("H1"), idNum);
    chart.Timer1_Timer();
    // The rest of the chart, as it loads once the first page has painted.
    chart.Load_OtherPages();
    return chart;
}

inline QListWidgetItem* examItem(QListWidget* list, const QString& code)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == code)
            return list->item(i);
    return nullptr;
}

// Answers the remarks dialog with these remarks (and, when asked, a
// transplant patient), as the user would with Enter.
inline void expectRemarks(MessageScript& ms, const QString& remarks, bool transplant = false)
{
    ms.expectModal(QStringLiteral("frmRemarks"), [remarks, transplant](QDialog*) {
        frmRemarks& r = form<frmRemarks>();
        r.txtRemarks->setPlainText(remarks);
        r.cboTransplant->setCurrentText(transplant ? QStringLiteral("Transplant") : QStringLiteral("Non-Transplant"));
        r.cmdEnter->click();
        return int(QDialog::Accepted);
    });
}

// Ticks an examination of one of the chart's lists, answering its remarks.
inline void order(MessageScript& ms, QListWidget* list, const QString& code, const QString& remarks, bool transplant = false)
{
    expectRemarks(ms, remarks, transplant);
    QListWidgetItem* item = examItem(list, code);
    QVERIFY2(item, qPrintable(code));
    item->setCheckState(Qt::Checked);
}

// The requesting doctor left empty, then the re-validation as NURSE01.
inline void expectSend(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
    chartfixture::signAs(ms, QStringLiteral("NURSE01"));
}

// Another workstation's room transfer, as its transfer window posts it:
// the admission moves to room 302, which the test has made.
inline void transferTo302()
{
    Connection ward(QStringLiteral("wardworkstation"));
    ward.connect(testdb::spec());
    ward.call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
              {QStringLiteral("A1"), QStringLiteral("302"), QDateTime::currentDateTime(), QStringLiteral("SUPER01"), 6500, QStringLiteral("0")});
}

// One test's chart: a fresh hospital and signed-in nurse, the patient
// search, and the chart opened on the patient without any message.
class ChartSession {
public:
    clsPatientSearch* search = nullptr;
    frmFinal* chart = nullptr;

    void setUp(const QString& rights = QStringLiteral("|1|2|3|4|5|6|9|19|18|21"))
    {
        chartfixture::freshStart();
        signIn(rights);
        hospital();
        search = chartfixture::installPatientSearch();
    }
    frmFinal& open(const QString& idNum = QStringLiteral("A1"))
    {
        MessageScript quiet;
        chart = &openChart(idNum);
        quiet.verifyDone();
        return *chart;
    }
    void tearDown()
    {
        Forms::destroyAll();
        gPatientSearch = nullptr;
        delete search;
        search = nullptr;
    }
};

inline int count(const QString& sql, const QVariantList& values = {})
{
    return db().scalar(sql, values).toInt();
}

} // namespace ordersfixture
