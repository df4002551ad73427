// A step whose read drifted from the reads it asked ahead fails the running
// test by itself, without a catcher and whatever the test checks after it:
// this test runs such a test in a process of its own and reads the failure
// from what it printed.
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Set in the environment of the process that runs the drifted step.
const char kDriftedStep[] = "QUILLMERE_TEST_DRIFTED_STEP";

const QString kCount = QStringLiteral("select count(*) from logs where idnum = ?");

} // namespace

// What the process of its own runs: a step that asked ahead the count of
// two numbers and reads a third, then checks only what passes.
class DriftedStep : public QObject {
    Q_OBJECT

private slots:
    void readsWhatItDidNotAsk()
    {
        QTemporaryDir dir;
        Connection c(QStringLiteral("drifted"));
        c.connect(dir.filePath(QStringLiteral("drift.db")), true);
        c.execute(QStringLiteral("create table logs (idnum text)"));
        const ReadAhead ahead(c, {{kCount, {QStringLiteral("A1")}}, {kCount, {QStringLiteral("B2")}}});
        QCOMPARE(c.scalar(kCount, {QStringLiteral("C3")}).toInt(), 0);
    }
};

class TestReadAheadDrift : public QObject {
    Q_OBJECT

private slots:
    void aDriftedListFailsItsTest()
    {
        QProcess step;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDriftedStep), QStringLiteral("1"));
        step.setProcessEnvironment(env);
        step.setProcessChannelMode(QProcess::MergedChannels);
        step.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(step.waitForFinished(120000), "the drifted step did not end");
        const QString out = QString::fromUtf8(step.readAll());
        QVERIFY2(step.exitStatus() == QProcess::NormalExit && step.exitCode() == 1, qPrintable(out));
        // Failed where it drifted, in words naming the statement and both
        // sets of values.
        const QString failure = QStringLiteral("FAIL!  : DriftedStep::readsWhatItDidNotAsk() Read-ahead drift: A step asked ahead %1"
                                               " with (QString 'A1') and (QString 'B2') but read it with (QString 'C3').")
                                    .arg(kCount);
        QVERIFY2(out.contains(failure), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Totals: 2 passed, 1 failed")), qPrintable(out));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kDriftedStep)) {
        DriftedStep step;
        return QTest::qExec(&step, argc, argv);
    }
    TestReadAheadDrift test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_readaheaddrift.moc"
