// Failures of event handlers: the guard shows the common error message once
// and logs a warning, the last-resort handler catches what a slot lets
// through, and the program goes on.
#include "platform/ui/guard.h"
#include "support/messagescript.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

const QString kTail = QStringLiteral("\r\n\r\nPlease notify your IT department.");
const QString kTitle = QStringLiteral("Notification");

void expectWarning(const QString& description)
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("failed: ") + QRegularExpression::escape(description) + '$'));
}

} // namespace

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void failureShowsTheCommonMessageOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("error with a description") << 0 << QStringLiteral("Record is locked by another user.");
        QTest::newRow("error without a description") << 1 << QString();
        QTest::newRow("something that is no error object") << 2 << QStringLiteral("Unknown error.");
    }
    void failureShowsTheCommonMessageOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, description);
        MessageScript ms;
        ms.expect(description + kTail, kTitle, vbInformation, vbOK);
        expectWarning(description);
        bool after = false;
        const bool ran = Guarded([&] {
            if (kind == 0)
                throw std::runtime_error(description.toStdString());
            if (kind == 1)
                throw std::runtime_error("");
            throw 42;
        });
        after = true;
        QVERIFY(!ran);
        QVERIFY(after);
        ms.verifyDone();
        QCOMPARE(ms.calls().size(), 1);
    }

    // The database's raw words reach the user behind a sentence that says
    // what happened and what to do; other descriptions stay as they are. A
    // refusal of what the user entered, or of what another workstation was
    // doing, does not send him to the IT department.
    void databaseTextsAreExplained_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("sentence"); // "" when shown as it is
        QTest::addColumn<bool>("refusal");
        QTest::newRow("overflow") << QStringLiteral("ERROR:  numeric field overflow\nDETAIL:  A field with precision 19")
                                  << QStringLiteral("A number is larger than the database can keep") << true;
        QTest::newRow("statement timeout") << QStringLiteral("ERROR:  canceling statement due to statement timeout")
                                           << QStringLiteral("The database server did not answer in time") << false;
        QTest::newRow("lock timeout") << QStringLiteral("ERROR:  canceling statement due to lock timeout")
                                      << QStringLiteral("Another workstation was changing the same records") << true;
        QTest::newRow("locked file") << QStringLiteral("database is locked")
                                     << QStringLiteral("Another workstation was writing to the database") << true;
        QTest::newRow("date the server refused") << QStringLiteral("ERROR:  date/time field value out of range: \"02/30/2024\"")
                                                 << QStringLiteral("A date entered is not a valid date") << true;
        QTest::newRow("date refused at binding")
            << QStringLiteral("The date '02/30/2024' is not a valid date and cannot be saved. Please enter a date that exists.") << QString() << true;
        QTest::newRow("text too long for its column")
            << QStringLiteral("The text entered for Remarks is too long: at most 1000 characters.") << QString() << true;
        QTest::newRow("a right the server refused")
            << QStringLiteral("ERROR:  Sorry, you don't have supervisory rights.\nCONTEXT:  PL/pgSQL function") << QString() << true;
        QTest::newRow("anything else") << QStringLiteral("Record is locked by another user.") << QString() << false;
    }
    void databaseTextsAreExplained()
    {
        QFETCH(QString, description);
        QFETCH(QString, sentence);
        QFETCH(bool, refusal);
        const QString shown = ExplainedFailure(description);
        if (sentence.isEmpty()) {
            QCOMPARE(shown, description);
        } else {
            QVERIFY2(shown.startsWith(sentence), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("try again")) || shown.contains(QStringLiteral("Please")), qPrintable(shown));
            QVERIFY2(shown.endsWith(QStringLiteral("The database said: ") + description), qPrintable(shown));
        }
        MessageScript ms;
        ms.expect(refusal ? shown : shown + kTail, kTitle, vbInformation, vbOK);
        ShowCommonError(description);
        ms.verifyDone();
    }

    void handlerThatRunsThroughShowsNothing()
    {
        MessageScript ms;
        int runs = 0;
        QVERIFY(Guarded([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(ms.calls().isEmpty());
    }

    // A slot that lets a failure through: clicking its button reports it
    // once, and the window's other button still works afterwards.
    void failureEscapingASlotIsReportedAndTheProgramGoesOn()
    {
        QWidget window;
        auto* failing = new QPushButton(QStringLiteral("Save"), &window);
        failing->setObjectName(QStringLiteral("cmdSave"));
        failing->move(0, 0);
        auto* other = new QPushButton(QStringLiteral("Close"), &window);
        other->setObjectName(QStringLiteral("cmdClose"));
        other->move(0, 40);
        QObject::connect(failing, &QPushButton::clicked, [] { throw std::runtime_error("Disk full."); });
        int closes = 0;
        QObject::connect(other, &QPushButton::clicked, [&] { ++closes; });
        window.show();

        MessageScript ms;
        ms.expect(QStringLiteral("Disk full.") + kTail, kTitle, vbInformation, vbOK);
        expectWarning(QStringLiteral("Disk full."));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        ms.verifyDone();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        QCOMPARE(closes, 1);
        QCOMPARE(ms.calls().size(), 1);
    }

    void failureEscapingATimerIsReported()
    {
        MessageScript ms;
        ms.expect(QStringLiteral("Timeout expired.") + kTail, kTitle, vbInformation, vbOK);
        expectWarning(QStringLiteral("Timeout expired."));
        bool later = false;
        QTimer::singleShot(0, [] { throw std::runtime_error("Timeout expired."); });
        QTimer::singleShot(5, [&] { later = true; });
        QTRY_VERIFY(later);
        ms.verifyDone();
    }

    void droppedFailureLeavesAWarningOnly()
    {
        MessageScript ms;
        expectWarning(QStringLiteral("no such table: tbStationLogs"));
        try {
            throw std::runtime_error("no such table: tbStationLogs");
        } catch (...) {
            LogDroppedFailure("writing the audit row");
        }
        QVERIFY(ms.calls().isEmpty());
    }
};

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    TestGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_guard.moc"
