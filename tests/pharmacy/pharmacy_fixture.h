#pragma once
// The set-up of the pharmacy and supply request tests: NURSE01 signed in at
// the operating room, an admitted patient (A1 of H1 in room 301, billed to himself) and
// an ER visit (V1B), a small master of medicines (kind 20) and supplies
// (kind 21) with their stock, one dosage, and the chart's patient handed to
// the request windows. Rows are typed into the grids as a user types them.
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "pharmacy/entrygrid.h"
#include "shared/modPharmacy.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/listpick.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace pharmacyfixture {

inline void hospital()
{
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, clientname, IsShowAmount) VALUES ('Quillmere General', 'QGH', 1)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) VALUES "
                             "('PH', 'PHARMACY', 'PH1', 'PH'), ('CS', 'CENTRAL SUPPLY', 'CS1', 'CS')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut, "
                             "Status, ItemKind, Route) VALUES "
                             "('1001', 'CEFAZOLIN', '1 G VIAL', 350, 385, 0, '20', 'IV'), "
                             "('1002', 'OLD SYRUP', '', 90, 90, 1, '20', NULL), "
                             "('1003', 'PARACETAMOL', '500 MG TAB', 12.5, 15, 0, '20', 'ORAL'), "
                             "('1004', 'NO STOCK AMPULE', '', 80, 80, 0, '20', NULL), "
                             "('2001', 'SURGICAL GLOVES', 'PAIR', 45, 50, 0, '21', NULL), "
                             "('2002', 'GAUZE PAD', '', 8, 9, 0, '21', NULL)"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES "
                             "('PH1', '1001', 10), ('PH1', '1002', 5), ('PH1', '1003', 100), ('PH1', '1004', 0), "
                             "('CS1', '2001', 100), ('CS1', '2002', 2)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('TID', 'THREE TIMES A DAY', '3'), ('PRN', 'AS NEEDED', '1')"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) VALUES "
                             "('301', '301', 'P', '3W', 2500), ('302', '302', 'I', 'ICU', 6500)"));
    const QDateTime admitted(QDate(2020, 1, 6), QTime(8, 0));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AccountNum, RoomID, AdmDate) VALUES ('A1', 'H1', 'H1', '301', ?)"),
              {admitted});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('V1B', 'H1', 'H1', ?)"), {admitted});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'SANTOS', 'ANA')"));
}

inline void setting(const QString& key, const QString& value = QStringLiteral("1"))
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES (?, ?)"), {key, value});
}

inline void patient(const QString& idNum = QStringLiteral("A1"))
{
    PharmacyPatient p;
    p.txtId = idNum;
    p.txtPno = QStringLiteral("H1");
    p.txtPatient = QStringLiteral("SANTOS, ANA");
    p.txtAge = QStringLiteral("44");
    p.txtSex = QStringLiteral("F");
    p.txtPxAccount = QStringLiteral("H1");
    p.txtRoom = QStringLiteral("301");
    Set_PharmacyPatient(p);
    if (idNum.endsWith(QLatin1Char('B')))
        listpick::visit(QStringLiteral("H1"), idNum);
    else
        listpick::admission(QStringLiteral("H1"), idNum);
}

inline void start()
{
    testdb::fresh();
    Forms::destroyAll();
    Reset_Globals();
    rightsfixture::setStation();
    rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
    rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|")); // the right to request
    rightsfixture::signIn(QStringLiteral("NURSE01"));
    static clsCodeSearch codeSearch;
    gCodeSearch = &codeSearch;
    // The chart's patient search, holding no patient: no account reads as closed.
    static clsPatientSearch search;
    gPatientSearch = &search;
    hospital();
    patient();
}

// Types into the editor of the current cell and presses Enter.
inline void enter(RequestEntryForm& f, const QString& text)
{
    QLineEdit* editor = f.txtEntry;
    QVERIFY2(editor && f.Editor()->isEditing(), "the editor is not open");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

inline int count(const QString& sql, const QVariantList& params = {})
{
    return db().scalar(sql, params).toInt();
}

// Answers the requesting-doctor dialog with a doctor named by hand (code
// "0") and signs the re-validation as NURSE01; `meanwhile` runs as the
// doctor dialog opens.
inline void confirmUser(MessageScript& ms, const std::function<void()>& meanwhile = {})
{
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [meanwhile](QDialog*) {
        if (meanwhile)
            meanwhile();
        auto& d = form<frmRequestingDoctor>();
        d.txtRequestingDoctor[1]->setText(QStringLiteral("0"));
        d.txtRequestingDoctor[0]->setText(QStringLiteral("DR. REYES"));
        d.cmdOK->click();
        return 0;
    });
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
        auto& v = form<frmTransaction_UserValidation>();
        v.txtUserID->setText(QStringLiteral("NURSE01"));
        v.txtAccessCode->setText(QStringLiteral("nurse01"));
        v.cmdOK->click();
        return 0;
    });
}

// The rows of a price test: an admission and an ER visit at their own
// prices, each billed to a company (at `companyVisit` for the visit, the
// company price unless given), and a company account whose item has no
// company price. The item has a company price in every other row.
inline void priceRows(const char* inPatient, const char* outPatient, const char* companyPrice, const char* companyVisit = nullptr)
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("companyPrice");
    QTest::addColumn<QString>("amount");
    QTest::newRow("admission") << "A1" << false << true << inPatient;
    QTest::newRow("ER visit") << "V1B" << false << true << outPatient;
    QTest::newRow("company account") << "A1" << true << true << companyPrice;
    QTest::newRow("company visit") << "V1B" << true << true << (companyVisit ? companyVisit : companyPrice);
    QTest::newRow("company account, no company price") << "A1" << true << false << inPatient;
}

// Company prices in use, and the chart's patient: billed to a company when
// `company`, on the record of his own admission or visit only.
inline void billedTo(const QString& idNum, bool company)
{
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsCompanyPrice = 1"));
    const bool visit = idNum.endsWith(QLatin1Char('B'));
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ?"), {company && !visit ? "C100" : "H1"});
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = ?"), {company && visit ? "C100" : "H1"});
    patient(idNum);
}

// Save pressed and the requesting-doctor dialog closed without a doctor:
// the save stops before the user is asked to sign, nothing is written and
// the window stays with its rows.
inline void saveWithoutDoctor(RequestEntryForm& f)
{
    MessageScript ms;
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
    QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
    ms.verifyDone();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
    QVERIFY(f.isLoaded());
}

// Expects the request form in the medication-sheet viewer; its text lands in `text`.
inline void expectForm(MessageScript& ms, QString& text, QString& caption)
{
    ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&text, &caption](QDialog* d) {
        caption = d->windowTitle();
        if (auto* view = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1")))
            text = view->report()->toText();
        return int(QDialog::Rejected);
    });
}

// The numbers typed key by key into a request's quantity, where decimals
// are allowed. A comma never reaches the box: its key is refused in the
// words the other entry windows use and the box is emptied, so that what is
// typed after it starts the quantity afresh, in sight; nothing reaches the
// cell until Enter. Columns: what is typed, what the box then holds, and
// the cell after Enter ("" where Enter is not pressed).
inline void typedQuantityRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2,5") << "2,5"
                         << "5"
                         << "";
    QTest::newRow("0,5") << "0,5"
                         << "5"
                         << "";
    QTest::newRow("0,500") << "0,500"
                           << "500"
                           << "";
    QTest::newRow("00,5") << "00,5"
                          << "5"
                          << "";
    QTest::newRow("1,000") << "1,000"
                           << "000"
                           << "";
    QTest::newRow(" 2.5 ") << " 2.5 "
                           << "2.5"
                           << "2.5";
}

inline void typeQuantity(RequestEntryForm& f, int qtyCol, const QString& typed, const QString& box, const QString& shown)
{
    QCOMPARE(f.Editor()->col(), qtyCol);
    const QString held = f.mshflexEntry->TextMatrix(1, qtyCol);
    MessageScript ms;
    if (typed.contains(QLatin1Char(',')))
        ms.expect(QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5."))
            .withTitle(QStringLiteral("Notification"));
    f.txtEntry->selectAll();
    QTest::keyClicks(f.txtEntry, typed);
    ms.verifyDone();
    QCOMPARE(f.txtEntry->text(), box);
    QCOMPARE(f.mshflexEntry->TextMatrix(1, qtyCol), held);
    if (shown.isEmpty())
        return;
    QTest::keyClick(f.txtEntry, Qt::Key_Return);
    QCOMPARE(f.mshflexEntry->TextMatrix(1, qtyCol), shown);
}

} // namespace pharmacyfixture
