#pragma once
// The set-up of the assessment tests: the charge tests' nurse, catalogue and
// admitted patient (a pharmacy item, a supply, an OR procedure, oxygen, a
// doctor with fees), a service that is not a procedure, the assessment
// counter, and helpers to type lines and answer the save's dialogs.
#include "assessments/assessmentwindow.h"
#include "charges/charges_fixture.h"
#include "entry/chargedialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace assessfixture {

using chargesfixture::count;
using chargesfixture::enter;
using chargesfixture::kHospNum;
using chargesfixture::kIdNum;
using chargesfixture::signAs;

inline void start()
{
    chargesfixture::start();
    // The signers of an assessment hold the right of assessment entry too.
    rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|3|9|22|"));
    rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|3|9|"));
    Connection& c = db();
    c.execute(QStringLiteral("UPDATE STATION..tbORChargeSlip SET AssessNum = 501"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                             "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                             "('OR010', 'RECOVERY ROOM', 'OR', '', 900, 1000, 1200, 1300, 1400, 1500, 1600, 1700, 1800)"));
}

inline ChargePatient patient()
{
    ChargePatient p = chargesfixture::patient();
    p.txtDoctor2 = QStringLiteral("DR. REYES");
    p.Membership = QStringLiteral("MEMBER");
    p.CompanyName = QStringLiteral("ACME");
    p.AdmType = QStringLiteral("SURGICAL");
    return p;
}

inline void typeLine(AssessmentWindow& f, const QString& dept, const QString& item, const QString& qty)
{
    enter(f, dept);
    enter(f, item);
    if (!qty.isEmpty())
        enter(f, qty);
}

// The code search's pick list: takes its first row.
inline void pickFirst(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
        dlg->findChild<FlexGrid*>(QStringLiteral("grdList"))->setRow(1);
        dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
        return 0;
    });
}

// The oxygen question answered Yes and a tank reading saved.
inline void psiReading(MessageScript& ms, const QString& initial, const QString& last)
{
    ms.expect(QStringLiteral("Is this a PSI Oxygen?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo | vbDefaultButton2, vbYes);
    ms.expectModal(QStringLiteral("frmPSIReading"), [initial, last](QDialog*) {
        frmPSIReading& r = form<frmPSIReading>();
        r.txtInitialReading->setText(initial);
        r.txtLastReading->setText(last);
        r.txtTank->setText(QStringLiteral("T-07"));
        r.lblExit1->click();
        return 0;
    });
}

// The requesting-doctor dialog, closed as it came.
inline void requestingDoctor(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return 0; });
}

inline int rows(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& values = {})
{
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values);
}

} // namespace assessfixture
