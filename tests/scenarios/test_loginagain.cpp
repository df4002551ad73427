// A nurse's log-in ends while she works on the demo hospital (its hours
// pass, or the server refuses it): Save asks her password over the work; a
// wrong one leaves the typed lines and stores nothing, the right one logs
// her in again, and Save then stores them once. The other windows keep what
// they hold, and nothing restarts.
#include "support/delayproxy.h"
#include "support/loopback.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/procedureoverride.h"
#include "support/scenario.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include "chart/frmFinal.h"
#include "chart/pgNursesNotes.h"
#include "charges/frmCharge.h"
#include "components/clsCurrentuser.h"
#include "examrequests/modOrderCart.h"
#include "mainwindow/mdiORMenu.h"
#include "orders/pgChartOrders.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/listpatient.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <optional>
#include <string_view>

namespace {

const QString kNurse = QStringLiteral("NURSE01");
const QString kPassword = QStringLiteral("nurse01");
const QString kNote = QStringLiteral("Awake; dressing dry and intact.");

// The log-in's hours pass: the program's clock moves past them and, on the
// server, the owner ages the log-in itself.
void ageTheLogIn()
{
    Clock::set(Clock::now());
    Clock::advance(qint64(clsCurrentuser::kLogInHours) * 3600 + 60);
    if (testdb::isPostgres())
        testdb::owner().execute(QStringLiteral("UPDATE password.tbloginsessions SET issued = issued - interval '13 hours'"));
}

// How a log-in ends where only the server knows it, the program's clock not
// moved: "aged" (the owner ages it past its hours), "taken over" (another
// connection from the workstation's address takes it on), "moved" (the
// workstation's address changes under the program, which went to the
// server through `network` from the start).
class ServerEnds {
public:
    explicit ServerEnds(const QString& how) : m_how(how)
    {
        if (m_how == QLatin1String("moved"))
            m_network.emplace(loopback::testServerPort(), std::chrono::microseconds(0));
    }
    bool onTheServerOnly() const { return !m_how.isEmpty(); }
    // Where the workstation's program connects.
    QString spec() const { return m_network ? m_network->spec() : testdb::spec(); }
    void end()
    {
        if (m_how == QLatin1String("aged")) {
            testdb::owner().execute(QStringLiteral("UPDATE password.tbloginsessions SET issued = issued - interval '13 hours'"));
        } else if (m_how == QLatin1String("taken over")) {
            const QString token = db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
            m_other.emplace(QStringLiteral("same-address"));
            m_other->connect(testdb::spec());
            if (m_other->sealedScalar(QStringLiteral("password.resume_session(text)"), {token}) != 1)
                QTest::qFail("another connection did not take the log-in over", __FILE__, __LINE__);
        } else if (m_how == QLatin1String("moved")) {
            m_network->moveTo(QByteArrayLiteral("127.0.0.2"));
        }
    }

    // The program's connection reaches the server from where the row put
    // it: after the move, from the other address.
    bool reachesFromWhereItWas() const
    {
        return m_how != QLatin1String("moved")
            || db().scalar(QStringLiteral("SELECT host(inet_client_addr())")).toString() == QLatin1String("127.0.0.2");
    }

private:
    QString m_how;
    std::optional<DelayProxy> m_network;
    std::optional<Connection> m_other;
};

// The rows where the server alone knows the log-in ended.
void addServerRows()
{
    QTest::newRow("aged on the server") << QStringLiteral("aged");
    QTest::newRow("taken over from the same address") << QStringLiteral("taken over");
    QTest::newRow("the workstation's address changed") << QStringLiteral("moved");
}

// The log-in dialog over the work, the nurse's ID in it and fixed: with a
// wrong password it says so and she cancels; with hers it logs her in.
// It never opens while the program's connection is in a transaction.
void logInAgain(MessageScript& ms, const QString& password, std::function<void()> loggedIn = {})
{
    ms.expectModal(QStringLiteral("frmLogin"), [password, loggedIn](QDialog* dlg) {
        auto* id = dlg->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
        if (!id || id->text() != kNurse || !id->isReadOnly())
            QTest::qFail("the log-in dialog does not show the user's ID fixed", __FILE__, __LINE__);
        if (db().transactionDepth() != 0)
            QTest::qFail("the log-in dialog opened inside a transaction", __FILE__, __LINE__);
        ui::typeInto(dlg, QStringLiteral("txtPassword"), password);
        ui::press(dlg, QStringLiteral("cmdOK"));
        if (dlg->result() != QDialog::Accepted)
            ui::press(dlg, QStringLiteral("cmdCancel"));
        else if (loggedIn)
            loggedIn();
        return dlg->result();
    });
    if (password != kPassword)
        ms.expect(QStringLiteral("Invalid user ID or password."), vbOK).withTitle(QStringLiteral("Notification"));
}

// A line typed into the charge grid as a nurse does, its price as priced.
void typeLine(frmCharge& f, const QString& dept, const QString& item, const QString& qty)
{
    const int row = f.Editor()->row();
    scenario::enterInCell(f.Editor(), dept);
    scenario::enterInCell(f.Editor(), item);
    scenario::enterInCell(f.Editor(), qty);
    if (f.Editor()->isEditing() && f.Editor()->row() == row && f.Editor()->col() == chgPrice)
        scenario::enterInCell(f.Editor(), f.mshflexEntry->TextMatrix(row, chgPrice));
}

QStringList typedItems(const frmCharge& f)
{
    QStringList items;
    for (int r = 1; r < f.mshflexEntry->Rows(); ++r)
        if (!f.mshflexEntry->TextMatrix(r, chgItem).trimmed().isEmpty())
            items << f.mshflexEntry->TextMatrix(r, chgItem).trimmed();
    return items;
}

int postedLines(const QString& idNum, qlonglong since)
{
    return scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND LineID > ?"), {idNum, since});
}

} // namespace

class TestLogInAgain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }
    void cleanup() { Clock::reset(); }

    // Three lines typed on Post Charges, a note typed on the chart beside
    // it; the log-in ends. Save asks the password; a wrong one stores
    // nothing and keeps the lines; the right one, then Save, stores the
    // lines once, and the chart's note is still there.
    void chargesStoredOnceAfterTheLogInIsTakenUpAgain_data()
    {
        // "hours": the program's clock and the server's pass its hours;
        // "refused": the post's procedure refuses it; else the server alone
        // knows it ended (ServerEnds).
        QTest::addColumn<QString>("how");
        QTest::newRow("its hours are over") << QStringLiteral("hours");
        QTest::newRow("the server refuses it") << QStringLiteral("refused");
        addServerRows();
    }
    void chargesStoredOnceAfterTheLogInIsTakenUpAgain()
    {
        QFETCH(QString, how);
        const bool program = how == QLatin1String("hours") || how == QLatin1String("refused");
        if (!program && !testdb::isPostgres())
            QSKIP("the server's own check of the log-in runs on PostgreSQL");
        const bool serverRefuses = how != QLatin1String("hours");
        ServerEnds server(program ? QString() : how);
        scenario::Workstation ws;
        qputenv("QUILLMERE_DATABASE", server.spec().toUtf8());
        ws.logIn(kNurse, kPassword);
        frmFinal& chart = ws.openLoadedChart(QStringLiteral("DELA CRUZ"));
        const QString idNum = chart.AdmissionNumber();
        const qlonglong before = scenario::scalar(QStringLiteral("SELECT COALESCE(MAX(LineID), 0) FROM INVENTORY..tbInvStockCard")).toLongLong();
        MessageScript ms;
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Notes"));
        scenario::pickTab(chart.NursesNotes->SSNotebookNotes, QStringLiteral("Notes Entry"));
        ui::typeInto(chart.NursesNotes, QStringLiteral("txtNotesEntry"), kNote);
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton); // Post Charges
        ms.verifyDone();
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());
        ms.allowContaining(QStringLiteral("POSTED TODAY"), vbYes);
        typeLine(f, QStringLiteral("CS"), QStringLiteral("CS001"), QStringLiteral("2"));
        typeLine(f, QStringLiteral("PH"), QStringLiteral("PH002"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("PH"), QStringLiteral("PH001"), QStringLiteral("3"));
        ms.verifyDone();
        const QStringList typed = typedItems(f);
        QCOMPARE(typed, (QStringList{QStringLiteral("CS001"), QStringLiteral("PH002"), QStringLiteral("PH001")}));
        const ListPatient listed = listPatient();

        // The server refuses the post in the middle of its transaction, or
        // the program knows the hours are over before anything runs.
        // Until the user logs in again, the server refuses: the post is
        // refused half-way through its lines.
        bool ended = true;
        std::optional<ProcedureOverride> refusing;
        if (server.onTheServerOnly()) {
            server.end();
        } else if (serverRefuses) {
            const ProcedureInfo real = *procedures::find(QStringLiteral("STATION..sp_OR_SaveChargePrint"));
            refusing.emplace(real.name, [&ended, real](Connection& c, QVariantList& values) -> RecordSet {
                if (ended)
                    throw LogInEnded(QStringLiteral("This log-in has ended. Please log in again."));
                return real.body(c, values);
            });
        } else {
            ageTheLogIn();
        }
        const auto saveAsked = [&] {
            ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
            scenario::signAs(ms, kNurse);
        };
        if (serverRefuses)
            saveAsked();
        logInAgain(ms, QStringLiteral("nurse02"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(postedLines(idNum, before), 0);
        QCOMPARE(typedItems(f), typed);

        if (serverRefuses)
            saveAsked();
        logInAgain(ms, kPassword, [&ended] { ended = false; });
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(postedLines(idNum, before), 0);
        QCOMPARE(typedItems(f), typed);

        saveAsked();
        ms.allowContaining(QStringLiteral("Print Charge Slip"), vbNo);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(postedLines(idNum, before), 3);
        for (const QString& item : typed)
            QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND LineID > ? "
                                                    "AND ItemID = ? AND UserID = ?"),
                                     {idNum, before, item, kNurse}),
                     1);
        // Nothing closed, nothing forgotten.
        QVERIFY(chart.isLoaded());
        QCOMPARE(chart.NursesNotes->txtNotesEntry->toPlainText(), kNote);
        QCOMPARE(listPatient(), listed);
        QVERIFY(gCurrentUser->Connected());
        QCOMPARE(gCurrentUser->EmployeeCode(), kNurse);
        QVERIFY(server.reachesFromWhereItWas());
    }

    // The same for a nurses' note and for a request of the chart's order
    // cart: Save asks the password, a wrong one keeps what was typed and
    // stores nothing, the right one then Save stores it once.
    void chartSavesAfterTheLogInIsTakenUpAgain_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("how"); // "hours", or as ServerEnds
        for (const char* what : {"note", "request"}) {
            const char* name = what == std::string_view("note") ? "a nurses' note" : "a request";
            QTest::addRow("%s, its hours are over", name) << what << "hours";
            QTest::addRow("%s, aged on the server", name) << what << "aged";
            QTest::addRow("%s, taken over from the same address", name) << what << "taken over";
            QTest::addRow("%s, the workstation's address changed", name) << what << "moved";
        }
    }
    void chartSavesAfterTheLogInIsTakenUpAgain()
    {
        QFETCH(QString, what);
        QFETCH(QString, how);
        const bool program = how == QLatin1String("hours");
        if (!program && !testdb::isPostgres())
            QSKIP("the server's own check of the log-in runs on PostgreSQL");
        ServerEnds server(program ? QString() : how);
        scenario::Workstation ws;
        qputenv("QUILLMERE_DATABASE", server.spec().toUtf8());
        ws.logIn(kNurse, kPassword);
        frmFinal& chart = ws.openLoadedChart(QStringLiteral("MERCADO, FERDINAND"));
        const QString idNum = chart.AdmissionNumber();
        MessageScript ms;
        QWidget* page = nullptr;
        QString saveButton;
        std::function<int()> stored;
        std::function<bool()> kept;
        std::function<void()> answers;
        if (what == QLatin1String("note")) {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Notes"));
            pgNursesNotes* notes = chart.NursesNotes;
            scenario::pickTab(notes->SSNotebookNotes, QStringLiteral("Notes Entry"));
            ui::typeInto(notes, QStringLiteral("txtNotesEntry"), kNote);
            page = notes;
            saveButton = QStringLiteral("cmdSaveNotes_0");
            // The notes an earlier row stored for the patient are not this one's.
            const int before = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IdNum = ? AND Notes = ?"), {idNum, kNote});
            stored = [idNum, before] {
                return scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IdNum = ? AND Notes = ?"), {idNum, kNote})
                    - before;
            };
            kept = [notes] { return notes->txtNotesEntry->toPlainText() == kNote; };
            answers = [&ms] { scenario::signAs(ms, kNurse); };
        } else {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Send Requests"));
            pgChartOrders* orders = chart.Orders;
            const QString code = scenario::tickFirstFree(ms, orders->lstListLaboratory, idNum, QStringLiteral("Pre-op work-up"));
            QVERIFY(!code.isEmpty());
            page = orders;
            saveButton = QStringLiteral("cmdSave");
            stored = [idNum, code] {
                return scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ?"),
                                       {idNum, code});
            };
            kept = [orders, code] { return scenario::findRow(orders->mshflexOrders, cart::Code, code) > 0; };
            answers = [&ms] {
                ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog* dlg) {
                    ui::press(dlg, QStringLiteral("cmdOK"));
                    return dlg->result();
                });
                scenario::signAs(ms, kNurse);
            };
        }
        ms.verifyDone();
        if (program)
            ageTheLogIn();
        else
            server.end();

        if (!program)
            answers();
        logInAgain(ms, QStringLiteral("nurse02"));
        ui::press(page, saveButton);
        ms.verifyDone();
        QCOMPARE(stored(), 0);
        QVERIFY(kept());

        if (!program)
            answers();
        logInAgain(ms, kPassword);
        ui::press(page, saveButton);
        ms.verifyDone();
        QCOMPARE(stored(), 0);
        QVERIFY(kept());

        answers();
        ui::press(page, saveButton);
        ms.verifyDone();
        QCOMPARE(stored(), 1);
        QVERIFY(server.reachesFromWhereItWas());
    }
};

QTEST_MAIN(TestLogInAgain)
#include "test_loginagain.moc"
