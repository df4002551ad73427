// Browsing the embedded database's folder in the program's dialogs, and
// naming the database's files as a print dialog's output, keep the program's
// locks on the database's files, and with them another program's saves on
// the same file.
//
// Closing any descriptor of a file ends every POSIX lock the process holds on
// it. A dialog that opened the database's files to choose their icons left
// the program holding no lock; another program on the file then took it for
// unused at its close, checkpointed and deleted the log under this one, and
// this one's own checkpoint later wrote its pages over what the other had
// committed since.
#include "components/clslabViewer.h"
#include "platform/db/connection.h"
#include "shared/modReports.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Set in the environment of the second program this test starts: the
// database file it saves into, and what it saves.
constexpr const char* kSecondProgramDb = "QUILLMERE_TEST_SECOND_PROGRAM_DB";
constexpr const char* kSecondProgramSaves = "QUILLMERE_TEST_SECOND_PROGRAM_SAVES";

const QString kTable = QStringLiteral("browsed_saves");

// The database's files by their inode: /proc/locks names a file so.
QMap<quint64, QString> databaseFiles(const QString& db)
{
    QMap<quint64, QString> files;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat st { };
        if (::stat(QFile::encodeName(db + suffix).constData(), &st) == 0)
            files.insert(quint64(st.st_ino), QFileInfo(db + suffix).fileName());
    }
    return files;
}

// The POSIX locks this process holds on each of the database's files, each
// lock once: its kind and byte range. The system writes /proc/locks afresh
// for each read of it, and the other programs on the machine take and drop
// locks meanwhile, so a lock can show twice in one reading or be missed;
// the file is read until two readings agree.
QMap<QString, int> locksHeld(const QString& db)
{
    const QMap<quint64, QString> files = databaseFiles(db);
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    const auto reading = [&] {
        QMap<QString, QSet<QByteArray>> locks;
        for (const QString& name : files)
            locks.insert(name, {});
        QFile list(QStringLiteral("/proc/locks"));
        if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
            return locks;
        for (const QByteArray& line : list.readAll().split('\n')) {
            // "3: POSIX  ADVISORY  READ 4711 08:01:123456 128 128"; a waiter's
            // line has "->" after its number.
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 8 || f.at(1) == "->" || f.at(1) != "POSIX" || f.at(4) != me)
                continue;
            const quint64 inode = f.at(5).split(':').value(2).toULongLong();
            if (files.contains(inode))
                locks[files.value(inode)].insert(f.at(3) + ' ' + f.at(6) + ' ' + f.at(7));
        }
        return locks;
    };
    QMap<QString, QSet<QByteArray>> last = reading();
    for (int tries = 0; tries < 50; ++tries) {
        const QMap<QString, QSet<QByteArray>> now = reading();
        if (now == last)
            break;
        last = now;
    }
    QMap<QString, int> held;
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        held.insert(it.key(), int(it.value().size()));
    return held;
}

QString describe(const QMap<QString, int>& held)
{
    QStringList parts;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        parts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

// Waits until `model` has listed `folder`: its answer for a folder comes
// after every file in it has had its icon and type chosen. The spy was set
// on the model before the folder was asked for.
bool listed(QSignalSpy& loaded, const QString& folder)
{
    return QTest::qWaitFor([&] {
        for (const QList<QVariant>& args : std::as_const(loaded))
            if (QDir(args.value(0).toString()) == QDir(folder))
                return true;
        return false;
    },
                           20000);
}

// The message boxes are answered by the script; the file dialogs are Qt's
// real ones, shown as the program shows them.
class RealFileDialogs : public MessageScript {
public:
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultName) override
    {
        return UiSeam::saveFileName(title, filter, defaultName);
    }
};

// What the second program does: one save, in a process of its own, then it
// ends and closes the file.
int secondProgram()
{
    try {
        Connection other(QStringLiteral("second_program"));
        other.connect(qEnvironmentVariable(kSecondProgramDb));
        other.execute(QStringLiteral("INSERT INTO %1 (saved_by) VALUES (?)").arg(kTable),
                      {qEnvironmentVariable(kSecondProgramSaves)});
        other.close();
    } catch (const std::exception& e) {
        qCritical("the second program failed: %s", e.what());
        return 1;
    }
    return 0;
}

} // namespace

class TestBrowsingLocks : public QObject {
    Q_OBJECT

    QString m_db;
    QString m_folder;

    bool runSecondProgram(const QString& saves)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSecondProgramDb), m_db);
        env.insert(QString::fromLatin1(kSecondProgramSaves), saves);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Two programs on the file: the other one's saves, before and after one
    // of this one's, outlive this one's close (this one saved "this
    // program, before" first).
    bool interleavedSavesSurvive()
    {
        if (!runSecondProgram(QStringLiteral("the other program, first")))
            return false;
        db().execute(QStringLiteral("INSERT INTO %1 (saved_by) VALUES ('this program, after')").arg(kTable));
        if (!runSecondProgram(QStringLiteral("the other program, then")))
            return false;
        db().close();
        db().connect(m_db);
        const QStringList who = saved();
        const QStringList all{"this program, before", "the other program, first", "this program, after", "the other program, then"};
        if (who != all)
            qWarning("saved: %s", qPrintable(who.join(QStringLiteral(" / "))));
        return who == all;
    }

    QStringList saved()
    {
        QStringList who;
        RecordSet rs = db().open(QStringLiteral("SELECT saved_by FROM %1 ORDER BY id").arg(kTable));
        for (; !rs.Eof(); rs.MoveNext())
            who << rs.Fields(QStringLiteral("saved_by")).toString();
        return who;
    }

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_SQLITE();
        testdb::fresh();
        m_db = QFileInfo(testdb::spec()).absoluteFilePath();
        m_folder = QFileInfo(m_db).absolutePath();
        db().execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, saved_by TEXT NOT NULL)").arg(kTable));
    }

    void init()
    {
        // Opened afresh: the program's locks as a start leaves them.
        db().close();
        db().connect(m_db);
        testdb::fresh();
        db().execute(QStringLiteral("DELETE FROM %1").arg(kTable));
    }

    void browsingKeepsTheLocks_data()
    {
        QTest::addColumn<bool>("printing");
        QTest::newRow("the print dialog's output file typed to the folder") << true;
        QTest::newRow("the export dialog opened in the folder") << false;
    }

    void browsingKeepsTheLocks()
    {
        QFETCH(bool, printing);
        db().execute(QStringLiteral("INSERT INTO %1 (saved_by) VALUES ('this program, before')").arg(kTable));
        const QMap<QString, int> before = locksHeld(m_db);
        const QString file = QFileInfo(m_db).fileName();
        QVERIFY2(before.value(file) > 0 && before.value(file + QStringLiteral("-shm")) > 0,
                 qPrintable(QStringLiteral("the open database holds no locks to keep: ") + describe(before)));

        Open_Report(Report_Path(QStringLiteral("PatientDischargeNoticeStatus.RPT")), {QString()});
        QMap<QString, int> whileBrowsing;
        bool browsed = false;
        RealFileDialogs ms;
        if (printing) {
            ms.expectModal(QStringLiteral("dlgPrint"), [&](QDialog* dlg) {
                // The output-file box: the one that completes file names.
                QLineEdit* box = nullptr;
                for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
                    if (e->completer() && qobject_cast<QFileSystemModel*>(e->completer()->model()))
                        box = e;
                if (!box || !box->isEnabled())
                    return int(QDialog::Rejected);
                QSignalSpy loaded(qobject_cast<QFileSystemModel*>(box->completer()->model()), &QFileSystemModel::directoryLoaded);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, m_folder + QStringLiteral("/hosp"));
                browsed = listed(loaded, m_folder);
                whileBrowsing = locksHeld(m_db);
                return int(QDialog::Rejected);
            });
            Print_ReportWithDialog(*gReport);
        } else {
            // The real dialog blocks in its own event loop: it is looked at
            // from there.
            QTimer poke;
            poke.setInterval(50);
            QObject::connect(&poke, &QTimer::timeout, this, [&] {
                auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dlg)
                    return;
                poke.stop();
                auto* model = dlg->findChild<QFileSystemModel*>();
                if (dlg->windowTitle() != QLatin1String("Export Report") || !model)
                    return dlg->reject();
                // The user goes to the database's folder.
                QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
                dlg->setDirectory(m_folder);
                browsed = listed(loaded, m_folder);
                whileBrowsing = locksHeld(m_db);
                dlg->reject();
            });
            poke.start();
            QVERIFY(!Export_Report(*gReport, ExportKind::RichText));
        }
        ms.verifyDone();
        QVERIFY2(browsed, "the dialog never listed the database's folder");
        const QMap<QString, int> afterBrowsing = locksHeld(m_db);

        QVERIFY(interleavedSavesSurvive());
        QCOMPARE(describe(whileBrowsing), describe(before));
        QCOMPARE(describe(afterBrowsing), describe(before));
    }

    // Each print dialog of the program with one of the database's files
    // named as its output and Print pressed. Qt's own test of the output
    // file opens it, closes it again and asks whether to overwrite it: the
    // dialog refuses the name before that test runs, so the locks stay
    // whatever that question would have been answered, and the dialog stays
    // open for another name. Any other file still goes through Qt's test
    // and gets the report.
    void printingToTheDatabaseKeepsTheLocks_data()
    {
        QTest::addColumn<bool>("labResult"); // the lab result viewer's print, else a report's
        QTest::addColumn<QString>("file"); // after the database's name, else a file's beside it
        QTest::addColumn<bool>("database");
        QTest::addColumn<int>("overwrite"); // the answer Qt's "already exists" question would get
        for (bool lab : {false, true}) {
            const char* what = lab ? "a lab result" : "a report";
            for (const char* suffix : {"", "-wal", "-shm"})
                for (int answer : {int(QMessageBox::Yes), int(QMessageBox::No)})
                    QTest::addRow("%s printed to the database%s, overwriting answered %s", what, suffix,
                                  answer == QMessageBox::Yes ? "Yes" : "No")
                        << lab << QString::fromLatin1(suffix) << true << answer;
            QTest::addRow("%s printed to a file beside the database", what) << lab << QStringLiteral("printed.pdf") << false
                                                                            << int(QMessageBox::No);
        }
    }

    void printingToTheDatabaseKeepsTheLocks()
    {
        QFETCH(bool, labResult);
        QFETCH(QString, file);
        QFETCH(bool, database);
        QFETCH(int, overwrite);
        db().execute(QStringLiteral("INSERT INTO %1 (saved_by) VALUES ('this program, before')").arg(kTable));
        const QMap<QString, int> before = locksHeld(m_db);
        const QString target = database ? m_db + file : m_folder + QLatin1Char('/') + file;
        if (!database)
            QFile::remove(target);
        QCOMPARE(QFile::exists(target), database);

        // Qt's own boxes are no part of the program's seam: one that shows is
        // answered from the event loop it blocks in.
        QStringList qtAsked;
        QTimer answerQt;
        answerQt.setInterval(20);
        QObject::connect(&answerQt, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            qtAsked << box->text();
            if (QAbstractButton* b = box->button(QMessageBox::StandardButton(overwrite)))
                b->click();
            else
                box->reject();
        });
        answerQt.start();

        QString notAsExpected;
        const auto printToTarget = [&](QDialog* dlg) {
            auto* printers = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* box = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
            const QList<QDialogButtonBox*> buttons = dlg->findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
            if (!printers || !box || buttons.size() != 1) {
                notAsExpected = QStringLiteral("the print dialog has no printer list, output file box or buttons");
                return int(QDialog::Rejected);
            }
            // "Print to File (PDF)", the list's last entry.
            printers->setCurrentIndex(printers->count() - 1);
            if (!box->isEnabled()) {
                notAsExpected = QStringLiteral("the print dialog offers no printing to a file");
                return int(QDialog::Rejected);
            }
            box->setText(target);
            QTest::mouseClick(buttons.first()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (dlg->isVisible() != database)
                notAsExpected = database ? QStringLiteral("the print dialog closed on the database's file")
                                         : QStringLiteral("the print dialog stayed open on another file");
            return int(QDialog::Rejected); // the user gives up, where the dialog is still open
        };
        const QString refusal = QStringLiteral("Cannot write %1: it is the hospital's database. Please choose another file.")
                                    .arg(QDir::toNativeSeparators(target));

        MessageScript ms;
        if (labResult) {
            db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Section, ExamName, Result)"
                                        " VALUES ('ADM-1', 'REQ-1', 'CHEMISTRY', 'GLUCOSE', '5.2')"));
            LabResultViewer viewer;
            viewer.IDNumber = QStringLiteral("ADM-1");
            viewer.RequestNum = QStringLiteral("REQ-1");
            viewer.PatientName = QStringLiteral("DELA CRUZ, JUAN");
            ms.expectModal(QStringLiteral("frmLabResultViewer"), [&](QDialog* v) {
                QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
                return int(QDialog::Rejected);
            });
            ms.expectModal(QStringLiteral("dlgPrint"), printToTarget);
            if (database)
                ms.expect(refusal).withButtons(vbExclamation);
            QCOMPARE(viewer.Show_Results(), !database);
        } else {
            Open_Report(Report_Path(QStringLiteral("PatientDischargeNoticeStatus.RPT")), {QString()});
            ms.expectModal(QStringLiteral("dlgPrint"), printToTarget);
            if (database)
                ms.expect(refusal).withButtons(vbExclamation);
            Print_ReportWithDialog(*gReport);
        }
        answerQt.stop();
        const QMap<QString, int> afterPrinting = locksHeld(m_db);

        QVERIFY(interleavedSavesSurvive());
        QCOMPARE(describe(afterPrinting), describe(before));
        QVERIFY2(qtAsked.isEmpty(), qPrintable(QStringLiteral("Qt's print dialog tested the file itself: ") + qtAsked.join(QLatin1Char('/'))));
        QVERIFY2(notAsExpected.isEmpty(), qPrintable(notAsExpected));
        ms.verifyDone();
        if (!database) {
            QFile printed(target);
            QVERIFY(printed.open(QIODevice::ReadOnly));
            QVERIFY(printed.read(5) == "%PDF-");
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kSecondProgramDb))
        return secondProgram();
    TestBrowsingLocks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_browsinglocks.moc"
