// The report engine: templates rendered to text, PDF, spreadsheet and rich
// text, against a few rows of the station log.
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using reports::Report;
using reports::ReportError;

namespace {

// Rows written without a time share one Transdate, so templates that need a fixed order sort by
// LogID, which the insert leaves to the database. StationID is fixed to OR, the value the ward
// report is given for its Station parameter.
void addLog(const QString& idnum, const QString& remarks, const QString& user, const QString& host,
            const QDateTime& when = QDateTime(QDate(2024, 2, 10), QTime(9, 30)))
{
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                           "VALUES (?, ?, ?, ?, ?, 'OR')"),
                            {idnum, when, remarks, user, host});
}

// Three wards with amounts (kept in Idnum as text, as a number column would be).
void addWardRows()
{
    // Ward A adds up to 10.50 + 4.50 = 15.00, and all four rows to 1,115.25. The 100 has no
    // decimals and the 1000.25 passes a thousand, so the format #,##0.00 has to supply both the
    // zeros and the comma.
    addLog(QStringLiteral("10.50"), QStringLiteral("gauze"), QStringLiteral("N1"), QStringLiteral("WARD A"));
    addLog(QStringLiteral("4.50"), QStringLiteral("syringe"), QStringLiteral("N1"), QStringLiteral("WARD A"));
    addLog(QStringLiteral("100"), QStringLiteral("suture"), QStringLiteral("N2"), QStringLiteral("WARD B"));
    addLog(QStringLiteral("1000.25"), QStringLiteral("implant"), QStringLiteral("N2"), QStringLiteral("WARD C"));
}

// The query sorts by Hostname first so that the rows of one ward stand together for the grouping,
// and by LogID to keep the order of entry inside a ward. Several tests replace the exact text
// "group by Ward\n" to add newpage; if that line is reworded here, the replacement finds nothing
// and those tests get a report without page breaks per ward.
const QString kWardReport = QStringLiteral(
    "title   SUPPLIES BY WARD\n"
    "params  Station\n"
    "query\n"
    "  select Hostname as Ward, Remarks as Item, Idnum as Amount\n"
    "  from STATION..tbStationLogs where StationID = {Station}\n"
    "  order by Hostname, LogID\n"
    "page header\n"
    "  center bold | {HospitalName}\n"
    "  center      | {HospitalAddress}\n"
    "columns\n"
    "  Item   | 3 | {Item}\n"
    "  Amount | 1 | right | {Amount:#,##0.00}\n"
    "group by Ward\n"
    "group header\n"
    "  bold | {Ward}\n"
    "group footer\n"
    "  cols bold | Total {Ward} ({count}) | {sum(Amount):#,##0.00}\n"
    "report footer\n"
    "  cols bold | Grand total | {sum(Amount):#,##0.00}\n"
    "page footer\n"
    "  right | Page {Page} of {Pages}\n");

// Meant for reports of one page: pages are joined by a line holding a form feed, which would turn
// up here as a line of its own. Tests with several pages split on that separator first.
QStringList textLines(Report& r)
{
    return r.toText().split(QLatin1Char('\n'));
}

} // namespace

// Most tests put rows in the log, build a report from template text, set its parameters and
// compare the rendered text, which is exact down to spacing. The exports are checked by reading
// the written file back. The order of the steps matters: parameters have to be set before anything
// is laid out from them.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    // Test mode moves the writable locations of QStandardPaths to test folders, so a run does not
    // touch the user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test function and again before each data row. The tests count rows exactly,
    // 2 in one and 4 in another, so they rely on starting with an empty log.
    void init() { testdb::fresh(); }

    // Values are matched to the names on the params line by position alone. Too many or too few
    // are no error: with only "x" given, A is x while B and C print as empty text. A boolean
    // prints as True with a capital letter.
    void parametersFillInOrder_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << QVariantList{"x", "y", "z"} << "A=[x] B=[y] C=[z]";
        QTest::newRow("extra values ignored") << QVariantList{"x", "y", "z", "w", 5} << "A=[x] B=[y] C=[z]";
        QTest::newRow("missing values empty") << QVariantList{"x"} << "A=[x] B=[] C=[]";
        QTest::newRow("no values") << QVariantList{} << "A=[] B=[] C=[]";
        QTest::newRow("numbers and booleans as text") << QVariantList{3, true, 1.5} << "A=[3] B=[True] C=[1.5]";
    }
    void parametersFillInOrder()
    {
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        auto r = Report::fromText(QStringLiteral("params A, B, C\nreport header\n  A=[{A}] B=[{B}] C=[{C}]\n"));
        r->setParameters(values);
        QCOMPARE(r->toText(), expected);
    }

    // Dates are read with the month first, as 2/29/2024 shows, where 29 can only be the day. An
    // empty date is accepted and stands for no value, while text that does not convert as a whole
    // is refused, such as 12a for a number.
    void typedParametersRefuseWhatTheyCannotHold_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("date text") << "date" << QVariant("2/29/2024") << false;
        QTest::newRow("date empty") << "date" << QVariant("") << false;
        QTest::newRow("no date") << "date" << QVariant("someday") << true;
        QTest::newRow("number") << "number" << QVariant("12.5") << false;
        QTest::newRow("no number") << "number" << QVariant("12a") << true;
        QTest::newRow("bool text") << "bool" << QVariant("False") << false;
        QTest::newRow("no bool") << "bool" << QVariant("maybe") << true;
    }
    void typedParametersRefuseWhatTheyCannotHold()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(bool, refused);
        auto r = Report::fromText(QStringLiteral("params P:%1\nreport header\n  [{P}]\n").arg(type));
        // A flag is used because some rows expect no exception at all, and one comparison then
        // covers both outcomes. The refusal has to come from setParameters itself, before any
        // rendering, and its message must name the parameter, here P.
        bool threw = false;
        try {
            r->setParameters({value});
        } catch (const ReportError& e) {
            threw = true;
            QVERIFY2(QString::fromStdString(e.what()).contains(QLatin1String("as P")), e.what());
        }
        QCOMPARE(threw, refused);
    }

    void dateParameterSelectsAWholeDayRange()
    {
        // The four rows stand just outside and just inside both ends of the range: a minute before
        // it starts, its first instant, late on its last day, and the first instant after it.
        addLog(QStringLiteral("1"), QStringLiteral("before"), QStringLiteral("N1"), QStringLiteral("H"), QDateTime(QDate(2024, 1, 31), QTime(23, 59)));
        addLog(QStringLiteral("2"), QStringLiteral("first day"), QStringLiteral("N1"), QStringLiteral("H"), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        addLog(QStringLiteral("3"), QStringLiteral("last evening"), QStringLiteral("N1"), QStringLiteral("H"), QDateTime(QDate(2024, 2, 29), QTime(23, 30)));
        addLog(QStringLiteral("4"), QStringLiteral("after"), QStringLiteral("N1"), QStringLiteral("H"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // {To+1} is the day after To, and the comparison with it is strict. With To as 2/29/2024
        // the limit is 3/1/2024 at midnight: 23:30 on the 29th is kept and midnight of March 1 is
        // not. Comparing with <= {To} would lose everything after midnight on the last day.
        auto r = Report::fromText(QStringLiteral(
            "params From:date, To:date\n"
            "query\n  select Remarks from STATION..tbStationLogs\n"
            "  where Transdate >= {From} and Transdate < {To+1} order by Transdate\n"
            "detail\n  {Remarks}\n"));
        r->setParameters({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024")});
        QCOMPARE(textLines(*r), (QStringList{"first day", "last evening"}));
    }

    void apostropheInAParameterReachesTheQueryAsData()
    {
        // Written into the statement as plain text, this value would close its literal at the
        // first apostrophe, and what follows would be read as SQL. Sent as data it matches exactly
        // one row, and the row "other" stays out.
        const QString remark = QStringLiteral("O'Brien's gauze; 50% -- 'x' OR '1'='1");
        addLog(QStringLiteral("1"), remark, QStringLiteral("N1"), QStringLiteral("H"));
        addLog(QStringLiteral("2"), QStringLiteral("other"), QStringLiteral("N1"), QStringLiteral("H"));
        // A query with a name, here echo, is read with its name in front of the field, as
        // {echo.Value}; the fields of the unnamed query need no prefix. Echoing the parameter
        // shows that the value also comes back from the server unchanged.
        auto r = Report::fromText(QStringLiteral(
            "params Remark\n"
            "query\n  select Idnum, Remarks from STATION..tbStationLogs where Remarks = {Remark}\n"
            "query echo\n  select {Remark} as Value\n"
            "report header\n  echo: {echo.Value}\n"
            "detail\n  row | {Idnum} | {Remarks}\n"));
        r->setParameters({remark});
        QCOMPARE(textLines(*r), (QStringList{"echo: " + remark, "1 | " + remark}));
        // Both rows are still there, so no part of the remark ran as a statement of its own.
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt(), 2);
    }

    void groupsCarryTheirTotalsAndTheHeadingShowsTheHospital()
    {
        addWardRows();
        auto r = Report::fromText(kWardReport);
        r->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road, Port Alden"));
        r->setParameters({QStringLiteral("OR")});
        // The same sum(Amount) covers one ward in the group footer and all rows in the report
        // footer: 15.00 + 100.00 + 1,000.25 = 1,115.25. Cells of a row are joined by " | " in the
        // text, and the column headings follow the page header.
        QCOMPARE(textLines(*r), (QStringList{
                                    "St. Quillmere's Hospital",
                                    "12 Harbor Road, Port Alden",
                                    "Item | Amount",
                                    "WARD A",
                                    "gauze | 10.50",
                                    "syringe | 4.50",
                                    "Total WARD A (2) | 15.00",
                                    "WARD B",
                                    "suture | 100.00",
                                    "Total WARD B (1) | 100.00",
                                    "WARD C",
                                    "implant | 1,000.25",
                                    "Total WARD C (1) | 1,000.25",
                                    "Grand total | 1,115.25",
                                    "Page 1 of 1",
                                }));
        // The tree holds one entry for each ward in the order of the query, so index 1 is the
        // second ward.
        const auto tree = r->groupTree();
        QCOMPARE(tree.size(), 3);
        QCOMPARE(tree[1].text, QStringLiteral("WARD B"));
    }

    void newPageGroupsRepeatTheHeadingOnEveryPage()
    {
        addWardRows();
        QString text = kWardReport;
        // Each ward now starts a page of its own, so the three wards give three pages whatever the
        // paper size leaves free.
        text.replace(QStringLiteral("group by Ward\n"), QStringLiteral("group by Ward newpage\n"));
        auto r = Report::fromText(text);
        r->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road"));
        r->setParameters({QStringLiteral("OR")});
        QCOMPARE(r->pageCount(), 3);
        // The separator takes in the line breaks around the form feed. Each piece therefore ends
        // with its page footer and not with an empty line, which the check of the last line below
        // depends on.
        const QStringList pages = r->toText().split(QStringLiteral("\n\f\n"));
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QStringList lines = pages[i].split(QLatin1Char('\n'));
            QCOMPARE(lines.first(), QStringLiteral("St. Quillmere's Hospital"));
            QCOMPARE(lines[2], QStringLiteral("Item | Amount"));
            QCOMPARE(lines.last(), QStringLiteral("Page %1 of 3").arg(i + 1));
        }
        // Pages in the group tree count from 0: the third ward is on page 2 here, while its footer
        // prints "Page 3 of 3".
        QCOMPARE(r->groupTree()[2].page, 2);
    }

    void longReportsBreakIntoPages()
    {
        for (int i = 0; i < 120; ++i)
            addLog(QString::number(i), QStringLiteral("entry %1").arg(i), QStringLiteral("N1"), QStringLiteral("H"));
        auto r = Report::fromText(QStringLiteral(
            "query\n  select Remarks from STATION..tbStationLogs order by LogID\n"
            "page header\n  HEAD\n"
            "detail\n  {Remarks}\n"));
        // No exact number of pages is expected, since that depends on the page and font sizes; the
        // test only needs at least one break.
        QVERIFY(r->pageCount() > 1);
        const QStringList pages = r->toText().split(QStringLiteral("\n\f\n"));
        QCOMPARE(pages.size(), r->pageCount());
        int entries = 0;
        for (const QString& p : pages) {
            QVERIFY(p.startsWith(QLatin1String("HEAD\n")));
            // Each row prints "entry " once and the header does not contain it, so a sum of 120
            // over the pages shows that no row was lost or printed twice at a page break.
            entries += int(p.count(QLatin1String("entry ")));
        }
        QCOMPARE(entries, 120);
    }

    // A long report shows its first page before the rest is laid out; laid
    // out in pieces it is the same report, page for page, as laid out at once.
    void longReportShowsItsFirstPageFirst()
    {
        // Dividing by 300 gives three wards of 300 rows: 0 to 299 are WARD A, 300 to 599 WARD B
        // and the rest WARD C. Groups then run over many pages, so totals have to carry on from
        // one piece of the layout to the next.
        for (int i = 0; i < 900; ++i)
            addLog(QString::number(i), QStringLiteral("entry %1").arg(i), QStringLiteral("N1"),
                   QStringLiteral("WARD %1").arg(QChar(u'A' + i / 300)));
        const QString text = kWardReport;
        // This copy is laid out in one go and serves as the reference. More than 12 pages are
        // required so that enough remains unfinished after the first piece for the checks on the
        // view to mean something.
        auto whole = Report::fromText(text);
        whole->setParameters({QStringLiteral("OR")});
        const QString expected = whole->toText();
        const int pages = whole->pageCount();
        QVERIFY(pages > 12);

        auto pieces = Report::fromText(text);
        pieces->setParameters({QStringLiteral("OR")});
        reports::ReportView view;
        view.setReport(pieces);
        // These checks need the report half laid out, so they have to come before QTRY_VERIFY,
        // which runs the event loop while it waits. Processing events earlier could let the layout
        // finish and make them fail.
        QVERIFY(!view.layoutComplete());
        QVERIFY(pieces->pagesLaidOut() >= 1 && pieces->pagesLaidOut() < pages);
        QVERIFY(!view.renderPage(0).isNull());
        auto* label = view.findChild<QLabel*>(QStringLiteral("lblPage"));
        // The total is not known yet, so the label shows dots in its place.
        QCOMPARE(label->text(), QStringLiteral("Page 1 of ..."));
        // A page further on is laid out when the user goes to it.
        view.showPage(8);
        // showPage counts from 0, so page 8 is the ninth and at least nine pages must be laid out
        // by the time the call returns.
        QVERIFY(pieces->pagesLaidOut() >= 9);
        QTRY_VERIFY(view.layoutComplete());
        QCOMPARE(label->text().section(QLatin1String(" of "), 1), QString::number(pages));
        // The page footer prints the total number of pages, so equal text also means that the
        // first page, laid out before the total was known, ends up with the right one.
        QCOMPARE(pieces->toText(), expected);
        QCOMPARE(pieces->groupTree().size(), whole->groupTree().size());
        for (int i = 0; i < whole->groupTree().size(); ++i)
            QCOMPARE(pieces->groupTree()[i].page, whole->groupTree()[i].page);
    }

    void subreportTakesItsOwnParametersOrTheFieldsAroundIt()
    {
        addLog(QStringLiteral("ADM1"), QStringLiteral("first"), QStringLiteral("N1"), QStringLiteral("H1"));
        addLog(QStringLiteral("ADM1"), QStringLiteral("second"), QStringLiteral("N2"), QStringLiteral("H1"));
        addLog(QStringLiteral("ADM2"), QStringLiteral("third"), QStringLiteral("N1"), QStringLiteral("H2"));
        // The report is about ADM2, while Entries is given ADM1 below, so its two lines can only
        // come from its own parameter. ByUser gets only User and takes Adm from the report: N1
        // wrote "first" and "third", but only "third" belongs to ADM2.
        auto r = Report::fromText(QStringLiteral(
            "params Adm\n"
            "report header\n  Admission {Adm}\n  subreport | Entries\n"
            "report footer\n  subreport | ByUser\n"
            "subreport Entries\n"
            "params Idnum\n"
            "query\n  select Remarks from STATION..tbStationLogs where Idnum = {Idnum} order by LogID\n"
            "detail\n  - {Remarks}\n"
            "report footer\n  {count} entries\n"
            "subreport ByUser\n"
            "params User, Adm\n"
            "query\n  select Remarks from STATION..tbStationLogs where UserID = {User} and Idnum = {Adm}\n"
            "detail\n  {User}: {Remarks}\n"));
        r->setParameters({QStringLiteral("ADM2")});
        // The template spells the name Entries; subreports are found whatever the letter case.
        r->subreport(QStringLiteral("entries")).setParameters({QStringLiteral("ADM1")});
        r->subreport(QStringLiteral("ByUser")).setParameters({QStringLiteral("N1")}); // Adm comes from the report
        QCOMPARE(textLines(*r), (QStringList{"Admission ADM2", "- first", "- second", "2 entries", "N1: third"}));

        QVERIFY_THROWS_EXCEPTION(ReportError, r->subreport(QStringLiteral("Missing.rpt")));
    }

    // A subreport's typed parameter takes the value of the report around it
    // as its own type would: a date given as text filters as a date. Every
    // report knows who prints it.
    void inheritedParametersTakeTheirOwnTypeAndThePrinterIsKnown()
    {
        addLog(QStringLiteral("ADM1"), QStringLiteral("before"), QStringLiteral("N1"), QStringLiteral("H1"),
               QDateTime(QDate(2024, 1, 31), QTime(23, 0)));
        addLog(QStringLiteral("ADM1"), QStringLiteral("inside"), QStringLiteral("N1"), QStringLiteral("H1"),
               QDateTime(QDate(2024, 2, 29), QTime(22, 0)));
        addLog(QStringLiteral("ADM1"), QStringLiteral("after"), QStringLiteral("N1"), QStringLiteral("H1"),
               QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // Start and End have no type in the outer report and reach the subreport as text, where
        // they become dates. That is what makes {End+1} midnight of March 1 and lets
        // {Start:mm/dd/yyyy} print 02/01/2024. The header, and the subreport in it, prints only
        // when Kind is L.
        auto r = Report::fromText(QStringLiteral(
            "params Kind, Start, End\n"
            "report header if Kind = L\n  subreport | Logs\n"
            "report footer\n  Printed by {PrintedBy}\n"
            "subreport Logs\n"
            "params Start:date, End:date\n"
            "query\n  select Remarks from STATION..tbStationLogs where Transdate >= {Start} and Transdate < {End+1} order by LogID\n"
            "detail\n  {Remarks} from {Start:mm/dd/yyyy}\n"));
        r->setPrintedBy(QStringLiteral("MARIA SANTOS"));
        r->setParameters({QStringLiteral("L"), QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024")});
        QCOMPARE(textLines(*r), (QStringList{"inside from 02/01/2024", "Printed by MARIA SANTOS"}));
        // A value its type refuses is refused when the subreport takes it.
        r->setParameters({QStringLiteral("L"), QStringLiteral("soon"), QStringLiteral("2/29/2024")});
        // setParameters accepts "soon" because Start has no type in the outer report. The error
        // comes only when rendering hands the value to the subreport's date parameter.
        QVERIFY_THROWS_EXCEPTION(ReportError, r->toText());
    }

    void templateMistakesNameTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown keyword") << "title X\nfooter\n  x\n"
                                         << "line 2: unknown keyword \"footer\"";
        QTest::newRow("query parameter") << "params A\nquery\n  select {B} as x\n"
                                         << "line 2: the query uses {B}";
        QTest::newRow("missing subreport") << "report header\n  subreport | Nope\n"
                                           << "line 2: no subreport named Nope";
        QTest::newRow("column width") << "query\n  select 1 as x\ncolumns\n  X | wide | {x}\n"
                                      << "line 4: the width of column \"X\"";
        QTest::newRow("unclosed field") << "report header\n  {Name\n"
                                        << "line 2: \"{\" without \"}\"";
    }
    void templateMistakesNameTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            // The mistakes are found while the template is read, without setting parameters or
            // rendering. The second argument is the name that the message puts before the line
            // number.
            Report::fromText(text, QStringLiteral("Bad.rpt"));
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("Bad.rpt, ") + message), e.what());
        }
    }

    void unknownFieldIsAnErrorWhenRendered()
    {
        // Reading this template succeeds, unlike one whose query uses an unknown parameter: the
        // field is looked up only when the section is rendered.
        auto r = Report::fromText(QStringLiteral("report header\n  {NoSuchField}\n"));
        QVERIFY_THROWS_EXCEPTION(ReportError, r->toText());
    }

    // The user learns which report is missing in plain words, never a path.
    void missingTemplateFileIsAnError()
    {
        try {
            Report::open(QStringLiteral("\\Reports\\NoSuchReport.rpt"));
            QFAIL("no error");
        } catch (const ReportError& e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("The report NoSuchReport.rpt is not available yet: its template has not been written."));
        }
    }

    void templatesAreFoundWhateverTheLetterCase()
    {
        // The name is asked for in lower case and under a Windows path, but the answer carries the
        // file's own spelling, without which a file system that tells letter case apart would not
        // find it.
        const QString path = reports::templatePath(QStringLiteral("C:\\Program\\Reports\\nurselogs.rpt"));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(path.endsWith(QLatin1String("/NurseLogs.RPT")));
    }

    void pdfHasEveryPage()
    {
        addWardRows();
        QString text = kWardReport;
        text.replace(QStringLiteral("group by Ward\n"), QStringLiteral("group by Ward newpage\n"));
        auto r = Report::fromText(text);
        r->setParameters({QStringLiteral("OR")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wards.pdf"));
        r->writePdf(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // The [^s] keeps out /Pages, the node that lists the pages, so only the page objects
        // themselves are counted. Reading the file as Latin-1 turns each byte into one character,
        // so binary data in it cannot upset the search.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        QCOMPARE(int(QString::fromLatin1(pdf).count(page)), 3);

        QVERIFY_THROWS_EXCEPTION(ReportError, r->writePdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
    }

    void spreadsheetOpensWithTextAndNumbers()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        addWardRows();
        // The fourth ward adds 1 and lifts the grand total from 1,115.25 to 1,116.25, the figure
        // looked for in the sheet below. Its remark brings a letter beyond ASCII and an
        // apostrophe.
        addLog(QStringLiteral("1"), QStringLiteral("Niño's kit"), QStringLiteral("N3"), QStringLiteral("WARD D"));
        auto r = Report::fromText(kWardReport);
        r->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road"));
        r->setParameters({QStringLiteral("OR")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wards.xlsx"));
        r->exportSpreadsheet(file);
        // An xlsx file is a zip archive, and unzip -p writes one member to standard output.
        // QVERIFY cannot be used in a lambda that returns a value, since it returns nothing on
        // failure, so the failure is recorded by hand.
        auto member = [&](const QString& name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
            if (!unzip.waitForFinished()) {
                QTest::qFail("unzip did not finish", __FILE__, __LINE__);
                return QString();
            }
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        QVERIFY(member(QStringLiteral("xl/workbook.xml")).contains(QLatin1String("SUPPLIES BY WARD")));
        const QString strings = member(QStringLiteral("xl/sharedStrings.xml"));
        // XML allows an apostrophe as it is or as &apos;, so either form is accepted.
        for (const char* s : {"St. Quillmere's Hospital", "WARD A", "gauze", "Grand total", "Niño's kit"})
            QVERIFY2(strings.contains(QString::fromUtf8(s)) || strings.contains(QString::fromUtf8(s).replace(QLatin1String("'"), QLatin1String("&apos;"))), s);
        const QString sheet = member(QStringLiteral("xl/worksheets/sheet1.xml"));
        // The amount has to be stored as a number: the bare 1000.25, without the comma its display
        // format adds. A cell holding text would not carry this value.
        QVERIFY2(sheet.contains(QLatin1String("<v>1000.25</v>")), qPrintable(sheet.left(2000)));
        QVERIFY(sheet.contains(QLatin1String("<v>1116.25</v>")));

        QVERIFY_THROWS_EXCEPTION(ReportError, r->exportSpreadsheet(dir.filePath(QStringLiteral("none/x.xlsx"))));
    }

    void richTextIsEscapedAndTabular()
    {
        addLog(QStringLiteral("2.5"), QStringLiteral("Niño {brace} back\\slash"), QStringLiteral("N1"), QStringLiteral("WARD A"));
        auto r = Report::fromText(kWardReport);
        r->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road"));
        r->setParameters({QStringLiteral("OR")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wards.rtf"));
        r->exportRichText(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray rtf = f.readAll();
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.trimmed().endsWith('}'));
        // Escaped braces are counted too, which works only because the remark holds one of each. A
        // test remark with a single brace would break this check in a correct file.
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        QVERIFY(rtf.contains("St. Quillmere's Hospital"));
        QVERIFY(rtf.contains("Ni\\u241?o \\{brace\\} back\\\\slash"));
        QVERIFY(rtf.contains("\\trowd"));
        QVERIFY(rtf.contains("Total WARD A (1)"));

        QVERIFY_THROWS_EXCEPTION(ReportError, r->exportRichText(dir.filePath(QStringLiteral("none/x.rtf"))));
    }

    // The embedded database is a file like any other in the save dialog: a
    // report written over it, or over a file the engine keeps beside it (its
    // journal, its write-ahead log, its shared index), would destroy records.
    // The file is refused before a byte is written, under any name that
    // leads to it, also when the program opened the database by a link's
    // name (the engine keeps its files beside the file the link leads to).
    void theDatabaseFileIsNoReportsTarget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("openedThroughLink");
        // The absent journal is reached through a link that leads to nothing yet. Writing to it
        // would create the journal, so the refusal cannot depend on the target existing.
        const char* targets[] = {"database", "journal", "wal", "shm", "link to the database", "link to the absent journal"};
        for (const char* kind : {"pdf", "spreadsheet", "rich text"}) {
            for (const char* target : targets)
                QTest::addRow("%s over the %s", kind, target) << QString::fromLatin1(kind) << QString::fromLatin1(target) << false;
            for (const char* target : {"wal", "shm", "journal"})
                QTest::addRow("%s over the %s of a database opened through a link", kind, target)
                    << QString::fromLatin1(kind) << QString::fromLatin1(target) << true;
        }
    }
    void theDatabaseFileIsNoReportsTarget()
    {
        SKIP_UNLESS_SQLITE();
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QFETCH(bool, openedThroughLink);
        addWardRows();
        // Taken before the database may be opened again through a link, because databaseName then
        // gives the link's name. The names beside the file and the restoring connect all build on
        // this real path.
        const QString database = QFileInfo(db().databaseName()).absoluteFilePath();
        QTemporaryDir dir;
        // Whatever a row does, the next one finds the database as it was
        // opened, and no journal the engine would take for its own.
        const auto restore = qScopeGuard([&] {
            QFile::remove(database + QStringLiteral("-journal"));
            // The guard is declared after the temporary folder and so runs before it is removed:
            // the connection lets go of the link while the link still exists. It also runs when a
            // check below leaves the function early.
            if (openedThroughLink) {
                db().close();
                db().connect(database);
            }
        });
        if (openedThroughLink) {
            const QString link = dir.filePath(QStringLiteral("hospital-link.db"));
            QVERIFY(QFile::link(database, link));
            db().close();
            db().connect(link);
            // The connection keeps the name it was opened by and does not resolve it. A comparison
            // of the chosen file with that name alone would miss the files beside the real
            // database.
            QCOMPARE(db().databaseName(), link);
        }
        QString file = database;
        if (target == QLatin1String("journal") || target == QLatin1String("wal") || target == QLatin1String("shm"))
            file += QLatin1Char('-') + target;
        if (target.startsWith(QLatin1String("link to"))) {
            file = dir.filePath(QStringLiteral("report.out"));
            QVERIFY(QFile::link(target.endsWith(QLatin1String("journal")) ? database + QStringLiteral("-journal") : database, file));
        }
        // The log and the shared index must really be there, or their rows would test nothing.
        // Only the journal may be missing, directly or behind a link.
        QVERIFY(target.contains(QLatin1String("journal")) || QFile::exists(file));
        // A file that cannot be opened reads as "(none)", so one that is absent before and after
        // compares equal, while one created empty in between does not.
        const auto bytes = [](const QString& name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        };
        const QByteArray before = bytes(file);
        auto r = Report::fromText(kWardReport);
        r->setParameters({QStringLiteral("OR")});
        try {
            if (kind == QLatin1String("pdf"))
                r->writePdf(file);
            else if (kind == QLatin1String("spreadsheet"))
                r->exportSpreadsheet(file);
            else
                r->exportRichText(file);
            QFAIL("the report was written over the database");
        } catch (const ReportError& e) {
            // The message names the file as the user chose it, so for a link it shows the link's
            // path and not the database it leads to.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot write %1: it is the hospital's database. Please choose another file.")
                         .arg(QDir::toNativeSeparators(file)));
        }
        QCOMPARE(bytes(file), before);
        // Catches a journal created under its own name or through the dangling link. It has to run
        // here, before the guard removes any such file.
        QVERIFY(!QFile::exists(database + QStringLiteral("-journal")));
        // The four ward rows can still be read through the open connection, so the database works
        // as well as having the same bytes.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt(), 4);
    }
};

// The view under test is a widget and needs a full application object, which this macro creates;
// the guiless variant would not do.
QTEST_MAIN(TestEngine)
#include "test_engine.moc"
