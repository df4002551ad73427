// The lists behind the main window's alert buttons: every column shows its
// content whole under the procedure's own column names.
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "results/frmRevokedRequests.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QTest>

class TestAlertLists : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        gStationID = QStringLiteral("OR");
    }
    void cleanup() { Forms::destroyAll(); }

    void revokedRequestsShowWholeNamesAndDates()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseRevokedRequests (StationID, RequestNum, IdNum, PatientName,"
                                    " DepartmentID, ItemDesc, Reason, RevokedBy, RevokedDate)"
                                    " VALUES ('OR', 'R-000123', '240301', ?, 'LAB', ?, 'Duplicate request', 'LAB01', ?)"),
                     {QStringLiteral("DELA CRUZ-VILLANUEVA, MARIA JOSEFINA LUNA"),
                      QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET COUNT"), QDateTime(QDate(2026, 12, 31), QTime(23, 59))});
        MessageScript ms;
        auto& f = form<frmRevokedRequests>();
        f.Load();
        FlexGrid* g = f.mshflexList;
        QCOMPARE(g->TextMatrix(0, 3), QStringLiteral("PatientName"));
        QVERIFY(g->isColumnHidden(0));
        for (int c = 1; c < g->Cols(); ++c) {
            const QString text = g->TextMatrix(1, c);
            QVERIFY2(g->isColumnHidden(c) || g->columnWidth(c) >= g->fontMetrics().horizontalAdvance(text),
                     qPrintable(g->TextMatrix(0, c) + QStringLiteral(": ") + text));
        }
        ms.verifyDone();
    }
};

QTEST_MAIN(TestAlertLists)
#include "test_alertlists.moc"
