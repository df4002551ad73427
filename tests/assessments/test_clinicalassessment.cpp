// The clinical assessment window: lines of the clinical departments typed
// through the real grid, each item followed by the remarks and specimen
// dialog, saved under one number with the remarks on the slip; the list
// with its revocation and reprint.
#include "support/typednumbers.h"
#include "support/typeover.h"
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "assessments_fixture.h"
#include "entry/chargedialogs.h"
#include "platform/reports/reportview.h"
#include "shared/modReports.h"
#include "support/listpick.h"

#include <QDialog>
#include <QPlainTextEdit>

using namespace assessfixture;

namespace {

// Message boxes answered as the script says, each shown as the desktop shows
// one: a window of its own takes the activation while it is up, and the
// window under it gets it back only after the program went on.
class DesktopMessages : public MessageScript {
public:
    using MessageScript::MessageScript;
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        QWidget box;
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box))
            qWarning("the message box did not take the activation");
        return MessageScript::msgBox(prompt, buttons, title);
    }
};

} // namespace

class TestClinicalAssessment : public QObject {
    Q_OBJECT

private:
    // The window as its opener fills it, without showing it modally.
    static frmAssessmentClinical& open()
    {
        frmAssessmentClinical& f = form<frmAssessmentClinical>();
        f.Load();
        QList<QPair<QString, QString>> departments;
        for (const char* d : {"LB", "XR", "MD", "OX", "PH"})
            departments.append({QString::fromLatin1(d), QString::fromLatin1(d)});
        f.Set_Departments(departments);
        f.Set_Patient(patient());
        return f;
    }

    static void remarks(MessageScript& ms, const QString& text)
    {
        ms.expectModal(QStringLiteral("frmClinicalAssessmentRemarks"), [text](QDialog*) {
            frmClinicalAssessmentRemarks& r = form<frmClinicalAssessmentRemarks>();
            QTest::keyClicks(r.txtRemarks.data(), text);
            QTest::mouseClick(r.cmdOption.data(), Qt::LeftButton);
            return 0;
        });
    }

    static void specimens()
    {
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES ('S1', 'SERUM'), ('S2', 'PLASMA')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES ('LB900', 'S1'), ('LB900', 'S2')"));
    }

private slots:
    void init()
    {
        start();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES "
                                    "('LB', 'LABORATORY'), ('XR', 'X-RAY'), ('MD', 'DOCTORS'), ('OX', 'OXYGEN')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('LB900', 'BLOOD TYPING', 'LB', '', 150, 200, 250, 300, 350, 400, 450, 500, 550), "
                                    "('XR900', 'FILM READING', 'XR', '', 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    // The opener lists the admission's clinical departments and shows the
    // window modally, on the room the patient is in now: the chart read the
    // room when it was loaded, and another workstation may have moved the
    // patient since.
    void openerFillsTheWindow_data()
    {
        QTest::addColumn<bool>("transferred");
        QTest::addColumn<QString>("room");
        QTest::newRow("in the chart's room") << false << "301";
        QTest::newRow("moved since the chart loaded") << true << "302";
    }
    void openerFillsTheWindow()
    {
        QFETCH(bool, transferred);
        QFETCH(QString, room);
        if (transferred)
            chargesfixture::transferTo302();
        MessageScript ms;
        int listed = 0;
        QString patientName;
        QString shownRoom;
        ms.expectModal(QStringLiteral("frmAssessmentClinical"), [&](QDialog*) {
            frmAssessmentClinical& f = form<frmAssessmentClinical>();
            listed = f.lvwDepartments->topLevelItemCount();
            patientName = f.txtPatient->text();
            shownRoom = f.txtRoom->text();
            return 0;
        });
        Show_ClinicalAssessment(patient());
        ms.verifyDone();
        QCOMPARE(listed, 4);
        QCOMPARE(patientName, QStringLiteral("DELA CRUZ, JUAN"));
        QCOMPARE(shownRoom, room);
    }

    // The main road: a laboratory service with its remark, a doctor's fee
    // typed in and a PSI oxygen line, saved and printed with the remarks.
    void typedLinesAreSavedAndPrinted()
    {
        frmAssessmentClinical& f = open();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(f.lblMessage->text(), QStringLiteral("Type the Department Code.(See Department Codes for the list)"));
        MessageScript ms;
        remarks(ms, QStringLiteral("fasting 8 hrs, pt's own"));
        typeLine(f, QStringLiteral("LB"), QStringLiteral("LB900"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, asPrice), QStringLiteral("250"));
        QCOMPARE(g.TextMatrix(1, asRemarks), QStringLiteral("fasting 8 hrs, pt`s own"));
        QCOMPARE(g.TextMatrix(1, asSpecimen), QStringLiteral("0"));
        QCOMPARE(f.Editor()->row(), 2);

        // A doctor's fee is typed into the unit price.
        typeLine(f, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("1"));
        QCOMPARE(f.Editor()->col(), int(asPrice));
        enter(f, QStringLiteral("1500"));
        QCOMPARE(g.TextMatrix(2, asAmount), QStringLiteral("1500"));

        remarks(ms, QString());
        psiReading(ms, QStringLiteral("2000"), QStringLiteral("1750"));
        typeLine(f, QStringLiteral("OX"), QStringLiteral("OX001"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(3, asQty), QStringLiteral("250"));
        QCOMPARE(g.TextMatrix(3, asAmount), QStringLiteral("1250"));

        const QString slip = saveAsNurse(f, ms);
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"),
                      QStringLiteral("RefNum = 'OR501' AND AssessType = 'L' AND IDNum = '240001' AND UserID = 'NURSE01'")),
                 3);
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"),
                      QStringLiteral("ItemID = 'LB900' AND Remarks = 'fasting 8 hrs, pt`s own' AND SpecimenID = '0'")),
                 1);
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseOxygenMonitoring"), QStringLiteral("ChargeSlip = 'OR501' AND Quantity = 250")), 1);
        for (const char* part : {"OR501", "BLOOD TYPING", "REYES, JOSE", "3,000.00", "FOR LB: fasting 8 hrs, pt`s own, FOR MD: , FOR OX:",
                                 "DR. REYES"})
            QVERIFY2(slip.contains(QString::fromLatin1(part)), qPrintable(QString::fromLatin1(part) + QStringLiteral("\n") + slip));
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(f.MSHFlexList->Rows(), 4);
        QCOMPARE(f.MSHFlexList->Cols(), 13);
        // Only clinical lines are listed here, and the cash list does not show them.
        QCOMPARE(db().call(QStringLiteral("STATION..sp_OR_AssessmentStatus"), {kIdNum}).RecordCount(), 0);
    }

    // The window prices by the class of the room it shows (the hospital's
    // rate by accommodation). Another workstation moving the patient from
    // 301 to 302 (class D) after the window opened, also while the save is
    // being signed, refuses the save in the order cart's words and saves
    // nothing. The window then takes 302, prices the blood typing again for
    // its class and says so; saved again, the line goes out in 302.
    void roomTransferAfterOpening_data()
    {
        QTest::addColumn<bool>("whileSigning");
        QTest::newRow("after opening") << false;
        QTest::newRow("while signing") << true;
    }
    void roomTransferAfterOpening()
    {
        QFETCH(bool, whileSigning);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                                    "VALUES ('302', '302', 'D', 'ICU', 6500)"));
        frmAssessmentClinical& f = open();
        FlexGrid& g = *f.mshflexEntry;
        MessageScript ms;
        remarks(ms, QStringLiteral("fasting"));
        typeLine(f, QStringLiteral("LB"), QStringLiteral("LB900"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, asPrice), QStringLiteral("250"));
        if (whileSigning) {
            chargesfixture::signAfter(ms, QStringLiteral("NURSE01"), [] { chargesfixture::transferTo302(); });
        } else {
            chargesfixture::transferTo302();
            signAs(ms, QStringLiteral("NURSE01"));
        }
        ms.expect(chargesfixture::kMovedTo302, vbAppTitle, vbOKOnly, vbOK);
        ms.expect(QStringLiteral("The patient is now in room 302: the charges entered were priced again for it.\r\n\r\n"
                                 "BLOOD TYPING: 250.00 is now 300.00\r\n\r\nPlease check them and save again."),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("IDNum = '240001'")), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT AssessNum FROM STATION..tbORChargeSlip")).toInt(), 501);
        QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
        const QStringList kept{g.TextMatrix(1, asItem), g.TextMatrix(1, asPrice), g.TextMatrix(1, asAmount), g.TextMatrix(1, asRemarks)};
        QCOMPARE(kept, (QStringList{"LB900", "300", "300", "fasting"}));

        const QString slip = saveAsNurse(f, ms);
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'OR501' AND ItemID = 'LB900' AND Amount = 300")), 1);
        QVERIFY2(slip.contains(QStringLiteral("Room: 302")), qPrintable(slip));
    }

    void entryRefusals_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("department")
            << QStringList{"ZZ"} << "Department code does not exist! Please refer to the list of department codes.";
        QTest::newRow("zero price") << QStringList{"XR", "XR900"}
                                    << "Record(s) indicate that the amount of the item is zero(0)! \r\nPlease contact EDP for further assistance.";
        QTest::newRow("lab quantity") << QStringList{"LB", "LB900", "2"} << "Quantity should be > 0 and <= 1.";
    }
    void entryRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        frmAssessmentClinical& f = open();
        MessageScript ms;
        for (int i = 0; i < typed.size() - 1; ++i) {
            if (i == 1)
                remarks(ms, QString());
            enter(f, typed.at(i));
        }
        if (typed.size() == 2)
            remarks(ms, QString());
        ms.expect(message).withTitle(QStringLiteral("Notification"));
        enter(f, typed.last());
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        if (typed.size() == 2) {
            QCOMPARE(g.Rows(), 2);
            QCOMPARE(g.TextMatrix(1, asDept), QString());
        }
        if (typed.size() == 3)
            QCOMPARE(g.TextMatrix(1, asQty), QStringLiteral("1"));
    }

    // A line whose amount is zero or not a number is refused before an
    // assessment number is drawn, and nothing is saved.
    void lineWithoutAmountIsRefusedBeforeANumber_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-250";
        QTest::newRow("not a number") << "nan";
    }
    void lineWithoutAmountIsRefusedBeforeANumber()
    {
        QFETCH(QString, amount);
        frmAssessmentClinical& f = open();
        MessageScript ms;
        remarks(ms, QString());
        typeLine(f, QStringLiteral("LB"), QStringLiteral("LB900"), QStringLiteral("1"));
        ms.verifyDone();
        f.mshflexEntry->setTextMatrix(1, asAmount, amount);
        ms.expect(QStringLiteral("Please check the amount of BLOOD TYPING. It should be greater than zero(0).")).withTitle(QStringLiteral("Notification"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("IDNum = '240001'")), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT AssessNum FROM STATION..tbORChargeSlip")).toInt(), 501);
    }

    // An examination comes from its department's catalogue when no
    // service of the department is picked; an X-ray may add the portable
    // machine's fee.
    void examinationOfTheDepartment_data()
    {
        QTest::addColumn<int>("portable");
        QTest::addColumn<QString>("price");
        QTest::newRow("portable") << int(vbYes) << "550";
        QTest::newRow("in the department") << int(vbNo) << "450";
    }
    void examinationOfTheDepartment()
    {
        QFETCH(int, portable);
        QFETCH(QString, price);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, RateA, RateB, RateC, RateD, RateE) "
                                    "VALUES ('X100', 'CHEST PA', 300, 400, 450, 500, 550)"));
        frmAssessmentClinical& f = open();
        MessageScript ms;
        // The department's services list nothing for the text: nothing is picked there.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            return 0;
        });
        ms.expect(QStringLiteral("Use Portable Machine?"), QStringLiteral("Confirmation"), vbInformation | vbYesNo, portable);
        remarks(ms, QString());
        typeLine(f, QStringLiteral("XR"), QStringLiteral("X100"), QStringLiteral("1"));
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, asDesc), QStringLiteral("CHEST PA"));
        QCOMPARE(g.TextMatrix(1, asPrice), price);
        QCOMPARE(g.TextMatrix(1, asAmount), price);

        // Changing the department of a line with an item asks first.
        g.setRow(1);
        g.setCol(asDept);
        f.mshflexEntry_EnterCell();
        ms.expect(QStringLiteral("This will remove CHEST PA.\r\n\r\nAre you sure you want to continue?"), vbNo);
        enter(f, QStringLiteral("LB"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, asDept), QStringLiteral("XR"));
        QCOMPARE(g.TextMatrix(1, asItem), QStringLiteral("X100"));
    }

    // Medicines: from the department's stock, or, for a pharmacy without a
    // stock location, from the drug master after the department's services.
    void medicines_data()
    {
        QTest::addColumn<bool>("stocked");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("amount");
        QTest::newRow("stock, admitted") << true << "240001"
                                         << "350"
                                         << "PH1"
                                         << "700";
        QTest::newRow("stock, visit of rate type A") << true << "240001B"
                                                     << "385"
                                                     << "PH1"
                                                     << "770";
        QTest::newRow("drug master, visit") << false << "240001B"
                                            << "350"
                                            << ""
                                            << "700";
    }
    void medicines()
    {
        QFETCH(bool, stocked);
        QFETCH(QString, idNum);
        QFETCH(QString, price);
        QFETCH(QString, location);
        QFETCH(QString, amount);
        if (!stocked)
            db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET LocationID = '' WHERE RevenueID = 'PH'"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOPDClassification (IdNum, RateType) VALUES ('240001B', 'A')"));
        frmAssessmentClinical& f = open();
        ChargePatient p = patient();
        p.txtId = idNum;
        f.Set_Patient(p);
        MessageScript ms;
        if (!stocked) {
            ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
                dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                return 0;
            });
            remarks(ms, QString());
        }
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, asDesc), QStringLiteral("CEFAZOLIN"));
        QCOMPARE(g.TextMatrix(1, asPrice), price);
        QCOMPARE(g.TextMatrix(1, asLocation), location);
        QCOMPARE(g.TextMatrix(1, asAmount), amount);
    }

    // A refused fee stays in its box selected: the fee typed next replaces
    // it, never runs on from it.
    void refusedPriceGivesWayToTheNextOne_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0"
                              << "Unit price should be greater than Zero(0).";
        QTest::newRow("beyond what a line holds") << "99999999999999999999"
                                                  << "Unit price should be less than 1,000,000,000.";
        QTest::newRow("three decimals") << "400.125"
                                        << "Unit price should be a number with at most two decimals.";
    }
    void refusedPriceGivesWayToTheNextOne()
    {
        QFETCH(QString, refused);
        QFETCH(QString, message);
        frmAssessmentClinical& f = open();
        typeLine(f, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), int(asPrice));
        MessageScript ms;
        ms.expect(message).withTitle(QStringLiteral("Notification"));
        enter(f, refused);
        ms.verifyDone();
        typeOverTheRefused(f, asPrice, QStringLiteral("1000"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("1000"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), QStringLiteral("2000"));
    }

    // The STAT surcharge of a line is a percentage of every unit; a fee
    // typed after the answer keeps it.
    void statSurcharge_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("amount");
        QTest::newRow("stat") << int(vbYes) << "260";
        QTest::newRow("routine") << int(vbNo) << "200";
    }
    void statSurcharge()
    {
        QFETCH(int, answer);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 30"));
        frmAssessmentClinical& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo | vbDefaultButton2, answer);
        typeLine(f, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("2"));
        ms.verifyDone();
        QCOMPARE(f.Editor()->col(), int(asPrice));
        enter(f, QStringLiteral("100"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("100"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), amount);
    }

    // A STAT surcharge on every unit is added to the units' price whole and
    // the amount rounded to the centavo once: the screen, the stored row and
    // the slip agree, where rounding the surcharge first put them a centavo
    // off.
    void statAmountRoundedOnce_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("1.5 at 45.25, 30 %") << "45.25"
                                            << "1.5" << 30 << "88.24";
        QTest::newRow("1.25 at 33.33, 10 %: up") << "33.33"
                                                 << "1.25" << 10 << "45.83";
    }
    void statAmountRoundedOnce()
    {
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(int, rate);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = ?"), {rate});
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceIn = CAST(? AS NUMERIC) WHERE ItemID = '1001'"), {price});
        frmAssessmentClinical& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), vbYes);
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), qty);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), amount);
        const QString slip = saveAsNurse(f, ms);
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'OR501' AND Amount = CAST(? AS NUMERIC)"), {amount}),
                 1);
        QVERIFY2(slip.contains(amount), qPrintable(slip));
    }

    // A comma in a pasted quantity is read only as a thousands mark: "1,000"
    // hours of oxygen are a thousand, shown as the number priced; any other
    // comma ("2,5") is refused in the window's words, never read as 25, and
    // the line keeps its quantity and amount (left empty in the table).
    void pastedQuantityWithAComma_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        const QString comma = QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.");
        QTest::newRow("medicine, 2,5") << "PH"
                                       << "1001"
                                       << "2,5" << comma << ""
                                       << "";
        QTest::newRow("oxygen hours, 2,5") << "OX"
                                           << "OX001"
                                           << "2,5" << comma << ""
                                           << "";
        QTest::newRow("oxygen hours, 1,000") << "OX"
                                             << "OX001"
                                             << "1,000"
                                             << ""
                                             << "1000"
                                             << "500000";
    }
    void pastedQuantityWithAComma()
    {
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(QString, pasted);
        QFETCH(QString, words);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        frmAssessmentClinical& f = open();
        MessageScript ms;
        if (dept == QLatin1String("OX"))
            remarks(ms, QString());
        enter(f, dept);
        enter(f, item);
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        if (!words.isEmpty()) {
            quantity = g.TextMatrix(1, asQty);
            amount = g.TextMatrix(1, asAmount);
        }
        // A PSI reading is offered first; answered No, the text is read as hours.
        if (dept == QLatin1String("OX"))
            ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbNo);
        if (!words.isEmpty())
            ms.expect(words).withTitle(QStringLiteral("Notification"));
        f.txtEntry->selectAll();
        f.txtEntry->insert(pasted);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, asQty), quantity);
        QCOMPARE(g.TextMatrix(1, asAmount), amount);
    }

    // Numbers typed key by key into the quantity and price boxes, where
    // decimals are allowed: a comma standing for a decimal point is refused
    // in words and the line keeps what it held; a thousands mark is read as
    // one.
    void typedNumbers_data()
    {
        using namespace typednumbers;
        addColumns();
        addRows(QStringLiteral("quantity"), asQty, kQuantityComma, taken(QStringLiteral("1000")), taken(QStringLiteral("2.5")));
        addRows(QStringLiteral("unit price"), asPrice, kPriceComma, taken(QStringLiteral("1000")), taken(QStringLiteral("2.5")));
    }
    void typedNumbers()
    {
        QFETCH(int, col);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmAssessmentClinical& f = open();
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        if (col == asPrice)
            enter(f, QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), col);
        MessageScript ms;
        typednumbers::typeAndCheck(ms, *f.mshflexEntry, f.txtEntry, col, {asQty, asPrice, asAmount});
    }

    // A laboratory examination with several specimens waits for a pick.
    // The list picked another patient (room class C) after the chart handed
    // its own (room class B) to the window: the package takes the window's.
    void packagePricedForTheWindowsPatient()
    {
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut, Status) "
                                    "VALUES ('3001P', 'DELIVERY KIT', 900, 950, 0)"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (PackageID, Description, RateA, RateB, RateC) "
                                    "VALUES ('3001P', 'DELIVERY KIT', 1200, 1300, 1400)"));
        ChargePatient own = patient();
        own.RoomClass = QStringLiteral("B");
        frmAssessmentClinical& f = open();
        f.Set_Patient(own);
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H-LIST"), .idNum = QStringLiteral("A-LIST"), .roomClass = QStringLiteral("C")}));
        MessageScript ms;
        typeLine(f, QStringLiteral("PH"), QStringLiteral("DELIVERY"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QStringLiteral("3001P"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("1300"));
    }

    void remarksDialogAsksForTheSpecimen()
    {
        specimens();
        frmClinicalAssessmentRemarks& r = form<frmClinicalAssessmentRemarks>();
        r.ExamID = QStringLiteral("LB900");
        r.DeptID = QStringLiteral("LB");
        r.Load();
        QVERIFY(!r.Picture1->isHidden());
        QCOMPARE(r.mshflexSpecimen->Rows(), 3);
        MessageScript ms;
        ms.expect(QStringLiteral("Please select specimen."), QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(r.cmdOption.data(), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(r.isLoaded());
        r.mshflexSpecimen->setRow(2);
        emit r.mshflexSpecimen->Click();
        QCOMPARE(r.lblSpecimen1->text(), QStringLiteral("PLASMA"));
        r.txtRemarks->setPlainText(QStringLiteral("  two\nlines  "));
        QTest::mouseClick(r.cmdOption.data(), Qt::LeftButton);
        QVERIFY(!r.isLoaded());
        QCOMPARE(gClinicalSpecimenCode, QStringLiteral("S2"));
        QCOMPARE(gClinicalRemarkText, QStringLiteral("two lines"));
    }

    // The revocation asks, and answered No reloads the list; a reprint
    // rebuilds the remarks of every line of the assessment.
    void revokeAndReprint()
    {
        frmAssessmentClinical& f = open();
        MessageScript ms;
        remarks(ms, QStringLiteral("first"));
        typeLine(f, QStringLiteral("LB"), QStringLiteral("LB900"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("1"));
        enter(f, QStringLiteral("1500"));
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return 0; });
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        f.MSHFlexList->setRow(2);
        emit f.MSHFlexList->Click();
        signAs(ms, QStringLiteral("NURSE02"));
        QString slip;
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&slip](QDialog* d) {
            slip = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1"))->report()->toText();
            return 0;
        });
        QTest::mouseClick(f.cmdOption(0), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY2(slip.contains(QStringLiteral("REPRINTED COPY")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("FOR LB: first, FOR MD:")), qPrintable(slip));

        f.MSHFlexList->setRow(2);
        ms.expect(QStringLiteral("Are you sure you want to revoke ") + f.MSHFlexList->TextMatrix(2, alAmount) + QStringLiteral("?"),
                  QStringLiteral("Confirmation"), vbInformation | vbYesNo, vbNo);
        emit f.MSHFlexList->DblClick();
        ms.verifyDone();
        QCOMPARE(f.MSHFlexList->Row(), 1);
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RecordStatus = 'R'")), 0);

        ms.expect(QStringLiteral("Are you sure you want to revoke ") + f.MSHFlexList->TextMatrix(1, alAmount) + QStringLiteral("?"), vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        emit f.MSHFlexList->DblClick();
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RecordStatus = 'R'")), 1);
    }

    // The keyboard as a user types into `window`: every key goes to the
    // widget that has the focus at that moment, with the event loop turning
    // in between. A dialog that closed gives the activation back to the
    // window, as the desktop does.
    // Saves through the real Save button, signed by NURSE01, and answers
    // the slip the save prints.
    static QString saveAsNurse(frmAssessmentClinical& f, MessageScript& ms)
    {
        signAs(ms, QStringLiteral("NURSE01"));
        QString slip;
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&slip](QDialog* d) {
            auto* view = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1"));
            slip = view ? view->report()->toText() : QString();
            return 0;
        });
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        return slip;
    }

    static void typeKeys(QWidget* window, const QString& text)
    {
        const auto focused = [window]() -> QWidget* {
            for (int tries = 0; tries < 3; ++tries) {
                QTest::qWait(1);
                if (QApplication::activeWindow() == window)
                    return QApplication::focusWidget();
                window->activateWindow();
                if (!QTest::qWaitForWindowActive(window))
                    return nullptr;
            }
            return nullptr;
        };
        for (const QChar c : text) {
            QWidget* to = focused();
            QVERIFY(to);
            QTest::keyClick(to, c.toLatin1());
        }
        QWidget* to = focused();
        QVERIFY(to);
        QTest::keyClick(to, Qt::Key_Return);
    }

    // A quantity refused in a message box: the keys typed after it go to
    // the line again, and the Enter that ends it starts no save the user
    // did not ask for (no signature is asked, nothing is posted).
    void enterAfterARefusedQuantityStartsNoSave()
    {
        frmAssessmentClinical& f = open();
        f.window()->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.focusEntry();
        DesktopMessages ms;
        typeKeys(f.window(), QStringLiteral("LB"));
        remarks(ms, QString());
        typeKeys(f.window(), QStringLiteral("LB900"));
        ms.verifyDone();
        ms.expect(QStringLiteral("Quantity should be > 0 and <= 1.")).withTitle(QStringLiteral("Notification"));
        typeKeys(f.window(), QStringLiteral("2"));
        ms.verifyDone();
        typeKeys(f.window(), QStringLiteral("1"));
        QTest::qWait(50);
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, asQty), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(1, asItem), QStringLiteral("LB900"));
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment")), 0);
        QVERIFY(f.isLoaded());
    }

    void exitAsksFirst()
    {
        frmAssessmentClinical& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure to leave Clinical Assessment?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbNo);
        QTest::mouseClick(f.Command1(2), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(f.isLoaded());
    }
};

QTEST_MAIN(TestClinicalAssessment)
#include "test_clinicalassessment.moc"
