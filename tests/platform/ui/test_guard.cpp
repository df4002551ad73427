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

// Provokes failures in several ways and checks which message box the user would see and which
// warning goes to the log. Some are thrown inside Guarded, some leave a button's slot or a timer
// with nothing around them, and some are handed over as plain text. Each test sets up its expected
// box and warnings first and only then causes the failure, because the box and the log line come
// while the failing call is still running. The failures that leave a slot or a timer depend on the
// GuardedApplication made in main.
const QString kTail = QStringLiteral("\r\n\r\nPlease notify your IT department.");
const QString kTitle = QStringLiteral("Notification");

// Must be called before the failure. QTest swallows one matching warning per call, and fails the
// test if that warning never comes.
void expectWarning(const QString& description)
{
    // The description is escaped because its full stops would otherwise match any character. The
    // pattern is tied to the end of the message but not to its start, so whatever stands before
    // "failed: " is left open, while anything after the description breaks the match.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("failed: ") + QRegularExpression::escape(description) + '$'));
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row, so the two must be
// renamed together.
class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void failureShowsTheCommonMessageOnce_data()
    {
        // Chooses what the test throws: 0 a runtime_error carrying the description, 1 a
        // runtime_error made from an empty text, any other value an int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::newRow("error with a description") << 0 << QStringLiteral("Record is locked by another user.");
        QTest::newRow("error without a description") << 1 << QString();
        // An int has no what() to read, so the expected text is a fixed sentence and not something
        // taken from the thrown value.
        QTest::newRow("something that is no error object") << 2 << QStringLiteral("Unknown error.");
    }
    void failureShowsTheCommonMessageOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, description);
        MessageScript ms;
        ms.expect(description + kTail, kTitle, vbInformation, vbOK);
        expectWarning(description);
        // Shows that control comes back to the statement after Guarded. If the exception got past
        // Guarded, the test would be left before this is set.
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
        // One failure gives one box: a second report of the same exception would make this 2.
        QCOMPARE(ms.calls().size(), 1);
    }

    // The database's own words never reach the user: he reads a sentence of
    // what happened and what to do, and the words go to the log. The
    // server's CONTEXT never shows; the program's own sentences, and the
    // refusals the database's functions raise in the user's words, stay as
    // they are. A refusal of what the user entered, or of what another
    // workstation was doing, does not send him to the IT department.
    void databaseTextsAreExplained_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refusal"); // shown without "Please notify your IT department."
        const QString number = QStringLiteral("A number is larger than the database can keep, so this was not done. "
                                              "Please check the amounts and quantities entered.");
        const QString date = QStringLiteral("A date entered is not a valid date, so this was not done. Please enter a date that exists.");
        QTest::newRow("overflow") << QStringLiteral("ERROR:  numeric field overflow\nDETAIL:  A field with precision 19\n(22003)") << number
                                  << true;
        // This row and the lock timeout begin with the same words, "canceling statement due to",
        // and differ only in what follows. They need different sentences, and only this one sends
        // the user to the IT department.
        QTest::newRow("statement timeout") << QStringLiteral("ERROR:  canceling statement due to statement timeout\n(57014)")
                                           << QStringLiteral("The database server did not answer in time, so this was not done. "
                                                             "Please try again in a moment.")
                                           << false;
        // Carries no code in brackets, unlike the row above, so the words alone must be enough to
        // find the explanation.
        QTest::newRow("lock timeout") << QStringLiteral("ERROR:  canceling statement due to lock timeout")
                                      << QStringLiteral("Another workstation was changing the same records, so this was not done. "
                                                        "Please try again in a moment.")
                                      << true;
        // SQLite's wording for a busy file, without the "ERROR:" that the server puts in front.
        QTest::newRow("locked file") << QStringLiteral("database is locked")
                                     << QStringLiteral("Another workstation was writing to the database at the same moment, so this "
                                                       "was not done. Please try again in a moment.")
                                     << true;
        QTest::newRow("date the server refused") << QStringLiteral("ERROR:  date/time field value out of range: \"02/30/2024\"") << date
                                                 << true;
        // Description and shown are the same, which marks a sentence that must pass through
        // untouched; the test then expects no log line for it.
        QTest::newRow("date refused at binding")
            << QStringLiteral("The date '02/30/2024' is not a valid date and cannot be saved. Please enter a date that exists.")
            << QStringLiteral("The date '02/30/2024' is not a valid date and cannot be saved. Please enter a date that exists.") << true;
        QTest::newRow("text too long for its column") << QStringLiteral("The text entered for Remarks is too long: at most 1000 characters.")
                                                      << QStringLiteral("The text entered for Remarks is too long: at most 1000 characters.")
                                                      << true;
        // The prefix, the CONTEXT line and the code all fall away and only the raised sentence is
        // left. As the text shown differs from the description, the full original is expected in
        // the log.
        QTest::newRow("a right the server refused, with its context")
            << QStringLiteral("ERROR:  Sorry, you don't have supervisory rights.\nCONTEXT:  PL/pgSQL function "
                              "station.save_user_rights(text,text,text,text) line 9 at RAISE\n(P0001)")
            << QStringLiteral("Sorry, you don't have supervisory rights.") << true;
        QTest::newRow("a server failure without a sentence of its own")
            << QStringLiteral("ERROR:  could not extend file \"base/16384/2619\": No space left on device\n"
                              "HINT:  Check free disk space.\n(53100)")
            << QStringLiteral("The database could not carry this out, so it was not done. Please try again in a moment.") << false;
        // A save the lost connection ended, or one whose outcome cannot be
        // known yet: the user tries again, or opens the window again.
        QTest::newRow("connection lost")
            << QStringLiteral("server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally")
            << QStringLiteral("The connection to the database was lost, so this was not done. Please try again in a moment.") << true;
        // Each sentence serves as row name, input and expected output, so a change of wording in
        // the program has to be made here too.
        for (const char* own :
             {"The connection to the database was lost; the change was not saved. Please try again.",
              "The connection to the database was lost while saving, and the database did not keep the save: nothing was saved. "
              "Please try again.",
              "The connection to the database was lost while saving, and it cannot be known yet whether the save reached the "
              "database. Please do not enter it again: close this window, open it again once the database can be reached, and "
              "check what was saved.",
              "It cannot be known yet whether the last save of this window reached the database, so nothing more is posted from "
              "it. Please close the window, open it again and check what was saved.",
              "It cannot be known yet whether an earlier save reached the database, so this was not saved. Please try again in a "
              "moment.",
              "The connection to the database was lost, and it cannot be known whether this was done. Please check before doing "
              "it again."})
            QTest::newRow(own) << QString::fromLatin1(own) << QString::fromLatin1(own) << true;
        // A server that cannot be reached is for the IT department to see to.
        QTest::newRow("server out of reach") << QStringLiteral("The connection to the database was lost and cannot be made again yet.")
                                             << QStringLiteral("The connection to the database was lost and cannot be made again yet.")
                                             << false;
        // A file the user chose that the program may not write, and a
        // database file another program holds: nothing to mend.
        for (const char* own : {"Cannot write /srv/or/hospital.db-wal: it is the hospital's database. Please choose another file.",
                                "The database file /srv/or/hospital.db is held by another program at the moment, so it cannot be "
                                "opened now. Nothing in it was changed. Please wait a moment and try again; if it stays held, "
                                "close the other programs that use this file (another Quillmere, a copy or a backup of the file) "
                                "and try again."})
            QTest::newRow(own) << QString::fromLatin1(own) << QString::fromLatin1(own) << true;
        // Words that already say whom to ask are not followed by a second
        // request.
        for (const char* asks : {"The database server's answer to STATION..fn_x was not a number this program expects, so nothing "
                                 "of it was kept. Please ask your IT department to check the connection to the server.",
                                 "The database file /srv/or/hospital.db is damaged or is not a database. Please restore it from a "
                                 "backup or ask your administrator."})
            QTest::newRow(asks) << QString::fromLatin1(asks) << QString::fromLatin1(asks) << true;
        // Staying unchanged and leaving out the IT request are separate matters: this text is kept
        // as it is, like the one about Remarks, yet the request still follows it.
        QTest::newRow("the program's own words") << QStringLiteral("Doctor code does not exist.") << QStringLiteral("Doctor code does not exist.")
                                                 << false;
        // Also guards against matching too loosely: "is locked" occurs here as in "database is
        // locked", but this sentence must not be replaced.
        QTest::newRow("anything else") << QStringLiteral("Record is locked by another user.")
                                       << QStringLiteral("Record is locked by another user.") << false;
    }
    void databaseTextsAreExplained()
    {
        QFETCH(QString, description);
        QFETCH(QString, shown);
        QFETCH(bool, refusal);
        // A changed text means an explanation took place, and two log lines are then expected: one
        // for the direct call of ExplainedFailure, one for ShowCommonError, which explains the
        // same description again.
        const bool translated = shown != description;
        // The database's words go to the log, each time they are explained.
        for (int i = 0; translated && i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("the database said: ") + description));
        QCOMPARE(ExplainedFailure(description), shown);
        MessageScript ms;
        // For the overflow row the box holds the sentence alone; for the statement timeout it
        // holds the sentence, two line breaks and the IT request.
        ms.expect(refusal ? shown : shown + kTail, kTitle, vbInformation, vbOK);
        // Gets the raw description, not the explained one, so this also checks that the explaining
        // happens on the way to the box.
        ShowCommonError(description);
        ms.verifyDone();
    }

    void handlerThatRunsThroughShowsNothing()
    {
        MessageScript ms;
        int runs = 0;
        // Guarded returns true when the handler finishes, the counterpart of the false expected
        // after a throw.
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
        // Deliberately not wrapped in Guarded, so the exception leaves the slot and has to be
        // caught further out, where events are delivered.
        QObject::connect(failing, &QPushButton::clicked, [] { throw std::runtime_error("Disk full."); });
        int closes = 0;
        QObject::connect(other, &QPushButton::clicked, [&] { ++closes; });
        window.show();

        MessageScript ms;
        ms.expect(QStringLiteral("Disk full.") + kTail, kTitle, vbInformation, vbOK);
        expectWarning(QStringLiteral("Disk full."));
        // The click is delivered before this call returns, so the box and the warning have come
        // and gone by the next line.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        ms.verifyDone();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        QCOMPARE(closes, 1);
        // Still 1 after the second click: the working button added no box.
        QCOMPARE(ms.calls().size(), 1);
    }

    void failureEscapingATimerIsReported()
    {
        MessageScript ms;
        ms.expect(QStringLiteral("Timeout expired.") + kTail, kTitle, vbInformation, vbOK);
        expectWarning(QStringLiteral("Timeout expired."));
        bool later = false;
        QTimer::singleShot(0, [] { throw std::runtime_error("Timeout expired."); });
        // Due after the throwing timer, so its running shows that the event loop outlived the
        // exception. QTRY_VERIFY keeps events going until then.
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
            // Is given only what was being done. The description expected in the warning can come
            // only from the exception being handled, so the call belongs inside a catch block.
            LogDroppedFailure("writing the audit row");
        }
        QVERIFY(ms.calls().isEmpty());
    }
};

// Written out in place of QTEST_MAIN, which would create a plain QApplication and leave the slot
// and timer tests without their last-resort handler.
int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    TestGuard test;
    // The result is the number of failed tests, so the program ends with 0 only when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_guard.moc"
