// The coded-list searcher and its picker window.
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSearcher.h"
#include "shared/frmSearcher.h"
#include "shared/globals.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "hospitaldb/hospitaldb.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Checks how typed text is resolved against four coded lists: admission types, vessels, hospitals
// and memberships. A search that settles on one entry returns it through Code() and Description()
// at once; otherwise it is refused with a message or handed to the frmSearcher picker. The picker
// is answered by a MessageScript handler, registered before the search because the search does not
// return until the picker closes. The cases share one database and the global forms, so both are
// renewed around each of them, and a dropped table is put back afterwards.
const QString kInvalid = QStringLiteral("Invalid code.");
const QString kNoRecord = QStringLiteral("No record found.");

// The rows are chosen so that one text finds a single entry and another finds several; the
// expected lists further down depend on these exact names and codes.
void fill()
{
    for (const auto& [code, description] : QList<QPair<QString, QString>>{
             {"ER", "Emergency"}, {"EL", "Elective"}, {"TR", "Transfer"}, {"OB", "O'Brien Ward"}})
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoAdmissionType (Code, Description, Status) VALUES (?, ?, 1)"),
                     {code, description});
    // V2 is inserted before V1, so a list in code order cannot be mistaken for one in insertion
    // order.
    for (const auto& [code, name] : QList<QPair<QString, QString>>{
             {"V2", "Mariner Star"}, {"V1", "Marina Bay"}, {"V3", "Ocean Dawn"}})
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoVessel (VesselCode, VesselName) VALUES (?, ?)"), {code, name});
    // The codes run against the alphabet of the names: sorted by name the order is H3, H2, H1,
    // which shows that hospitals are listed by name.
    for (const auto& [id, name] : QList<QPair<QString, QString>>{
             {"H1", "St. Luke's Medical"}, {"H2", "St. Clare Hospital"}, {"H3", "City General"}})
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoHospital (HospitalID, HospitalName) VALUES (?, ?)"), {id, name});
    struct M {
        const char* code;
        const char* description;
        int status;
    };
    // OLD is the only entry with status 0, there to show that inactive memberships are left out.
    for (const M& m : {M{"MB", "Member", 1}, M{"DP", "Dependent", 1}, M{"SP", "Sponsored Member", 1}, M{"OLD", "Retired Kind", 0}})
        db().execute(QStringLiteral("INSERT INTO MEDICARE..tbAdmPHICTable (PHICCode, PHICDescription, Status) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(m.code), QString::fromLatin1(m.description), m.status});
}

// Returns each row as "code|description", although the grid holds the description in column 1 and
// the code in column 2.
QStringList listed(FlexGrid* grid)
{
    QStringList rows;
    // Row 0 is skipped as the heading. Rows without a code are skipped too, so a grid that keeps a
    // blank line still counts as an empty list.
    for (int r = 1; r < grid->Rows(); ++r)
        if (!grid->TextMatrix(r, 2).isEmpty())
            rows << grid->TextMatrix(r, 2) + QLatin1Char('|') + grid->TextMatrix(r, 1);
    return rows;
}

} // namespace

class TestPickersSearcher : public QObject {
    Q_OBJECT

    // A test that drops a table to make the database fail puts it back.
    bool m_dropped = false;
    // The flag is raised before the drop, so cleanup restores the schema even if the drop itself
    // is interrupted by an exception.
    void dropTable(const QString& table)
    {
        m_dropped = true;
        testdb::dropTable(table);
    }

private slots:
    // Runs again before each data row, so a pick or a loaded form never carries over to the next
    // one.
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        fill();
    }

    void cleanup()
    {
        Forms::destroyAll();
        // Restoring is tied to the flag, so cases that left the schema alone skip that work.
        if (m_dropped)
            testdb::restoreSchema();
        m_dropped = false;
    }

    // One match is taken at once; none is refused with the search's message.
    void direct_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("message"); // "" when an entry is found
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("admission type by code") << "admission"
                                                << "TR"
                                                << ""
                                                << "TR"
                                                << "Transfer";
        // Lower-case "elec" is no code, so it has to match the start of "Elective" without regard
        // to case.
        QTest::newRow("admission type by name") << "admission"
                                                << "elec"
                                                << ""
                                                << "EL"
                                                << "Elective";
        QTest::newRow("admission type with apostrophe") << "admission"
                                                        << "O'Br"
                                                        << ""
                                                        << "OB"
                                                        << "O'Brien Ward";
        QTest::newRow("admission type unknown") << "admission"
                                                << "ZZ" << kInvalid << ""
                                                << "";
        QTest::newRow("vessel prefix") << "vessel"
                                       << "ocean"
                                       << ""
                                       << "V3"
                                       << "Ocean Dawn";
        QTest::newRow("vessel unknown") << "vessel"
                                        << "Xy" << kInvalid << ""
                                        << "";
        // One more letter decides the outcome: "St. L" fits only H1, while "St." also fits H2 and
        // opens the picker in pickerOpens.
        QTest::newRow("hospital prefix, one match") << "hospital"
                                                    << "St. L"
                                                    << ""
                                                    << "H1"
                                                    << "St. Luke's Medical";
        // Hospitals are refused with a different message from admission types and vessels.
        QTest::newRow("hospital quote does not break the query") << "hospital"
                                                                 << "x' or '1'='1" << kNoRecord << ""
                                                                 << "";
        QTest::newRow("membership exact code") << "membership"
                                               << "DP"
                                               << ""
                                               << "DP"
                                               << "Dependent";
    }

    void direct()
    {
        QFETCH(QString, search);
        QFETCH(QString, criteria);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, description);
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbCritical, vbOK);
        // The searcher is new for each row, so after a refused search the code and description are
        // expected to be still empty.
        clsSearcher s;
        bool found = false;
        if (search == QLatin1String("admission"))
            found = s.SearchAdmissionType(criteria);
        else if (search == QLatin1String("vessel"))
            found = s.SearchVessel(criteria);
        else if (search == QLatin1String("hospital"))
            found = s.SearchHospital(criteria);
        else
            found = s.SearchMembership(criteria);
        ms.verifyDone();
        QCOMPARE(found, message.isEmpty());
        QCOMPARE(s.Code(), code);
        QCOMPARE(s.Description(), description);
    }

    // Several matches (or, for hospitals and memberships, no text or no
    // such code) open the picker with its caption and list.
    void pickerOpens_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("two admission types") << "admission"
                                             << "E"
                                             << "Admission Types"
                                             << QStringList{"EL|Elective", "ER|Emergency"};
        // "Mar" fits two vessels, which is enough to open the picker, but the list is not narrowed
        // by it: Ocean Dawn is shown as well.
        QTest::newRow("vessels: every vessel by code") << "vessel"
                                                       << "Mar"
                                                       << "Vessels"
                                                       << QStringList{"V1|Marina Bay", "V2|Mariner Star", "V3|Ocean Dawn"};
        QTest::newRow("two hospitals") << "hospital"
                                       << "St."
                                       << "Hospitals"
                                       << QStringList{"H2|St. Clare Hospital", "H1|St. Luke's Medical"};
        QTest::newRow("hospital, nothing typed") << "hospital"
                                                 << ""
                                                 << "Hospitals"
                                                 << QStringList{"H3|City General", "H2|St. Clare Hospital", "H1|St. Luke's Medical"};
        // The picker opens even though it has nothing to show, since the only entry with this code
        // is inactive.
        QTest::newRow("membership code only inactive") << "membership"
                                                       << "OLD"
                                                       << "PHIC Membership" << QStringList();
        // The text may stand anywhere in the description and in either case, so "MEMBER" finds
        // both "Member" and "Sponsored Member".
        QTest::newRow("membership by description") << "membership"
                                                   << "MEMBER"
                                                   << "PHIC Membership"
                                                   << QStringList{"MB|Member", "SP|Sponsored Member"};
    }

    void pickerOpens()
    {
        QFETCH(QString, search);
        QFETCH(QString, criteria);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        // Puts a patient in place whose hospital number the picker must show in lblHospital.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H-0042"), .idNum = QStringLiteral("A-0042")}));
        QStringList seen;
        QString title;
        bool selectEnabled = false;
        QString hospNum;
        MessageScript ms;
        // The widgets are read here, while the picker is open, and compared after the search has
        // returned.
        ms.expectModal(QStringLiteral("frmSearcher"), [&](QDialog* dlg) {
            auto& f = form<frmSearcher>();
            seen = listed(f.grdDispWindow);
            title = dlg->windowTitle() + QLatin1Char('/') + f.lblTitle->text() + QLatin1Char('/') + f.lblSTitle->text();
            selectEnabled = f.cmdSelect->isEnabled();
            hospNum = f.lblHospital->text();
            // With an empty list the button is disabled, and click() on a disabled button does
            // nothing, so the search ends without a pick.
            f.cmdSelect->click(); // the first row
            return 0;
        });
        clsSearcher s;
        bool found = false;
        if (search == QLatin1String("admission"))
            found = s.SearchAdmissionType(criteria);
        else if (search == QLatin1String("vessel"))
            found = s.SearchVessel(criteria);
        else if (search == QLatin1String("hospital"))
            found = s.SearchHospital(criteria);
        else
            found = s.SearchMembership(criteria);
        ms.verifyDone();
        QCOMPARE(seen, rows);
        QCOMPARE(title, caption + QLatin1Char('/') + caption + QLatin1Char('/') + caption);
        QCOMPARE(hospNum, QStringLiteral("H-0042"));
        QCOMPARE(selectEnabled, !rows.isEmpty());
        QCOMPARE(found, !rows.isEmpty());
        // The expected pick is the first row split at the bar: "EL|Elective" gives the code EL and
        // the description Elective. The check for an empty list comes first because first() must
        // not be called on one.
        QCOMPARE(s.Code(), rows.isEmpty() ? QString() : rows.first().section(QLatin1Char('|'), 0, 0));
        QCOMPARE(s.Description(), rows.isEmpty() ? QString() : rows.first().section(QLatin1Char('|'), 1));
    }

    // A pick survives a later search that is cancelled with Escape.
    void cancelKeepsThePreviousPick()
    {
        // One searcher serves both searches, since the pick to be kept lives in it.
        clsSearcher s;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSearcher"), [](QDialog*) {
            auto& f = form<frmSearcher>();
            // Row 0 is the heading, so row 2 is the second hospital by name, H2.
            f.grdDispWindow->setRow(2);
            QTest::keyClick(f.grdDispWindow.data(), Qt::Key_Return);
            return 0;
        });
        QVERIFY(s.SearchHospital(QString()));
        QCOMPARE(s.Code(), QStringLiteral("H2"));

        ms.expectModal(QStringLiteral("frmSearcher"), [](QDialog*) {
            QTest::keyClick(form<frmSearcher>().txtSearchStr.data(), Qt::Key_Escape);
            return 0;
        });
        QVERIFY(!s.SearchHospital(QString()));
        ms.verifyDone();
        // Valid is what tells a pick from a cancelled picker once the form has closed.
        QVERIFY(!form<frmSearcher>().Valid);
        QCOMPARE(s.Code(), QStringLiteral("H2"));
        QCOMPARE(s.Description(), QStringLiteral("St. Clare Hospital"));
    }

    // Typed letters are upper-cased and the apostrophe dropped; Enter reloads
    // with the text in place of ##; an empty list cannot be selected from.
    void typingReloadsTheList()
    {
        auto& f = form<frmSearcher>();
        // The form is used here without clsSearcher, so the case sets the query itself. The ##
        // stands unquoted as a whole SQL value; with no criteria the pattern comes down to % and
        // all three hospitals are listed.
        f.Query = QStringLiteral("SELECT HospitalName, HospitalID FROM BUILD_FILE..tbcoHospital "
                                 "WHERE HospitalName LIKE ## || '%' ORDER BY HospitalName");
        f.Criteria = QString();
        f.SearchCaption = QStringLiteral("Hospitals");
        f.Load();
        QCOMPARE(listed(f.grdDispWindow).size(), 3);
        // The apostrophe is dropped during typing, leaving CIT, which must still find "City
        // General" in mixed case.
        QTest::keyClicks(f.txtSearchStr.data(), QStringLiteral("ci't"));
        QCOMPARE(f.txtSearchStr->text(), QStringLiteral("CIT"));
        QTest::keyClick(f.txtSearchStr.data(), Qt::Key_Return);
        QCOMPARE(listed(f.grdDispWindow), QStringList{"H3|City General"});
        QVERIFY(f.cmdSelect->isEnabled());

        // setText alone leaves the list as it was; the Enter that follows reloads it.
        f.txtSearchStr->setText(QStringLiteral("NOWHERE"));
        QTest::keyClick(f.txtSearchStr.data(), Qt::Key_Return);
        QCOMPARE(listed(f.grdDispWindow), QStringList());
        QVERIFY(!f.cmdSelect->isEnabled());
        // Double-click and Enter are the other two ways to take a row. On an empty list neither
        // may close the form or set Valid.
        emit f.grdDispWindow->DblClick();
        QTest::keyClick(f.grdDispWindow.data(), Qt::Key_Return);
        QVERIFY(f.isLoaded());
        QVERIFY(!f.Valid);

        // Moving in the list copies the description into the search box.
        f.txtSearchStr->setText(QString());
        // Reloading with no text brings the three hospitals back, so there is a second row to move
        // to.
        QTest::keyClick(f.txtSearchStr.data(), Qt::Key_Return);
        f.grdDispWindow->setRow(2);
        QCOMPARE(f.txtSearchStr->text(), QStringLiteral("St. Clare Hospital"));
        f.cmdCancel->click();
        QVERIFY(!f.isLoaded());
    }

    // A list that cannot be read is reported in the common message, on the
    // direct path and when the picker opens; nothing is taken.
    void failingListIsReported()
    {
        clsSearcher s;
        MessageScript ms;
        // A successful pick comes first, H3 as the top row, so that the end of the case can show
        // that the failed searches left it in place.
        ms.expectModal(QStringLiteral("frmSearcher"), [](QDialog*) {
            form<frmSearcher>().cmdSelect->click();
            return 0;
        });
        QVERIFY(s.SearchHospital(QString()));
        dropTable(QStringLiteral("BUILD_FILE..tbcoHospital"));
        // Each failing search gets exactly one message of its own. The empty text goes to the
        // picker, and "St" is tried on the direct path.
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        QVERIFY(!s.SearchHospital(QString()));
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        QVERIFY(!s.SearchHospital(QStringLiteral("St")));
        ms.verifyDone();
        QVERIFY(!form<frmSearcher>().isLoaded());
        QCOMPARE(s.Code(), QStringLiteral("H3"));
    }

    // The demo hospital's lists load and resolve.
    void demoLists()
    {
        // Starts over from a reset database, because the expected codes and names belong to the
        // demo lists and not to fill().
        testdb::reset();
        hospitaldb::loadDemoPickers(testdb::owner());
        clsSearcher s;
        // No picker is scripted in this case, so each text has to settle on a single demo entry.
        QVERIFY(s.SearchMembership(QStringLiteral("S")));
        QCOMPARE(s.Description(), QStringLiteral("SPONSORED MEMBER"));
        QVERIFY(s.SearchVessel(QStringLiteral("MV P")));
        QCOMPARE(s.Code(), QStringLiteral("MV01"));
        // The letters "ds" do not stand together in "DAY SURGERY", so this entry is found by its
        // code, again without regard to case.
        QVERIFY(s.SearchAdmissionType(QStringLiteral("ds")));
        QCOMPARE(s.Description(), QStringLiteral("DAY SURGERY"));
        QVERIFY(s.SearchHospital(QStringLiteral("city doc")));
        QCOMPARE(s.Code(), QStringLiteral("H003"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots. The
// generated moc file is included below because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TestPickersSearcher)
#include "test_pickers_searcher.moc"
