#pragma once
// The set-up the chart tests share: a clean start, the signed-in nurse at
// the operating room, the re-validation dialog answered as a user, the
// chart open on a patient without its deferred load, or a stand-in for it,
// each while the list holds another patient, and the patient search the
// chart's header and look-ups read through.
#include "chart/chartpatient.h"
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

namespace chartfixture {

// An empty database, no form left open and the globals as at start-up.
inline void freshStart()
{
    testdb::fresh();
    Forms::destroyAll();
    Reset_Globals();
}

// NURSE01 (password "nurse01") signed in at the operating room station.
inline void signInNurse()
{
    rightsfixture::setStation();
    rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
    rightsfixture::signIn(QStringLiteral("NURSE01"));
}

// Two named nurses of the ward, for the author-only rules; NURSE01 is
// signed in at the operating room station, NURSE02 is the colleague.
inline void signInNurseWithColleague()
{
    rightsfixture::setStation();
    rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"),
                               QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QStringLiteral("LUNA"));
    rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"), QStringLiteral("29"),
                               QStringLiteral("RAMOS"), QStringLiteral("JOSEFINA"), QStringLiteral("CRUZ"));
    rightsfixture::signIn(QStringLiteral("NURSE01"));
}

// Answers the next re-validation dialog as a user whose password is the ID
// in lower case; "" closes it without signing, which refuses.
inline void signAs(MessageScript& ms, const QString& id)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [id](QDialog*) {
        if (id.isEmpty())
            return 0;
        auto& f = form<frmTransaction_UserValidation>();
        f.txtUserID->setText(id);
        f.txtAccessCode->setText(id.toLower());
        f.cmdOK->click();
        return 0;
    });
}

// Another patient, whole, as the patient list sets it when a nurse picks a
// row: what the list holds while the chart shows its own patient. No
// fixture patient has these numbers, so whatever reads the list's patient
// instead of its chart's finds nothing, or saves under a number no test
// expects.
inline ListPatient otherListedPatient()
{
    ListPatient p;
    p.hospNum = QStringLiteral("H-LISTED");
    p.idNum = QStringLiteral("LISTED01");
    p.patientType = QStringLiteral("I");
    p.name = QStringLiteral("LISTED, OTHER PATIENT");
    p.address = QStringLiteral("ELSEWHERE");
    p.sex = QStringLiteral("M");
    p.attendingDoctorName = QStringLiteral("OTHER, DOCTOR");
    p.roomClass = QStringLiteral("B");
    p.roomID = QStringLiteral("999");
    p.roomRate = QStringLiteral("1");
    p.admissionDate = QStringLiteral("01/01/2000");
    p.accountNum = QStringLiteral("H-LISTED");
    p.companyName = QStringLiteral("PERSONAL");
    return p;
}

// The chart, open on an admission or visit without its deferred load.
inline frmFinal& chartOn(const QString& idNum, const QString& hospNum = QString())
{
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    chart.Timer1->stop();
    // The list has moved on to another patient: the chart and what it opens
    // keep to the chart's own. The numbers are copied first, since a caller
    // may hand over the list's own.
    const QString id = idNum, hosp = hospNum;
    setListPatient(otherListedPatient());
    chart.SetPatientNumbers(hosp, id);
    return chart;
}

// Visits (IDs ending in B) keep their history apart from admissions.
inline QString historyTable(const QString& idNum)
{
    return idNum.endsWith(QLatin1Char('B')) ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                            : QStringLiteral("PATIENT_DATA..tbPatientHistory");
}

// Makes a stored procedure throw a message, as a failing server would, until
// restore() or the end of the scope: a check that fails half-way must not
// leave it broken for the tests after it. Inactive when `fail` is false.
class FailingProcedure {
public:
    FailingProcedure(const QString& name, const QString& message, bool fail = true)
        : m_saved(*procedures::find(name)), m_active(fail)
    {
        if (m_active)
            procedures::add(name, m_saved.parameters, [message](Connection&, QVariantList&) -> RecordSet {
                throw DbError(message);
            });
    }
    ~FailingProcedure() { restore(); }
    FailingProcedure(const FailingProcedure&) = delete;
    FailingProcedure& operator=(const FailingProcedure&) = delete;

    void restore()
    {
        if (m_active)
            procedures::add(m_saved.name, m_saved.parameters, m_saved.body);
        m_active = false;
    }

private:
    ProcedureInfo m_saved;
    bool m_active;
};

// A patient search on db(), installed as gPatientSearch; the caller owns it.
inline clsPatientSearch* installPatientSearch()
{
    auto* search = new clsPatientSearch;
    QString server;
    search->InitConnection(db(), server);
    gPatientSearch = search;
    return search;
}

// The chart a page built on its own is handed: it holds a patient of its
// own, which the test names, and never reads the list's.
class StandInChart : public ChartPatient {
public:
    QString idNum, hospNum, name, dateAdmitted, room, sex;

    QString AdmissionNumber() const override { return idNum; }
    QString HospitalNumber() const override { return hospNum; }
    QString PatientName() const override { return name; }
    QString DateAdmitted() const override { return dateAdmitted; }
    QString Room() const override { return room; }
    QString Sex() const override { return sex; }
    QString Age() const override { return QString(); }
    QString AdmittingDiagnosis() const override { return QString(); }
    QString ChiefComplaints() const override { return QString(); }
    void SetHistoryEditable(bool) override { }
    void ReloadHeader() override { }
    void ShowProgress(int) override { }
};

// The stand-in on the admission or visit `idNum` of `hospNum`, its other
// particulars empty, while the list holds another patient: a page that
// reads the list's patient saves, shows or prints for the wrong one.
inline StandInChart& standInChart(const QString& idNum, const QString& hospNum = QString())
{
    static StandInChart chart;
    chart = StandInChart();
    chart.idNum = idNum;
    chart.hospNum = hospNum;
    setListPatient(otherListedPatient());
    return chart;
}

} // namespace chartfixture
