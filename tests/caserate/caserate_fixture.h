#pragma once
// What the case-rate order tests share: patient A1 (admitted 03/01/2024,
// attending and admitting doctor D1, second attending D2, additional
// doctor D3) with the chart open on him, NURSE01 signed in, the insurer's
// packages and medical case rates, an operation record of the stay under
// the procedure code 44950, the billing checklist's items, and every
// case-rate switch on unless a test turns it off.
#include "caserate/frmHBPSCaseRate.h"
#include "caserate/modHBPSCaseRate.h"
#include "components/clsICDCodeSearch.h"
#include "orders/orders_fixture.h"
#include "platform/db/clock.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmCustomMessage.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace caseratefixture {

inline const QString kPatient = QStringLiteral("SANTOS, ANA CRUZ");

inline void insurer()
{
    // Package, name, amount, PF, hospital share, doctors' share, percentage, second case rate allowed.
    db().execute(QStringLiteral(
        "INSERT INTO MEDICARE..tbMedPackage (PackageID, Package, Amount, PF, HCIPercentage, PFPercentage, CaseRatePercentage, isAllowSecondCR) "
        "VALUES ('P-APP', 'Appendectomy', 24000, 7200, 60, 40, 50, 1), ('M-K35', 'Acute appendicitis', 12000, 3600, 70, 30, 50, 1), "
        "('M-J18', 'Pneumonia, moderate risk', 15000, 4500, 70, 30, 50, 1), ('M-I10', 'Hypertension', 9000, 2700, 70, 30, 100, 0)"));
    db().execute(QStringLiteral("INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageID, Description) VALUES "
                                "('K35.8', 'M-K35', 'Acute appendicitis'), "
                                "('J18.9', 'M-J18', 'Pneumonia, unspecified; Community-acquired pneumonia'), "
                                "('I10', 'M-I10', 'Essential hypertension')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description, ForClaims) VALUES "
                                "('K35.8', 'Acute appendicitis, other', 1), ('J18.9', 'Pneumonia, unspecified', 1), "
                                "('I10', 'Essential (primary) hypertension', 1), ('R10.4', 'Other abdominal pain', 1)"));
    db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMED_PROCEDURES (RVSCODE, DESCRIPTION, PACKAGEID) VALUES ('44950', 'APPENDECTOMY', 'P-APP')"));
    db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDRVS (NODE_KEY, DESCRIPTION, UNIT) VALUES ('44950', 'APPENDECTOMY', '80')"));
}

inline void stay()
{
    fixture::doctor(QStringLiteral("D2"), QStringLiteral("LIM"), QStringLiteral("ROSA"));
    fixture::doctor(QStringLiteral("D3"), QStringLiteral("CRUZ"), QStringLiteral("PEDRO"));
    fixture::doctor(QStringLiteral("D4"), QStringLiteral("TAN"), QStringLiteral("LUIS"));
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr2 = 'D2' WHERE IdNum = 'A1'"));
    db().execute(QStringLiteral("INSERT INTO STATION..tbPatientAdditionalDoctors (IDNum, DoctorID) VALUES ('A1', 'D3')"));
    db().execute(QStringLiteral("INSERT INTO STATION..tbOrMasterFile (IDNUM, HospNum, PHICCODE, OperationDate) VALUES ('A1', 'H1', '44950', ?)"),
                 {QDateTime(QDate(2024, 3, 2), QTime(9, 0))});
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurse_BillingCheckListItems (ItemNum, Description, InitialState, Status) VALUES "
                                "(1, 'MEMBER DATA RECORD', '1', 'Y'), (2, 'CLAIM FORM SIGNED', '0', 'Y'), (6, 'DISCHARGE SUMMARY', '0', 'Y')"));
}

inline void allSwitches(bool on)
{
    Reset_HBPSSwitches();
    gHBPSDiagnosisGrid = gHBPSFeeGrids = gHBPSShowSave = on;
    gHBPSRequireDiagnosis = gHBPSRequireFees = gHBPSRequireFirstCaseRate = on;
}

// The text of the message window, answered with OK.
inline void expectCustom(MessageScript& ms, const QString& text)
{
    ms.expectModal(QStringLiteral("frmCustomMessage"), [text](QDialog*) {
        // The box shows each line break as one.
        const QString shown = form<frmCustomMessage>().txtMessage->toPlainText();
        if (shown != QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            QTest::qFail(qPrintable(QStringLiteral("message \"%1\", expected \"%2\"").arg(shown, text)), __FILE__, __LINE__);
        form<frmCustomMessage>().Command1_Click();
        return 0;
    });
}

// A row of a grid, its cells joined by "|".
inline QString gridRow(FlexGrid* g, int row, int cols = -1)
{
    QStringList cells;
    for (int c = 0; c < (cols < 0 ? g->Cols() : cols); ++c)
        cells << g->TextMatrix(row, c);
    return cells.join(QLatin1Char('|'));
}

// Every filled row of a grid (column `key` not empty), one line each.
inline QStringList gridRows(FlexGrid* g, QList<int> keys, int cols = -1)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
        bool filled = false;
        for (int k : keys)
            filled = filled || !g->TextMatrix(r, k).isEmpty();
        if (filled)
            out << gridRow(g, r, cols);
    }
    return out;
}

// The query's rows, columns joined by "|", one line each.
inline QStringList rows(const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    for (RecordSet rs = db().open(sql, params); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Fields(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QString status(const QString& idNum = QStringLiteral("A1"))
{
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {idNum});
    return rs.Eof() ? QStringLiteral("(none)") : rs.Fields(QStringLiteral("RecordStatus")).toString().trimmed();
}

// Clicks a grid cell as the user does.
inline void clickCell(FlexGrid* g, int row, int col)
{
    g->scrollTo(g->cellIndex(row, col));
    const QRect r = g->cellRect(row, col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Clicks the cell, types into the editor that opens and presses Enter.
inline void typeInCell(FlexGrid* g, int row, int col, const QString& text)
{
    clickCell(g, row, col);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY2(editor, qPrintable(QStringLiteral("no editor over %1 (%2, %3)").arg(g->objectName()).arg(row).arg(col)));
    editor->clear();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The order window opened on A1 (modeless, so the test can drive it).
inline frmHBPSCaseRate& openOrder()
{
    frmHBPSCaseRate& f = form<frmHBPSCaseRate>();
    f.setIdNum(QStringLiteral(" A1 "));
    f.setPName(kPatient);
    f.Show();
    f.tmrServerDateTime->stop();
    f.Timer1->stop();
    return f;
}

class Session {
public:
    ordersfixture::ChartSession chart;
    clsICDCodeSearch icd;

    void setUp()
    {
        chart.setUp();
        insurer();
        stay();
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        allSwitches(true);
        chart.open();
        gICDSearch = &icd;
        gIsAllowBillingCheckListEntry = true;
    }
    void tearDown()
    {
        chart.tearDown();
        gICDSearch = nullptr;
        allSwitches(false);
        Clock::reset();
    }
};

} // namespace caseratefixture
