// The surgical memorandum: the hand-over from the index, its own columns
// saved and reloaded, the delivery tab of caesarean procedures, the printed
// form chosen by the procedure, the sponge count sheet of the hospital that
// keeps one (saved with the record, or not at all), and the surgeons' check
// it shares with the standard record.
#include "operationrecord/frmChart.h"
#include "operationrecord/frmPatientIndex.h"
#include "operationrecord/frmSurgicalMemo.h"
#include "hospitaldb/demo/democlient.h"
#include "operationrecord/or_fixture.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "support/press.h"
#include "support/testowner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace orfixture;
using chartfixture::signAs;

namespace {

// The index with the posted appendectomy (or another procedure) picked.
void pickInIndex(const QString& procID = QStringLiteral("OR004"), const QString& procName = QStringLiteral("APPENDECTOMY"))
{
    frmPatientIndex& index = form<frmPatientIndex>();
    index.Load();
    index.txttoSMProcID->setText(procID);
    index.txttoSMProcName->setText(procName);
    index.txttoSMRefnum->setText(QStringLiteral("OR7001"));
}

// A new record of the hospital that keeps a sponge count sheet, opened
// from the index.
frmSurgicalMemo& openSpongeSheet()
{
    hospital(QStringLiteral("NUBEK"));
    pickInIndex();
    return openMemo(QStringLiteral("0"));
}

void save(frmSurgicalMemo& m, MessageScript& ms)
{
    signAs(ms, QStringLiteral("NURSE01"));
    ms.expect(kSaved, vbOK);
    m.cmdOption(0)->click();
}

QVariant column(const QString& name)
{
    return db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbOrMasterFile").arg(name));
}

// Types into the sheet's box where it stands and confirms with Enter, as a
// nurse goes along a row.
void enterSponge(frmSurgicalMemo& m, const QString& text)
{
    QLineEdit* box = m.txtEntrySponge;
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Where the sheet's current cell is, as "row,col".
QString spongeCell(const frmSurgicalMemo& m)
{
    return QStringLiteral("%1,%2").arg(m.grdSponges->Row()).arg(m.grdSponges->Col());
}

// Types a row from its first column: sponge, initial count, the first
// count's table and floor, the second count's table and floor.
void typeSpongeRow(frmSurgicalMemo& m, int row, const QStringList& cells)
{
    QCOMPARE(spongeCell(m), QStringLiteral("%1,1").arg(row));
    for (const QString& cell : cells)
        enterSponge(m, cell);
}

// Every cell of the sheet, row by row.
QStringList spongeSheet(const frmSurgicalMemo& m)
{
    QStringList rows;
    for (int r = 1; r < m.grdSponges->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << m.grdSponges->TextMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The memorandum on screen, active, with the tab that holds the sheet (and
// every tab around it) in front.
void showSpongeSheet(frmSurgicalMemo& m)
{
    QWidget* w = m.window();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    for (QWidget* p = m.Frame16; p && p->parentWidget(); p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(p);
    QCoreApplication::processEvents();
    QVERIFY(m.Frame16->isVisible());
}

// The centre of a cell of the sheet, in the grid's page.
QPoint cellCentre(const frmSurgicalMemo& m, int row, int col)
{
    return m.grdSponges->cellRect(row, col).center();
}

// The hospital as the demo sets it up for `client`, with its operating
// room's switches (the specimen shown, the operative diagnosis required,
// signatures, the anesthesia's end, ...), the memorandum turned on.
void demoHospital(const QString& client)
{
    db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
    db().execute(QStringLiteral("DELETE FROM STATION..tbNursing_Settings"));
    hospitaldb::loadDemoSettings(testdb::owner(), client);
    testdb::makeTodayOrdinary();
    gSettings->LoadParameters();
}

} // namespace

class TestMemo : public QObject {
    Q_OBJECT
    std::unique_ptr<MessageScript> guard;

private slots:
    void init()
    {
        guard = std::make_unique<MessageScript>();
        hospitalWithPatient();
        setting(QStringLiteral("EnableSurgicalMemoForm"));
        gSettings->LoadParameters();
    }
    void cleanup()
    {
        Forms::destroyAll();
        guard.reset();
    }

    // The index opens the memorandum for a listed procedure, which takes its
    // procedure from the index's hand-over.
    void indexOpensMemorandum()
    {
        frmPatientIndex& index = form<frmPatientIndex>();
        index.Load();
        index.txtHospNum->setText(kHospNum);
        bool cancel = false;
        index.txtHospNum_Validate(cancel);
        MessageScript ms;
        ms.expectModal([](QDialog* dlg) {
            frmSurgicalMemo& m = form<frmSurgicalMemo>();
            [&] {
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Surgical Procedures Entry"));
                QCOMPARE(m.txtOPerformed->text(), QStringLiteral("OR004"));
                QCOMPARE(m.lblInfo(9)->text(), QStringLiteral("APPENDECTOMY"));
                QVERIFY(!m.SSTab1->isTabVisible(8));
            }();
            return 0;
        });
        index.grdAdmissionList->setRow(1);
        index.grdAdmissionList_DblClick();
        ms.verifyDone();
    }

    // For one client the date and time captions name the operation's and
    // the anesthesia's start and end, each beside the picker it stands for.
    void clientCaptionsStandBesideTheirPickers()
    {
        hospital(QStringLiteral("NUBEK"));
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        auto* grid = qobject_cast<QGridLayout*>(m.Frame6->layout());
        QVERIFY(grid);
        const auto besides = [grid](QWidget* label, QWidget* picker) {
            int lr, lc, pr, pc, rs, cs;
            grid->getItemPosition(grid->indexOf(label), &lr, &lc, &rs, &cs);
            grid->getItemPosition(grid->indexOf(picker), &pr, &pc, &rs, &cs);
            return lr == pr && pc == lc + 1;
        };
        const std::tuple<int, const char*, QWidget*> expected[] = {
            {10, "Op.Date Start:", m.dtpCutDate},
            {1, "Op.Time Start:", m.dtpCuttingTime},
            {11, "Op.Date End:", m.dtpCloseDate},
            {2, "Op.Time End:", m.dtpClosingTime},
            {9, "Anes.Date Start:", m.dtpAnesDate},
            {3, "Anes.Time Start:", m.dtpAnesTime},
            {12, "Anes.Date End:", m.dtpAnesDoneDate},
            {8, "Anes.Time End:", m.dtpAnesDone},
        };
        for (const auto& [index, caption, picker] : expected) {
            QCOMPARE(m.lblOperation(index)->text(), QString::fromLatin1(caption));
            QVERIFY2(besides(m.lblOperation(index), picker), caption);
        }
    }

    // The memorandum asks its own question of the procedure: a delivery-room
    // item is a procedure here, though the standard record takes only the
    // operating room's.
    void procedureOfEitherRoom_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("saved");
        QTest::newRow("operating room") << "OR004" << true;
        QTest::newRow("delivery room") << "DR001" << true;
        QTest::newRow("unknown") << "OR999" << false;
    }
    void procedureOfEitherRoom()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, saved);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID) "
                                    "VALUES ('DR001', 'NORMAL SPONTANEOUS DELIVERY', 'DR', 'PRC')"));
        pickInIndex(procedure, QStringLiteral("X"));
        MessageScript ms;
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        fillMemo(m);
        if (saved) {
            save(m, ms);
        } else {
            ms.expect(QStringLiteral("Please provide operation procedure.")).withTitle(QStringLiteral("Notification"));
            m.cmdOption(0)->click();
        }
        ms.verifyDone();
        QCOMPARE(recordCount(), saved ? 1 : 0);
    }

    // The memorandum's own columns are written and read back.
    void saveAndReload()
    {
        pickInIndex();
        MessageScript ms;
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        fillMemo(m);
        m.txtSponge4Initial->setText(QStringLiteral("10"));
        m.txtSponge4Final->setText(QStringLiteral("10"));
        m.txtVSHR->setText(QStringLiteral("88"));
        m.txtVSBP->setText(QStringLiteral("120/80"));
        m.txtGravida->setText(QStringLiteral("2"));
        m.optP1(0)->setChecked(true);
        m.optEpNone->setChecked(true);
        m.txtFluids->setText(QStringLiteral("1000 ML"));
        m.txtAnestheticAgent->setText(QStringLiteral("BUPIVACAINE"));
        m.txtEntry(7)->setPlainText(QString(2100, QLatin1Char('t')));
        QCOMPARE(m.txtEntry(7)->toPlainText().size(), 2000);
        save(m, ms);
        ms.verifyDone();
        QCOMPARE(recordCount(), 1);
        QCOMPARE(column(QStringLiteral("REFNUM")).toString(), QStringLiteral("OR7001"));
        QCOMPARE(column(QStringLiteral("Sponge4")).toString(), QStringLiteral("10"));
        QCOMPARE(column(QStringLiteral("PreOPBP")).toString(), QStringLiteral("120/80"));
        QCOMPARE(column(QStringLiteral("PresentationCBF")).toString(), QStringLiteral("C"));
        QCOMPARE(column(QStringLiteral("Episiotomy")).toString(), QStringLiteral("N"));
        QCOMPARE(column(QStringLiteral("EpisiotomyDegree")).toString(), QString());
        const QString number = form<frmSurgicalMemo>().RecordNum;
        m.Unload();

        frmSurgicalMemo& again = openMemo(number);
        QCOMPARE(again.txtSponge4Initial->text(), QStringLiteral("10"));
        QCOMPARE(again.txtVSHR->text(), QStringLiteral("88"));
        QCOMPARE(again.txtVSBP->text(), QStringLiteral("120/80"));
        QCOMPARE(again.txtPreop(0)->text(), QStringLiteral("120/80"));
        QCOMPARE(again.txtGravida->text(), QStringLiteral("2"));
        QVERIFY(again.optP1(0)->isChecked());
        QVERIFY(again.optEpNone->isChecked());
        QCOMPARE(again.txtFluids->text(), QStringLiteral("1000 ML"));
        QCOMPARE(again.txtAnestheticAgent->text(), QStringLiteral("BUPIVACAINE"));
        QCOMPARE(again.cboORRoom->currentText(), QStringLiteral("OR-2"));
    }

    // A stored memorandum, opened and saved without a change, keeps every
    // column: moments kept in the time columns only and past midnight, the
    // placenta's time on another day than the operation's, an empty
    // menarche date; its empty date columns take the days it shows. (The unit is the relative value scale's for the code,
    // as the code's look-up shows it.)
    void storedRecordSavedUnchanged()
    {
        pickInIndex();
        MessageScript ms;
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        fillMemo(m);
        save(m, ms);
        ms.verifyDone();
        const QString number = form<frmSurgicalMemo>().RecordNum;
        m.Unload();
        const QDate today = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
        const QDateTime y(today.addDays(-1), QTime(21, 0));
        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET OperationDate = ?, PatientIn = ?, AnesthesiaTime = ?, "
                                    "OperationTime1 = ?, OperationTime2 = ?, OperationTime3 = ?, PatientOut = ?, OperationDateEnd = NULL, "
                                    "AnesthesiaDate = NULL, CuttingDate = NULL, ClosingDate = NULL, Menarche = NULL, LMP = ?, "
                                    "PlacentaOut = ?, TimeOfInduction = ?, Unit = '80' WHERE OperatingNum = ?"),
                     {y, y, y.addSecs(900), y.addSecs(1800), y.addSecs(12600), y, y.addSecs(14400),
                      QDateTime(QDate(2025, 11, 1), QTime(0, 0)), y.addSecs(11400), y.addSecs(1200), number.toLongLong()});
        // The empty date columns take the days the memorandum shows.
        QMap<QString, QString> before = storedRecord(number);
        auto day = [](const QDate& d) { return QDateTime(d, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        before[QStringLiteral("anesthesiadate")] = day(y.date());
        before[QStringLiteral("cuttingdate")] = day(y.date());
        before[QStringLiteral("closingdate")] = day(today);
        before[QStringLiteral("operationdateend")] = day(today);

        frmSurgicalMemo& again = openMemo(number);
        QCOMPARE(again.dtpOp->date(), y.date());
        QCOMPARE(again.dtpCloseDate->date(), today);
        save(again, ms);
        ms.verifyDone();
        const QStringList changed = changedColumns(before, storedRecord(number));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
    }

    // Leaving "Operation Details" shows the delivery tab for a caesarean
    // procedure only.
    void caesareanTab()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbIsCesareanPRC (PrcID) VALUES ('OR006')"));
        pickInIndex(QStringLiteral("OR006"), QStringLiteral("LOW TRANSVERSE CESAREAN SECTION"));
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        m.SSTab2->setCurrentIndex(1);
        QVERIFY(m.SSTab1->isTabVisible(6));
        m.SSTab2->setCurrentIndex(0);
        m.txtOPerformed->setText(QStringLiteral("OR004"));
        m.SSTab2->setCurrentIndex(1);
        QVERIFY(!m.SSTab1->isTabVisible(6));
    }

    // A post-partum procedure prints the post-partum form, any other the memorandum.
    void printsByProcedure_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("audit");
        QTest::newRow("post-partum") << "OR006"
                                     << "POST PARTUM FORM"
                                     << "PRINT POST PARTUM FORM";
        QTest::newRow("other") << "OR004"
                               << "SURGICAL MEMORANDUM"
                               << "PRINT SURGICAL MEMORANDUM";
    }
    void printsByProcedure()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, title);
        QFETCH(QString, audit);
        db().execute(QStringLiteral("INSERT INTO STATION..tbIsForPostPartum (PrcID) VALUES ('OR006')"));
        pickInIndex(procedure, QStringLiteral("X"));
        MessageScript ms;
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        fillMemo(m);
        m.txtGravida->setText(QStringLiteral("3"));
        save(m, ms);
        Printed printed;
        expectViewer(ms, printed);
        m.cmdOption(2)->click();
        ms.verifyDone();
        QVERIFY2(printed.text.contains(title), qPrintable(printed.text));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs WHERE Remarks LIKE 'PRINT%'")).toString(), audit);
        if (procedure == QLatin1String("OR006"))
            QVERIFY2(printed.text.contains(QStringLiteral("G: 3")), qPrintable(printed.text));
    }

    // The sponge count sheet: typed with Enter through the row, totals worked
    // out, a numbered row added when one is complete; saved with the record
    // and shown again when it is reopened.
    void spongeSheetSavedWithRecord()
    {
        MessageScript ms;
        frmSurgicalMemo& m = openSpongeSheet();
        QCOMPARE(m.window()->windowTitle(), QStringLiteral("Operating Room Record"));
        QVERIFY(!m.Frame16->isHidden());
        QVERIFY(m.Frame15->isHidden());
        fillMemo(m);
        typeSpongeRow(m, 1, {QStringLiteral("4x4"), QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("3")});
        FlexGrid* g = m.grdSponges;
        QCOMPARE(g->TextMatrix(1, frmSurgicalMemo::spSponge), QStringLiteral("4X4"));
        QCOMPARE(g->TextMatrix(1, frmSurgicalMemo::spFirstTotal), QStringLiteral("10"));
        QCOMPARE(g->TextMatrix(1, frmSurgicalMemo::spSecondTotal), QStringLiteral("10"));
        QCOMPARE(g->Rows(), 3);
        typeSpongeRow(m, 2, {QStringLiteral("peanuts"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("1")});
        QCOMPARE(g->TextMatrix(1, frmSurgicalMemo::spEntry), QStringLiteral("1"));
        QCOMPARE(g->TextMatrix(2, frmSurgicalMemo::spEntry), QStringLiteral("2"));
        m.txtCounterStaff(0)->setText(QStringLiteral("RAMOS"));
        save(m, ms);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORSpongeCount WHERE OperatingNum = ?"), {form<frmSurgicalMemo>().RecordNum}).toInt(), 2);
        // The counts of this hospital stay out of the record's own columns.
        QVERIFY(column(QStringLiteral("Sponge4")).isNull());
        const QString number = form<frmSurgicalMemo>().RecordNum;
        m.Unload();

        frmSurgicalMemo& again = openMemo(number);
        FlexGrid* h = again.grdSponges;
        QCOMPARE(h->TextMatrix(2, frmSurgicalMemo::spSponge), QStringLiteral("PEANUTS"));
        QCOMPARE(h->TextMatrix(2, frmSurgicalMemo::spSecondTotal), QStringLiteral("5"));
        // Confirming the last complete row adds one numbered after the record's highest.
        showSpongeSheet(again);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, cellCentre(again, 2, frmSurgicalMemo::spSecondFloor));
        enterSponge(again, QStringLiteral("1"));
        QCOMPARE(h->Rows(), 4);
        QCOMPARE(h->TextMatrix(3, frmSurgicalMemo::spEntry), QStringLiteral("3"));
        typeSpongeRow(again, 3, {QStringLiteral("8x8"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0")});
        QStringList row3;
        for (int c = 0; c < 9; ++c)
            row3 << h->TextMatrix(3, c);
        QCOMPARE(row3.join(QLatin1Char('|')), QStringLiteral("3|8X8|2|2|0|2|2|0|2"));
        save(again, ms);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORSpongeCount WHERE OperatingNum = ?"), {number}).toInt(), 3);
    }

    // Only Enter moves the sheet's box: along the row, past the first total,
    // to the next row once one is complete. The arrows and the page keys stay
    // in the box, a count takes digits only and waits for one before the
    // row goes on, and a sheet that opened empty takes no clicks.
    void spongeSheetKeys()
    {
        MessageScript ms;
        frmSurgicalMemo& m = openSpongeSheet();
        showSpongeSheet(m);
        QLineEdit* box = m.txtEntrySponge;
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(spongeCell(m), QStringLiteral("1,1"));
        enterSponge(m, QStringLiteral("4x4"));
        QCOMPARE(spongeCell(m), QStringLiteral("1,2"));
        QTest::keyClicks(box, QStringLiteral("1"));
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp}) {
            QTest::keyClick(box, key);
            QCOMPARE(spongeCell(m), QStringLiteral("1,2"));
            QCOMPARE(box->text(), QStringLiteral("1"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        }
        QTest::keyClicks(box, QStringLiteral("x0"));
        QCOMPARE(box->text(), QStringLiteral("10"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(spongeCell(m), QStringLiteral("1,3"));
        // Clicks on a sheet that opened empty move nothing.
        QTest::mouseClick(m.grdSponges->viewport(), Qt::LeftButton, {}, cellCentre(m, 1, frmSurgicalMemo::spSecondTable));
        QCOMPARE(spongeCell(m), QStringLiteral("1,3"));
        QCOMPARE(box->geometry(), m.grdSponges->cellRect(1, frmSurgicalMemo::spFirstTable));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        // A count that makes a total waits for its number.
        enterSponge(m, QString());
        QCOMPARE(spongeCell(m), QStringLiteral("1,3"));
        enterSponge(m, QStringLiteral("6"));
        enterSponge(m, QStringLiteral("4"));
        QCOMPARE(m.grdSponges->TextMatrix(1, frmSurgicalMemo::spFirstTotal), QStringLiteral("10"));
        QCOMPARE(spongeCell(m), QStringLiteral("1,6"));
        enterSponge(m, QStringLiteral("7"));
        QCOMPARE(m.grdSponges->Rows(), 2);
        enterSponge(m, QStringLiteral("3"));
        QCOMPARE(spongeSheet(m), (QStringList{QStringLiteral("1|4X4|10|6|4|10|7|3|10"), QStringLiteral("2||||||||")}));
        QCOMPARE(spongeCell(m), QStringLiteral("2,1"));
        QCOMPARE(box->geometry(), m.grdSponges->cellRect(2, frmSurgicalMemo::spSponge));
        QCOMPARE(box->text(), QString());
        ms.verifyDone();
    }

    // The staff boxes take their names while a row is being entered, and the
    // row waits where it was. Reopened, the sheet shows who counted; a click
    // puts the box over the clicked cell with its text (what was typed and
    // not confirmed is dropped, nothing is written), and saving the sheet
    // again unchanged keeps who counted.
    void spongeSheetCountersAndClicks()
    {
        MessageScript ms;
        frmSurgicalMemo& m = openSpongeSheet();
        showSpongeSheet(m);
        fillMemo(m);
        QTest::mouseClick(m.txtEntrySponge, Qt::LeftButton);
        typeSpongeRow(m, 1, {QStringLiteral("4x4"), QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("3")});
        enterSponge(m, QStringLiteral("peanuts"));
        enterSponge(m, QStringLiteral("5"));
        QTest::keyClicks(m.txtEntrySponge, QStringLiteral("5"));
        const QString names[] = {QStringLiteral("Santos"), QStringLiteral("Ramos")};
        for (int s = 0; s < 2; ++s) {
            QTest::mouseClick(m.txtCounterStaff(s), Qt::LeftButton);
            QTest::keyClicks(m.txtCounterStaff(s), names[s]);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m.txtCounterStaff(s)));
            QCOMPARE(m.txtCounterStaff(s)->text(), names[s]);
        }
        QCOMPARE(spongeCell(m), QStringLiteral("2,3"));
        QTest::mouseClick(m.txtEntrySponge, Qt::LeftButton);
        QTest::keyClick(m.txtEntrySponge, Qt::Key_Return);
        for (const char* count : {"0", "4", "1"})
            enterSponge(m, QString::fromLatin1(count));
        QCOMPARE(spongeCell(m), QStringLiteral("3,1"));
        save(m, ms);
        ms.verifyDone();
        const QString number = form<frmSurgicalMemo>().RecordNum;
        m.Unload();

        frmSurgicalMemo& again = openMemo(number);
        for (int s = 0; s < 2; ++s)
            QCOMPARE(again.txtCounterStaff(s)->text(), names[s]);
        showSpongeSheet(again);
        FlexGrid* g = again.grdSponges;
        const QStringList before = spongeSheet(again);
        QCOMPARE(before, (QStringList{QStringLiteral("1|4X4|10|6|4|10|7|3|10"), QStringLiteral("2|PEANUTS|5|5|0|5|4|1|5")}));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(again, 2, frmSurgicalMemo::spSecondTable));
        QCOMPARE(spongeCell(again), QStringLiteral("2,6"));
        QCOMPARE(again.txtEntrySponge->text(), QStringLiteral("4"));
        QCOMPARE(again.txtEntrySponge->geometry(), g->cellRect(2, frmSurgicalMemo::spSecondTable));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(again.txtEntrySponge.data()));
        QTest::keyClicks(again.txtEntrySponge, QStringLiteral("9"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(again, 1, frmSurgicalMemo::spFirstTable));
        QCOMPARE(spongeCell(again), QStringLiteral("1,3"));
        QCOMPARE(again.txtEntrySponge->text(), QStringLiteral("6"));
        QCOMPARE(spongeSheet(again), before);
        save(again, ms);
        ms.verifyDone();
        QStringList stored;
        RecordSet rs = db().open(QStringLiteral("SELECT Sponge, CounterStaff1, CounterStaff2 FROM STATION..tbORSpongeCount "
                                                "WHERE OperatingNum = ? ORDER BY EntryNum"),
                                 {number.toLongLong()});
        for (; !rs.Eof(); rs.MoveNext())
            stored << QStringLiteral("%1|%2|%3").arg(rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString());
        QCOMPARE(stored, (QStringList{QStringLiteral("4X4|Santos|Ramos"), QStringLiteral("PEANUTS|Santos|Ramos")}));

        // A count corrected on a complete row makes its total again.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(again, 1, frmSurgicalMemo::spFirstTable));
        enterSponge(again, QStringLiteral("7"));
        QCOMPARE(spongeSheet(again).first(), QStringLiteral("1|4X4|10|7|4|11|7|3|10"));
        QCOMPARE(spongeCell(again), QStringLiteral("2,1"));
    }

    // Each heading of the sponge sheet stands over the columns it names and
    // each staff box under its own count, also after a column is widened.
    void spongeSheetHeadingsStandOverTheirColumns()
    {
        MessageScript ms;
        frmSurgicalMemo& m = openSpongeSheet();
        showSpongeSheet(m);
        QWidget* w = m.window();
        FlexGrid* g = m.grdSponges;

        // The left and right edges of columns first..last, in the window.
        const auto columns = [&](int first, int last) {
            const int left = g->viewport()->mapTo(w, QPoint(g->columnViewportPosition(first), 0)).x();
            const int right = g->viewport()->mapTo(w, QPoint(g->columnViewportPosition(last) + g->columnWidth(last), 0)).x();
            return std::pair{left, right};
        };
        const auto edges = [&](QWidget* x) {
            const int left = x->mapTo(w, QPoint(0, 0)).x();
            return std::pair{left, left + x->width()};
        };
        const auto label = [&](const QString& text) -> QLabel* {
            for (QLabel* l : m.Frame16->findChildren<QLabel*>())
                if (l->text() == text)
                    return l;
            return nullptr;
        };
        const struct {
            const char* heading;
            int first;
            int last;
        } spans[] = {{"SPONGE", frmSurgicalMemo::spSponge, frmSurgicalMemo::spSponge},
                     {"INITIAL COUNT", frmSurgicalMemo::spInitial, frmSurgicalMemo::spInitial},
                     {"FIRST COUNT", frmSurgicalMemo::spFirstTable, frmSurgicalMemo::spFirstTotal},
                     {"SECOND COUNT", frmSurgicalMemo::spSecondTable, frmSurgicalMemo::spSecondTotal}};
        for (int widened : {0, 1}) {
            if (widened) {
                g->setColWidth(frmSurgicalMemo::spSponge, 2400);
                QCoreApplication::processEvents();
            }
            for (const auto& s : spans) {
                QLabel* l = label(QString::fromLatin1(s.heading));
                QVERIFY2(l && l->isVisible(), s.heading);
                QVERIFY2(l->width() >= l->sizeHint().width(), s.heading); // the whole heading shows
                QCOMPARE(edges(l), columns(s.first, s.last));
                QVERIFY2(l->mapTo(w, QPoint(0, l->height())).y() <= g->mapTo(w, QPoint(0, 0)).y(), s.heading);
            }
            QCOMPARE(edges(m.txtCounterStaff(0)), columns(frmSurgicalMemo::spFirstTable, frmSurgicalMemo::spFirstTotal));
            QCOMPARE(edges(m.txtCounterStaff(1)), columns(frmSurgicalMemo::spSecondTable, frmSurgicalMemo::spSecondTotal));
            for (int s = 0; s < 2; ++s)
                QVERIFY(m.txtCounterStaff(s)->mapTo(w, QPoint(0, 0)).y() >= g->mapTo(w, QPoint(0, g->height())).y());
        }
        ms.verifyDone();
    }

    // A counted sponge without its initial count is refused before anything
    // is written; a failing sheet rolls the whole record back.
    void spongeSheetRefusalAndFailure()
    {
        MessageScript ms;
        frmSurgicalMemo& m = openSpongeSheet();
        fillMemo(m);
        typeSpongeRow(m, 1, {QStringLiteral("4x4"), QString(), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("3")});
        ms.expect(QStringLiteral("Please enter the initial count of 4X4."), vbOK);
        m.cmdOption(0)->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);

        m.grdSponges->setTextMatrix(1, frmSurgicalMemo::spInitial, QStringLiteral("10"));
        chartfixture::FailingProcedure failing(QStringLiteral("STATION..sp_OR_SaveSpongeCount"), QStringLiteral("sheet lost"));
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("sheet lost"), vbOK);
        m.cmdOption(0)->click();
        ms.verifyDone();
        QCOMPARE(recordCount(), 0);
        QCOMPARE(form<frmSurgicalMemo>().RecordNum, QStringLiteral("0"));
        QCOMPARE(m.grdSponges->TextMatrix(1, frmSurgicalMemo::spSponge), QStringLiteral("4X4"));
    }

    // The memorandum as the demo hospital keeps it, for the hospital that
    // keeps a sponge count sheet and for one that keeps the count table:
    // filled and saved through the window (the specimen's moments checked
    // only where the window shows them), the sutures kept and shown again,
    // and the printed paper carrying the whole team with their roles, the
    // remarks and the counts the record holds, under its record number.
    void demoMemorandumSavedAndPrintedWhole_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("notPrinted");
        const QStringList whole{"Surgeon | ALVAREZ, RAMON", "1st assistant surgeon | BAUTISTA, JOSE", "Anesthesiologist | SANTOS, LIZA",
                                "Scrub nurse 1 | RAMOS, JOSEFINA CRUZ", "Circulating nurse 1 | SANTOS, MARIA LUNA",
                                "Other circulating nurses | NURSE ANA", "PATIENT TRANSFERRED TO RR, STABLE",
                                "2-0 CHROMIC, 3-0 NYLON", "Assistant surgeon: DOC02"};
        QTest::newRow("sponge count sheet, specimen moments hidden")
            << "NUBEK"
            << (whole + QStringList{"Sponge count sheet", "4X4 | 10 | 6 | 4 | 10 | 7 | 3 | 10", "PEANUTS | 5 | 5 | 0 | 5 | 4 | 1 | 5", "First count by: SANTOS | Second count by: RAMOS"})
            << QStringList{"Counts", "In: ", "Instruments"};
        QTest::newRow("count table, specimen moments shown")
            << QString::fromLatin1(hospitaldb::kDemoDefaultClient)
            << (whole + QStringList{"Sponge 4x4 | 10 | 10", "Instruments | 20 | 20", "09:00 AM | Out: ", "APPENDIX"})
            << QStringList{"Sponge count sheet", "count by"};
    }
    void demoMemorandumSavedAndPrintedWhole()
    {
        QFETCH(QString, client);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);
        const bool sheet = client == QLatin1String("NUBEK");
        demoHospital(client);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D002', 'BAUTISTA', 'JOSE')"));
        pickInIndex();
        MessageScript ms;
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        QWidget* w = m.window();
        QCOMPARE(m.Frame14->isHidden(), sheet);
        QCOMPARE(m.Frame16->isHidden(), !sheet);
        fillMemo(m);
        m.txtSurgeon(1)->setText(QStringLiteral("D002"));
        m.txtCOthers->setText(QStringLiteral("NURSE ANA"));
        m.dtpAnesDone->setTime(QTime(9, 45));
        m.txtEntry(0)->setPlainText(QStringLiteral("ACUTE APPENDICITIS"));
        m.txtEntry(1)->setPlainText(QStringLiteral("PERFORATED APPENDIX"));
        ui::typeInto(w, QStringLiteral("txtRemarks"), QStringLiteral("PATIENT TRANSFERRED TO RR, STABLE"));
        ui::typeInto(w, QStringLiteral("txtSutures"), QStringLiteral("2-0 CHROMIC, 3-0 NYLON"));
        if (sheet) {
            typeSpongeRow(m, 1, {QStringLiteral("4x4"), QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("3")});
            typeSpongeRow(m, 2, {QStringLiteral("peanuts"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("1")});
            m.txtCounterStaff(0)->setText(QStringLiteral("SANTOS"));
            m.txtCounterStaff(1)->setText(QStringLiteral("RAMOS"));
        } else {
            m.txtInstrumentInitial->setText(QStringLiteral("20"));
            m.txtInstrumentFinal->setText(QStringLiteral("20"));
            m.txtSponge4Initial->setText(QStringLiteral("10"));
            m.txtSponge4Final->setText(QStringLiteral("10"));
            // Shown moments in the wrong order are refused, with the box to correct.
            ms.expect(QStringLiteral("Specimen out time must not be the same or earlier than Specimen in Time."),
                      QStringLiteral("Notification"), vbInformation, vbOK);
            ui::press(w, QStringLiteral("cmdOption_0"));
            ms.verifyDone();
            QCOMPARE(recordCount(), 0);
            m.dtpSpecimenIn->setTime(QTime(9, 0));
            m.dtpSpecimenOut->setTime(QTime(9, 5));
            m.txtEntry(10)->setPlainText(QStringLiteral("APPENDIX"));
        }
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kSaved, QStringLiteral("Notification"), vbInformation, vbOK);
        ui::press(w, QStringLiteral("cmdOption_0"));
        ms.verifyDone();
        QCOMPARE(recordCount(), 1);
        const QString number = form<frmSurgicalMemo>().RecordNum;
        QCOMPARE(column(QStringLiteral("SuturesText")).toString(), QStringLiteral("2-0 CHROMIC, 3-0 NYLON"));
        // Moments the window never showed are not stored as anyone's entry.
        QCOMPARE(column(QStringLiteral("SpecimenInTime")).isNull(), sheet);
        m.Unload();

        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET SurgeonSignID = 'DOC01', ASurgeonSignID = 'DOC02', "
                                    "AnestSignID = 'DOC04', CNurseSignID = 'NURSE01', SNurseSignID = 'NURSE02'"));
        frmSurgicalMemo& again = openMemo(number);
        QCOMPARE(again.txtSutures->toPlainText(), QStringLiteral("2-0 CHROMIC, 3-0 NYLON"));
        Printed paper;
        expectViewer(ms, paper);
        ui::press(again.window(), QStringLiteral("cmdOption_2"));
        ms.verifyDone();
        QCOMPARE(paper.title, QStringLiteral("SURGICAL MEMORANDUM"));
        const QString& text = paper.text;
        for (const QString& line : std::as_const(printed))
            QVERIFY2(text.contains(line), qPrintable(QStringLiteral("missing \"%1\"\n%2").arg(line, text)));
        for (const QString& line : std::as_const(notPrinted))
            QVERIFY2(!text.contains(line), qPrintable(QStringLiteral("printed \"%1\"\n%2").arg(line, text)));
        // The record's number stands with its caption, never alone above the patient.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY2(!lines.contains(number), qPrintable(text));
        QVERIFY2(lines.contains(QStringLiteral("Record no. %1").arg(number)), qPrintable(text));
    }

    // The case number is required when case numbers are in use, and comes back.
    void caseNumber()
    {
        setting(QStringLiteral("OREnableCaseNumberEntry"));
        pickInIndex();
        MessageScript ms;
        frmSurgicalMemo& m = openMemo(QStringLiteral("0"));
        fillMemo(m);
        ms.expect(QStringLiteral("Please enter Case Number."), vbOK);
        m.cmdOption(0)->click();
        ms.verifyDone();
        m.txtCaseNo->setText(QStringLiteral("C-2024-001"));
        save(m, ms);
        ms.verifyDone();
        const QString number = form<frmSurgicalMemo>().RecordNum;
        m.Unload();
        QCOMPARE(openMemo(number).txtCaseNo->text(), QStringLiteral("C-2024-001"));
    }

    // The surgeons, in the memorandum and the standard record alike: one
    // doctor's code among the three surgeon boxes is enough to save, and the
    // other boxes are stored as typed; without a known code the save is
    // refused and the first filled box takes the focus.
    void oneDoctorAmongTheSurgeonsIsEnough_data()
    {
        QTest::addColumn<bool>("memorandum");
        QTest::addColumn<QStringList>("surgeons"); // typed into boxes 0, 1, 2
        QTest::addColumn<QString>("refusedAt"); // the box named; "" when saved
        for (const bool memo : {false, true}) {
            const char* window = memo ? "memorandum" : "record";
            QTest::addRow("%s: a doctor in the third box after an unknown code", window)
                << memo << QStringList{"NOBODY", "", "D001"} << "";
            QTest::addRow("%s: an unknown code after the doctor", window) << memo << QStringList{"D001", "ZZ9", ""} << "";
            QTest::addRow("%s: unknown codes only", window) << memo << QStringList{"", "NOBODY", "ZZ9"} << "txtSurgeon_1";
            QTest::addRow("%s: no surgeon", window) << memo << QStringList{"", "", ""} << "txtSurgeon_0";
        }
    }
    void oneDoctorAmongTheSurgeonsIsEnough()
    {
        QFETCH(bool, memorandum);
        QFETCH(QStringList, surgeons);
        QFETCH(QString, refusedAt);
        ORRecordForm* record = nullptr;
        if (memorandum) {
            record = &openMemo(QStringLiteral("0"));
        } else {
            record = &form<frmChart>();
            record->RecordNum = QStringLiteral("0");
            record->HospNum = kHospNum;
            record->IdNum = kIdNum;
            record->Load();
        }
        QWidget* w = record->window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        fillMemo(*record);
        record->txtOPerformed->setText(QStringLiteral("OR004"));
        for (int i = 0; i < 3; ++i)
            ui::typeInto(w, QStringLiteral("txtSurgeon_%1").arg(i), surgeons.at(i));
        MessageScript ms;
        if (refusedAt.isEmpty()) {
            signAs(ms, QStringLiteral("NURSE01"));
            ms.expect(kSaved, vbOK);
        } else {
            ms.expect(QStringLiteral("Please provide the surgeons."), QStringLiteral("Notification"), vbCritical, vbOK);
        }
        ui::press(w, QStringLiteral("cmdOption_0"));
        ms.verifyDone();
        QCOMPARE(recordCount(), refusedAt.isEmpty() ? 1 : 0);
        if (!refusedAt.isEmpty()) {
            QCOMPARE(w->focusWidget(), w->findChild<QWidget*>(refusedAt));
            return;
        }
        for (int i = 0; i < 3; ++i)
            QCOMPARE(db().scalar(QStringLiteral("SELECT SurgeonID%1 FROM STATION..tbOrMasterFile").arg(i + 1)).toString(),
                     surgeons.at(i));
    }
};

QTEST_MAIN(TestMemo)
#include "test_memo.moc"
