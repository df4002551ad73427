// The diagnosis-code search over the ICD-10 master: a typed code is taken at
// once, anything else opens the pick list; the insurer's switch narrows both.
#include "components/clsICDCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void fill()
{
    struct C {
        const char* code;
        const char* description;
        int claims;
    };
    for (const C& c : {C{"J18.9", "PNEUMONIA, UNSPECIFIED", 1}, C{"K35.8", "ACUTE APPENDICITIS, OTHER AND UNSPECIFIED", 1},
                       C{"K81.0", "ACUTE CHOLECYSTITIS", 1}, C{"R50.9", "FEVER, UNSPECIFIED", 0}})
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description, ForClaims) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(c.code), QString::fromLatin1(c.description), c.claims});
}

QStringList listed(QDialog* dlg)
{
    QStringList codes;
    auto* g = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 0).isEmpty())
            codes << g->TextMatrix(r, 0);
    return codes;
}

} // namespace

class TestICDSearch : public QObject {
    Q_OBJECT

    clsICDCodeSearch m_icd;

private slots:
    void init()
    {
        testdb::fresh();
        fill();
        m_icd.ActiveConnection = &db();
        m_icd.clsICD = clsICDRecord();
    }

    // A text that is a code is taken without a window, whatever its case
    // and blanks; the insurer's switch refuses a code it does not accept.
    void typedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("claims");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("exact") << "J18.9" << false << "J18.9"
                               << "PNEUMONIA, UNSPECIFIED";
        QTest::newRow("lower case with blanks") << " k81.0 " << false << "K81.0"
                                                << "ACUTE CHOLECYSTITIS";
        QTest::newRow("claims switch, accepted code") << "K35.8" << true << "K35.8"
                                                      << "ACUTE APPENDICITIS, OTHER AND UNSPECIFIED";
        QTest::newRow("no claims switch, any code") << "R50.9" << false << "R50.9"
                                                    << "FEVER, UNSPECIFIED";
    }
    void typedCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, claims);
        QFETCH(QString, code);
        QFETCH(QString, description);
        MessageScript ms;
        m_icd.clsICD.isphilhealth = claims;
        QVERIFY(m_icd.ValidateICDCode(typed, QStringLiteral("Diagnosis")));
        QCOMPARE(m_icd.clsICD.ICDCode, code);
        QCOMPARE(m_icd.clsICD.Description, description);
        QVERIFY(ms.calls().isEmpty());
    }

    // Not a code: the list opens with the text, narrowed by code or
    // description; the pick fills clsICD. With the insurer's switch the
    // codes it refuses are not offered.
    void pickFromList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("claims");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::newRow("by description") << "acute" << false << QStringList{"K35.8", "K81.0"} << 2 << "K81.0";
        QTest::newRow("by code beginning") << "K" << false << QStringList{"K35.8", "K81.0"} << 1 << "K35.8";
        QTest::newRow("everything for an empty text") << "" << false << QStringList{"J18.9", "K35.8", "K81.0", "R50.9"} << 4
                                                      << "R50.9";
        QTest::newRow("claims switch hides refused codes") << "" << true << QStringList{"J18.9", "K35.8", "K81.0"} << 1
                                                           << "J18.9";
    }
    void pickFromList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, claims);
        QFETCH(QStringList, offered);
        QFETCH(int, row);
        QFETCH(QString, code);
        m_icd.clsICD.isphilhealth = claims;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [&](QDialog* dlg) {
            [&] {
                QCOMPARE(listed(dlg), offered);
                dlg->findChild<FlexGrid*>(QStringLiteral("grdList"))->setRow(row);
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
            }();
            return 0;
        });
        QVERIFY(m_icd.ValidateICDCode(typed, QStringLiteral("Diagnosis")));
        ms.verifyDone();
        QCOMPARE(m_icd.clsICD.ICDCode, code);
        QCOMPARE(m_icd.clsICD.Description, m_icd.Description(code));
        QVERIFY(!m_icd.clsICD.Description.isEmpty());
    }

    // The list finds a diagnosis by the words of its description: each
    // typed word begins one of them, in any order and case; a piece inside
    // a word finds nothing, and typed wildcards and quotes are letters.
    void descriptionWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("a later word") << "appendicitis" << QStringList{"K35.8"};
        QTest::newRow("the beginning of a word after a comma") << "unspec" << QStringList{"J18.9", "K35.8", "R50.9"};
        QTest::newRow("words in any order and case") << "Cholecystitis ACUTE" << QStringList{"K81.0"};
        QTest::newRow("every word must be there") << "acute fever" << QStringList{};
        QTest::newRow("inside a word") << "pendic" << QStringList{};
        QTest::newRow("a typed wildcard") << "%itis" << QStringList{};
        QTest::newRow("a quote") << "o'brien unspecified" << QStringList{};
    }
    void descriptionWords()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [&](QDialog* dlg) {
            [&] { QCOMPARE(listed(dlg), offered); }();
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            return 0;
        });
        QVERIFY(!m_icd.ValidateICDCode(typed, QStringLiteral("Diagnosis")));
        ms.verifyDone();
    }

    // A refused code under the switch, then Cancel: False, and what the
    // last successful check found stays.
    void cancelKeepsTheLastCode()
    {
        QVERIFY(m_icd.ValidateICDCode(QStringLiteral("J18.9"), QStringLiteral("Diagnosis")));
        m_icd.clsICD.isphilhealth = true;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [&](QDialog* dlg) {
            [&] {
                QVERIFY(listed(dlg).isEmpty());
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }();
            return 0;
        });
        QVERIFY(!m_icd.ValidateICDCode(QStringLiteral("R50.9"), QStringLiteral("Diagnosis")));
        ms.verifyDone();
        QCOMPARE(m_icd.clsICD.ICDCode, QStringLiteral("J18.9"));
        QCOMPARE(m_icd.Description(QStringLiteral("nothing")), QString());
    }
};

QTEST_MAIN(TestICDSearch)
#include "test_icdsearch.moc"
