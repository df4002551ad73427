// The doctors of the claim signature form: look-up, accreditation notices
// and printing.
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "shared/frmCSFDoctors.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the claim signature form's doctor dialog through its own widgets and checks what it
// shows, asks and prints. Each case starts from a fresh database holding four doctors. A printing
// case sets Mode, loads the form and then calls printed(), which reads the global report while the
// viewer is open. Messages and dialogs are answered by a MessageScript, which must be told of them
// before the action that raises them. The forms, gReport and gCodeSearch outlive a single case, so
// cleanup clears them.
const QString kNameNeeded = QStringLiteral("Please provide the name of the requesting doctor.");

// An empty QVariant for the number or the expiry date is stored as NULL, which is how a doctor
// without accreditation is made.
void addDoctor(const QString& id, const QString& last, const QString& first, const QVariant& number, const QVariant& expires)
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, PhilHealthNum, PHICExpireDate) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {id, last, first, number, expires});
}

// Counts from Clock::today(), as the seeded expiry dates do, so the expected texts hold on
// whatever day the cases run; day(-1) is yesterday.
QString day(int offset)
{
    return Clock::today().addDays(offset).toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

class TestPickersCsf : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

    // Prints and returns the report's text as the viewer got it; `idNum`
    // receives the admission number it was given.
    static QString printed(MessageScript& ms, QVariant* idNum = nullptr)
    {
        QString text;
        // The handler must be registered before the click below, because it runs while the viewer
        // is open and fills the local text by reference.
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&text, idNum](QDialog* dlg) {
            if (gReport) {
                text = gReport->toText();
                if (idNum)
                    *idNum = gReport->parameter(QStringLiteral("IdNum"));
            }
            // The caption goes last so that callers can match it with endsWith, which tells
            // "PhilHealth CSF" from "PhilHealth CSF Template".
            text += QStringLiteral("\n[caption] ") + dlg->windowTitle();
            return 0;
        });
        form<frmCSFDoctors>().cmdPrint->click();
        return text;
    }

private slots:
    // QtTest runs this before each test function and again before each data row, so a row sees no
    // forms or doctors from the one before.
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        gCodeSearch = &m_search;
        const QDate today = Clock::today();
        // The expiry dates sit around the limit: thirty days ahead, today, yesterday, and none for
        // D4. Only D1 has dashes in its number, which printTemplate relies on.
        addDoctor(QStringLiteral("D1"), QStringLiteral("Santos"), QStringLiteral("Ana"), QStringLiteral("12-3456-7890"),
                  QDateTime(today.addDays(30), QTime(0, 0)));
        addDoctor(QStringLiteral("D2"), QStringLiteral("Reyes"), QStringLiteral("Jose"), QStringLiteral("9876543210"),
                  QDateTime(today, QTime(0, 0)));
        addDoctor(QStringLiteral("D3"), QStringLiteral("Lim"), QStringLiteral("Rosa"), QStringLiteral("555"),
                  QDateTime(today.addDays(-1), QTime(0, 0)));
        addDoctor(QStringLiteral("D4"), QStringLiteral("Tan"), QStringLiteral("Ben"), QVariant(), QVariant());
    }

    void cleanup()
    {
        // The forms go first, while the code search and the report still exist.
        Forms::destroyAll();
        gCodeSearch = nullptr;
        gReport.reset();
    }

    // Enter in a code box looks the doctor up and tells about the accreditation.
    void lookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // "" for none
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("accredited") << "D1"
                                    << ""
                                    << "D1"
                                    << "Santos, Ana";
        // The stored value is midnight at the start of today, so the expiry has to be judged by
        // date; against the current time it would already have passed.
        QTest::newRow("expires today: still valid") << "D2"
                                                    << ""
                                                    << "D2"
                                                    << "Reyes, Jose";
        // The message gives the name in capitals, while the name box keeps the stored spelling.
        QTest::newRow("expired yesterday") << "D3"
                                           << "PhilHealth accreditation of doctor LIM, ROSA expired last " + day(-1) + "."
                                           << "D3"
                                           << "Lim, Rosa";
        QTest::newRow("not accredited") << "D4"
                                        << "Doctor TAN, BEN is not PhilHealth accredited."
                                        << "D4"
                                        << "Tan, Ben";
        QTest::newRow("lower case is upper-cased") << "d1"
                                                   << ""
                                                   << "D1"
                                                   << "Santos, Ana";
        // An unknown code stays in its box and only the name is left empty.
        QTest::newRow("unknown") << "D9"
                                 << "Doctor code does not exist."
                                 << "D9"
                                 << "";
    }

    void lookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, name);
        auto& f = form<frmCSFDoctors>();
        f.Load();
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Search Doctors"));
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        // Real key events are needed here: the box upper-cases while typing, which is checked
        // before Enter starts the look-up.
        QTest::keyClicks(f.txtRequestingDoctorCode[1].data(), typed);
        QCOMPARE(f.txtRequestingDoctorCode[1]->text(), typed.toUpper());
        QTest::keyClick(f.txtRequestingDoctorCode[1].data(), Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.txtRequestingDoctorCode[1]->text(), code);
        QCOMPARE(f.txtRequestingDoctor[1]->text(), name);
        QVERIFY(!f.txtRequestingDoctor[1]->isEnabled());
        // The look-up ran for index 1, so the first doctor's name must stay untouched.
        QCOMPARE(f.txtRequestingDoctor[0]->text(), QString());
    }

    // Mode 1: the template with the first doctor only; dashes leave the number.
    void printTemplate()
    {
        auto& f = form<frmCSFDoctors>();
        // Mode is set before Load, and it later decides which report and caption are printed.
        f.Mode = 1;
        f.Load();
        f.txtRequestingDoctorCode[0]->setText(QStringLiteral("D1"));
        // The button does the same look-up as Enter, which is needed because setText sends no key
        // event.
        f.cmdReqDoc[0]->click();
        MessageScript ms;
        const QString text = printed(ms);
        ms.verifyDone();
        QVERIFY2(text.contains(QStringLiteral("1234567890 | Santos, Ana")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("12-3456")));
        QVERIFY(text.endsWith(QStringLiteral("[caption] PhilHealth CSF Template")));
        QVERIFY(!f.isLoaded());
    }

    // Mode 2 without a patient: an empty admission number; code "0" prints
    // the typed name and no number.
    void printCompleteForTypedDoctor()
    {
        listpick::none();
        auto& f = form<frmCSFDoctors>();
        f.Mode = 2;
        f.Load();
        MessageScript ms;
        // Scripted ahead of the viewer, so the request for a name has to come up before the report
        // does.
        ms.expect(kNameNeeded, QStringLiteral("Notification"), vbExclamation, vbOK);
        // Gives the name box something to lose: entering code "0" must empty it and open it for
        // typing, whereas a looked-up name is locked.
        f.txtRequestingDoctor[0]->setText(QStringLiteral("left over"));
        QTest::keyClicks(f.txtRequestingDoctorCode[0].data(), QStringLiteral("0"));
        QTest::keyClick(f.txtRequestingDoctorCode[0].data(), Qt::Key_Return);
        QVERIFY(f.txtRequestingDoctor[0]->isEnabled());
        QCOMPARE(f.txtRequestingDoctor[0]->text(), QString());
        f.txtRequestingDoctor[0]->setText(QStringLiteral("Dr. O'Hara, Kate"));
        f.txtRequestingDoctorCode[1]->setText(QStringLiteral("D2"));
        f.cmdReqDoc[1]->click();
        // A marker that the viewer's handler must overwrite. An empty start value would let the
        // check for an empty admission number pass even if the parameter was never read.
        QVariant idNum = QStringLiteral("unset");
        const QString text = printed(ms, &idNum);
        ms.verifyDone();
        QVERIFY2(text.contains(QStringLiteral("Admission No.:")), qPrintable(text));
        QCOMPARE(idNum.toString(), QString());
        QVERIFY(text.endsWith(QStringLiteral("[caption] PhilHealth CSF")));
        QVERIFY(text.contains(QStringLiteral("Dr. O'Hara, Kate")));
        QVERIFY(text.contains(QStringLiteral("9876543210 | Reyes, Jose")));
    }

    // Mode 2 for an admission prints the patient's particulars.
    void printCompleteForPatient()
    {
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex) VALUES ('H1', 'Cruz', 'Juan', 'M')"));
        // The admission is tied to its patient through H1. The leap day has to come out month
        // first, as 02/29/2024.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES ('A100', 'H1', ?)"),
                     {QDateTime(QDate(2024, 2, 29), QTime(8, 0))});
        QVERIFY(listpick::admission(QStringLiteral("H1"), QStringLiteral("A100")));
        auto& f = form<frmCSFDoctors>();
        f.Mode = 2;
        f.Load();
        MessageScript ms;
        // No doctor has been entered, so this also shows that the form prints without one and asks
        // nothing.
        const QString text = printed(ms);
        ms.verifyDone();
        QVERIFY2(text.contains(QStringLiteral("Admission No.: A100 | Hospital No.: H1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Patient: Cruz, Juan")));
        QVERIFY(text.contains(QStringLiteral("Date admitted: 02/29/2024")));
    }

    // Any other mode prints nothing and closes.
    void otherModePrintsNothing()
    {
        auto& f = form<frmCSFDoctors>();
        f.Mode = 3;
        f.Load();
        MessageScript ms;
        f.cmdPrint->click();
        ms.verifyDone();
        // cleanup resets gReport after each case, so a report found here could only come from this
        // click.
        QVERIFY(!gReport);
        QVERIFY(!f.isLoaded());
    }

    void numbersAndExpiry()
    {
        // The number is returned as stored, with its dashes; they are dropped only on the way to
        // the printed form.
        QCOMPARE(frmCSFDoctors::Get_PhilHealthNum(QStringLiteral("D1")), QStringLiteral("12-3456-7890"));
        QCOMPARE(frmCSFDoctors::Get_PhilHealthNum(QStringLiteral("NOPE")), QString());
        // The quotes must be taken as part of the code, which then matches no doctor; read as SQL,
        // the condition would be true for each row.
        QCOMPARE(frmCSFDoctors::Get_PhilHealthNum(QStringLiteral("x' or '1'='1")), QString());
        QCOMPARE(frmCSFDoctors::Get_PHICExpireDate(QStringLiteral("D3")), day(-1));
        QCOMPARE(frmCSFDoctors::Get_PHICExpireDate(QStringLiteral("D4")), QString());
    }
};

QTEST_MAIN(TestPickersCsf)
#include "test_pickers_csf.moc"
