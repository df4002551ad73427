// The room a request names: the supply, medicine and transcription windows
// take the room the patient is in as they open; another workstation's room
// transfer made meanwhile refuses the save in the order cart's words, with
// nothing posted and the rows kept; the window then takes the new room and
// says so, and its next save, or the window opened again, posts there. On PostgreSQL a transfer under way when the save checks
// the room is waited for and then refuses it, and one made while the save's
// COMMIT is on the wire waits for the save.
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/pharmacyentry.h"
#include "pharmacy_fixture.h"
#include "shared/roomtransferwhile.h"

using namespace pharmacyfixture;
using namespace roomtransferwhile;

namespace {

const QString kMovedTo302 = QStringLiteral("Patient is transfered to room 302  -ICU");

// The refusal, then the window's word that it took the new room for the
// requests it holds.
void expectMovedTo302(MessageScript& ms)
{
    ms.expect(kMovedTo302, vbAppTitle, vbOKOnly, vbOK);
    ms.expect(QStringLiteral("The patient is now in room 302: the requests entered cost the same there.\r\n\r\n"
                             "Please check them and save again."))
        .withTitle(QStringLiteral("Notification"));
}

RequestEntryForm& openWindow(const QString& window)
{
    RequestEntryForm* f = nullptr;
    if (window == QLatin1String("supply"))
        f = &form<frmCSREntry>();
    else if (window == QLatin1String("dosage"))
        f = &form<frmPHEntrywithDosage>();
    else if (window == QLatin1String("route"))
        f = &form<frmPHEntrywithRouting>();
    else
        f = &form<frmPHEntry>();
    f->Show(vbModeless);
    return *f;
}

// One complete row of the window, typed as a user types it.
void typeRow(RequestEntryForm& f, const QString& window)
{
    if (window == QLatin1String("supply")) {
        for (const QString& t : {QStringLiteral("2001"), QStringLiteral("2"), QString(), QStringLiteral("N")})
            enter(f, t);
        return;
    }
    enter(f, QStringLiteral("1001"));
    enter(f, QStringLiteral("TID"));
    if (window == QLatin1String("dosage"))
        enter(f, QStringLiteral("1 g iv"));
    if (window == QLatin1String("route"))
        enter(f, QStringLiteral("IV"));
    for (const QString& t : {QStringLiteral("3"), QString(), QStringLiteral("N")})
        enter(f, t);
}

QString rowCode(RequestEntryForm& f) { return f.mshflexEntry->TextMatrix(1, 1); }

void transferNow()
{
    Connection ward(QStringLiteral("ward"));
    ward.connect(testdb::spec());
    transfer(ward, QStringLiteral("A1"), QStringLiteral("302"));
    ward.close();
}

int requestLines() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")); }

} // namespace

class TestRequestRoom : public QObject {
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup() { Forms::destroyAll(); }

    // Each entry window with its row typed: a transfer made before Save
    // refuses it, nothing is posted and the window keeps its row; without a
    // transfer the request goes out as before.
    void transferRefusesTheRequest_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("moved");
        for (const char* w : {"supply", "plain", "dosage", "route"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, moved").arg(QLatin1String(w)))) << QString::fromLatin1(w) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, not moved").arg(QLatin1String(w)))) << QString::fromLatin1(w) << false;
        }
    }
    void transferRefusesTheRequest()
    {
        QFETCH(QString, window);
        QFETCH(bool, moved);
        RequestEntryForm& f = openWindow(window);
        typeRow(f, window);
        if (moved)
            transferNow();
        MessageScript ms;
        confirmUser(ms);
        if (moved)
            expectMovedTo302(ms);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton); // Save
        ms.verifyDone();
        if (!moved) {
            QCOMPARE(requestLines(), 1);
            QVERIFY(!f.isLoaded());
            return;
        }
        QCOMPARE(requestLines(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QVERIFY(f.isLoaded());
        QCOMPARE(rowCode(f), window == QLatin1String("supply") ? QStringLiteral("2001") : QStringLiteral("1001"));
    }

    // After a save refused for a transfer the window holds the room the
    // patient is in now: the next Save sends the rows typed before the
    // transfer, its form naming 302, however many times the nurse had to
    // try. Closed and opened again from the same chart (which hands over
    // the room it read, 301) the window takes that room too; on the server
    // it reads the room with its settings, in the one round trip of its
    // opening.
    void theNextSavePostsForTheNewRoom_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("reopened");
        for (const char* w : {"supply", "plain", "dosage", "route"}) {
            QTest::newRow(w) << QString::fromLatin1(w) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, opened again").arg(QLatin1String(w)))) << QString::fromLatin1(w) << true;
        }
    }
    void theNextSavePostsForTheNewRoom()
    {
        QFETCH(QString, window);
        QFETCH(bool, reopened);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (PrintPHCSRequest) VALUES (1)"));
        RequestEntryForm* f = &openWindow(window);
        typeRow(*f, window);
        transferNow();
        MessageScript ms;
        confirmUser(ms);
        expectMovedTo302(ms);
        QTest::mouseClick(f->cmdMedOption(0), Qt::LeftButton); // Save
        ms.verifyDone();
        QCOMPARE(requestLines(), 0);
        QCOMPARE(Pharmacy_Patient().txtRoom, QStringLiteral("302"));
        if (reopened) {
            QTest::mouseClick(f->cmdMedOption(1), Qt::LeftButton); // Close
            QVERIFY(!f->isLoaded());
            patient(); // the chart hands over its patient again, room 301 as it read it
            const qint64 before = db().roundTrips();
            f = &openWindow(window);
            if (db().engine() == Engine::PostgreSQL)
                QCOMPARE(db().roundTrips() - before, qint64(1));
            typeRow(*f, window);
        }
        confirmUser(ms);
        QVariant printedRoom;
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&printedRoom](QDialog* d) {
            if (auto* view = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1")))
                printedRoom = view->report()->parameter(QStringLiteral("Room"));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(f->cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(requestLines(), 1);
        QVERIFY(!f->isLoaded());
        QCOMPARE(printedRoom.toString(), QStringLiteral("302"));
    }

    // The transcription notes name the room too.
    void transferRefusesTheTranscription()
    {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (100, 1)"));
        frmTranscription& f = form<frmTranscription>();
        f.Show(vbModeless);
        for (const QString& t : {QStringLiteral("1001"), QStringLiteral("TID"), QStringLiteral("2"), QString()})
            enter(f, t);
        transferNow();
        MessageScript ms;
        expectMovedTo302(ms);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscriptionNotes")), 0);
        QCOMPARE(count(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")), 100);
        QVERIFY(f.isLoaded());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("1001"));
        QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
        // The next Save writes the notes for the room the patient is in.
        ms.expect(QStringLiteral("Transcription successfully saved."), QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseTranscriptionNotes WHERE RoomID = '302'")), 1);
    }

    // A transfer begun on another workstation, the patient's row updated
    // and not yet committed, when the save checks the room: the save waits
    // for it, then sees 302 and refuses.
    void transferUnderWayAtTheCheck_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("supply") << "supply";
        QTest::newRow("medicine") << "plain";
    }
    void transferUnderWayAtTheCheck()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, window);
        RequestEntryForm& f = openWindow(window);
        typeRow(f, window);
        TransferUnderWay ward(QStringLiteral("A1"), QStringLiteral("302"));
        MessageScript ms;
        confirmUser(ms, [&ward] { ward.start(); });
        expectMovedTo302(ms);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        ward.finish();
        QCOMPARE(requestLines(), 0);
        QVERIFY(f.isLoaded());
    }

    // A transfer made while the save's COMMIT is held on the wire waits for
    // the save: the request goes out for 301, where the patient was when it
    // was committed, and the patient is in 302 after it.
    void transferWhileTheCommitIsHeld()
    {
        SKIP_UNLESS_POSTGRES();
        RequestEntryForm& f = openWindow(QStringLiteral("supply"));
        typeRow(f, QStringLiteral("supply"));
        {
            TransferWhileCommitHeld ward(QStringLiteral("A1"), QStringLiteral("302"));
            MessageScript ms;
            confirmUser(ms);
            QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
            ms.verifyDone();
            ward.finish();
            QVERIFY2(!ward.committedMeanwhile(), "the transfer committed while the save's COMMIT was held");
            QVERIFY(ward.waitedForTheSave());
        }
        QCOMPARE(requestLines(), 1);
        QVERIFY(!f.isLoaded());
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = 'A1'")).toString(), QStringLiteral("302"));
    }
};

QTEST_MAIN(TestRequestRoom)
#include "test_requestroom.moc"
