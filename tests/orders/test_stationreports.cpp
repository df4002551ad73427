// The station reports of the chart's report list: a double-click on a row
// runs its report type (with its date prompt or its right check where it has
// one) and shows the template, which runs on the hospital database; a type
// the list does not handle runs nothing.
#include "orders/orders_fixture.h"

#include "orders/pgRequestStatus.h"
#include "platform/ui/flexgrid.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "support/testdb.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QtTest>

using namespace ordersfixture;

// Seeds a chart session with thirteen report types and one request line, then drives the report
// grid as a user would. A test opens the chart, scripts the dialogs it expects and lets run()
// double-click the row of a type. The outcome is read from the shared gReport, which init()
// empties, so a report found afterwards was made by the test itself. open() has to come before
// run(), which reaches the grid through m_chart. The picture test runs no report and compares
// pixels instead.
class TestStationReports : public QObject {
    Q_OBJECT

    ChartSession m_session;
    // Null until open() sets it and not owned here. cleanup() does not clear it, so a test calls
    // open() before it touches the grid.
    frmFinal* m_chart = nullptr;

    void open() { m_chart = &m_session.open(); }
    // Searches column 1 below the header row. QFAIL leaves only this function, so after an
    // unlisted type the caller still goes on to its own checks.
    void run(const QString& type)
    {
        FlexGrid& g = *m_chart->Orders->status->mshflexReports;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == type) {
                // DblClick carries no row number, so the row has to be made current before the
                // signal is emitted.
                g.setRow(r);
                emit g.DblClick();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("report type %1 is not listed").arg(type)));
    }

private slots:

    void init()
    {
        m_session.setUp();
        // Type 17 is listed so that a row without a handler can be double-clicked.
        const char* const types[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "14", "16", "17"};
        for (const char* t : types)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurse_ReportList (ReportType, ReportName, RecordStatus) VALUES (?, ?, 1)"),
                         {QString::fromLatin1(t), QStringLiteral("Report %1").arg(QString::fromLatin1(t))});
        // Types 3 and 6 are expected to print this CHEST PA line. Both dates come from the
        // server's current time, so the line does not age out of a report's date range.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, Description, "
                                    "StationID, RequestDate, RecordStatus, ProcessDate) "
                                    "VALUES ('R1', 'H1', 'A1', 'XR', '201', 'CHEST PA', 'OR', GETDATE(), 'X', GETDATE())"));
        Get_ServerDate();
        // A report left by an earlier data row would satisfy reports() and break the check for no
        // report.
        gReport.reset();
    }
    void cleanup() { m_session.tearDown(); }

    void reports_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("dates"); // the date dialog asks first
        QTest::addColumn<QString>("shows"); // a line of the report
        QTest::newRow("diet list") << "0" << false << "DIET LIST";
        QTest::newRow("census") << "1" << false << "SANTOS, ANA";
        QTest::newRow("discharged") << "2" << false << "DISCHARGED LIST";
        QTest::newRow("requests of the station") << "3" << true << "CHEST PA";
        QTest::newRow("posted medicines") << "4" << false << "POSTED MEDICINES";
        QTest::newRow("posted supplies") << "5" << false << "POSTED SUPPLIES";
        QTest::newRow("processed requests of the patient") << "6" << false << "CHEST PA";
        QTest::newRow("discharge notices") << "7" << false << "PATIENT DISCHARGE NOTICE STATUS";
        QTest::newRow("income, detailed") << "8" << true << "INCOME REPORT (DETAILED)";
        QTest::newRow("income, summary") << "9" << true << "INCOME REPORT (SUMMARY)";
        QTest::newRow("room transfers") << "14" << true << "ROOM TRANSFER (BY DATE)";
        QTest::newRow("patients by doctor") << "16" << false << "VILLA, RAMON";
    }
    void reports()
    {
        QFETCH(QString, type);
        QFETCH(bool, dates);
        QFETCH(QString, shows);
        open();
        QVERIFY(m_chart->Orders->status->mshflexReports->isEnabled());
        MessageScript ms;
        // The dialog is answered inside the double-click, so its script has to be in place before
        // run() is called.
        if (dates)
            ms.expectModal(QStringLiteral("frmReport"), [](QDialog* d) {
                d->findChild<QPushButton*>(QStringLiteral("cmdOption_0"))->click();
                return int(QDialog::Accepted);
            });
        run(type);
        ms.verifyDone();
        // Checked first because toText() is called through this pointer.
        QVERIFY2(gReport, qPrintable(type));
        const QString text = gReport->toText();
        QVERIFY2(text.contains(shows), qPrintable(text));
    }

    void refusedOrUnhandledRunNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("detailed income without right 18") << "8"
                                                          << "Sorry, you don't have access right to view Detailed Income Report.";
        QTest::newRow("summary income without right 21") << "9"
                                                         << "Sorry, you don't have access right to view Summary Income Report.";
        QTest::newRow("a type the list does not handle") << "17"
                                                         << "";
    }
    void refusedOrUnhandledRunNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);
        // The list holds right 1 alone, so both 18 and 21 are missing for the two income reports.
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|"));
        open();
        MessageScript ms;
        // Type 17 has an empty message, so no box is scripted for it and the row has to stay
        // silent.
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        run(type);
        ms.verifyDone();
        QVERIFY(!gReport);
    }

    // Each row carries its picture up to the last one; the third and fourth
    // rows show one picture laid over another, the white of the upper one
    // left out.
    void rowsShowTheirPictures()
    {
        open();
        FlexGrid& g = *m_chart->Orders->status->mshflexReports;
        // One header row plus the thirteen types inserted by init().
        QCOMPARE(g.Rows(), 14);
        QList<QImage> shown;
        for (int r = 1; r < g.Rows(); ++r) {
            const QImage img = picture(g, r);
            // Rows 1 to 9 must have a picture and rows 10 to 13 must have none.
            QCOMPARE(!img.isNull(), r <= 9);
            if (img.isNull())
                continue;
            QCOMPARE(img.size(), QSize(16, 16));
            QVERIFY2(!shown.contains(img), qPrintable(QStringLiteral("row %1 repeats a picture").arg(r)));
            shown << img;
        }
        struct Overlay {
            int row, under, over;
        };
        // Grid row 3 is picture 4 laid over picture 3, and grid row 4 is picture 5 laid over
        // picture 6.
        for (const Overlay o : {Overlay{3, 3, 4}, Overlay{4, 6, 5}}) {
            const QImage img = picture(g, o.row);
            const QImage under = argb(pgRequestStatus::ReportPicture(o.under));
            const QImage over = argb(pgRequestStatus::ReportPicture(o.over));
            int fromUnder = 0, fromOver = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QRgb top = over.pixel(x, y);
                    // Forcing the alpha bits on makes the test for white ignore transparency:
                    // 0x80ffffff becomes 0xffffffff and counts as white. Other half-transparent
                    // pixels match neither branch and are not compared.
                    if (qAlpha(top) == 0 || (top | 0xff000000u) == 0xffffffffu) {
                        QCOMPARE(img.pixel(x, y), under.pixel(x, y));
                        ++fromUnder;
                    } else if (qAlpha(top) == 255) {
                        QCOMPARE(img.pixel(x, y), top);
                        ++fromOver;
                    }
                }
            // Both counts must be above zero, or the loop could pass without having compared one
            // of the two layers.
            QVERIFY(fromUnder > 0 && fromOver > 0);
            QVERIFY(img != under);
        }
    }

private:
    // One common format lets whole images and single pixels be compared with their alpha.
    static QImage argb(const QImage& img) { return img.convertToFormat(QImage::Format_ARGB32); }
    static QImage picture(FlexGrid& g, int row)
    {
        // The model leaves out the fixed rows, so with one header row grid row 1 is model row 0. A
        // cell without an icon gives a null image, which the caller reads as no picture.
        const QVariant icon = g.model()->data(g.model()->index(row - g.FixedRows(), 2), Qt::DecorationRole);
        if (!icon.isValid())
            return QImage();
        return argb(icon.value<QIcon>().pixmap(16, 16).toImage());
    }
};

QTEST_MAIN(TestStationReports)
#include "test_stationreports.moc"
