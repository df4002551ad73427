// Common procedures: the error report, the audit row, the holiday greeting,
// the parameter count and the small helpers every window uses.
#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "components/clsRVS.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmCustomMessage.h"
#include "shared/frmMessage.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"
#include "platform/db/clock.h"

#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// A subject for Has_Property with one read-only property, one writable property and one invokable
// method. The method is there to show that a name known to the meta-object still does not count
// unless it is a property.
class PropertyHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Connection READ connection)
    Q_PROPERTY(int ResultCount READ resultCount WRITE setResultCount)
public:
    QString connection() const { return QStringLiteral("x"); }
    int resultCount() const { return m_count; }
    void setResultCount(int c) { m_count = c; }
    Q_INVOKABLE void PrintResult() { }

private:
    int m_count = 0;
};

// A main window that is a form of its own.
class frmTestMain : public Form {
    Q_OBJECT
protected:
    // unloadAllFormsKeepsTheMainWindow needs a form whose window is a QMainWindow, because that is
    // the one Unload_AllForms is expected to leave loaded.
    QWidget* createWindow() override { return new QMainWindow; }
};

// One run of text in a single character format. It holds copies, so a list of these stays good
// when the document changes later.
struct Fragment {
    QString text;
    QString family;
    QColor color;
    qreal size;
    bool bold;
};

// Walks the paragraphs and, inside each, the runs of equal format. The number of entries therefore
// follows changes of format and paragraph, not the number of appends: two neighbouring appends in
// the same format within one paragraph come out as one entry.
QList<Fragment> fragments(const QTextEdit* box)
{
    QList<Fragment> out;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            // Only the first font family is kept. value(0) gives an empty string when the format
            // names none, so the walk does not fail on unformatted text.
            out << Fragment{f.text(), fmt.fontFamilies().toStringList().value(0), fmt.foreground().color(),
                            fmt.fontPointSize(), fmt.fontWeight() == QFont::Bold};
        }
    }
    return out;
}

} // namespace

// Tests the common helpers through what they leave behind: message boxes answered by a
// MessageScript, rows in the test database, globals, and the text of a loaded form. A script has
// to be told what to expect before the helper runs, because the box is answered while the helper
// is still waiting on it. Tests that point a global at a local component take the pointer back
// before the component ends.
class TestCommon : public QObject {
    Q_OBJECT

private slots:
    // Rows, loaded forms and globals all outlive a test function, so all three are put back before
    // every function and every data row.
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
    }

    // ---- the common error message ------------------------------------------
    void showError_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("description") << "Timeout expired"
                                     << "Timeout expired\r\n\r\nPlease notify your IT department.";
        // The two line breaks and the closing sentence are added even to an empty description, so
        // the message then begins with the breaks.
        QTest::newRow("empty description") << ""
                                           << "\r\n\r\nPlease notify your IT department.";
        QTest::newRow("apostrophe") << "Invalid column 'Tdate'"
                                    << "Invalid column 'Tdate'\r\n\r\nPlease notify your IT department.";
    }

    // The description is reported twice, once as plain text and once inside a DbError, and both
    // must give the same box. Each report has a script of its own, so a box missing from one
    // cannot be made up for by the other.
    void showError()
    {
        QFETCH(QString, description);
        QFETCH(QString, shown);
        {
            MessageScript ms;
            ms.expect(shown, QStringLiteral("Notification"), vbOKOnly + vbInformation, vbOK);
            Show_Error(description);
            ms.verifyDone();
        }
        {
            MessageScript ms;
            ms.expect(shown, QStringLiteral("Notification"), vbOKOnly + vbInformation, vbOK);
            Show_Error(DbError(description));
            ms.verifyDone();
        }
    }

    // ---- server date and audit row -------------------------------------------
    void getServerDate()
    {
        Clock::reset(); // the workstation's own clock
        Get_ServerDate();
        QVERIFY(gServerDate.isValid());
        // The difference may run either way: 119 seconds ahead or behind passes, 120 fails. The
        // margin covers the time between the two readings and a small drift between the clocks.
        QVERIFY(qAbs(gServerDate.secsTo(testdb::databaseClock())) < 120);
    }

    // The audit row's time cannot be known in advance, so it is caught between two readings of the
    // server date, each widened by one second. If the first reading is 10:00:00.400 and the column
    // stores 10:00:00.000, the row still lies after the limit of 09:59:59.400.
    void saveStationLogWritesServerTimeAndWorkstation()
    {
        testuser::openSession(QStringLiteral("NURSE01"));
        Get_ServerDate();
        // Copied now because the second Get_ServerDate overwrites gServerDate.
        const QDateTime before = gServerDate.addSecs(-1);
        // The apostrophe, percent sign, semicolon, long dash and double quotes would expose a
        // statement glued together from text or a conversion that loses characters. The remark has
        // to come back unchanged.
        const QString remark = QStringLiteral("Revoked O'Brien's request; 100% sure — \"STAT\"");
        MessageScript ms; // nothing may be shown
        Save_StationLog(QStringLiteral("000123"), remark, QStringLiteral("NURSE01"), QStringLiteral("OR"));
        Get_ServerDate();
        const QDateTime after = gServerDate.addSecs(1);

        RecordSet rs = db().open(QStringLiteral("select Idnum, Transdate, Remarks, UserID, Hostname, StationID "
                                                "from STATION..tbStationLogs"));
        // The table starts empty, so a count of one shows both that the row was written and that
        // it was not written twice.
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("Idnum")).toString(), QStringLiteral("000123"));
        QCOMPARE(rs.Fields(QStringLiteral("Remarks")).toString(), remark);
        QCOMPARE(rs.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
        // The caller passes no host name. Save_StationLog has to find the workstation by itself.
        QCOMPARE(rs.Fields(QStringLiteral("Hostname")).toString(), Connection::workstationName());
        const QDateTime at = rs.Fields(QStringLiteral("Transdate")).toDateTime();
        QVERIFY2(at >= before && at <= after, qPrintable(at.toString(Qt::ISODateWithMs)));
        ms.verifyDone();
    }

    // A failed audit insert never stops the action and shows nothing.
    // A failed audit write fails the action that asked for it: the caller
    // hears of it (and no message is shown here).
    void saveStationLogFailureReachesTheCaller()
    {
        MessageScript ms;
        // A closed connection makes the insert fail without any change to the tables. The check
        // then passes only if a DbError leaves Save_StationLog.
        db().close();
        QVERIFY_THROWS_EXCEPTION(DbError, Save_StationLog(QStringLiteral("000123"), QStringLiteral("x"), QStringLiteral("NURSE01"), QStringLiteral("OR")));
        ms.verifyDone();
    }

    // ---- holiday greeting -----------------------------------------------------
    void holidayGreeting()
    {
        Get_ServerDate();
        // Both holiday rows are dated from this one day, at its start, so they are exactly one day
        // apart.
        const QDate today = gServerDate.date();
        // A holiday already past. It has to be in the table for the test to show that the date is
        // looked at and not just the first row found.
        db().execute(QStringLiteral("insert into BUILD_FILE..tbHoliday (HolidayDate, HolidayName, HolidayGreeting) values (?, ?, ?)"),
                     {today.addDays(-1).startOfDay(), QStringLiteral("Yesterday's Day"), QStringLiteral("Too late")});
        db().execute(QStringLiteral("insert into BUILD_FILE..tbHoliday (HolidayDate, HolidayName, HolidayGreeting) values (?, ?, ?)"),
                     {today.startOfDay(), QStringLiteral("Founders' Day"), QStringLiteral("Happy Founders' Day!")});

        QCOMPARE(Get_HolidayGreeting(), true);
        QCOMPARE(gIsHoliday, true);
        QCOMPARE(gHolidayName, QStringLiteral("Founders' Day"));
        QCOMPARE(gHolidayGreeting, QStringLiteral("Happy Founders' Day!"));

        // A day without a holiday empties what the earlier call left.
        db().execute(QStringLiteral("delete from BUILD_FILE..tbHoliday where HolidayDate >= ?"), {today.startOfDay()});
        // Yesterday's row is still there, since the delete takes only dates from today on. False
        // therefore means that no holiday falls today, not that the table is empty.
        QCOMPARE(Get_HolidayGreeting(), false);
        QCOMPARE(gIsHoliday, false);
        QCOMPARE(gHolidayName, QString());
        QCOMPARE(gHolidayGreeting, QString());
    }

    // The insert leaves out HolidayGreeting, so that column is Null. The day still counts as a
    // holiday and its name is still read.
    void holidayWithoutGreeting()
    {
        Get_ServerDate();
        db().execute(QStringLiteral("insert into BUILD_FILE..tbHoliday (HolidayDate, HolidayName) values (?, ?)"),
                     {gServerDate.date().startOfDay(), QStringLiteral("Town Fiesta")});
        // Planted so that the check below can tell a greeting that was emptied from one that was
        // never touched.
        gHolidayGreeting = QStringLiteral("left over");
        QCOMPARE(Get_HolidayGreeting(), true);
        QCOMPARE(gHolidayName, QStringLiteral("Town Fiesta"));
        QCOMPARE(gHolidayGreeting, QString());
    }

    // ---- a procedure's parameter count ---------------------------------------
    void procParamCount_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("expected");
        QTest::newRow("three parameters") << "STATION"
                                          << "sp_Test_ParamCount" << 3;
        // Database and procedure names are both looked up without regard to case.
        QTest::newRow("name in other case") << "station"
                                            << "SP_TEST_PARAMCOUNT" << 3;
        QTest::newRow("no parameters") << "BUILD_FILE"
                                       << "Build_GetHolidayToday" << 0;
        // An unknown procedure gives 0, just like one without parameters, so a caller cannot tell
        // the two apart by the count.
        QTest::newRow("unknown procedure") << "STATION"
                                           << "sp_No_Such_Procedure" << 0;
        // The procedure is registered under STATION only. The same name asked for in another
        // database must not find it.
        QTest::newRow("other database") << "BILLING"
                                        << "sp_Test_ParamCount" << 0;
    }

    void procParamCount()
    {
        QFETCH(QString, database);
        QFETCH(QString, procedure);
        QFETCH(int, expected);
        // Only the list of three parameter names matters here. The body just returns an empty
        // record set.
        procedures::add(QStringLiteral("STATION..sp_Test_ParamCount"), {QStringLiteral("@A"), QStringLiteral("@B"), QStringLiteral("@C")},
                        [](Connection&, QVariantList&) { return RecordSet(); });
        MessageScript ms; // no message, not even for an unknown name
        QCOMPARE(Get_ProcParamCount(database, procedure), expected);
        // Statements afterwards still reach every database by its own name.
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from PATIENT_DATA..tbHospitalInfo")).toInt(), 0);
        ms.verifyDone();
    }

    // ---- object and record-set tests ------------------------------------------
    void hasProperty_data()
    {
        // Names are matched without regard to case, and an empty name finds nothing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("read-only property") << "Connection" << true;
        QTest::newRow("other case") << "resultcount" << true;
        QTest::newRow("method") << "PrintResult" << false;
        QTest::newRow("unknown") << "Visible" << false;
        QTest::newRow("empty") << "" << false;
    }

    void hasProperty()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        PropertyHolder holder;
        QCOMPARE(Has_Property(&holder, name), expected);
        // A null object answers false even for names the holder does have, so callers need no
        // check of their own.
        QCOMPARE(Has_Property(nullptr, name), false);
    }

    // The names are tested against the columns of the select in fieldTests. "Remarks" is not among
    // them, and case is ignored.
    void fieldTests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("exact") << "HolidayName" << true;
        QTest::newRow("other case") << "holidayname" << true;
        QTest::newRow("missing") << "Remarks" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Field_Exists and Has_Field must agree on every name, so a caller may use either one.
    void fieldTests()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        // No rows: the fields are still known.
        const RecordSet rs = db().open(QStringLiteral("select HolidayName, HolidayGreeting from BUILD_FILE..tbHoliday"));
        // Guards the premise of the test: with a row present it would no longer show that the
        // field names come without data.
        QVERIFY(rs.Eof());
        QCOMPARE(Field_Exists(rs, name), expected);
        QCOMPARE(Has_Field(rs, name), expected);
    }

    // ---- text and key helpers -------------------------------------------------
    void splitName_data()
    {
        // The first two commas part the name into last, first and middle, and each part loses the
        // blanks at its ends. Blanks inside a part stay, so "MARIA  CLARA" keeps both of its own.
        // A name without a comma is all last name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::newRow("no comma") << "  DELA CRUZ  "
                                  << "DELA CRUZ"
                                  << ""
                                  << "";
        QTest::newRow("blank before the only comma") << "SANTOS , MARIA  CLARA "
                                                     << "SANTOS"
                                                     << "MARIA  CLARA"
                                                     << "";
        QTest::newRow("two commas") << "REYES, JUAN , PEDRO"
                                    << "REYES"
                                    << "JUAN"
                                    << "PEDRO";
        // The third comma no longer separates. Everything after the second one is the middle name,
        // "PEDRO , JR.", with its inner blank kept.
        QTest::newRow("three commas") << "REYES, JUAN, PEDRO , JR."
                                      << "REYES"
                                      << "JUAN"
                                      << "PEDRO , JR.";
        QTest::newRow("empty parts") << ",,"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }

    void splitName()
    {
        QFETCH(QString, name);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        // Starting from "x" shows that parts the name lacks are emptied and not just left alone.
        QString l = QStringLiteral("x"), f = QStringLiteral("x"), m = QStringLiteral("x");
        Split_Name(name, l, f, m);
        QCOMPARE(l, last);
        QCOMPARE(f, first);
        QCOMPARE(m, middle);
    }

    void padText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("expected");
        // The trimmed text decides: "AB" has 2 letters, less than 5, so it is the trimmed text
        // that gets 3 blanks on its right.
        QTest::newRow("blanks around two letters") << "  AB  " << 5 << 1 << "AB   ";
        // The width is a minimum and not a limit: longer text is not cut, so a column built this
        // way can run over.
        QTest::newRow("six letters, width 5") << "ABCDEF" << 5 << 1 << "ABCDEF";
        // Trimmed, this is already 4 letters wide, so nothing is padded and the text comes back as
        // it was, outer blanks included: 6 characters for a width of 4.
        QTest::newRow("exact width untrimmed") << " ABCD " << 4 << 1 << " ABCD ";
        QTest::newRow("empty") << "" << 3 << 1 << "   ";
        // Alignment 2 gives an empty string, not unpadded text, so the text itself is lost.
        QTest::newRow("other alignment") << "AB" << 5 << 2 << "";
    }

    void padText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, alignment);
        QFETCH(QString, expected);
        QCOMPARE(Pad_Text(text, width, alignment), expected);
    }

    // Null becomes one blank while empty text stays empty, so the two can still be told apart
    // afterwards. For Is_Blank, text made only of blanks is blank and the number 0 is not.
    void nullToSpaceAndIsBlank_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        // The last column is not compared for this row, because Is_Blank throws on Null.
        QTest::newRow("Null") << QVariant() << " " << true;
        QTest::newRow("empty") << QVariant(QString()) << "" << true;
        QTest::newRow("blanks") << QVariant(QStringLiteral("   ")) << "   " << true;
        QTest::newRow("text") << QVariant(QStringLiteral(" A ")) << " A " << false;
        QTest::newRow("number") << QVariant(12.5) << "12.5" << false;
        QTest::newRow("zero") << QVariant(0) << "0" << false;
    }

    void nullToSpaceAndIsBlank()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(bool, blank);
        // Null_ToSpace works on its argument as well as returning the text: after the call, a Null
        // in v has turned into " ". The copy keeps the original value for the Is_Blank check.
        QVariant v = value;
        QCOMPARE(Null_ToSpace(v), text);
        QCOMPARE(v.toString(), text);
        // An invalid QVariant plays the part of Null here. Is_Blank raises a VbError on it, so
        // code that may hold a Null has to deal with that first.
        if (value.isValid())
            QCOMPARE(Is_Blank(value), blank);
        else
            QVERIFY_THROWS_EXCEPTION(vb::VbError, Is_Blank(value));
    }

    void digitsKeyPress_data()
    {
        // A result of 0 means the key is swallowed. Digits and backspace (8) come through
        // unchanged. Enter (13) is swallowed too, so a box using this helper cannot rely on seeing
        // it afterwards.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << int('0') << int('0');
        QTest::newRow("9") << int('9') << int('9');
        QTest::newRow("backspace") << 8 << 8;
        QTest::newRow("nothing") << 0 << 0;
        QTest::newRow("letter") << int('a') << 0;
        QTest::newRow("minus") << int('-') << 0;
        QTest::newRow("point") << int('.') << 0;
        QTest::newRow("blank") << int(' ') << 0;
        QTest::newRow("Enter") << 13 << 0;
    }

    void digitsKeyPress()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        // The key is changed in place, which is why the variable itself is compared below.
        Digits_KeyPress(key);
        QCOMPARE(key, expected);
    }

    // ---- the chart's clinical summary -----------------------------------------
    void appendClinicalTextBuildsInOrder()
    {
        // The three appends differ in font, size, weight or color, so each should remain a run of
        // its own in the document.
        Append_ClinicalText(QStringLiteral("Confinement: "), 12, QStringLiteral("Arial"), QColor(Qt::red), true);
        // The "\r\n" at the end closes the paragraph. The plain text shows it as a single "\n",
        // and the next append starts a new block.
        Append_ClinicalText(QStringLiteral("01/05/2025 - 01/09/2025\r\n"), 10, QStringLiteral("Courier New"),
                            QColor(Qt::black), false);
        Append_ClinicalText(QStringLiteral("Appendicitis"), 10, QStringLiteral("Courier New"), QColor(Qt::blue), false);

        QTextEdit* box = form<frmFinal>().rtbClinical;
        // The lines below go through this pointer, so the test stops here if the form has no box.
        QVERIFY(box);
        QCOMPARE(box->toPlainText(), QStringLiteral("Confinement: 01/05/2025 - 01/09/2025\nAppendicitis"));
        const QList<Fragment> f = fragments(box);
        // A failed comparison leaves the function, so the indexes 0 to 2 below are not reached
        // with a shorter list.
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].text, QStringLiteral("Confinement: "));
        QCOMPARE(f[0].family, QStringLiteral("Arial"));
        QCOMPARE(f[0].color, QColor(Qt::red));
        QCOMPARE(f[0].size, 12.0);
        QCOMPARE(f[0].bold, true);
        QCOMPARE(f[1].family, QStringLiteral("Courier New"));
        QCOMPARE(f[1].bold, false);
        QCOMPARE(f[2].text, QStringLiteral("Appendicitis"));
        QCOMPARE(f[2].color, QColor(Qt::blue));
    }

    // With text selected, an append goes in after the selection and a prepend goes in at its
    // start. In both cases the selected "fever" stays and is not replaced.
    void appendClinicalTextAroundASelection_data()
    {
        QTest::addColumn<bool>("prepend");
        QTest::addColumn<QString>("expected");
        QTest::newRow("append") << false << "Dx: fever, cough";
        QTest::newRow("prepend") << true << "Dx: , coughfever";
    }

    void appendClinicalTextAroundASelection()
    {
        QFETCH(bool, prepend);
        QFETCH(QString, expected);
        // The box needs its text and selection before the helper is called, so the form is loaded
        // by hand first.
        form<frmFinal>().Load();
        QTextEdit* box = form<frmFinal>().rtbClinical;
        box->setPlainText(QStringLiteral("Dx: fever"));
        QTextCursor c = box->textCursor();
        // "Dx: " takes positions 0 to 3, so moving from 4 to 9 with the anchor kept selects the
        // five letters of "fever".
        c.setPosition(4);
        c.setPosition(9, QTextCursor::KeepAnchor);
        // textCursor() hands out a copy. Without this call the selection would exist only in the
        // copy and the box would not know of it.
        box->setTextCursor(c);
        Append_ClinicalText(QStringLiteral(", cough"), 10, QStringLiteral("Arial"), QColor(Qt::black), false, prepend);
        QCOMPARE(box->toPlainText(), expected);
    }

    // ---- windows -----------------------------------------------------------------
    void unloadAllFormsKeepsTheMainWindow()
    {
        // Two rounds: first the main window is the only form loaded, then three others are loaded
        // beside it. It must survive both, while the others must go in the second.
        form<frmTestMain>().Load();
        Unload_AllForms();
        QVERIFY(form<frmTestMain>().isLoaded());

        form<frmFinal>().Load();
        form<frmCustomMessage>().Load();
        form<frmMessage>().Load();
        Unload_AllForms();
        QVERIFY(form<frmTestMain>().isLoaded());
        QVERIFY(!form<frmFinal>().isLoaded());
        QVERIFY(!form<frmCustomMessage>().isLoaded());
        QVERIFY(!form<frmMessage>().isLoaded());
    }

    // ---- sibling components ----------------------------------------------------
    void showRVSListWithoutTheComponentReports()
    {
        // No component is assigned in this test. The helper has to turn that into the common error
        // message, with Visual Basic's own wording for an unset object, and return normally.
        MessageScript ms;
        ms.expect(QStringLiteral("Object variable or With block variable not set\r\n\r\nPlease notify your IT department."),
                  QStringLiteral("Notification"), vbOKOnly + vbInformation, vbOK);
        Show_RVSList();
        ms.verifyDone();
    }

    // The toolbar's list: browsing it and closing it without a choice shows
    // nothing more and keeps the last code; a pick replaces it.
    void showRVSList_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("code");
        QTest::newRow("closed without a choice") << false << "OLD";
        QTest::newRow("code picked") << true << "44950";
    }
    void showRVSList()
    {
        QFETCH(bool, pick);
        QFETCH(QString, code);
        // Gives the list one known row, which the handler below looks for.
        db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDRVS (NODE_KEY, DESCRIPTION, UNIT) VALUES ('44950', 'APPENDECTOMY', '80')"));
        clsRVS rvs;
        rvs.RVSCode = QStringLiteral("OLD");
        gRVS = &rvs;
        MessageScript ms;
        // The handler runs while Show_RVSList waits on the open dialog. It makes the row of the
        // known code current, then presses a real button, so the dialog's own code decides what is
        // stored.
        ms.expectModal(QStringLiteral("frmRVSList"), [pick](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdRVS"));
            // If the first data row is not the inserted code, the handler gives up without a pick.
            // RVSCode then stays "OLD", and the row that expects "44950" fails.
            if (grid->TextMatrix(1, 0) != QLatin1String("44950"))
                return int(QDialog::Rejected);
            grid->setRow(1);
            const QString button = pick ? QStringLiteral("cmdSelect") : QStringLiteral("cmdClose");
            QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
            return dlg->result();
        });
        Show_RVSList();
        ms.verifyDone();
        // rvs is a local, so the global must let go of it before it ends. This is done ahead of
        // the comparison, because a failed comparison leaves the function at once.
        gRVS = nullptr;
        QCOMPARE(rvs.RVSCode, code);
    }

    void setAffiliatedOnly_data()
    {
        // The expected value is true only when both the stored switch is "1" and the caller asks
        // for true. The switch alone never turns the restriction on.
        QTest::addColumn<QString>("switchValue");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("switch on, true") << "1" << true << true;
        QTest::newRow("switch off, true") << "0" << true << false;
        QTest::newRow("switch on, false") << "1" << false << false;
    }

    void setAffiliatedOnly()
    {
        QFETCH(QString, switchValue);
        QFETCH(bool, value);
        QFETCH(bool, expected);
        db().execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value) values ('SearchAffiliatedOnly', ?)"), {switchValue});
        // The row has to be in the table before this call, which brings the switch into the
        // settings.
        gSettings->LoadParameters();

        Set_AffiliatedOnly(value); // no component yet: nothing happens
        clsCodeSearch search;
        // Starts from a value that makes the outcome telling. With the switch on it is the
        // opposite of what is expected, so the call must change it. With the switch off it starts
        // false and must not be turned on.
        search.AffiliatedOnly = !value && switchValue == QLatin1String("1");
        gCodeSearch = &search;
        Set_AffiliatedOnly(value);
        // Cleared before the comparison, so that a failure cannot leave the global pointing at a
        // component that has ended.
        gCodeSearch = nullptr;
        QCOMPARE(search.AffiliatedOnly, expected);
    }
};

// Forms and dialogs need the widget application that this main sets up.
QTEST_MAIN(TestCommon)
#include "test_common.moc"
