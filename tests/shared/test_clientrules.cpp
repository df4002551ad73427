// The two rules that windows of every folder share: whether the hospital is
// a given client, and whether an admission number is a visit's. Each is one
// function; these are its edges.
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"

#include <QTest>

// The clientCode rows go through three readers of one rule: sameClientCode takes both codes as
// arguments, while isClient and clientProfile look at the global gHospitalCode. That global is the
// only state the tests share. The visitNumber rows need nothing but their own text.
class TestClientRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row as well as after every function, so a code held for
    // one row cannot answer for the next.
    void cleanup() { gHospitalCode.clear(); }

    // The rows expect blanks, tabs and line ends to be dropped from both ends of both codes, and
    // then an exact match. "\tXQ\r\n" becomes "XQ" and matches, while "TA VO" keeps its inner
    // blank and does not.
    void clientCode_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("same");
        QTest::newRow("exact") << "TAVO"
                               << "TAVO" << true;
        QTest::newRow("padded by the database") << "TAVO   "
                                                << "TAVO" << true;
        QTest::newRow("blank before") << " TAVO"
                                      << "TAVO" << true;
        QTest::newRow("tab and line end") << "\tXQ\r\n"
                                          << "XQ" << true;
        QTest::newRow("a padded setting") << "ZEP"
                                          << " ZEP " << true;
        QTest::newRow("case counts") << "tavo"
                                     << "TAVO" << false;
        QTest::newRow("mixed case") << "Xq"
                                    << "XQ" << false;
        QTest::newRow("longer code") << "TAVOX"
                                     << "TAVO" << false;
        QTest::newRow("shorter code") << "XQ"
                                      << "X" << false;
        QTest::newRow("blank inside") << "TA VO"
                                      << "TAVO" << false;
        QTest::newRow("no code held") << ""
                                      << "TAVO" << false;
        QTest::newRow("blanks against nothing") << "   "
                                                << "" << false;
        // Two empty codes are equal as strings, yet the answer has to be false: an installation
        // that holds no code is nobody's client.
        QTest::newRow("nothing against nothing") << ""
                                                 << "" << false;
    }
    void clientCode()
    {
        QFETCH(QString, held);
        QFETCH(QString, code);
        QFETCH(bool, same);
        QCOMPARE(sameClientCode(held, code), same);
        // Has to come before isClient and clientProfile, which are not handed the held code.
        gHospitalCode = held;
        QCOMPARE(isClient(code), same);
        // The same question asked with a plain character pointer. The temporary byte array lives
        // until the whole expression ends, so the pointer is good for the call.
        QCOMPARE(isClient(code.toLatin1().constData()), same);
        // The profile's answers follow the same rule.
        const ClientProfile profile = clientProfile();
        // The expected flag is worked out per row from the fixed code: "TAVO   " gives true here
        // and false for nursingDocuments, and "tavo" gives false for both.
        QCOMPARE(profile.tissueRequests, sameClientCode(held, QStringLiteral("TAVO")));
        QCOMPARE(profile.nursingDocuments, sameClientCode(held, QStringLiteral("XQ")));
        QCOMPARE(profile.code, held.trimmed());
    }

    // What decides is the last character once the blanks at the end are gone: it must be a capital
    // B. "240001B   " and "240001 B" pass, "2400B01" ends in 1 and fails, and blank text has no
    // last character to test.
    void visitNumber_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("visit");
        QTest::newRow("admission") << "240001" << false;
        QTest::newRow("visit") << "240001B" << true;
        QTest::newRow("small letter") << "240001b" << false;
        QTest::newRow("padded by the database") << "240001B   " << true;
        QTest::newRow("blank before") << " 240001B" << true;
        QTest::newRow("blank before the letter") << "240001 B" << true;
        QTest::newRow("letter first") << "B240001" << false;
        QTest::newRow("letter inside") << "2400B01" << false;
        QTest::newRow("another letter") << "240001C" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }
    void visitNumber()
    {
        QFETCH(QString, idNum);
        QFETCH(bool, visit);
        QCOMPARE(isVisitNumber(idNum), visit);
    }
};

// The guiless main creates no widget application, which is enough because these rules work on text
// alone.
QTEST_GUILESS_MAIN(TestClientRules)
#include "test_clientrules.moc"
