// The requesting-doctor picker and the operating-room staff picker.
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmStaff.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "hospitaldb/hospitaldb.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The texts the doctor form is expected to show, in the order a bad entry can meet them: the code
// is unknown, code 0 lacks a name, or OK is pressed with no doctor to hand back.
const QString kNoSuchDoctor = QStringLiteral("Doctor code does not exist.");
const QString kNameNeeded = QStringLiteral("Please provide the name of the requesting doctor.");
const QString kDoctorNeeded = QStringLiteral("Please provide requesting doctor.");

// Values are bound rather than written into the statement, so a name such as O'Brien needs no
// escaping.
void addDoctor(const QString& id, const QString& last, const QString& first)
{
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                 {id, last, first});
}

// Staff rows go in through testdb::owner() instead of db(). A null middle name is stored as SQL
// NULL, while an empty string would be stored as text. Department 29 is the one the picker lists;
// staffList() passes 40 to get a person who must stay out.
void addStaff(const QString& id, const QString& last, const QString& first, const QString& middle,
              const QString& department = QStringLiteral("29"))
{
    testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, MiddleName, "
                                           "OriginalDepartment) VALUES (?, ?, ?, ?, ?)"),
                            {id, last, first, middle.isNull() ? QVariant() : QVariant(middle), department});
}

// Adds a setup switch and reloads the settings so that gSettings knows it. It must come before the
// form is loaded, because the doctor form decides on loading whether to propose a doctor.
void setSwitch(const QString& field, const QString& value)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {field, value});
    gSettings->LoadParameters();
}

// Turns the grid into strings of the form code|name that can be compared in one step. The header
// and rows without a code are skipped, so an empty list gives an empty result even if the grid
// keeps a blank row.
QStringList gridRows(FlexGrid* grid)
{
    QStringList rows;
    for (int r = 1; r < grid->Rows(); ++r)
        if (!grid->TextMatrix(r, 1).isEmpty())
            rows << grid->TextMatrix(r, 1) + QLatin1Char('|') + grid->TextMatrix(r, 2);
    return rows;
}

} // namespace

// Tests both pickers through their real forms: keys and clicks go to the widgets, and the choice
// is read from the globals the forms leave behind. Modal windows are answered by handlers queued
// in a MessageScript before the call that opens them, since that call does not return until the
// window is done.
class TestPickers : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;
    // Set when a test has dropped a table, so the schema is rebuilt only after the tests that need
    // it.
    bool m_dropped = false;

    // A test that drops a table to make the database fail puts it back.
    void dropTable(const QString& table)
    {
        // The flag is set before the drop, so the schema is restored even if the drop itself
        // breaks off.
        m_dropped = true;
        testdb::dropTable(table);
    }
    // Called from cleanup() and not from the test, because a failed QCOMPARE returns from the test
    // function at once and would skip a restore placed at its end.
    void restoreDroppedTables()
    {
        if (m_dropped)
            testdb::restoreSchema();
        m_dropped = false;
    }

    // Index 1 is the code box and index 0 the name box. Both are looked up on each call, because
    // the form is destroyed between tests and a kept pointer would dangle.
    static QLineEdit* code() { return form<frmRequestingDoctor>().txtRequestingDoctor[1]; }
    static QLineEdit* name() { return form<frmRequestingDoctor>().txtRequestingDoctor[0]; }

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        // Dropping the old settings and loading them from the fresh database keeps a switch set by
        // one test from reaching the next.
        gSettings.reset();
        gSettings->LoadParameters();
        // The global points at a member of this test object, so cleanup() sets it back to null
        // after the forms that may use it are gone.
        gCodeSearch = &m_search;
        // The list window stays off by default, so a search that finds no code ends at once. Only
        // searchButton() turns it on.
        m_search.SearchMode = false;
        // The blanks around the names are deliberate: the form must show this doctor as "Santos,
        // Ana".
        addDoctor(QStringLiteral("D100"), QStringLiteral("Santos "), QStringLiteral(" Ana "));
        // Two doctors share the name Reyes, so a search for REY has no single answer.
        addDoctor(QStringLiteral("D200"), QStringLiteral("Reyes"), QStringLiteral("Jose"));
        addDoctor(QStringLiteral("D201"), QStringLiteral("Reyes"), QStringLiteral("Maria"));
        addDoctor(QStringLiteral("D300"), QStringLiteral("O'Brien"), QStringLiteral("Liam"));
    }

    // Qt Test runs this after each test or data row, even a failed one. The forms go first, while
    // the search object and the settings they may use are still in place.
    void cleanup()
    {
        Forms::destroyAll();
        gCodeSearch = nullptr;
        restoreDroppedTables();
    }

    // --- the code search's doctor list ---------------------------------------

    void doctorSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // "" when nothing is found
        QTest::newRow("exact code") << "D200"
                                    << "D200";
        QTest::newRow("code in lower case") << "d100"
                                            << "D100";
        QTest::newRow("code with blanks") << "  D300 "
                                          << "D300";
        // SAN begins the last name Santos, but with the list window off only a full code counts as
        // found.
        QTest::newRow("a name is no code") << "SAN"
                                           << "";
        QTest::newRow("apostrophe in the text") << "O'B"
                                                << "";
        QTest::newRow("name shared by two") << "REY"
                                            << "";
        // Used as a LIKE pattern, % would match each doctor; it has to be taken as the plain
        // character.
        QTest::newRow("wildcard is a letter") << "%"
                                              << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("unknown") << "X999"
                                 << "";
    }

    void doctorSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        // The record is fetched before the search and read after it, so this also checks that a
        // search fills the same record object instead of replacing it.
        clsDoctorRecord* doctor = m_search.DoctorRecord();
        QCOMPARE(m_search.SearchListing(text, clsCodeSearch::kDoctors), !found.isEmpty());
        if (!found.isEmpty())
            QCOMPARE(doctor->ResultCode(), found);
        QVERIFY(!m_search.SearchListing(QStringLiteral("D200"), 6)); // other kinds have no list yet
    }

    // --- requesting doctor ---------------------------------------------------------

    void opensWithAttendingDoctor_data()
    {
        QTest::addColumn<bool>("noDefault");
        QTest::addColumn<QString>("expectedCode");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("focus");
        QTest::newRow("attending doctor proposed") << false << "D100"
                                                   << "Santos, Ana"
                                                   << "cmdOK";
        QTest::newRow("switch on: opens empty") << true << ""
                                                << ""
                                                << "txtRequestingDoctor_1";
    }

    void opensWithAttendingDoctor()
    {
        QFETCH(bool, noDefault);
        QFETCH(QString, expectedCode);
        QFETCH(QString, expectedName);
        QFETCH(QString, focus);
        if (noDefault)
            setSwitch(QStringLiteral("ORNoDefaultRequestingDR"), QStringLiteral("1"));
        // Leftovers of an earlier choice. They must be gone by the time the window is open, or
        // closing it without a choice would hand back the old doctor.
        gRequestingDoctorID = QStringLiteral("OLD");
        gRequestingDoctorName = QStringLiteral("Old, Name");

        MessageScript ms;
        // The checks sit in a lambda without a return value because QCOMPARE and QVERIFY leave a
        // failed function with a plain return. The handler below wraps it to supply the int that
        // expectModal wants.
        auto opened = [&](QDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Enter Requesting Doctor"));
            QCOMPARE(gRequestingDoctorID, QString());
            QCOMPARE(gRequestingDoctorName, QString());
            QCOMPARE(code(), dlg->findChild<QLineEdit*>(QStringLiteral("txtRequestingDoctor_1")));
            QCOMPARE(code()->text(), expectedCode);
            QCOMPARE(name()->text(), expectedName);
            QVERIFY(!name()->isEnabled());
            QWidget* focused = dlg->focusWidget();
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), focus);
            // The proposed doctor is taken with Enter on the focused OK.
            if (focus == QLatin1String("cmdOK"))
                QTest::keyClick(focused, Qt::Key_Return);
            else
                form<frmRequestingDoctor>().cmdOK_Click();
        };
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [&](QDialog* dlg) {
            opened(dlg);
            return 0;
        });
        // With the switch on, OK is pressed on an empty code box, so the form asks for a doctor
        // and both globals stay empty.
        if (noDefault)
            ms.expect(kDoctorNeeded, QStringLiteral("Notification"), vbInformation, vbOK);
        Ask_RequestingDoctor(QStringLiteral("D100"));
        ms.verifyDone();
        QCOMPARE(gRequestingDoctorID, expectedCode);
        QCOMPARE(gRequestingDoctorName, expectedName);
    }

    // Enter in the code box, then OK: what is handed back.
    void enterAndConfirm_data()
    {
        QTest::addColumn<QString>("typed"); // keys typed into the code box, then Enter
        QTest::addColumn<QString>("typedName"); // keys typed into the name box afterwards ("" none)
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("doctor");
        QTest::newRow("known code") << "D200"
                                    << "" << QStringList() << "D200"
                                    << "Reyes, Jose";
        QTest::newRow("lower case typed is upper-cased") << "d300"
                                                         << "" << QStringList() << "D300"
                                                         << "O'Brien, Liam";
        // Two messages in order: Enter reports the unknown code, then OK finds no doctor to hand
        // back.
        QTest::newRow("unknown code") << "X1"
                                      << ""
                                      << QStringList{kNoSuchDoctor, kDoctorNeeded} << ""
                                      << "";
        // Code 0 stands for a doctor who is not on the list. Enter asks for the name and opens the
        // name box, and the typed name comes back in upper case together with the code 0.
        QTest::newRow("code 0 with a typed name") << "0"
                                                  << "dr. de la cruz" << QStringList{kNameNeeded}
                                                  << "0"
                                                  << "DR. DE LA CRUZ";
        // Enter asks for the name as above, but none is typed, so OK refuses and nothing is handed
        // back.
        QTest::newRow("code 0 without a name") << "0"
                                               << "" << QStringList{kNameNeeded, kDoctorNeeded} << ""
                                               << "";
    }

    void enterAndConfirm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, typedName);
        QFETCH(QStringList, messages);
        QFETCH(QString, id);
        QFETCH(QString, doctor);
        // With the switch on the code box opens empty, so the typed keys make up the whole code.
        setSwitch(QStringLiteral("ORNoDefaultRequestingDR"), QStringLiteral("1"));

        MessageScript ms;
        // Messages are queued before any key is sent, in the order they should appear.
        for (const QString& m : messages)
            ms.expect(m, vbOK).withTitle(QStringLiteral("Notification"));
        auto& f = form<frmRequestingDoctor>();
        f.Load();
        // Real key events are sent instead of setText(), so that the form's own key handling, such
        // as upper-casing, takes part.
        QTest::keyClicks(code(), typed);
        QTest::keyClick(code(), Qt::Key_Return);
        if (!typedName.isEmpty()) {
            // The name box is disabled when the form opens, so being enabled here shows that code
            // 0 was accepted by Enter.
            QVERIFY(name()->isEnabled());
            QTest::keyClicks(name(), typedName);
        }
        f.cmdOK_Click();
        ms.verifyDone();
        QCOMPARE(gRequestingDoctorID, id);
        QCOMPARE(gRequestingDoctorName, doctor);
        // The form closes only when a doctor is handed back; after a refusal it stays open for
        // another try.
        QCOMPARE(f.isLoaded(), id.isEmpty());
    }

    // A code changed after a good check is checked again before it is taken.
    void okChecksAnEditedCode()
    {
        setSwitch(QStringLiteral("ORNoDefaultRequestingDR"), QStringLiteral("1"));
        auto& f = form<frmRequestingDoctor>();
        f.Load();
        QTest::keyClicks(code(), QStringLiteral("D200"));
        QTest::keyClick(code(), Qt::Key_Return);
        QCOMPARE(name()->text(), QStringLiteral("Reyes, Jose"));
        // The extra digit turns the checked D200 into D2009, which no doctor has, while the name
        // box was filled for D200. OK must not trust that earlier result.
        QTest::keyClicks(code(), QStringLiteral("9"));

        MessageScript ms;
        ms.expect(kNoSuchDoctor, vbOK);
        f.cmdOK_Click();
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(gRequestingDoctorID, QString());
    }

    // The search button offers the doctor list for a name; closing the list
    // without a pick finds nothing.
    void searchButton()
    {
        setSwitch(QStringLiteral("ORNoDefaultRequestingDR"), QStringLiteral("1"));
        // Turns on the list window, which init() had switched off, so that a name can lead to a
        // choice.
        m_search.SearchMode = true;
        auto& f = form<frmRequestingDoctor>();
        f.Load();
        // Lower case and surrounding blanks still have to find Santos, the only doctor of that
        // name.
        code()->setText(QStringLiteral(" santos "));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            auto* select = dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
            QTest::mouseClick(select, Qt::LeftButton); // the one doctor listed
            return 0;
        });
        // The click returns only after the handler has picked from the list, so the boxes can be
        // read right away.
        f.cmdReqDoc->click();
        QCOMPARE(code()->text(), QStringLiteral("D100"));
        QCOMPARE(name()->text(), QStringLiteral("Santos, Ana"));

        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            dlg->reject();
            return 0;
        });
        ms.expect(kNoSuchDoctor, QStringLiteral("Notification"), vbInformation, vbOK);
        // The rejected list counts as an unknown doctor: the message appears, and the name box
        // keeps the Santos picked before.
        code()->setText(QStringLiteral("REY")); // two doctors, none picked: nothing taken
        f.cmdReqDoc->click();
        ms.verifyDone();
        QCOMPARE(name()->text(), QStringLiteral("Santos, Ana"));
    }

    // D100 is proposed in the boxes, but a proposal is handed back only through OK. Rejecting the
    // window leaves both globals empty and unloads the form.
    void closingWithoutOkReturnsNothing()
    {
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog* dlg) {
            dlg->reject();
            return 0;
        });
        Ask_RequestingDoctor(QStringLiteral("D100"));
        QCOMPARE(gRequestingDoctorID, QString());
        QCOMPARE(gRequestingDoctorName, QString());
        QVERIFY(!form<frmRequestingDoctor>().isLoaded());
    }

    // --- staff -------------------------------------------------------------------------

    void staffList_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("rows");
        // The list is sorted by last name, so Dela Cruz comes before Delos Reyes although its code
        // N2 is higher. Pedro has no middle name, which leaves a blank at the end of his entry.
        QTest::newRow("empty key lists the department")
            << "" << QStringList{"N2|Dela Cruz, Pedro ", "N1|Delos Reyes, Ana Maria", "N4|O'Neil, Kim Lee", "N3|Santos, Ben Tan"};
        // Dennis also begins with DE but belongs to department 40, so he must not appear.
        QTest::newRow("last name prefix") << "DE" << QStringList{"N2|Dela Cruz, Pedro ", "N1|Delos Reyes, Ana Maria"};
        QTest::newRow("exact code") << "N3" << QStringList{"N3|Santos, Ben Tan"};
        // The key is lower case with leading blanks and still finds Santos by the prefix of the
        // last name.
        QTest::newRow("prefix trimmed for the name") << "  sant" << QStringList{"N3|Santos, Ben Tan"};
        QTest::newRow("apostrophe in the key") << "O'N" << QStringList{"N4|O'Neil, Kim Lee"};
        QTest::newRow("wildcard is a letter") << "%" << QStringList();
        // X9 is a code that exists, but its owner is in another department, so even an exact code
        // gives nothing.
        QTest::newRow("other department not listed") << "X9" << QStringList();
    }

    void staffList()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, rows);
        addStaff(QStringLiteral("N1"), QStringLiteral("Delos Reyes"), QStringLiteral("Ana"), QStringLiteral("Maria"));
        addStaff(QStringLiteral("N2"), QStringLiteral("Dela Cruz"), QStringLiteral("Pedro"), QString());
        addStaff(QStringLiteral("N3"), QStringLiteral("Santos"), QStringLiteral("Ben"), QStringLiteral("Tan"));
        addStaff(QStringLiteral("N4"), QStringLiteral("O'Neil"), QStringLiteral("Kim"), QStringLiteral("Lee"));
        addStaff(QStringLiteral("X9"), QStringLiteral("Dennis"), QStringLiteral("Bo"), QStringLiteral("A"), QStringLiteral("40"));

        gStaffCode = QStringLiteral("OLD");
        auto& f = form<frmStaff>();
        // The key has to be set before Load(), which copies it into the search box and runs the
        // first search with it.
        f.SearchKey = key;
        f.Load();
        // Loading the form clears the earlier choice OLD, so leaving without a pick cannot return
        // it.
        QCOMPARE(gStaffCode, QString());
        QCOMPARE(f.Text1->text(), key);
        FlexGrid* grid = f.MSHFlexGrid1;
        QCOMPARE(grid->Cols(), 3);
        QCOMPARE(grid->TextMatrix(0, 1), QStringLiteral("CODE  #"));
        // The name column is sized from the code column, so the check compares the two instead of
        // relying on fixed widths.
        QCOMPARE(grid->ColWidth(2), grid->ColWidth(1) + 3000);
        QCOMPARE(gridRows(grid), rows);
    }

    void staffChoice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("staffCode");
        QTest::addColumn<QString>("staffName");
        // The list is sorted by last name, so Delos Reyes is row 1 and Santos row 2.
        QTest::newRow("double-click on a row") << 2 << false << "N3"
                                               << "Santos, Ben Tan";
        QTest::newRow("Enter in the grid") << 1 << true << "N1"
                                           << "Delos Reyes, Ana Maria";
        // Row 0 holds the column titles; choosing it must not hand back a title as a staff code.
        QTest::newRow("header row gives nothing") << 0 << false << ""
                                                  << "";
    }

    void staffChoice()
    {
        QFETCH(int, row);
        QFETCH(bool, byEnter);
        QFETCH(QString, staffCode);
        QFETCH(QString, staffName);
        addStaff(QStringLiteral("N1"), QStringLiteral("Delos Reyes"), QStringLiteral("Ana"), QStringLiteral("Maria"));
        addStaff(QStringLiteral("N3"), QStringLiteral("Santos"), QStringLiteral("Ben"), QStringLiteral("Tan"));

        MessageScript ms;
        // The form is reached through form<frmStaff>(), which gives the instance being shown, so
        // the dialog pointer is not needed.
        ms.expectModal(QStringLiteral("frmStaff"), [&](QDialog*) {
            auto& f = form<frmStaff>();
            f.MSHFlexGrid1->setRow(row);
            // Enter is sent as a key event to the grid, while the double-click handler is called
            // directly on the row set above.
            if (byEnter)
                QTest::keyClick(f.MSHFlexGrid1.data(), Qt::Key_Return);
            else
                f.MSHFlexGrid1_DblClick();
            return 0;
        });
        form<frmStaff>().SearchKey = QString();
        form<frmStaff>().Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gStaffCode, staffCode);
        QCOMPARE(gStaffName, staffName);
        QVERIFY(!form<frmStaff>().isLoaded());
    }

    // Typing narrows the list, upper-cased; the apostrophe key goes nowhere;
    // Exit leaves nothing chosen.
    void staffTypingAndExit()
    {
        addStaff(QStringLiteral("N1"), QStringLiteral("Delos Reyes"), QStringLiteral("Ana"), QStringLiteral("Maria"));
        addStaff(QStringLiteral("N3"), QStringLiteral("Santos"), QStringLiteral("Ben"), QStringLiteral("Tan"));
        auto& f = form<frmStaff>();
        f.SearchKey = QString();
        f.Load();
        QCOMPARE(gridRows(f.MSHFlexGrid1).size(), 2);
        // The apostrophe is swallowed and the letters are upper-cased, so s'a becomes SA, which
        // leaves only Santos of the two rows.
        QTest::keyClicks(f.Text1.data(), QStringLiteral("s'a"));
        QCOMPARE(f.Text1->text(), QStringLiteral("SA"));
        QCOMPARE(gridRows(f.MSHFlexGrid1), QStringList{"N3|Santos, Ben Tan"});
        // A row is selected before Exit to show that selecting alone is no choice; both globals
        // must stay empty.
        f.MSHFlexGrid1->setRow(1);
        f.cmdExit->click();
        QCOMPARE(gStaffCode, QString());
        QCOMPARE(gStaffName, QString());
        QVERIFY(!f.isLoaded());
    }

    // A search that fails is reported; the list stays as it was.
    void staffSearchFailureKeepsTheList()
    {
        addStaff(QStringLiteral("N3"), QStringLiteral("Santos"), QStringLiteral("Ben"), QStringLiteral("Tan"));
        auto& f = form<frmStaff>();
        f.SearchKey = QString();
        f.Load();
        // The table goes only after Load() has filled the list, so there are rows that the failing
        // search could lose. The drop goes through the class's own helper so that cleanup()
        // restores the schema.
        dropTable(QStringLiteral("PASSWORD..tbpasswordmain"));
        MessageScript ms;
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        // The button runs the search again, now without its table. The error must end in a
        // message, with the form still open and the old row in place.
        f.cmdConnect->click();
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(gridRows(f.MSHFlexGrid1), QStringList{"N3|Santos, Ben Tan"});
    }
};

// Supplies main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
