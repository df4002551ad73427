// The patient list the schedule window opens to book a registered patient:
// what opening and each search lists, the row colours and cash-basis note,
// the record counter, the search boxes' keys, what a chosen row makes the
// current patient and the hand-over to the schedule window.
#include "components/clsPatientSearch.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSearchAdmitted.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "schedule/frmSchedule.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace fixture;

namespace {

// Three admitted patients (one billed and cash basis, one cash basis), one
// discharged, and one out-patient visit.
void hospital()
{
    // SANTOS and SANTIAGO share their first four letters, so the search for "SANT" must find two
    // patients and not one.
    patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
    patient({"H2", "SANTIAGO", "JOSE", "", "M", at(1975, 1, 2)});
    patient({"H3", "REYES", "LINA", "", "F", at(1990, 7, 3)});
    patient({"H4", "DELA CRUZ", "PEDRO", "", "M", at(1960, 3, 4)});
    room("301", "C", 2800, "3P", "THIRD FLOOR PRIVATE");
    company("C1", "ACME INSURANCE");
    // The fourth value is the discharge and the fifth the billing. A4 alone has the fourth and
    // stays off the opening list; A2 alone has the fifth and is still listed.
    admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1"});
    admission({"A2", "H2", at(2024, 3, 2, 9), {}, at(2024, 3, 6, 10), "301", "C1"});
    // The blank account is deliberate data: a click on A3 must then give the hospital number, H3,
    // as the account.
    admission({"A3", "H3", at(2024, 3, 3, 10), {}, {}, "301", ""});
    admission({"A4", "H4", at(2024, 2, 1, 11), at(2024, 2, 5, 12), {}, "301", "H4"});
    cashBasis("A2", "DEPOSIT NOT SETTLED");
    cashBasis("A3", "OR CHARGES CASH ONLY");
    // H1 is both in-patient A1 and out-patient V1B, so tests tell the two apart by admission
    // number and patient type, not by hospital number.
    visit({"V1B", "H1", at(2024, 3, 4, 8), {}, {}, "C1"});
}

frmSearchAdmitted& list()
{
    // The form is the one instance that listed(), rowOf() and enterRow() fetch again for
    // themselves, so call this before any of them.
    frmSearchAdmitted& f = form<frmSearchAdmitted>();
    f.Show();
    return f;
}

QStringList listed()
{
    FlexGrid* g = form<frmSearchAdmitted>().MSHFlexList;
    QStringList out;
    // Row 0 holds the headings. Rows with a blank admission number are skipped, so a search that
    // finds nobody gives an empty list even though the grid keeps one blank row.
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 2).isEmpty())
            out << g->TextMatrix(r, 2);
    return out;
}

int rowOf(const QString& idNum)
{
    FlexGrid* g = form<frmSearchAdmitted>().MSHFlexList;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 2) == idNum)
            return r;
    // Row 0 is the header, so "not listed" needs a value below it.
    return -1;
}

void enterRow(int row)
{
    frmSearchAdmitted& f = form<frmSearchAdmitted>();
    f.MSHFlexList->setRow(row);
    // The handler is called directly, so the checks do not depend on setRow raising the event
    // itself.
    f.MSHFlexList_EnterCell();
}

} // namespace

// Each test opens the window through list(), works it by handlers or by real key and mouse events,
// then reads the grid and the global current patient that the window fills.
class TestSchedList : public QObject {
    Q_OBJECT

    ListSession m_session;

private slots:
    // Qt Test runs this before every test function and again for each data row. The exact lists
    // compared below need a session that starts without the hospital's rows.
    void init()
    {
        m_session.start();
        hospital();
    }
    void cleanup() { m_session.stop(); }

    void openingListsInPatientsAndEntersTheFirstRow()
    {
        frmSearchAdmitted& f = list();
        QVERIFY(f.optPatientType0->isChecked());
        // A4 is missing because it is discharged. The other three come with the latest admission
        // first, and the row numbers used in later tests rest on this order.
        QCOMPARE(listed(), (QStringList{"A3", "A2", "A1"}));
        QCOMPARE(f.MSHFlexList->Row(), 1);
        // No row has been clicked yet: filling the list is enough to make its first row the
        // current patient.
        QCOMPARE(gHospNum, QStringLiteral("H3"));
        QCOMPARE(gIdNum, QStringLiteral("A3"));
        QCOMPARE(gPatientType, QStringLiteral("I"));
        QCOMPARE(f.lblRecNum->text(), QStringLiteral("1  out of  3"));
        QVERIFY(f.MSHFlexList->isEnabled());
        QVERIFY(!f.Command1->isEnabled());
        QCOMPARE(f.MSHFlexList->TextMatrix(0, 3).trimmed(), QStringLiteral("Patient Name"));
    }

    void searches_data()
    {
        // "type" is the index of the patient type button and "box" that of the search box; a box
        // of -1 means nothing is typed and Search is not pressed.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("last name") << 0 << 0 << "SANT" << QStringList{"A2", "A1"};
        // H4's only admission is A4, which the opening list leaves out, so this row shows that a
        // search reaches further than that list.
        QTest::newRow("hospital number finds a discharged admission") << 0 << 1 << "H4" << QStringList{"A4"};
        QTest::newRow("admission number") << 0 << 2 << "A3" << QStringList{"A3"};
        // Put unchanged into a quoted SQL text, the apostrophe would end it early. The search must
        // simply find nobody.
        QTest::newRow("pasted apostrophe is only a letter") << 0 << 0 << "O'BRIEN" << QStringList{};
        QTest::newRow("out-patients") << 1 << -1 << "" << QStringList{"V1B"};
    }
    void searches()
    {
        QFETCH(int, type);
        QFETCH(int, box);
        QFETCH(QString, criterion);
        QFETCH(QStringList, expected);
        frmSearchAdmitted& f = list();
        if (type != 0)
            ui::press(f.window(), f.optPatientType(type)->objectName());
        // Without a criterion the list is the one shown on choosing the type
        // (Search stays disabled until something is typed).
        if (box >= 0) {
            // The typing has to come first, because it is what enables Command1.
            ui::typeInto(f.window(), f.txtSearch(box)->objectName(), criterion);
            ui::press(f.window(), QStringLiteral("Command1"));
        }
        QCOMPARE(listed(), expected);
        // The first row listed is the patient; a list of nobody has none.
        QCOMPARE(gPatientType, expected.isEmpty() ? QString() : QString(type == 0 ? "I" : "O"));
    }

    void nothingFoundLeavesOneEmptyRow()
    {
        frmSearchAdmitted& f = list();
        f.txtSearch0->setText(QStringLiteral("NOBODY"));
        f.Command1_Click();
        // One heading row and one blank row remain, hence 2 and not 1.
        QCOMPARE(f.MSHFlexList->Rows(), 2);
        QCOMPARE(f.MSHFlexList->TextMatrix(1, 1), QString());
        QCOMPARE(f.MSHFlexList->TextMatrix(0, 1).trimmed(), QStringLiteral("Hospital #"));
        QCOMPARE(f.lblRecNum->text(), QString());
        // Opening had made H3 and A3 current; an empty result must clear them, or the numbers of a
        // patient no longer listed would stay in use.
        QVERIFY(gHospNum.isEmpty() && gIdNum.isEmpty());
    }

    void rowColoursAndCashBasisNote_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QString>("cashFlag");
        QTest::addColumn<QString>("note"); // null: the note is hidden
        // With the order A3, A2, A1 the rows are 1, 2 and 3, so A3 and A1 get the odd row's white
        // and A2 the even row's light blue.
        QTest::newRow("cash basis, odd row: red on white, note shown")
            << "A3" << frmSearch::cashBasisRed << frmSearch::rowWhite << "1"
            << "OR CHARGES CASH ONLY"; // the list ends the note with ";"
        QTest::newRow("billed beats cash basis, even row: blue, flag 0, no note")
            << "A2" << frmSearch::billedBlue << frmSearch::rowLightBlue << "0" << QString();
        QTest::newRow("plain") << "A1" << frmSearch::windowText() << frmSearch::rowWhite << "0" << QString();
    }
    void rowColoursAndCashBasisNote()
    {
        QFETCH(QString, idNum);
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        QFETCH(QString, cashFlag);
        QFETCH(QString, note);
        frmSearchAdmitted& f = list();
        const int row = rowOf(idNum);
        // The colours belong to the whole row, so each column is compared except column 0.
        for (int c = 1; c < f.MSHFlexList->Cols(); ++c) {
            QCOMPARE(f.MSHFlexList->CellForeColor(row, c), text);
            QCOMPARE(f.MSHFlexList->CellBackColor(row, c), back);
        }
        QCOMPARE(f.MSHFlexList->TextMatrix(row, 7).trimmed(), cashFlag);
        enterRow(row);
        // isVisibleTo asks whether the note would show with its window, so the answer does not
        // hang on the window itself being on screen.
        QCOMPARE(f.lblLegend1->isVisibleTo(f.window()), !note.isNull());
        if (!note.isNull())
            QCOMPARE(f.lblLegend1->text(), note);
        QCOMPARE(f.lblRecNum->text(), QString::number(row) + QStringLiteral("  out of  3"));
    }

    void lastNameBoxTakesUpperCaseLettersOnly()
    {
        frmSearchAdmitted& f = list();
        f.txtSearch0->setFocus();
        // Key by key, "s" and "a" become capitals, "4" and the apostrophe are dropped, and "n"
        // completes "SAN". setText would not send these key events.
        QTest::keyClicks(f.txtSearch0, QStringLiteral("sa4'n"));
        QCOMPARE(f.txtSearch0->text(), QStringLiteral("SAN"));
        QVERIFY(f.Command1->isEnabled());
        // The other boxes take digits as typed, but no apostrophe.
        QTest::keyClicks(f.txtSearch2, QStringLiteral("a'3"));
        QCOMPARE(f.txtSearch2->text(), QStringLiteral("a3"));
    }

    void enteringABoxEmptiesTheOthers()
    {
        frmSearchAdmitted& f = list();
        f.txtSearch0->setText(QStringLiteral("SAN"));
        f.txtSearch2->setText(QStringLiteral("A1"));
        // Sending the event directly runs the box's focus handling even when the window is not the
        // active one.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(f.txtSearch1, &in);
        QCOMPARE(f.txtSearch0->text(), QString());
        QCOMPARE(f.txtSearch2->text(), QString());
        // Emptying the box disables "&Search"; Enter still searches.
        f.txtSearch1->setText(QStringLiteral("H4"));
        // The box is filled first because clearing an already empty QLineEdit emits no
        // textChanged, and the button's state would go untested.
        f.txtSearch1->clear();
        QVERIFY(!f.Command1->isEnabled());
        f.txtSearch1->setText(QStringLiteral("H4"));
        QTest::keyClick(f.txtSearch1, Qt::Key_Return);
        QCOMPARE(listed(), QStringList{"A4"});
    }

    void rowClickMakesTheCurrentPatient_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("company");
        // A1's account number is its own hospital number, which makes the account personal; A2's
        // is a company's number, so the company's name is expected instead.
        QTest::newRow("in-patient, personal account") << 0 << "A1"
                                                      << "301"
                                                      << "H1"
                                                      << "PERSONAL";
        QTest::newRow("in-patient, company account") << 0 << "A2"
                                                     << "301"
                                                     << "C1"
                                                     << "ACME INSURANCE";
        QTest::newRow("in-patient, no account: the hospital number") << 0 << "A3"
                                                                     << "301"
                                                                     << "H3"
                                                                     << "PERSONAL";
        // The visit was entered without a room: "OPD" and, below, class "A" are what the window
        // gives out-patients.
        QTest::newRow("out-patient") << 1 << "V1B"
                                     << "OPD"
                                     << "C1"
                                     << "ACME INSURANCE";
    }
    void rowClickMakesTheCurrentPatient()
    {
        QFETCH(int, type);
        QFETCH(QString, idNum);
        QFETCH(QString, roomId);
        QFETCH(QString, account);
        QFETCH(QString, company);
        frmSearchAdmitted& f = list();
        if (type != 0)
            ui::press(f.window(), f.optPatientType(type)->objectName());
        // The nurse clicks the patient's name.
        FlexGrid* g = f.MSHFlexList;
        const int row = rowOf(idNum);
        QVERIFY(row >= 1);
        // cellRect is in viewport coordinates, so the cell must be scrolled into view before its
        // centre can be clicked.
        g->scrollTo(g->cellIndex(row, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->cellRect(row, 3).center());
        QCOMPARE(gIdNum, idNum);
        QCOMPARE(gPatientType, QString(type == 0 ? "I" : "O"));
        QCOMPARE(gRoomID, roomId);
        QCOMPARE(gRoomClass, QString(type == 0 ? "C" : "A"));
        QCOMPARE(gAccountNum, account);
        QCOMPARE(gCompanyName, company);
        if (idNum == QLatin1String("A1"))
            QCOMPARE(gPatientName, QStringLiteral("SANTOS, ANA CRUZ"));
    }

    void rowClickOnAVanishedAdmissionSaysSo()
    {
        frmSearchAdmitted& f = list();
        // A1 is made current first, so that there are details which could wrongly remain after the
        // failed click on A2.
        enterRow(rowOf(QStringLiteral("A1")));
        f.MSHFlexList_Click();
        QCOMPARE(gRoomID, QStringLiteral("301"));
        // The row is deleted after the list was filled, so the grid still shows A2 while the
        // database no longer has it.
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = 'A2'"));
        enterRow(rowOf(QStringLiteral("A2")));
        // The answer is scripted before the click because the message appears while the handler is
        // running.
        m_session.messages().expect(QStringLiteral("No Records Found."), vbOK).withTitle(QStringLiteral("Notification"));
        f.MSHFlexList_Click();
        m_session.messages().verifyDone();
        // No part of the patient before stays beside the vanished row's numbers.
        QCOMPARE(listPatient(), ListPatient());
    }

    void doubleClickHandsThePatientToTheSchedule()
    {
        frmSearchAdmitted& f = list();
        enterRow(rowOf(QStringLiteral("A2")));
        // The double click takes the row entered just before, passes its hospital and admission
        // numbers to the schedule window and unloads the list.
        f.MSHFlexList_DblClick();
        QCOMPARE(form<frmSchedule>().HospNum(), QStringLiteral("H2"));
        QCOMPARE(form<frmSchedule>().IDNum(), QStringLiteral("A2"));
        QVERIFY(!f.isLoaded());
    }

    void switchingTypeListsAtOnce()
    {
        frmSearchAdmitted& f = list();
        f.txtSearch0->setText(QStringLiteral("SANTOS"));
        // Search is not pressed here: choosing the type must refill the list by itself and make
        // its first row the current patient.
        f.optPatientType1->click();
        QCOMPARE(listed(), QStringList{"V1B"});
        QCOMPARE(gPatientType, QStringLiteral("O"));
        QCOMPARE(gIdNum, QStringLiteral("V1B"));
    }
};

// The macro supplies main() with a QApplication. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSchedList)
#include "test_schedlist.moc"
