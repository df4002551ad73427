// A print dialog's output file is a plain file, or a name where nothing is
// yet, and never one of the embedded database's files under any name: what
// else is named is refused in words before anything opens it, and the
// dialog stays open for another name.
#include "platform/db/connection.h"
#include "platform/reports/outputfile.h"
#include "support/envguard.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a row's output file is, as the row names it.
enum class Where { Folder, // a folder of the row's own
                   DatabaseFolder,
                   SecondMount, // the database's folder mounted a second time (a bind)
                   Home }; // relative to the home folder, the working folder elsewhere

} // namespace

Q_DECLARE_METATYPE(Where)

class TestOutputFile : public QObject {
    Q_OBJECT

    QString m_db;
    QString m_folder;

    // Types the name into the dialog's output file box, its output a file,
    // and presses Print. Qt's own boxes (its test of the file) are answered
    // No and recorded. Whether the dialog is still open after it.
    bool pressPrint(QPrintDialog& dialog, const QString& name, QStringList& qtAsked, QString& notAsExpected)
    {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        const QList<QDialogButtonBox*> buttons = dialog.findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!printers || !box || buttons.size() != 1) {
            notAsExpected = QStringLiteral("the print dialog has no printer list, output file box or buttons");
            return true;
        }
        printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
        if (!box->isEnabled()) {
            notAsExpected = QStringLiteral("the print dialog offers no printing to a file");
            return true;
        }
        QTimer answerQt;
        answerQt.setInterval(20);
        QObject::connect(&answerQt, &QTimer::timeout, this, [&qtAsked] {
            if (auto* asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                qtAsked << asked->text();
                // Overwriting a plain file is the user's to allow.
                if (QAbstractButton* yes = asked->button(QMessageBox::Yes))
                    yes->click();
                else
                    asked->reject();
            }
        });
        answerQt.start();
        box->setText(name);
        QTest::mouseClick(buttons.first()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog.isVisible();
    }

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_SQLITE();
        testdb::fresh();
        m_db = QFileInfo(testdb::spec()).absoluteFilePath();
        m_folder = QFileInfo(m_db).absolutePath();
    }

    void init() { QFile::remove(m_db + QStringLiteral("-journal")); }

    void refusedInWords_data()
    {
        QTest::addColumn<Where>("where");
        QTest::addColumn<QString>("name"); // in the folder of `where`; "*" the database's file name
        QTest::addColumn<QString>("made"); // "pipe", "folder", "file" or "" (nothing there)
        QTest::addColumn<QString>("refusal"); // empty: printed
        const QString plain = QStringLiteral("it is not a plain file (%1). Please choose another file.");
        const QString database = QStringLiteral("it is the hospital's database. Please choose another file.");
        QTest::newRow("a pipe") << Where::Folder << "report.pdf"
                                << "pipe" << plain.arg(QLatin1String("a pipe"));
        QTest::newRow("a device") << Where::Folder << "/dev/null"
                                  << "" << plain.arg(QLatin1String("a device"));
        QTest::newRow("a folder") << Where::Folder << "report.pdf"
                                  << "folder" << plain.arg(QLatin1String("a folder"));
        QTest::newRow("the absent journal through a second mount of the database's folder")
            << Where::SecondMount << "*-journal"
            << "" << database;
        QTest::newRow("the database through a second mount of its folder") << Where::SecondMount << "*"
                                                                           << "" << database;
        QTest::newRow("a new file through a second mount of the database's folder") << Where::SecondMount << "printed.pdf"
                                                                                    << "" << QString();
        QTest::newRow("a relative name that is the absent journal from the home folder only")
            << Where::Home << "*-journal"
            << "" << database;
        QTest::newRow("a plain file beside the database") << Where::DatabaseFolder << "printed.pdf"
                                                          << "file" << QString();
        QTest::newRow("a name where nothing is yet") << Where::Folder << "report.pdf"
                                                     << "" << QString();
    }
    // Print is pressed with the name in the output file box: a refused one
    // is said once, through the program's message box, Qt's own test of the
    // file never runs (it would open a pipe and wait for a reader without
    // end), the dialog stays open and nothing is written; any other name is
    // the printer's.
    void refusedInWords()
    {
        QFETCH(Where, where);
        QFETCH(QString, name);
        QFETCH(QString, made);
        QFETCH(QString, refusal);
        QTemporaryDir own;
        QString folder = own.path();
        QString typed;
        EnvGuard home("HOME");
        const QString workingFolder = QDir::currentPath();
        const auto back = qScopeGuard([&workingFolder] { QDir::setCurrent(workingFolder); });
        QString mountPoint;
        const auto unmount = qScopeGuard([&mountPoint, &own] {
            // The folder is not removed through a mount that stayed: that
            // would remove the database's own folder.
            if (!mountPoint.isEmpty() && ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH) != 0)
                own.setAutoRemove(false);
        });
        if (where == Where::DatabaseFolder) {
            folder = m_folder;
        } else if (where == Where::SecondMount) {
            mountPoint = own.filePath(QStringLiteral("mounted"));
            QVERIFY(QDir().mkpath(mountPoint));
            if (::mount(QFile::encodeName(m_folder).constData(), QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND, nullptr) != 0) {
                mountPoint.clear();
                QSKIP("a second mount of the database's folder needs the right to mount (root)");
            }
            folder = mountPoint;
        } else if (where == Where::Home) {
            // The dialog's test reads the name from the working folder, the
            // printer writes it from the home folder.
            qputenv("HOME", QFile::encodeName(m_folder));
            QVERIFY(QDir::setCurrent(own.path()));
            folder = QString();
        }
        const QString fileName = QString(name).replace(QLatin1Char('*'), QFileInfo(m_db).fileName());
        typed = QDir::isAbsolutePath(fileName) || folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
        const QString at = where == Where::Home ? m_folder + QLatin1Char('/') + fileName : typed;
        int reader = -1;
        const auto closeReader = qScopeGuard([&reader] {
            if (reader >= 0)
                ::close(reader);
        });
        if (made == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(typed).constData(), 0600), 0);
            // A reader that is there, so that a test of the name that opens
            // it fails the row rather than waiting for the test's end.
            reader = ::open(QFile::encodeName(typed).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
        } else if (made == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(typed));
        } else if (made == QLatin1String("file")) {
            QFile f(typed);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        const bool journal = fileName.endsWith(QLatin1String("-journal"));
        if (journal)
            QVERIFY(!QFile::exists(m_db + QStringLiteral("-journal")));

        QPrinter printer;
        QPrintDialog dialog(&printer);
        reports::guardPrintToFile(&dialog);
        dialog.show();
        MessageScript ms;
        if (!refusal.isEmpty())
            ms.expect(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(at), refusal)).withButtons(vbExclamation);
        QStringList qtAsked;
        QString notAsExpected;
        const bool open = pressPrint(dialog, typed, qtAsked, notAsExpected);
        QVERIFY2(notAsExpected.isEmpty(), qPrintable(notAsExpected));
        ms.verifyDone();
        QCOMPARE(open, !refusal.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(qtAsked.isEmpty(), qPrintable(QStringLiteral("Qt's print dialog tested the file itself: ") + qtAsked.join(QLatin1Char('/'))));
        else
            QCOMPARE(printer.outputFileName(), QFileInfo(typed).absoluteFilePath());
        if (journal)
            QVERIFY(!QFile::exists(m_db + QStringLiteral("-journal")));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt(), 0);
    }

    // The guard rests on how this Qt's print dialog is made (its output file
    // box and its own test of the file, both private to Qt): a Qt that
    // renames them fails here, rather than leaving a user's print dialog
    // without printing to a file.
    void theGuardKnowsThisQtsPrintDialog()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        reports::guardPrintToFile(&dialog);
        QVERIFY2(dialog.testOption(QAbstractPrintDialog::PrintToFile), "the guard did not find the print dialog's workings");
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestOutputFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_outputfile.moc"
