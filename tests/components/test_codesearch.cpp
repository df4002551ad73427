// The code search: the pick list of each kind and the check without a window.
#include "components/clsCodeSearch.h"
#include "components/codesearchkinds.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Seeds the rows behind the expected values below, chosen to collide: two doctors share the last
// name Reyes, O'Brien holds a quote, D_1 holds an SQL wildcard, and two descriptions begin with
// "Append". A row added or renamed here shifts the lists in pickFromList_data and the row number
// in enterPicks.
void fill()
{
    struct D {
        const char* id;
        const char* last;
        const char* first;
    };
    // The values are bound to the placeholders, so the quote in O'Brien needs no escaping.
    for (const D& d : {D{"D100", "Santos", "Ana"}, D{"D200", "Reyes", "Jose"}, D{"D201", "Reyes", "Maria"},
                       D{"D300", "O'Brien", "Liam"}, D{"D_1", "Lim", "Tess"}})
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(d.id), QString::fromLatin1(d.last), QString::fromLatin1(d.first)});
    struct O {
        const char* id;
        const char* description;
        const char* section;
        double rateA;
    };
    // RateI is stored as twice RateA, so OR3 gets 300 and 600. pickFromList relies on that ratio
    // to tell the two rates apart.
    for (const O& o : {O{"OR1", "Appendectomy", "OR", 1000}, O{"OR2", "Cholecystectomy", "OR", 2500},
                       O{"OR3", "Appendix drain", "OR", 300}, O{"EA1", "General anesthesia", "EA", 800},
                       O{"DR1", "Dressing", "DR", 50}})
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, "
                                    "RateA, RateI) VALUES (?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(o.id), QString::fromLatin1(o.description), QString::fromLatin1(o.section),
                      o.rateA, o.rateA * 2});
}

// The lookup goes by Qt object name, and findChild returns null when no child has it, so the name
// must match the one set in the dialog.
FlexGrid* grid(QDialog* dlg) { return dlg->findChild<FlexGrid*>(QStringLiteral("grdList")); }

// The codes the open pick list shows (its first column).
QStringList listed(QDialog* dlg)
{
    QStringList codes;
    FlexGrid* g = grid(dlg);
    // Row 0 is the heading, so data starts at 1. Blank codes are skipped, so a grid that keeps an
    // empty row still counts as an empty list.
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 0).isEmpty())
            codes << g->TextMatrix(r, 0);
    return codes;
}

} // namespace

// One search object serves the whole run, so whatever a test leaves in its records or settings is
// still there for the next one, unless init() or the test itself resets it.
class TestCodeSearch : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row
    // depends on what an earlier one stored.
    void init()
    {
        testdb::fresh();
        fill();
        // Tests that leave out the third argument of SearchListing and wait for a window depend on
        // this being True; checkWithoutWindow leaves it False.
        m_search.SearchMode = true;
        m_search.OtherSectionID.clear();
    }

    // Without a window: only a code of the kind (and of the section) answers
    // True; a MessageScript with nothing queued fails on any window.
    void checkWithoutWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // "" when the answer is False
        // The kinds are held as int because a data row must supply exactly the type its column was
        // declared with.
        const int doc = clsCodeSearch::kDoctors;
        const int rev = clsCodeSearch::kOtherRevenue;
        QTest::newRow("doctor code") << doc << ""
                                     << "D200"
                                     << "D200";
        // Blanks around the text and its case are ignored, and the record gets the code as stored:
        // " d100 " gives "D100".
        QTest::newRow("doctor code in lower case with blanks") << doc << ""
                                                               << " d100 "
                                                               << "D100";
        QTest::newRow("a name is no code") << doc << ""
                                           << "Santos"
                                           << "";
        // D2 begins both D200 and D201, yet without a window a partial code is refused rather than
        // resolved to one of them.
        QTest::newRow("a code's beginning is no code") << doc << ""
                                                       << "D2"
                                                       << "";
        // Used as a LIKE pattern, D%1 would match D201 and D_1; taken literally it matches
        // nothing.
        QTest::newRow("wildcard is a letter") << doc << ""
                                              << "D%1"
                                              << "";
        // The counterpart of the row above: treating the underscore as a plain letter must still
        // let the code that really contains one be found.
        QTest::newRow("underscore is a letter") << doc << ""
                                                << "D_1"
                                                << "D_1";
        QTest::newRow("empty") << doc << ""
                               << ""
                               << "";
        QTest::newRow("item of the section") << rev << "OR"
                                             << "OR2"
                                             << "OR2";
        // DR1 exists, but in section DR, so the section filter alone turns the answer to False.
        QTest::newRow("item of another section") << rev << "OR"
                                                 << "DR1"
                                                 << "";
        QTest::newRow("second section asked") << rev << "DR"
                                              << "DR1"
                                              << "DR1";
        QTest::newRow("no section: any item") << rev << ""
                                              << "EA1"
                                              << "EA1";
        QTest::newRow("a doctor is no item") << rev << "OR"
                                             << "D100"
                                             << "";
        // No kind is registered under 99, and the search answers False without opening a window.
        QTest::newRow("unknown kind") << 99 << ""
                                      << "D100"
                                      << "";
    }

    void checkWithoutWindow()
    {
        QFETCH(int, kind);
        QFETCH(QString, section);
        QFETCH(QString, text);
        QFETCH(QString, found);
        MessageScript ms;
        m_search.OtherSectionID = section;
        clsCodeSearchRecord* doctor = m_search.DoctorRecord();
        clsCodeSearchRecord* item = m_search.OtherRevenueRecord();
        // Both records are emptied first, since the search object outlives a data row: a code left
        // by an earlier row would spoil the rows that expect "".
        doctor->clear();
        item->clear();
        // The argument decides, whatever mode the last caller left.
        QCOMPARE(m_search.SearchListing(text, kind, false), !found.isEmpty());
        // The next call leaves out the third argument, so SearchMode decides. init() set it to
        // True, which the call above had to override with its own False.
        m_search.SearchMode = false;
        QCOMPARE(m_search.SearchListing(text, kind), !found.isEmpty());
        // Kind 99 has no record of its own here and falls to the item record, which was cleared
        // and so compares equal to "".
        clsCodeSearchRecord* record = kind == clsCodeSearch::kDoctors ? doctor : item;
        QCOMPARE(record->ResultCode(), found);
        QVERIFY(ms.calls().isEmpty());
    }

    // Interactive: the list opens with the text, narrows as the user types
    // and fills the kind's record from the picked row.
    void pickFromList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("text"); // the caller's search text
        QTest::addColumn<QStringList>("first"); // listed when the window opens
        QTest::addColumn<QString>("typed"); // then typed into the search box
        QTest::addColumn<QStringList>("narrowed");
        QTest::addColumn<int>("pickRow"); // data row picked (1-based)
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name"); // LastName or OtherRevenue
        const int doc = clsCodeSearch::kDoctors;
        const int rev = clsCodeSearch::kOtherRevenue;
        // The list is ordered by name, not code: Lim, O'Brien, Reyes Jose, Reyes Maria, Santos.
        // Typing "rey" leaves the two Reyes rows, and data row 2 is Maria, D201.
        QTest::newRow("doctors: empty text lists all, narrowed by last name")
            << doc << ""
            << "" << QStringList{"D_1", "D300", "D200", "D201", "D100"} << "rey"
            << QStringList{"D200", "D201"} << 2 << "D201"
            << "Reyes";
        QTest::newRow("doctors: by first name") << doc << ""
                                                << "" << QStringList{"D_1", "D300", "D200", "D201", "D100"}
                                                << "Lia" << QStringList{"D300"} << 1 << "D300"
                                                << "O'Brien";
        // Nothing is typed here, so the caller's text alone must have narrowed the list,
        // regardless of case.
        QTest::newRow("doctors: opened with a text") << doc << ""
                                                     << "REY" << QStringList{"D200", "D201"} << ""
                                                     << QStringList{"D200", "D201"} << 1 << "D200"
                                                     << "Reyes";
        // Ordered by description, the section gives Appendectomy, Appendix drain, Cholecystectomy,
        // hence OR1, OR3, OR2. "append" drops the last, and row 2 is OR3.
        QTest::newRow("other revenue: only the section, by description")
            << rev << "OR"
            << "" << QStringList{"OR1", "OR3", "OR2"} << "append" << QStringList{"OR1", "OR3"} << 2
            << "OR3"
            << "Appendix drain";
        // "General anesthesia" does not contain "ea", so the row can survive the typing only
        // through its code.
        QTest::newRow("other revenue: by code beginning") << rev << "EA"
                                                          << "" << QStringList{"EA1"} << "EA"
                                                          << QStringList{"EA1"} << 1 << "EA1"
                                                          << "General anesthesia";
    }

    // SearchListing does not return while its window is open, so the window is driven from a
    // callback queued beforehand and the record is checked afterwards.
    void pickFromList()
    {
        QFETCH(int, kind);
        QFETCH(QString, section);
        QFETCH(QString, text);
        QFETCH(QStringList, first);
        QFETCH(QString, typed);
        QFETCH(QStringList, narrowed);
        QFETCH(int, pickRow);
        QFETCH(QString, code);
        QFETCH(QString, name);
        m_search.OtherSectionID = section;
        clsCodeSearchRecord* record = kind == clsCodeSearch::kDoctors ? m_search.DoctorRecord()
                                                                      : m_search.OtherRevenueRecord();
        MessageScript ms;
        // QCOMPARE and QVERIFY leave the function with a plain return when they fail, which does
        // not compile in a lambda returning int. The checks therefore sit in this void lambda, and
        // the queued callback wraps it and returns 0.
        auto drive = [&](QDialog* dlg) {
            QCOMPARE(listed(dlg), first);
            auto* box = dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
            // With nothing to type the box is left alone, because clearing it would drop the text
            // the window was opened with and widen the list again.
            if (!typed.isEmpty()) {
                box->clear();
                QTest::keyClicks(box, typed);
            }
            // The list is read straight after the last key, with no wait, so narrowing has to
            // happen while the keys are handled.
            QCOMPARE(listed(dlg), narrowed);
            grid(dlg)->setRow(pickRow);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
        };
        ms.expectModal(QStringLiteral("frmCodeSearch"), [&](QDialog* dlg) {
            drive(dlg);
            return 0;
        });
        QVERIFY(m_search.SearchListing(text, kind));
        ms.verifyDone();
        QCOMPARE(record->ResultCode(), code);
        if (kind == clsCodeSearch::kDoctors) {
            QCOMPARE(record->LastName(), name);
            QVERIFY(!record->FirstName().isEmpty());
        } else {
            QCOMPARE(record->OtherRevenue(), name);
            QCOMPARE(record->Value(QStringLiteral("RateI")).toDouble(), record->Rate(QLatin1Char('A')).toDouble() * 2);
            // Without this check two missing rates would pass the comparison above, as 0 equals 0
            // * 2.
            QVERIFY(record->Rate(QLatin1Char('A')).toDouble() > 0);
        }
    }

    // Interactive with a text that is a code: taken at once, no window.
    void codeTakenAtOnce()
    {
        MessageScript ms;
        QVERIFY(m_search.SearchListing(QStringLiteral("d201"), clsCodeSearch::kDoctors, true));
        QCOMPARE(m_search.DoctorRecord()->ResultCode(), QStringLiteral("D201"));
        // D200 and D201 share a last name, so the first name shows that the right row was loaded.
        QCOMPARE(m_search.DoctorRecord()->FirstName(), QStringLiteral("Maria"));
        QVERIFY(ms.calls().isEmpty());
    }

    // Cancel, Escape, or Select on an empty list: False, and the record of
    // the earlier search stays.
    void nothingPicked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("select on an empty list") << "empty";
    }

    void nothingPicked()
    {
        QFETCH(QString, how);
        // Fills the record without a window first, so there is known content, D100 Santos, to
        // compare after the abandoned search.
        QVERIFY(m_search.SearchListing(QStringLiteral("D100"), clsCodeSearch::kDoctors, false));
        clsCodeSearchRecord* doctor = m_search.DoctorRecord();
        MessageScript ms;
        auto drive = [&](QDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Doctors"));
            auto* select = dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
            if (how == QLatin1String("cancel")) {
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(dlg, Qt::Key_Escape);
            } else {
                // "zz" occurs in no seeded code or name, so the list becomes empty and Select is
                // disabled.
                QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch")), QStringLiteral("zz"));
                QVERIFY(listed(dlg).isEmpty());
                QVERIFY(!select->isEnabled());
                // Return in the search box must not accept the window while there is no row to
                // take; if it did, SearchListing would answer True below.
                QTest::keyClick(dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
                // Neither the disabled button nor Return ends the window, so the test closes it
                // itself.
                dlg->reject();
            }
        };
        ms.expectModal(QStringLiteral("frmCodeSearch"), [&](QDialog* dlg) {
            drive(dlg);
            return 0;
        });
        // The text is empty because a valid code would be taken at once and no window would open.
        QVERIFY(!m_search.SearchListing(QString(), clsCodeSearch::kDoctors));
        ms.verifyDone();
        QCOMPARE(doctor->ResultCode(), QStringLiteral("D100"));
        QCOMPARE(doctor->LastName(), QStringLiteral("Santos"));
    }

    // Enter in the list or a double click picks the current row.
    void enterPicks()
    {
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [&](QDialog* dlg) {
            // In name order the rows are D_1, D300, D200, so row 3 is the D200 checked at the end.
            grid(dlg)->setRow(3);
            grid(dlg)->setFocus();
            QTest::keyClick(grid(dlg), Qt::Key_Return);
            return 0;
        });
        QVERIFY(m_search.SearchListing(QString(), clsCodeSearch::kDoctors));
        QCOMPARE(m_search.DoctorRecord()->ResultCode(), QStringLiteral("D200"));
    }

    // A kind registered from elsewhere works without touching the component.
    void registeredKind()
    {
        CodeSearchKind k;
        k.number = 77;
        k.title = QStringLiteral("Test Items");
        k.record = QStringLiteral("TestRecord");
        // The aliases ResultCode and Item are what the grid columns and the record use, while
        // codeColumn, nameColumns and orderBy name the table's own columns.
        k.select = QStringLiteral("SELECT OtherRevenueID AS ResultCode, Description AS Item FROM BUILD_FILE..tbCoOtherRevenue");
        k.codeColumn = QStringLiteral("OtherRevenueID");
        k.nameColumns = {QStringLiteral("Description")};
        k.orderBy = QStringLiteral("OtherRevenueID");
        k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")}, {QStringLiteral("Item"), QStringLiteral("Item")}};
        // Runs once the selected columns are in the record, since it reads Item to derive Upper:
        // "Dressing" becomes "DRESSING".
        k.fill = [](clsCodeSearchRecord& r, const RecordSet&) { r.setValue(QStringLiteral("Upper"), r.Text(QStringLiteral("Item")).toUpper()); };
        codesearch::add(k);
        // m_search was built before the kind was added, so kinds have to be looked up at search
        // time, not collected on construction.
        QVERIFY(m_search.SearchListing(QStringLiteral("dr1"), 77, false));
        // Record and value names are given here in another case than they were registered with, so
        // both lookups must ignore case.
        QCOMPARE(m_search.Record(QStringLiteral("testrecord"))->Text(QStringLiteral("item")), QStringLiteral("Dressing"));
        QCOMPARE(m_search.Record(QStringLiteral("TestRecord"))->Text(QStringLiteral("Upper")), QStringLiteral("DRESSING"));
    }
};

QTEST_MAIN(TestCodeSearch)
#include "test_codesearch.moc"
