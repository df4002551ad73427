// quillmere-dbsetup --demo --client/--switch: the demo hospital of another
// client, with switches set, made in one go or not at all.
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built program as a separate process and judges it by its exit code, its printed text
// and the database file it leaves. Successful runs write a file of their own in a temporary
// directory, and read() opens it once the process has ended. Refused runs share one file name and
// must leave no file there. The expected exit codes are 0 for a hospital made, 1 for a switch or
// value refused, and 2 for a command line or client code not accepted.
class TestDemoSetup : public QObject {
    Q_OBJECT

    QString m_program;
    // The directory and the databases in it are deleted when the test object is destroyed.
    QTemporaryDir m_dir;

    // Returns the program's exit code, or -1 when it did not finish, a value that no test here
    // expects.
    int run(const QStringList& args, QString* output)
    {
        QProcess p;
        // Error output is merged into standard output, so the tests find a message in either
        // stream.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_program, args);
        // The wait is in milliseconds, so a run has five minutes; the default of 30 seconds could
        // cut off a slow load.
        const bool finished = p.waitForFinished(300000);
        *output = QString::fromUtf8(p.readAll());
        if (!finished)
            return -1; // still running: no exit code to read
        return p.exitCode();
    }

    // One value of a file made by the program.
    static QVariant read(const QString& path, const QString& sql)
    {
        Connection c(QStringLiteral("demosetup"));
        c.connect(path);
        // The value is fetched before the connection is closed. Each call opens and closes its
        // own, so the same connection name can serve the next read.
        const QVariant v = c.scalar(sql);
        c.close();
        return v;
    }

private slots:
    void initTestCase()
    {
        m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
        // A skip in initTestCase() makes Qt Test skip the test functions that follow, so a missing
        // program is not reported as a row of failures.
        if (!QFileInfo::exists(m_program))
            QSKIP("quillmere-dbsetup is not built beside the tests");
    }

    void makesTheClientsHospitalWithItsSwitches()
    {
        const QString path = m_dir.filePath(QStringLiteral("xq.db"));
        QString out;
        QCOMPARE(run({path, QStringLiteral("--demo"), QStringLiteral("--client"), QStringLiteral("XQ"), QStringLiteral("--switch"),
                      QStringLiteral("ORCaseRateOrder=0"), QStringLiteral("--switch"), QStringLiteral("IsAllowOPDShowLabSpecimen=1")},
                     &out),
                 0);
        QVERIFY2(out.contains(QLatin1String("client XQ")), qPrintable(out));
        QCOMPARE(read(path, QStringLiteral("SELECT clientname FROM PATIENT_DATA..tbHospitalInfo")).toString(), QStringLiteral("XQ"));
        QCOMPARE(read(path, QStringLiteral("SELECT IsAllowOPDShowLabSpecimen FROM PATIENT_DATA..tbHospitalInfo")).toInt(), 1);
        // The demo's own "1" row went: a "0" after it would change nothing.
        QCOMPARE(read(path, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseSetup WHERE Field = 'ORCaseRateOrder'")).toInt(), 1);
        // With one row proven above, MAX simply reads it. Had a "1" stayed beside the "0", MAX
        // would return "1", since it sorts higher.
        QCOMPARE(read(path, QStringLiteral("SELECT MAX(value) FROM STATION..tbNurseSetup WHERE Field = 'ORCaseRateOrder'")).toString(),
                 QStringLiteral("0"));
    }

    // A client code is the demo's however it is typed; a value of the
    // switch's kind is taken as given.
    void takesTheClientAsTheProgramSpellsIt()
    {
        const QString path = m_dir.filePath(QStringLiteral("tavo.db"));
        QString out;
        QCOMPARE(run({path, QStringLiteral("--demo"), QStringLiteral("--client"), QStringLiteral("tavo"), QStringLiteral("--switch"),
                      QStringLiteral("SystolicMax=250"), QStringLiteral("--switch"), QStringLiteral("CashStatRate=12.5")},
                     &out),
                 0);
        QCOMPARE(read(path, QStringLiteral("SELECT clientname FROM PATIENT_DATA..tbHospitalInfo")).toString(), QStringLiteral("TAVO"));
        // 12.5 has an exact binary form, so the comparison of doubles needs no tolerance.
        QCOMPARE(read(path, QStringLiteral("SELECT CashStatRate FROM PATIENT_DATA..tbHospitalInfo")).toDouble(), 12.5);
        QCOMPARE(read(path, QStringLiteral("SELECT MAX(value) FROM STATION..tbNurseSetup WHERE Field = 'SystolicMax'")).toString(),
                 QStringLiteral("250"));
    }

    // The text expected is a part of the output, so a row may give only the start of a message, as
    // the list of clients does.
    void refusesWhatItCannotMake_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown switch") << QStringList{"--demo", "--switch", "ORNoSuchSwitch=1"} << 1 << "ORNoSuchSwitch is no switch";
        QTest::newRow("switch without a value") << QStringList{"--demo", "--switch", "MultiCancel"} << 2 << "usage:";
        QTest::newRow("client without the demo") << QStringList{"--client", "XQ"} << 2 << "usage:";
        QTest::newRow("client code with a quote") << QStringList{"--demo", "--client", "X'Q"} << 2 << "usage:";
        QTest::newRow("client the demo has no hospital of")
            << QStringList{"--demo", "--client", "ABC"} << 2 << "no demo hospital of client ABC; the clients of the demo are BELD, CADO, ";
        // A value the switch cannot take is refused by the switch's kind,
        // not stored to change nothing or to become another value.
        const QString digits(400, QLatin1Char('9'));
        // 400 nines are close to 1e400, beyond the largest double of about 1.8e308, so the text
        // looks like a number but cannot be held as one.
        QTest::newRow("400 digits for a number switch")
            << QStringList{"--demo", "--switch", "ORInstrumentHandlingFeeRate=" + digits} << 1 << "ORInstrumentHandlingFeeRate takes a number";
        // The message quotes the value cut short with dots, so the full 400 digits are not
        // expected in the output.
        QTest::newRow("400 digits for a number column")
            << QStringList{"--demo", "--switch", "CashStatRate=" + digits} << 1 << "CashStatRate takes a number, not \"99999999999999999999...\"";
        // 40000 does not fit in 16 bits with a sign; stored there by wrapping, it would become
        // 40000 - 65536 = -25536.
        QTest::newRow("small number out of range")
            << QStringList{"--demo", "--switch", "SystolicMax=40000"} << 1 << "SystolicMax takes a whole number from -32768 to 32767";
        QTest::newRow("word for a switch of 1 and 0") << QStringList{"--demo", "--switch", "MultiCancel=yes"} << 1
                                                      << "MultiCancel is switched with 1 or 0, not \"yes\". Nothing was loaded.";
        QTest::newRow("word for a yes/no column") << QStringList{"--demo", "--switch", "IsAllowOPDShowLabSpecimen=on"} << 1
                                                  << "IsAllowOPDShowLabSpecimen is switched with 1 or 0";
        QTest::newRow("fraction for a whole-number column")
            << QStringList{"--demo", "--switch", "AssessmentMaxItems=1.5"} << 1 << "AssessmentMaxItems takes a whole number";
        // A time alone names no day, so it is refused for a column that holds date and time.
        QTest::newRow("no day for a date column") << QStringList{"--demo", "--switch", "CutoffClearanceTime=17:00"} << 1
                                                  << "CutoffClearanceTime takes a date and time";
    }

    // Nothing is left behind: the next run starts on no file at all.
    void refusesWhatItCannotMake()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString path = m_dir.filePath(QStringLiteral("refused.db"));
        QString out;
        QCOMPARE(run(QStringList{path} + options, &out), exitCode);
        QVERIFY2(out.contains(said), qPrintable(out));
        // The path is the same for each row, so a file left by one refusal would be there when the
        // next row starts.
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_MAIN(TestDemoSetup)
#include "test_demosetup.moc"
