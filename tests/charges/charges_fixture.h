#pragma once
// The set-up of the charge tests: a nurse at the operating room with the
// rights to post and revoke, a small catalogue (a pharmacy item, a supply of
// a central-supply location, an OR procedure, oxygen, a doctor with fees),
// an admitted patient and the charge screen open on it; and another
// workstation's writes, done or under way, while a window asks who signs.
#include "charges/frmCharge.h"
#include "entry/modPostCharges.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"

#include <QPlainTextEdit>
#include "shared/globals.h"
#include "shared/roomtransferwhile.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/listpick.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace chargesfixture {

inline const QString kIdNum = QStringLiteral("240001");
inline const QString kHospNum = QStringLiteral("H0001");

inline void catalogue()
{
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, clientname, IsShowAmount, IsPrintChargeSlip) "
                             "VALUES ('Quillmere General', 'QGH', 1, 1)"));
    c.execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (1234)"));
    for (const char* d : {"OR", "OX", "PH", "CS", "MD"})
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseChargingCodes (StationID, RevenueID, SortOrder) VALUES ('OR', ?, 1)"),
                  {QString::fromLatin1(d)});
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) VALUES "
                             "('PH', 'PHARMACY', 'PH1', 'PH'), ('CS', 'CENTRAL SUPPLY', 'CS1', 'CS'), ('OR', 'OPERATING ROOM', '', 'OR'), "
                             "('OX', 'OXYGEN', '', 'OX'), ('MD', 'PROFESSIONAL FEE', '', 'MD')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES "
                             "('PH1', 'MAIN PHARMACY', 'M'), ('CS1', 'CENTRAL SUPPLY', 'C')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut, "
                             "AverageCost, Status, Unrestricted) VALUES "
                             "('1001', 'CEFAZOLIN', '1 G VIAL', 350, 385, 210, 0, 1), "
                             "('2001', 'SURGICAL GLOVES', 'PAIR', 45, 50, 20, 0, 1), "
                             "('1002', 'OLD SUTURE', '', 90, 90, 50, 1, 1)"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES "
                             "('PH1', '1001', 10), ('CS1', '2001', 100), ('PH1', '1002', 5)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, ORSection, "
                             "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                             "('OR004', 'APPENDECTOMY', 'OR', 'PRC', 'P', 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000), "
                             "('OX001', 'OXYGEN TANK', 'OX', '', '', 500, 500, 500, 500, 500, 500, 500, 500, 500)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
                             "('D001', 'REYES', 'JOSE', 'M')"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Status, Amount) VALUES "
                             "('D001', 'PROFESSIONAL FEE', 1, 3000)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                             "VALUES ('301', '301', 'C', '3P', 2800)"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES (?, ?, '301', ?)"),
              {kIdNum, kHospNum, QDateTime(QDate(2020, 1, 6), QTime(8, 0))});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyOR) VALUES (?, 1)"), {kIdNum});
}

// A package department and one package of two stocked items and a service.
inline void package()
{
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseChargingCodes (StationID, RevenueID, SortOrder) VALUES ('OR', 'PK', 9)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID, IsPackage) "
                             "VALUES ('PK', 'OR PACKAGES', '', 'PK', 1)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, ORSection, "
                             "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                             "('PK001', 'APPENDECTOMY PACKAGE', 'PK', '', '', 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPackageItems (PackageID, RevenueID, SummaryCode, ItemID, Quantity, Amount, LocationID) "
                             "VALUES ('PK001', 'PH', 'PH', '1001', 2, 700, 'PH1'), ('PK001', 'CS', 'CS', '2001', 5, 225, 'CS1'), "
                             "('PK001', 'OR', 'OR', 'OR004', 1, 8000, '')"));
}

inline ChargePatient patient()
{
    ChargePatient p;
    p.txtPatient = QStringLiteral("DELA CRUZ, JUAN");
    p.txtId = kIdNum;
    p.txtPno = kHospNum;
    p.txtRoom = QStringLiteral("301");
    p.txtAge = QStringLiteral("45");
    p.txtSex = QStringLiteral("M");
    p.PatientType = QStringLiteral("I");
    return p;
}

// A clean start with the nurse signed in and the catalogue above.
inline void start()
{
    testdb::fresh();
    Forms::destroyAll();
    Reset_Globals();
    rightsfixture::setStation();
    rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
    rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
    rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|3|22|"));
    rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|3|"));
    rightsfixture::signIn(QStringLiteral("NURSE01"));
    // The chart's patient search, holding no patient: no account reads as closed.
    static clsPatientSearch search;
    gPatientSearch = &search;
    catalogue();
    listpick::stay({.hospNum = kHospNum, .idNum = kIdNum, .lastName = QStringLiteral("DELA CRUZ"), .firstName = QStringLiteral("JUAN"), .roomId = QStringLiteral("301")});
}

// The charge screen on the patient, as the chart opens it.
inline frmCharge& open()
{
    frmCharge& f = form<frmCharge>();
    f.Load();
    f.Set_Patient(patient());
    QList<QPair<QString, QString>> departments;
    for (const char* d : {"OR", "OX", "PH", "CS", "MD", "PK"})
        departments.append({QString::fromLatin1(d), QString::fromLatin1(d)});
    f.Set_Departments(departments);
    return f;
}

// Types into the cell editor of an entry window and presses Enter.
template <class Window>
void enter(Window& f, const QString& text)
{
    QLineEdit* box = f.txtEntry;
    QVERIFY(box);
    QVERIFY2(f.Editor()->isEditing(), "the cell editor is not open");
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A stock line (two vials of 1001) and a service line (OR004) posted under C1234O.
inline void postTwoLines()
{
    StockCardEntry e;
    e.HospNum = kHospNum;
    e.IdNum = kIdNum;
    e.ItemID = QStringLiteral("1001");
    e.RefNum = QStringLiteral("C1234O");
    e.Quantity = entry::Decimal::whole(2);
    e.Amount = entry::Money::fromCents(70000);
    e.UserID = QStringLiteral("NURSE01");
    e.LocationID = QStringLiteral("PH1");
    e.RevenueID = QStringLiteral("PH");
    DrugItem().AppendStockCard(e);
    db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
              {kHospNum, kIdNum, QStringLiteral("OR004"), 8000, 1, QVariant(), QStringLiteral("OR"), QStringLiteral("X"),
               QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY"), QStringLiteral("I"), QStringLiteral("D"),
               QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1234O")});
}

// Answers the re-validation dialog as a user whose password is the ID in
// lower case. Another window's sign-in right after the OK leaves its own
// reason in the shared one: a write gives the reason its dialog returned.
inline void signAs(MessageScript& ms, const QString& id)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [id](QDialog*) {
        auto& v = form<frmTransaction_UserValidation>();
        v.txtUserID->setText(id);
        v.txtAccessCode->setText(id.toLower());
        if (v.PostOrCancel == 1)
            v.txtRemarks->setPlainText(QStringLiteral("CHARGED TO THE WRONG PATIENT"));
        v.cmdOK->click();
        gValidationRemarks = QStringLiteral("SOMEONE ELSE'S REASON");
        return 0;
    });
}

// Expects the questions of a save up to the print question.
inline void expectSave(MessageScript& ms, bool withDoctorDialog, bool print = true)
{
    ms.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving "
                             "these charges?"),
              vbYes);
    signAs(ms, QStringLiteral("NURSE01"));
    if (withDoctorDialog)
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return 0; });
    if (print)
        ms.expect(QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), vbNo);
}

// A line typed into the grid as a user does: department, item, quantity.
inline void typeLine(frmCharge& f, const QString& dept, const QString& item, const QString& qty)
{
    enter(f, dept);
    enter(f, item);
    enter(f, qty);
}

// Fills a line straight into the grid, as the line entry leaves it.
inline void putLine(frmCharge& f, int row, const QStringList& cells)
{
    FlexGrid& g = *f.mshflexEntry;
    if (g.Rows() <= row)
        g.setRows(row + 1);
    g.setTextMatrix(row, chgLine, QString::number(row));
    for (int c = 0; c < cells.size(); ++c)
        g.setTextMatrix(row, c + 1, cells.at(c));
}

// Another workstation's writes, on a connection of its own.
inline void elsewhere(const std::function<void(Connection&)>& write)
{
    Connection other(QStringLiteral("otherworkstation"));
    other.connect(testdb::spec());
    write(other);
    other.close();
}

// Another workstation's statement.
inline void fromAnotherWorkstation(const QString& sql, const QVariantList& values = {})
{
    elsewhere([&](Connection& c) { c.execute(sql, values); });
}

// The words that refuse a request or charge for a patient moved to room 302.
inline const QString kMovedTo302 = QStringLiteral("Patient is transfered to room 302  -ICU");

// Another workstation's room transfer, as its transfer window posts it: the
// admission moves to room 302 of the intensive care unit (class I).
inline void transferTo302(const QString& idNum = kIdNum)
{
    elsewhere([&](Connection& c) {
        if (c.scalar(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomID = '302'")).isNull())
            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                                     "VALUES ('302', '302', 'I', 'ICU', 6500)"));
        c.call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
               {idNum, QStringLiteral("302"), QDateTime::currentDateTime(), QStringLiteral("SUPER01"), 6500, QStringLiteral("0")});
    });
}

// The appendectomy under C1234O revoked by NURSE02, on the connection given.
inline void revokeAppendectomy(Connection& c)
{
    c.call(QStringLiteral("STATION..Nurse_UpdateCharging"),
           {kHospNum, kIdNum, QStringLiteral("OR004"), 8000, 1, QVariant(), QStringLiteral("OR"), QStringLiteral("NURSE02"),
            QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("301"), QStringLiteral("C1234O"), QString(), QString(),
            QStringLiteral("ELSEWHERE")});
}

// Vials under C1234O given back on the stock card by NURSE02: revoked under
// the pharmacy's own code ("PH"), or returned under a credit memo ("PC").
inline void giveBackVials(Connection& c, int quantity, const QString& revenue)
{
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID, RevenueID, "
                             "TransType, UserID) VALUES (?, 'C1234O', '1001', ?, ?, 'PH1', ?, 'D', 'NURSE02')"),
              {kIdNum, -quantity, -350 * quantity, revenue});
}

// Another workstation's write under way: on a thread of its own it opens a
// transaction, locks the rows `lock` selects (FOR UPDATE is added), runs
// `write`, and commits once the program's session waits for it. start()
// returns once the rows are locked and the write made; finish() waits for
// the commit and fails the test when the other workstation failed or the
// program never waited for it.
class WriteUnderWay : public roomtransferwhile::UnderWay {
public:
    WriteUnderWay(const QString& lock, const QString& write, const QVariantList& values)
        : UnderWay(QStringLiteral("underway"), [lock, write, values](Connection& c) {
              c.open(lock + QStringLiteral(" FOR UPDATE"), values);
              c.execute(write, values);
          })
    {
    }
};

// Signs the re-validation as `id` after `meanwhile` ran while the dialog was
// open: what the window read before it may have changed since.
inline void signAfter(MessageScript& ms, const QString& id, const std::function<void()>& meanwhile)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [id, meanwhile](QDialog*) {
        meanwhile();
        auto& v = form<frmTransaction_UserValidation>();
        v.txtUserID->setText(id);
        v.txtAccessCode->setText(id.toLower());
        v.txtRemarks->setPlainText(QStringLiteral("CHARGED TO THE WRONG PATIENT"));
        v.cmdOK->click();
        return 0;
    });
}

// Room 302 of the ICU, where another workstation moves the patient.
inline void addRoom302()
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                                "VALUES ('302', '302', 'I', 'ICU', 6500)"));
}

// What a window says once it took room 302 for lines that cost the same there.
inline const QString kSamePricesIn302 = QStringLiteral("The patient is now in room 302: the charges entered cost the same there.\r\n\r\n"
                                                       "Please check them and save again.");

// Presses `save` and confirms with `confirm`; while the re-validation is
// open another workstation begins moving the patient to 302 and commits
// once the save waits for it on the server. The save then sees the move and
// refuses in its words, and the window takes room 302 for its lines (which
// cost the same there).
inline void saveWhileTheWardTransfers(QWidget* save, MessageScript& ms, const QString& confirm)
{
    roomtransferwhile::TransferUnderWay ward(kIdNum, QStringLiteral("302"));
    ms.expect(confirm, vbYes);
    signAfter(ms, QStringLiteral("NURSE01"), [&ward] { ward.start(); });
    ms.expect(kMovedTo302, vbAppTitle, vbOKOnly, vbOK);
    ms.expect(kSamePricesIn302, QStringLiteral("Notification"), vbInformation, vbOK);
    QTest::mouseClick(save, Qt::LeftButton);
    ms.verifyDone();
    ward.finish();
}

inline int count(const QString& sql, const QVariantList& values = {})
{
    return db().scalar(sql, values).toInt();
}

} // namespace chargesfixture
