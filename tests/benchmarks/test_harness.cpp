// The benchmarks' harness: a benchmark that meets a dialog it did not
// expect, or whose screen shows the wrong result, ends with exit code 1 and
// says why on standard error; one that meets only what it expects, with the
// right result, passes, and only a full run holds it to its time budget.
//
// Each case runs this program again as a benchmark (`--bench <case>`), on
// a database of its own, as CTest runs the benchmarks.
#include "benchprogram.h"

#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QProcess>
#include <QtTest>

namespace {

int runAsBenchmark(int argc, char** argv, const QString& which)
{
    bench::Program program(argc, argv);
    program.start();
    if (which == QLatin1String("message")) {
        MsgBox(QStringLiteral("Charge slip 12 is not posted."), vbExclamation, QStringLiteral("Post Charges"));
    } else if (which == QLatin1String("window")) {
        QDialog surprise;
        surprise.setObjectName(QStringLiteral("frmSurprise"));
        ShowModal(&surprise);
    } else if (which == QLatin1String("expected")) {
        program.dialogs().expect(QStringLiteral("Record updated."), vbOK);
        MsgBox(QStringLiteral("Record updated."), vbInformation, QStringLiteral("Notification"));
        program.dialogs().verifyDone();
    } else if (which == QLatin1String("unanswered")) {
        program.dialogs().expect(QStringLiteral("Never shown."), vbOK);
        program.dialogs().verifyDone();
    } else if (which == QLatin1String("wrong")) {
        bench::check(false, QStringLiteral("the list shows 3 rows, expected 4"));
    }
    // Printed last: a benchmark its harness ended never gets here.
    std::printf("finished\n");
    return bench::verdict(which != QLatin1String("wrong verdict"), which != QLatin1String("slow"));
}

} // namespace

class TestHarness : public QObject {
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("shortMode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on standard error; "" nothing
        QTest::addColumn<bool>("ranToItsEnd");
        QTest::newRow("unexpected message box") << "message" << true << 1 << "Charge slip 12 is not posted." << false;
        QTest::newRow("unexpected window") << "window" << true << 1 << "frmSurprise" << false;
        QTest::newRow("expected message box") << "expected" << true << 0 << "" << true;
        QTest::newRow("expected message box never shown") << "unanswered" << true << 1 << "Never shown." << false;
        QTest::newRow("wrong result") << "wrong" << true << 1 << "wrong result: the list shows 3 rows, expected 4" << false;
        QTest::newRow("wrong result given to the verdict") << "wrong verdict" << true << 1 << "wrong result" << true;
        QTest::newRow("over budget in a full run") << "slow" << false << 1 << "over its time budget" << true;
        QTest::newRow("over budget in the short mode") << "slow" << true << 0 << "" << true;
    }
    void runs()
    {
        QFETCH(QString, which);
        QFETCH(bool, shortMode);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(bool, ranToItsEnd);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (shortMode)
            env.insert(QStringLiteral("QUILLMERE_BENCH_SHORT"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("QUILLMERE_BENCH_SHORT"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bench"), which});
        QVERIFY2(p.waitForFinished(120000), "the benchmark did not end");
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == exitCode, qPrintable(QStringLiteral("exit code %1, standard error:\n%2").arg(p.exitCode()).arg(err)));
        if (said.isEmpty())
            QVERIFY2(!err.contains(QLatin1String("benchmark failed")), qPrintable(err));
        else
            QVERIFY2(err.contains(QStringLiteral("benchmark failed: ")) && err.contains(said), qPrintable(err));
        // A benchmark its harness ended does not go on to time anything.
        QCOMPARE(out.contains(QLatin1String("finished")), ranToItsEnd);
    }
};

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--bench") == 0)
        return runAsBenchmark(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestHarness test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_harness.moc"
