// Re-validation before a write, the supervisor's approval, the remark list
// and the enciphering of the password on its way to the directory.
#include "test_rights_fixture.h"

#include "support/messagescript.h"
#include "support/press.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmCMRemarks.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modSignOff.h"
#include "hospitaldb/modEncrypt.h"
#include "shared/modUserRights.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QApplication>
#include <QLayout>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

using namespace rightsfixture;

namespace {
// One text serves a wrong password, an unknown ID and a member of another department alike, so the
// rows that expect it cannot tell these cases apart by the message.
const QString kUnauthorized = QStringLiteral("Unauthorized User for this department(OR-Operating Room)");
const QString kNoReason = QStringLiteral("Please enter reason of cancellation.");
// Holds two apostrophes, which the key filter would drop if the text were typed, so signInWith
// sets it directly in the box.
const QString kApostrophePassword = QStringLiteral("it's o'k");
// Letters beyond Latin-1 and a trailing blank: compared exactly as typed.
const QString kUnicodePassword = QString::fromUtf8("Ñandú 密码 ");
} // namespace

// Every slot starts from the database, globals and employees that init() sets up, since QtTest
// calls init() again for each slot and each data row. Show(vbModal) and the calls built on it
// return only when the dialog is gone, so a test first queues in a MessageScript what shall
// happen: the handler that drives the dialog and the answers to message boxes. Then it opens the
// dialog, calls verifyDone() to see that the script was used up, and compares the globals and
// return values left behind.
class TestValidation : public QObject {
    Q_OBJECT

private:
    // Shows the re-validation dialog modally; `steps` drives it.
    static void showValidation(std::function<void(frmTransaction_UserValidation&)> steps, MessageScript& ms)
    {
        // Nothing opens here; the handler is queued and runs when the dialog appears later. It
        // keeps its own copy of `steps`, because this function has returned by then. The lambdas
        // the tests pass in capture their locals by reference, so those locals must still exist
        // when the dialog is shown.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [steps](QDialog*) {
            steps(form<frmTransaction_UserValidation>());
            return 0;
        });
    }

    // Typed and pressed as the user does. The window drops a typed
    // apostrophe, so text with one is pasted instead.
    static void signInWith(frmTransaction_UserValidation& f, const QString& id, const QString& password)
    {
        // Chooses between real key strokes and setText() for each text. "NURSE01" is typed; "it's
        // o'k" is set because of its apostrophes, and "Ñandú 密码 " because Ñ is code 209, beyond
        // the limit of 128.
        auto enter = [&f](QLineEdit* box, const QString& text) {
            // Apostrophes are swallowed by the key filter, and the test
            // library types only ASCII keys: such text is set directly.
            const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
            if (text.contains(QLatin1Char('\'')) || !ascii)
                box->setText(text);
            else
                ui::typeInto(f.window(), box->objectName(), text);
        };
        enter(f.txtUserID, id);
        enter(f.txtAccessCode, password);
        // Pressing OK runs the dialog's whole check, with any message box it raises, before this
        // returns. Callers can therefore look at the globals on the next line, and must have
        // queued the expected message before the dialog was shown.
        ui::press(f.window(), QStringLiteral("cmdOK"));
    }

    static void addRemarks(const QStringList& remarks)
    {
        // The remark list opened from the dialog shows ListType 7. Tests that need a row which
        // must stay out of it insert their own with ListType 3.
        for (const QString& r : remarks)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCMRemarks (ListType, Remarks, Status) VALUES (7, ?, 'A')"), {r});
    }

    // Picks the remark `text` in the remark list opened by Command1.
    static void pickRemark(frmTransaction_UserValidation& f, MessageScript& ms, const QString& text)
    {
        // The expectation has to be queued before Command1 is clicked, because the click opens the
        // list modally and comes back only after it has closed. This happens inside the handler of
        // the re-validation dialog, so the two modal dialogs are nested.
        ms.expectModal(QStringLiteral("frmCMRemarks"), [text](QDialog*) {
            auto& list = form<frmCMRemarks>();
            FlexGrid* grid = list.mshFlexCMRemarks;
            // Row 0 is the header, so the search starts at 1. A non-empty `text` must be in the
            // list: without a match the grid's row stays where it was, and the double click below
            // acts on that row.
            for (int r = 1; r < grid->Rows(); ++r)
                if (grid->TextMatrix(r, 2) == text)
                    grid->setRow(r);
            // An empty `text` stands for leaving the list without a pick, which is done through
            // imgLegend; no row is double-clicked then.
            if (text.isEmpty())
                list.imgLegend->click();
            else
                list.mshFlexCMRemarks_DblClick();
            return 0;
        });
        f.Command1->click();
    }

private slots:

    void init()
    {
        // Database, forms and globals are all renewed, because each of them carries state from one
        // test to the next: inserted remarks, a dialog's last pick, the ID of the last validated
        // user. The employees and rights are added after that, so they land in the new state.
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        setStation();
        // Called with two arguments, addEmployee fills in a default name and department. The tests
        // rely on both: the name comes back as "Cruz, Maria Santos", and the department is one
        // that the sign-in accepts.
        addEmployee(QStringLiteral("NURSE01"), QStringLiteral("secret1"));
        // The empty middle name is deliberate input: the full name is built as last, first and
        // middle, so this user comes back as "Reyes, Jose " with a trailing blank that the
        // expected values must keep.
        addEmployee(QStringLiteral("NURSE02"), QStringLiteral("secret2"), QStringLiteral("29"), QStringLiteral("Reyes"), QStringLiteral("Jose"), QString());
        addEmployee(QStringLiteral("SUPER01"), QStringLiteral("boss"), QStringLiteral("29"), QStringLiteral("Lim"), QStringLiteral("Rosa"), QStringLiteral("Tan"));
        // Department 40 instead of 29 makes this the user whose ID and password are right but who
        // is still refused as unauthorized.
        addEmployee(QStringLiteral("BILLING01"), QStringLiteral("bill"), QStringLiteral("40"));
        addEmployee(QStringLiteral("QUOTE01"), kApostrophePassword);
        addEmployee(QStringLiteral("UNI01"), kUnicodePassword);
        // SUPER01's list satisfies both the right to revoke charges and the supervisor's approval,
        // while NURSE02's satisfies neither. NURSE01 is given no rights at all, so the tests can
        // tell a user with other rights from one with none.
        setRights(QStringLiteral("SUPER01"), QStringLiteral("|22|29"));
        setRights(QStringLiteral("NURSE02"), QStringLiteral("|1"));
        signIn(QStringLiteral("NURSE01"));
    }

    // --- enciphering --------------------------------------------------------

    void encipherRoundTripEveryCode()
    {
        QString all;
        // The range stops short of 0 because that code does not survive the round trip: it comes
        // back as 255, as codesZeroAnd255EncipherAlike shows.
        for (int code = 1; code <= 254; ++code) {
            const QString one{QChar(char16_t(code))};
            all += one;
            const QString e = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, one);
            // Two characters for the starting value and two for the single enciphered character
            // make 4.
            QCOMPARE(e.size(), 4);
            QCOMPARE(Encrypt_Decrypt(QStringLiteral("D"), gPasswordKey, e), one);
        }
        const QString e = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, all);
        // The starting value is written once for the whole text and not once per character, so 254
        // characters give 2 + 508 = 510 and not 4 * 254.
        QCOMPARE(e.size(), 2 + 2 * 254);
        // Describes the layout: two hex digits for the starting value, then a pair for each
        // character. A value below 16 is padded with a blank in front and not with a zero, so " A"
        // is a valid pair and the result may contain blanks. The starting value itself must show
        // two digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{2}([0-9A-F]{2}| [0-9A-F])*$")).match(e).hasMatch());
        QCOMPARE(Encrypt_Decrypt(QStringLiteral("D"), gPasswordKey, e), all);
    }

    void encipherShapes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        // The lengths follow 2 + 2 * n: 2 for the empty text, 4 for "a" and 2 + 2 * 26 = 54 for
        // the alphabet. A mode other than "E" or "D" gives an empty result, and the mode is
        // case-sensitive, so "e" counts as unknown.
        QTest::newRow("empty: only the starting value") << "E" << QString() << 2;
        QTest::newRow("one character") << "E"
                                       << "a" << 4;
        QTest::newRow("longer than the key") << "E"
                                             << "abcdefghijklmnopqrstuvwxyz" << 54;
        QTest::newRow("unknown mode") << "X"
                                      << "abc" << 0;
        QTest::newRow("lower-case mode") << "e"
                                         << "abc" << 0;
    }

    void encipherShapes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(Encrypt_Decrypt(mode, gPasswordKey, text).size(), length);
    }

    void codesZeroAnd255EncipherAlike()
    {
        const QString zero = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, QString(QChar(char16_t(0))));
        const QString top = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, QString(QChar(char16_t(255))));
        QCOMPARE(zero, top);
        // Since both codes have one enciphered form, deciphering can return just one of them, and
        // that is 255. A text holding code 0 is therefore not restored.
        QCOMPARE(Encrypt_Decrypt(QStringLiteral("D"), gPasswordKey, zero), QString(QChar(char16_t(255))));
    }

    // A password whose enciphered form holds a blank still signs in.
    void blankInsideEncipheredPassword()
    {
        QString withBlank;
        // Tries pairs of codes until the enciphered form holds a blank, at most 254 * 254 = 64516
        // of them. Both loop conditions look at withBlank, so the first hit ends the inner and the
        // outer loop together.
        for (int a = 1; a <= 254 && withBlank.isEmpty(); ++a) {
            for (int b = 1; b <= 254 && withBlank.isEmpty(); ++b) {
                const QString candidate = QString(QChar(char16_t(a))) + QChar(char16_t(b)) + QStringLiteral("!x");
                const QString e = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, candidate);
                // Positions 0 and 1 hold the starting value, so the pair of the first character
                // begins at 2 and that of the second at 4. A blank can stand only at the beginning
                // of a pair, which is why these two places are looked at.
                if (e.mid(2, 1) == QLatin1String(" ") || e.mid(4, 1) == QLatin1String(" "))
                    withBlank = candidate;
            }
        }
        // Stops the test if the search found nothing; otherwise it would go on with an empty
        // password and prove nothing about blanks.
        QVERIFY(!withBlank.isEmpty());
        addEmployee(QStringLiteral("BLANK01"), withBlank);
        QString name;
        QVERIFY(Check_UserDepartmentAccess(QStringLiteral("BLANK01"), withBlank, name));
    }

    // --- re-validation -----------------------------------------------------------

    void revalidate_data()
    {
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("postOrCancel");
        QTest::addColumn<bool>("reasonRequired");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message"); // the one message expected, "" for none
        QTest::addColumn<QString>("validID");
        QTest::addColumn<QString>("validName");
        QTest::addColumn<QString>("remarks"); // gValidationRemarks afterwards (was "before")

        // A reason is required here, yet none is asked for, because postOrCancel is 0: the flag
        // matters only when the dialog is opened with 1. The remarks keep the value they had
        // before.
        QTest::newRow("accepted") << "NURSE01"
                                  << "secret1" << 0 << true << ""
                                  << ""
                                  << "NURSE01"
                                  << "Cruz, Maria Santos"
                                  << "before";
        // The ID is trimmed and matched without regard to case, but handed on as typed: "  nurse02
        // " becomes "nurse02" and not "NURSE02".
        QTest::newRow("ID with blanks") << "  nurse02 "
                                        << "secret2" << 0 << false << ""
                                        << ""
                                        << "nurse02"
                                        << "Reyes, Jose "
                                        << "before";
        // "secret2" is a valid password, but it belongs to NURSE02, so it must not open NURSE01.
        QTest::newRow("wrong password") << "NURSE01"
                                        << "secret2" << 0 << false << "" << kUnauthorized << ""
                                        << ""
                                        << "before";
        QTest::newRow("other department") << "BILLING01"
                                          << "bill" << 0 << false << "" << kUnauthorized << ""
                                          << ""
                                          << "before";
        QTest::newRow("unknown user") << "NOBODY"
                                      << "secret1" << 0 << false << "" << kUnauthorized << ""
                                      << ""
                                      << "before";
        QTest::newRow("injection in the ID") << "' or '1'='1"
                                             << "secret1" << 0 << false << "" << kUnauthorized << ""
                                             << ""
                                             << "before";
        QTest::newRow("apostrophes in a wrong password") << "NURSE01"
                                                         << "x' or '1'='1" << 0 << false << "" << kUnauthorized << ""
                                                         << ""
                                                         << "before";
        QTest::newRow("apostrophes in the right password") << "QUOTE01" << kApostrophePassword << 0 << false << ""
                                                           << ""
                                                           << "QUOTE01"
                                                           << "Cruz, Maria Santos"
                                                           << "before";
        QTest::newRow("password beyond Latin-1, trailing blank") << "UNI01" << kUnicodePassword << 0 << false << ""
                                                                 << ""
                                                                 << "UNI01"
                                                                 << "Cruz, Maria Santos"
                                                                 << "before";
        // The blanks around an ID are dropped, but those of a password count: without its last
        // blank the same password is refused.
        QTest::newRow("that password without its blank") << "UNI01" << kUnicodePassword.trimmed() << 0 << false << "" << kUnauthorized << ""
                                                         << ""
                                                         << "before";
        // This is what would be left of the password if a conversion replaced the two letters
        // beyond Latin-1 with question marks. If both sides went through such a conversion, this
        // text would be accepted; the refusal shows that the letters themselves are compared.
        QTest::newRow("that password with ? for its letters") << "UNI01" << QString::fromUtf8("Ñandú ?? ") << 0 << false << "" << kUnauthorized << ""
                                                              << ""
                                                              << "before";
        QTest::newRow("reason on one line") << "NURSE01"
                                            << "secret1" << 1 << true << "  Wrong entry  "
                                            << ""
                                            << "NURSE01"
                                            << "Cruz, Maria Santos"
                                            << "Wrong entry";
        // The break inside the text becomes one blank and the one at the end disappears, so the
        // remark that is stored is a single line.
        QTest::newRow("reason with line breaks") << "NURSE01"
                                                 << "secret1" << 1 << true << "Wrong entry\nby the nurse\r\n"
                                                 << ""
                                                 << "NURSE01"
                                                 << "Cruz, Maria Santos"
                                                 << "Wrong entry by the nurse";
        // With a showing that offers a reason but does not demand one, an accepted user overwrites
        // the remarks with the empty text. "before" would mean they had not been touched.
        QTest::newRow("reason not required, none given") << "NURSE01"
                                                         << "secret1" << 1 << false << ""
                                                         << ""
                                                         << "NURSE01"
                                                         << "Cruz, Maria Santos"
                                                         << "";
        // The reason is taken over only once the user has been accepted, so a refused sign-in
        // leaves the remarks as they were although the box was filled.
        QTest::newRow("refused user leaves the reason") << "NURSE01"
                                                        << "nope" << 1 << true << "Wrong entry" << kUnauthorized << ""
                                                        << ""
                                                        << "before";
    }

    void revalidate()
    {
        QFETCH(QString, userID);
        QFETCH(QString, password);
        QFETCH(int, postOrCancel);
        QFETCH(bool, reasonRequired);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, validID);
        QFETCH(QString, validName);
        QFETCH(QString, remarks);

        gIsAllowEntryOfReasonForCancellation = reasonRequired;
        // The globals are filled with recognizable values so that clearing shows: "stale" must be
        // gone even for a refused user, and "before" tells remarks that were left alone from
        // remarks that were emptied.
        gValidatedUserID = QStringLiteral("stale");
        gValidatedUserName = QStringLiteral("stale");
        gValidationRemarks = QStringLiteral("before");

        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) {
            // The old ID is already gone while the dialog is open and before anyone has signed, so
            // a refused user cannot leave the previous one standing as validated.
            QCOMPARE(gValidatedUserID, QString());
            QCOMPARE(f.fraRemarks->isHidden(), postOrCancel == 0);
            // The reason box, when there is one, lies inside the dialog.
            f.window()->layout()->activate();
            if (postOrCancel == 1)
                QVERIFY(f.window()->rect().contains(f.fraRemarks->geometry()));
            f.txtRemarks->setPlainText(reason);
            signInWith(f, userID, password);
        },
                       ms);
        // The refusal comes up while the handler above is pressing OK, so it is queued after the
        // dialog and before Show().
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);

        auto& f = form<frmTransaction_UserValidation>();
        // Must be set before Show(), because it decides whether the reason frame is part of the
        // dialog. The form puts it back to 0 when it closes, as checked at the end, so each
        // showing that wants a reason has to set it again.
        f.PostOrCancel = qint16(postOrCancel);
        f.Show(vbModal);
        ms.verifyDone();

        QCOMPARE(gValidatedUserID, validID);
        QCOMPARE(gValidatedUserName, validName);
        QCOMPARE(gValidationRemarks, remarks);
        // The dialog returns the reason itself: only an accepted user's, and
        // only when one was asked for.
        QCOMPARE(f.reason(), validID.isEmpty() || postOrCancel == 0 ? QString() : remarks);
        // A refusal ends the dialog just as an acceptance does; only a missing reason keeps it
        // open. The form object lives on after unloading, which is why reason() can still be read.
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.PostOrCancel, qint16(0));
    }

    // A write guarded by a right asks it of the signer as well: a member of
    // the department without it is refused with the write's refusal, and
    // the right is forgotten when the dialog goes.
    void signerMustHoldTheRight_data()
    {
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("validID");
        QTest::newRow("holds it") << "SUPER01"
                                  << "boss"
                                  << ""
                                  << "SUPER01";
        QTest::newRow("holds other rights") << "NURSE02"
                                            << "secret2" << RightsRefusal::RevokeCharges << "";
        QTest::newRow("holds no rights at all") << "NURSE01"
                                                << "secret1" << RightsRefusal::RevokeCharges << "";
        // A user of another department gets the general refusal and not the one of the right, so
        // the sign-in check takes precedence over the right.
        QTest::newRow("stranger") << "BILLING01"
                                  << "bill" << kUnauthorized << "";
    }
    void signerMustHoldTheRight()
    {
        QFETCH(QString, userID);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, validID);
        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) { signInWith(f, userID, password); }, ms);
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        auto& f = form<frmTransaction_UserValidation>();
        // The right and the sentence that refuses it are given to the form before it is shown, and
        // they hold for this one showing.
        f.RequireRight(UserRight::RevokeCharges, RightsRefusal::RevokeCharges);
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gValidatedUserID, validID);
        // The next showing asks nothing of the kind.
        showValidation([&](frmTransaction_UserValidation& f) { signInWith(f, QStringLiteral("NURSE01"), QStringLiteral("secret1")); }, ms);
        // RequireRight is not called this time. NURSE01 holds no rights and is refused in the row
        // above for exactly that, so being accepted here shows that the demand did not outlive the
        // first dialog.
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gValidatedUserID, QStringLiteral("NURSE01"));
    }

    void missingReasonKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("reason");
        // All three inputs count as no reason: line breaks become blanks and the ends are trimmed,
        // so nothing remains of "\n\r\n".
        QTest::newRow("empty") << QString();
        QTest::newRow("only blanks") << QStringLiteral("   ");
        QTest::newRow("only line breaks") << QStringLiteral("\n\r\n");
    }

    void missingReasonKeepsTheDialogOpen()
    {
        QFETCH(QString, reason);
        gIsAllowEntryOfReasonForCancellation = true;
        gValidationRemarks = QStringLiteral("before");
        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) {
            f.txtRemarks->setPlainText(reason);
            signInWith(f, QStringLiteral("NURSE01"), QStringLiteral("secret1"));
            // The message box has been answered by now and the dialog is still loaded, so the
            // handler can go on working in the same showing. The remarks have already been emptied
            // from "before" by the failed try.
            QVERIFY(f.isLoaded());
            QCOMPARE(gValidationRemarks, QString());
            // A second try with a reason runs the whole check again.
            f.txtRemarks->setPlainText(QStringLiteral("Duplicate posting"));
            // ID and password are still in their boxes, so pressing OK again is enough.
            f.cmdOK->click();
        },
                       ms);
        // Queued once although OK is pressed twice: the second try has a reason and must pass
        // without a message.
        ms.expect(kNoReason, QStringLiteral("Notification"), vbCritical, vbOK);

        auto& f = form<frmTransaction_UserValidation>();
        f.PostOrCancel = 1;
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gValidatedUserID, QStringLiteral("NURSE01"));
        QCOMPARE(gValidationRemarks, QStringLiteral("Duplicate posting"));
    }

    // Asked for a reason, the dialog shows its box first: above the sign-in
    // and its OK, and first in the tab order, so a user who writes the
    // reason, signs and presses Enter is accepted at once.
    void reasonComesBeforeTheSignIn()
    {
        gIsAllowEntryOfReasonForCancellation = true;
        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) {
            QWidget* w = f.window();
            w->activateWindow();
            // Qt reports a focus widget only for the active window, so the focus checks below
            // would fail if the window had not been activated yet.
            QVERIFY(QTest::qWaitForWindowActive(w));
            // The boxes may have different parents, and their own y() would be relative to those.
            // Mapping each to the dialog gives heights that can be compared.
            const auto top = [w](QWidget* c) { return c->mapTo(w, QPoint(0, 0)).y(); };
            QVERIFY(top(f.fraRemarks) + f.fraRemarks->height() <= top(f.txtUserID));
            QVERIFY(top(f.txtAccessCode) + f.txtAccessCode->height() <= top(f.cmdOK));
            QCOMPARE(QApplication::focusWidget(), f.txtRemarks.data());

            ui::typeKeys(f.txtRemarks, QStringLiteral("Wrong patient"));
            // The walk starts in the reason box, so the first Tab must lead to Command1. If the
            // box took the Tab as text, the focus would stay there and the first comparison would
            // fail.
            const QList<QWidget*> order{f.Command1, f.txtUserID, f.txtAccessCode, f.cmdOK};
            for (QWidget* next : order) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
            // The walk ended on cmdOK, so the focus has to go back to the ID box before the
            // sign-in is typed.
            f.txtUserID->setFocus();
            ui::typeKeys(f.txtUserID, QStringLiteral("NURSE01"));
            QTest::keyClick(f.txtUserID, Qt::Key_Tab);
            ui::typeKeys(f.txtAccessCode, QStringLiteral("secret1"));
            // Enter in the password box submits the dialog. No message is queued, so the sign-in
            // must be accepted at the first try with the reason typed at the start.
            QTest::keyClick(f.txtAccessCode, Qt::Key_Return);
        },
                       ms);
        auto& f = form<frmTransaction_UserValidation>();
        f.PostOrCancel = 1;
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gValidatedUserID, QStringLiteral("NURSE01"));
        QCOMPARE(gValidationRemarks, QStringLiteral("Wrong patient"));
    }

    // However the dialog is left without acceptance, nobody is validated,
    // also after the user was accepted while the reason was still missing.
    void closingWithoutAcceptance_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc in the ID box") << "escUser";
        QTest::newRow("Esc in the reason box") << "escReason";
        QTest::newRow("close box") << "close";
        QTest::newRow("reject") << "reject";
    }

    void closingWithoutAcceptance()
    {
        QFETCH(QString, how);
        gIsAllowEntryOfReasonForCancellation = true;
        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) {
            // Brings the dialog into the state in question: the user is accepted and already
            // stands in gValidatedUserID, but the reason is missing, so the dialog stays open.
            // Leaving it from here has to take that ID back.
            signInWith(f, QStringLiteral("NURSE01"), QStringLiteral("secret1"));
            QCOMPARE(gValidatedUserID, QStringLiteral("NURSE01"));
            QWidget* w = f.window();
            if (how == QLatin1String("escUser"))
                QTest::keyClick(f.txtUserID, Qt::Key_Escape);
            else if (how == QLatin1String("escReason"))
                QTest::keyClick(f.txtRemarks, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                w->close();
            else
                static_cast<QDialog*>(w)->reject();
        },
                       ms);
        ms.expect(kNoReason, vbOK);

        auto& f = form<frmTransaction_UserValidation>();
        f.PostOrCancel = 1;
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gValidatedUserID, QString());
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.PostOrCancel, qint16(0));
    }

    // A revocation asked again after its sign-in was refused or left opens
    // with an empty reason box: the retry is signed with the reason typed
    // in it, never with the one of the showing nobody signed.
    void retriedRevocationStartsWithAnEmptyReason_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("wrong password") << "refused";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }

    void retriedRevocationStartsWithAnEmptyReason()
    {
        QFETCH(QString, how);
        const QString question = QStringLiteral("Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this charge?");
        MessageScript ms;
        // The script follows one call of Ask_Revalidation: first showing, refusal message if the
        // password was wrong, the question answered with yes, second showing. Answering yes is
        // what brings the dialog up again.
        showValidation([&](frmTransaction_UserValidation& f) {
            QCOMPARE(f.txtRemarks->toPlainText(), QString());
            ui::typeKeys(f.txtRemarks, QStringLiteral("Wrong patient"));
            if (how == QLatin1String("refused"))
                signInWith(f, QStringLiteral("NURSE01"), QStringLiteral("wrong"));
            else if (how == QLatin1String("esc"))
                QTest::keyClick(f.txtRemarks, Qt::Key_Escape);
            else
                f.window()->close();
        },
                       ms);
        if (how == QLatin1String("refused"))
            ms.expect(kUnauthorized, vbOK);
        ms.expect(question, vbYes);
        showValidation([&](frmTransaction_UserValidation& f) {
            QVERIFY(!f.fraRemarks->isHidden());
            QCOMPARE(f.txtRemarks->toPlainText(), QString());
            ui::typeKeys(f.txtRemarks, QStringLiteral("Posted twice"));
            signInWith(f, QStringLiteral("NURSE01"), QStringLiteral("secret1"));
        },
                       ms);
        // The test does not set PostOrCancel itself. That the reason frame is visible in the
        // second showing shows that Ask_Revalidation asks for the reason on its own, and on the
        // retry too. It returns the ID of the user who signed in the end.
        QCOMPARE(Ask_Revalidation(question, vbInformation, QStringLiteral("Notification")), QStringLiteral("NURSE01"));
        ms.verifyDone();
        QCOMPARE(form<frmTransaction_UserValidation>().reason(), QStringLiteral("Posted twice"));
        QCOMPARE(gValidationRemarks, QStringLiteral("Posted twice"));
    }

    void apostropheKeyIsSwallowed()
    {
        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) {
            // keyClicks sends real key events, which pass through the key filter; setText() would
            // put the apostrophe into the box.
            QTest::keyClicks(f.txtUserID, QStringLiteral("NUR'SE01"));
            QCOMPARE(f.txtUserID->text(), QStringLiteral("NURSE01"));
            // Nobody signs in this test, so the dialog has to be closed here or Show() would not
            // return.
            f.window()->close();
        },
                       ms);
        form<frmTransaction_UserValidation>().Show(vbModal);
        ms.verifyDone();
    }

    // --- the remark list ----------------------------------------------------------

    void remarkList()
    {
        addRemarks({QStringLiteral("Wrong entry"), QStringLiteral("Duplicate posting")});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCMRemarks (ListType, Remarks, Status) VALUES (3, 'Other list', 'A')"));
        // The list form remembers its picks between showings, and a remembered pick is added when
        // the list is left without choosing. The test begins without one.
        form<frmCMRemarks>().SelectedRemarks.clear();

        MessageScript ms;
        showValidation([&](frmTransaction_UserValidation& f) {
            pickRemark(f, ms, QStringLiteral("Wrong entry"));
            QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("Wrong entry"));
            pickRemark(f, ms, QStringLiteral("Wrong entry")); // once only
            QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("Wrong entry"));
            pickRemark(f, ms, QStringLiteral("Duplicate posting"));
            QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("Wrong entry, Duplicate posting"));
            // Leaving the list without a pick brings the last pick back,
            // unless the box holds it already.
            f.txtRemarks->setPlainText(QStringLiteral("Patient moved"));
            // No row is picked here, so the remembered "Duplicate posting" is joined to the text
            // in the box with a comma and a blank.
            pickRemark(f, ms, QString());
            QCOMPARE(f.txtRemarks->toPlainText(), QStringLiteral("Patient moved, Duplicate posting"));
            signInWith(f, QStringLiteral("NURSE01"), QStringLiteral("secret1"));
        },
                       ms);
        auto& f = form<frmTransaction_UserValidation>();
        f.PostOrCancel = 1;
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(gValidationRemarks, QStringLiteral("Patient moved, Duplicate posting"));
    }

    void remarkListShowsOnlyItsList()
    {
        addRemarks({QStringLiteral("Wrong entry"), QStringLiteral("Duplicate posting")});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCMRemarks (ListType, Remarks, Status) VALUES (3, 'Other list', 'A')"));
        auto& list = form<frmCMRemarks>();
        // Load() fills the grid without showing the form, so no script is needed.
        list.Load();
        FlexGrid* grid = list.mshFlexCMRemarks;
        QVERIFY(grid->isEnabled());
        // The header and the two remarks of type 7 make three rows; the type 3 row is left out.
        // The remarks come in alphabetical order and not in the order they were inserted, so
        // "Duplicate posting" is first.
        QCOMPARE(grid->Rows(), 3);
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("Duplicate posting"));
        QCOMPARE(grid->TextMatrix(2, 2), QStringLiteral("Wrong entry"));
        QCOMPARE(grid->ColWidth(0), 0);
        list.Unload();

        db().execute(QStringLiteral("DELETE FROM STATION..tbNurseCMRemarks"));
        list.Load();
        // An empty list still has two rows, the header and one without a remark, so the row count
        // cannot show that it is empty. The disabled grid does. Unloading before the second Load()
        // makes the form read the table again.
        QVERIFY(!list.mshFlexCMRemarks->isEnabled());
        QCOMPARE(list.mshFlexCMRemarks->Rows(), 2);
        QCOMPARE(list.lblDoctor->text(), QStringLiteral("List of CM Remarks"));
    }

    // --- supervisor ---------------------------------------------------------------

    void supervisor_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("supervisorID");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("name");

        // The ID is trimmed here as well. "Allowed " ends in a blank that is part of the expected
        // value; it is set by the dialog, as no reason is typed in this test.
        QTest::newRow("supervisor approves for a nurse") << "NURSE01"
                                                         << " SUPER01 "
                                                         << "boss"
                                                         << ""
                                                         << "SUPER01"
                                                         << "Allowed "
                                                         << "Lim, Rosa Tan";
        // The right that counts is the signing supervisor's, not the logged-in user's.
        QTest::newRow("nurse signs while the supervisor is logged in") << "SUPER01"
                                                                       << "NURSE02"
                                                                       << "secret2"
                                                                       << RightsRefusal::Supervisor << ""
                                                                       << ""
                                                                       << "Reyes, Jose ";
        // "Boss" differs from the password only in its capital letter, so the comparison is
        // case-sensitive.
        QTest::newRow("wrong password") << "NURSE01"
                                        << "SUPER01"
                                        << "Boss" << kUnauthorized << ""
                                        << ""
                                        << "";
        QTest::newRow("injection") << "NURSE01"
                                   << "' or '1'='1"
                                   << "' or '1'='1" << kUnauthorized << ""
                                   << ""
                                   << "";
    }

    void supervisor()
    {
        QFETCH(QString, loggedIn);
        QFETCH(QString, userID);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, supervisorID);
        QFETCH(QString, remarks);
        QFETCH(QString, name);
        signIn(loggedIn);
        gSupervisorID = QStringLiteral("stale");
        gValidationRemarks = QStringLiteral("stale");

        MessageScript ms;
        // The handler stores the values and they are compared after the dialog. QCOMPARE leaves
        // its function with a bare return when it fails, which does not fit a lambda that returns
        // an int.
        QString idAtLoad, remarksAtLoad;
        ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [&](QDialog*) {
            auto& f = form<frmSupervisorAccessCode>();
            // Read before anything is signed: the globals set to "stale" above must have been
            // emptied by opening the dialog.
            idAtLoad = gSupervisorID;
            remarksAtLoad = gValidationRemarks;
            f.txtUserID->setText(userID);
            f.txtAccessCode->setText(password);
            f.cmdOption_0->click();
            return 0;
        });
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        const SupervisorApproval approval = form<frmSupervisorAccessCode>().Approve();
        ms.verifyDone();

        // The approval the dialog returns, and the same left in the globals.
        QCOMPARE(approval.supervisor, supervisorID);
        QCOMPARE(approval.reason, remarks);
        QCOMPARE(approval.approved(), !supervisorID.isEmpty());
        QCOMPARE(idAtLoad, QString());
        QCOMPARE(remarksAtLoad, QString());
        QCOMPARE(gSupervisorID, supervisorID);
        QCOMPARE(gValidationRemarks, remarks);
        QCOMPARE(gValidatedUserName, name);
        QVERIFY(!form<frmSupervisorAccessCode>().isLoaded());
    }

    // A signature the server could not check (guesses slowed, its trace
    // locked by another session) approves and validates nobody: the dialog
    // says why in the user's words instead of calling the signer
    // unauthorized.
    void checkNotMadeStopsWithItsSentence_data()
    {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("slowed");
        QTest::addColumn<QString>("message");
        const QString slowedMessage = QStringLiteral("Too many failed attempts. Please wait 16 seconds and try again.");
        const QString lockedMessage =
            QStringLiteral("Another workstation was changing the same records, so this was not done. Please try again in a moment.");
        for (const bool supervisor : {true, false}) {
            const char* dialog = supervisor ? "supervisor" : "re-validation";
            // The slowed rows sign with the right password, so what stops them is the waiting time
            // and not the password. The locked rows use a wrong one and must still not be told
            // that the user is unauthorized.
            QTest::addRow("%s, slowed", dialog) << supervisor << "boss" << true << slowedMessage;
            QTest::addRow("%s, trace locked", dialog) << supervisor << "Boss" << false << lockedMessage;
        }
    }
    void checkNotMadeStopsWithItsSentence()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(bool, supervisor);
        QFETCH(QString, password);
        QFETCH(bool, slowed);
        QFETCH(QString, message);
        // Held in a named object so that it lives to the end of the slot; a temporary would be
        // destroyed at the semicolon, before any dialog opens.
        const testdb::ChecksNotMade notMade(QStringLiteral("super01"), slowed);

        MessageScript ms;
        if (supervisor) {
            ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [&](QDialog*) {
                auto& f = form<frmSupervisorAccessCode>();
                f.txtUserID->setText(QStringLiteral("SUPER01"));
                f.txtAccessCode->setText(password);
                f.cmdOption_0->click();
                return 0;
            });
        } else {
            showValidation([&](frmTransaction_UserValidation& f) { signInWith(f, QStringLiteral("SUPER01"), password); }, ms);
        }
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        if (supervisor) {
            QVERIFY(!form<frmSupervisorAccessCode>().Approve().approved());
            QCOMPARE(gSupervisorID, QString());
            QVERIFY(!form<frmSupervisorAccessCode>().isLoaded());
        } else {
            // Validate() returns the ID of the accepted user, so an empty string means that nobody
            // was validated. Approve() above expresses the same through approved().
            QCOMPARE(form<frmTransaction_UserValidation>().Validate(), QString());
            QCOMPARE(gValidatedUserID, QString());
            QVERIFY(!form<frmTransaction_UserValidation>().isLoaded());
        }
        ms.verifyDone();
    }

    void supervisorClosed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << "button";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }

    void supervisorClosed()
    {
        QFETCH(QString, how);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [&](QDialog* dlg) {
            auto& f = form<frmSupervisorAccessCode>();
            f.txtUserID->setText(QStringLiteral("SUPER01"));
            f.txtAccessCode->setText(QStringLiteral("boss"));
            // Opening the dialog empties these globals, so they are filled again while it is open.
            // If they are empty at the end, it was the closing that cleared them.
            gSupervisorID = QStringLiteral("set meanwhile");
            gValidationRemarks = QStringLiteral("set meanwhile");
            // The boxes hold a valid sign-in at this point, but OK is not pressed; filled boxes
            // alone must not count as an approval.
            if (how == QLatin1String("button"))
                f.cmdOption_1->click();
            else if (how == QLatin1String("esc"))
                QTest::keyClick(f.txtAccessCode, Qt::Key_Escape);
            else
                dlg->close();
            return 0;
        });
        const SupervisorApproval approval = form<frmSupervisorAccessCode>().Approve();
        ms.verifyDone();
        QVERIFY(!approval.approved());
        QCOMPARE(approval.reason, QString());
        QCOMPARE(gSupervisorID, QString());
        QCOMPARE(gValidationRemarks, QString());
    }
};

// Generates main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestValidation)
#include "test_validation.moc"
