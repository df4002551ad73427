#pragma once
// The set-up the chart tests share: a clean start, the signed-in nurse at
// the operating room, the re-validation dialog answered as a user, the
// chart open on a patient without its deferred load, and the patient search
// the chart's header and look-ups read through.
#include "chart/chartpatient.h"
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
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

// The chart, open on an admission or visit without its deferred load.
inline frmFinal& chartOn(const QString& idNum, const QString& hospNum = QString())
{
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    chart.Timer1->stop();
    chart.SetPatientNumbers(hospNum, idNum);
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

// The chart a page built on its own asks for its patient: the one the
// current-patient globals name when asked, as a test sets them.
class GlobalsChart : public ChartPatient {
public:
    QString AdmissionNumber() const override { return gIdNum; }
    QString HospitalNumber() const override { return gHospNum; }
    QString PatientName() const override { return gPatientName; }
    QString DateAdmitted() const override { return gAdmissionDate; }
    QString Room() const override { return gRoomID; }
    QString Sex() const override { return gPatientSex; }
    QString Age() const override { return QString(); }
    QString AdmittingDiagnosis() const override { return QString(); }
    QString ChiefComplaints() const override { return QString(); }
    void SetHistoryEditable(bool) override { }
    void ReloadHeader() override { }
    void ShowProgress(int) override { }
};

inline GlobalsChart& globalsChart()
{
    static GlobalsChart chart;
    return chart;
}

} // namespace chartfixture
