#include "platform/ui/msgbox.h"
#include "support/messagescript.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// A small dialog as the screens build them: a text box and two buttons.
struct NameDialog : QDialog {
    QLineEdit* txtName = new QLineEdit(this);
    QPushButton* cmdOK = new QPushButton("OK", this);
    QPushButton* cmdCancel = new QPushButton("Cancel", this);
    NameDialog()
    {
        // The object name is what expectModal() is matched against, and the children's names are
        // what the driver passes to findChild(). Renaming any of them breaks the modal tests.
        setObjectName("frmName");
        setWindowTitle("Name");
        txtName->setObjectName("txtName");
        cmdOK->setObjectName("cmdOK");
        cmdCancel->setObjectName("cmdCancel");
        // OK on an empty name shows the message and leaves the dialog open with no result set. The
        // "refused OK" row relies on this to see the driver's own value come back.
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            if (txtName->text().isEmpty()) {
                MsgBox("Please enter a name.", vbExclamation);
                return;
            }
            accept();
        });
        connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    }
};

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of the
// matching _data slot. Scripts are local to their test, so no expectation carries over to the next
// one.
class TestMessageScript : public QObject {
    Q_OBJECT
private slots:
    void messageMatching_data();
    void messageMatching();
    void callsWithoutExpectationFail();
    void expectationsAreAnsweredInOrder();
    void allowances();
    void inputAndFileDialogs();
    void unexpectedCallFailsTheRunningTest();
    void leftoverExpectationsAreReported();
    void seamIsRestored();
    void modalDrivenByScript_data();
    void modalDrivenByScript();
    void unexpectedModalIsNotShown();
    void realMessageBox_data();
    void realMessageBox();
    void fileFilters_data();
    void fileFilters();
};

// expTitle and expButtons count only in "full" mode; the other rows fill them with "" and 0. Where
// matches is false, answer is the fallback for the buttons shown: vbNo for Yes/No, vbCancel where
// there is a Cancel button, vbAbort for Abort/Retry/Ignore.
void TestMessageScript::messageMatching_data()
{
    QTest::addColumn<QString>("mode"); // exact | containing | full
    QTest::addColumn<QString>("expText");
    QTest::addColumn<QString>("expTitle");
    QTest::addColumn<int>("expButtons");
    QTest::addColumn<QString>("callText");
    QTest::addColumn<QString>("callTitle");
    QTest::addColumn<int>("callButtons");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<int>("answer");

    const QString save = "Save the charges?";
    // The call carries the title "Post" and vbYesNo while the expectation has neither, and it
    // still matches: an exact expectation compares the text alone.
    QTest::newRow("exact text") << "exact" << save << "" << 0 << save << "Post" << vbYesNo
                                << true << vbYes;
    QTest::newRow("exact text, one blank more") << "exact" << save << "" << 0 << save + " "
                                                << "Post" << vbYesNo << false << vbNo;
    QTest::newRow("exact text with vbCrLf")
        << "exact"
        << "Line one" + vbCrLf + "Line two"
        << "" << 0
        << "Line one" + vbCrLf + "Line two"
        << "" << vbOKOnly << true << vbOK;
    QTest::newRow("vbCrLf is not a bare newline")
        << "exact"
        << "Line one\nLine two"
        << "" << 0 << "Line one" + vbCrLf + "Line two"
        << "" << vbOKCancel << false << vbCancel;
    QTest::newRow("containing") << "containing"
                                << "saved"
                                << "" << 0
                                << "Charge slip 12 saved."
                                << "" << vbInformation << true << vbOK;
    // "Saved" against "saved": containing is case-sensitive, so this call is refused.
    QTest::newRow("containing, absent") << "containing"
                                        << "Saved"
                                        << "" << 0
                                        << "Charge slip 12 saved."
                                        << "" << vbRetryCancel
                                        << false << vbCancel;
    QTest::newRow("full: title, buttons and icon")
        << "full" << save << "Post" << vbYesNoCancel + vbQuestion + vbDefaultButton2 << save
        << "Post" << vbYesNoCancel + vbQuestion + vbDefaultButton2 << true << vbYes;
    // Buttons, icon and default button are summed into one int, so a full expectation fails when
    // any part differs. Here the buttons agree and only the icon does not.
    QTest::newRow("full: another icon")
        << "full" << save << "Post" << vbYesNo + vbQuestion << save << "Post"
        << vbYesNo + vbExclamation << false << vbNo;
    QTest::newRow("full: another default button")
        << "full" << save << "Post" << vbYesNo + vbQuestion << save << "Post"
        << vbYesNo + vbQuestion + vbDefaultButton2 << false << vbNo;
    QTest::newRow("full: another title")
        << "full" << save << "Post" << vbYesNoCancel << save << "Charges" << vbYesNoCancel
        << false << vbCancel;
    // The call gives no title, and the default "Quillmere" is filled in before the comparison, so
    // an expectation has to name that title rather than an empty one.
    QTest::newRow("full: no title shows Quillmere")
        << "full" << save << "Quillmere" << vbAbortRetryIgnore << save << "" << vbAbortRetryIgnore
        << true << vbRetry;
    QTest::newRow("unexpected Abort/Retry/Ignore aborts")
        << "exact"
        << "other"
        << "" << 0 << save << "" << vbAbortRetryIgnore << false << vbAbort;
}

void TestMessageScript::messageMatching()
{
    QFETCH(QString, mode);
    QFETCH(QString, expText);
    QFETCH(QString, expTitle);
    QFETCH(int, expButtons);
    QFETCH(QString, callText);
    QFETCH(QString, callTitle);
    QFETCH(int, callButtons);
    QFETCH(bool, matches);
    QFETCH(int, answer);

    // Declared before the script so that it is destroyed after it: the script's destructor may
    // still call the handler, which appends to this list.
    QStringList reported;
    MessageScript script;
    script.setFailureHandler([&](const QString& m) { reported << m; });
    // A refused call must not get the planned answer.
    const int planned = matches ? answer : vbIgnore;
    if (mode == "exact")
        script.expect(expText, planned);
    else if (mode == "containing")
        script.expectContaining(expText, planned);
    else
        script.expect(expText, expTitle, expButtons, planned);

    // In the refused rows the planned answer is vbIgnore, which none of them expects, so a script
    // that wrongly handed out its plan would show up here.
    QCOMPARE(MsgBox(callText, callButtons, callTitle), answer);

    QCOMPARE(script.calls().size(), 1);
    const MessageScript::Call& call = script.calls().first();
    QCOMPARE(call.text, callText);
    QCOMPARE(call.title, callTitle.isEmpty() ? QString("Quillmere") : callTitle);
    QCOMPARE(call.buttons, callButtons);
    QCOMPARE(call.expected, matches);
    // A refused call does not use up the expectation, so the script is done only in the rows that
    // match.
    QCOMPARE(script.done(), matches);
    if (matches) {
        QVERIFY(reported.isEmpty());
    } else {
        QCOMPARE(reported.size(), 1);
        QVERIFY2(reported.first().contains("Unexpected MsgBox"), qPrintable(reported.first()));
        // Eight characters are enough to identify the call and stop short of any line break: "Line
        // one" is exactly eight, so the check does not depend on how the report prints vbCrLf.
        QVERIFY2(reported.first().contains(callText.left(8)), qPrintable(reported.first()));
        // Drops the expectation the refused call left in the queue, so the destructor does not
        // report it as well.
        script.clear();
    }
}

void TestMessageScript::callsWithoutExpectationFail()
{
    QStringList reported;
    MessageScript script;
    script.setFailureHandler([&](const QString& m) { reported << m; });
    // Even a plain OK box counts as a failure when nothing was expected. The caller still gets an
    // answer that suits the buttons, vbOK here and vbNo for the next one, so the code under test
    // can run on.
    QCOMPARE(MsgBox("Record not found.", vbOKOnly + vbInformation), vbOK);
    QCOMPARE(MsgBox("Delete this line?", vbYesNo + vbQuestion), vbNo);
    QCOMPARE(reported.size(), 2);
    QVERIFY(reported.at(0).contains("\"Record not found.\""));
    QVERIFY(reported.at(1).contains("\"Delete this line?\""));
    QVERIFY(reported.at(1).contains("nothing more was expected"));
    // Refused calls are recorded too, in the order they came.
    QCOMPARE(script.messages(), (QStringList{"Record not found.", "Delete this line?"}));
}

void TestMessageScript::expectationsAreAnsweredInOrder()
{
    QStringList reported;
    MessageScript script;
    script.setFailureHandler([&](const QString& m) { reported << m; });
    script.expect("First?", vbYes);
    script.expect("Second?", vbNo);

    // Out of order: the second is refused and the queue stays as it was.
    QCOMPARE(MsgBox("Second?", vbYesNo), vbNo);
    // The planned answer for "Second?" and the Yes/No fallback are both vbNo, so the returned
    // value cannot tell a refusal from a match. The report does.
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported.first().contains("next expected: MsgBox \"First?\""));
    QCOMPARE(MsgBox("First?", vbYesNo), vbYes);
    QCOMPARE(MsgBox("Second?", vbYesNo), vbNo);
    QCOMPARE(reported.size(), 1);
    QVERIFY(script.done());
}

// Allowances answer any number of times and in any order, and done() does not wait for them.
void TestMessageScript::allowances()
{
    QStringList reported;
    MessageScript script;
    script.setFailureHandler([&](const QString& m) { reported << m; });
    script.allow("Printing...", vbOK);
    script.allowContaining("saved", vbYes);
    script.expect("Continue?", vbNo);

    // "Continue?" heads the queue at this point. A call that does not fit it is tried against the
    // allowances before being refused, so nothing is reported.
    QCOMPARE(MsgBox("Printing..."), vbOK);
    QCOMPARE(MsgBox("Slip saved", vbYesNo), vbYes);
    QCOMPARE(MsgBox("Printing..."), vbOK);
    // An expectation still goes first when it matches.
    QCOMPARE(MsgBox("Continue?", vbYesNo), vbNo);
    QCOMPARE(MsgBox("Unrelated", vbYesNo), vbNo);
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported.first().contains("Unrelated"));

    // Being newer, this script takes over the seam while the first one is still alive, so the next
    // two calls never reach the first. It has no handler, so a refusal here would fail the test.
    MessageScript relaxed;
    relaxed.allowAny(vbYes);
    QCOMPARE(MsgBox("Anything at all?", vbYesNo), vbYes);
    QCOMPARE(MsgBox("And more?", vbYesNo), vbYes);
    QVERIFY(relaxed.done());
}

void TestMessageScript::inputAndFileDialogs()
{
    QStringList reported;
    MessageScript script;
    script.setFailureHandler([&](const QString& m) { reported << m; });
    // withText() and withTitle() narrow the expectation just added, by its prompt and its title.
    script.expectInput("Reason: patient refused").withText("Enter the reason:");
    script.expectSaveFile("/tmp/census.xls").withTitle("Export");
    script.expectOpenFile(QString()); // the user cancels

    // The scripted text is returned, not the default "none" that the caller passed.
    QCOMPARE(InputBox("Enter the reason:", "Cancel Request", "none"),
             QString("Reason: patient refused"));
    QCOMPARE(GetSaveFileName("Export", "Spreadsheet (*.xls)|*.xls", "census"),
             QString("/tmp/census.xls"));
    QCOMPARE(GetOpenFileName("Open", "*.rtf"), QString());
    QVERIFY(reported.isEmpty());
    // What text and detail hold depends on the kind of call: for an input box detail is the
    // default value; for a file dialog text is the suggested name and detail the filter as the
    // caller wrote it.
    QCOMPARE(script.calls().at(0).title, QString("Cancel Request"));
    QCOMPARE(script.calls().at(0).detail, QString("none"));
    QCOMPARE(script.calls().at(1).text, QString("census"));
    QCOMPARE(script.calls().at(1).detail, QString("Spreadsheet (*.xls)|*.xls"));

    // An input box nobody expected is cancelled.
    QCOMPARE(InputBox("Password:"), QString());
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported.first().contains("Unexpected InputBox \"Password:\""));
}

void TestMessageScript::unexpectedCallFailsTheRunningTest()
{
    // Without a handler the script fails the test through QTest itself.
    MessageScript script;
    // Has to stand before the call: it applies to the next check made, which is the one the script
    // makes inside MsgBox. Continue lets the test go on to look at failures().
    QEXPECT_FAIL("", "the script reports the unexpected message as a test failure", Continue);
    MsgBox("Surprise!");
    QCOMPARE(script.failures().size(), 1);
}

void TestMessageScript::leftoverExpectationsAreReported()
{
    QStringList reported;
    {
        // The inner block ends the script's life before the last comparison, so that the
        // destructor's report can be counted.
        MessageScript script;
        script.setFailureHandler([&](const QString& m) { reported << m; });
        script.expect("Never shown", vbOK);
        script.expectContaining("also never");
        QVERIFY(!script.done());
        const QString pending = QString::fromUtf8(script.pending());
        QVERIFY(pending.contains("MsgBox \"Never shown\""));
        QVERIFY(pending.contains("containing \"also never\""));
        // An expectation remembers the source file it was queued from, so a leftover can be traced
        // back to its expect() call.
        QVERIFY(pending.contains("test_messagescript.cpp:"));
        script.verifyDone();
        // Two expectations are left but one report is made, covering the whole queue. verifyDone()
        // does not empty it, which is why the destructor reports again and the count below reaches
        // 2.
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.first().contains("Never shown"));
    } // the destructor reports them once more
    QCOMPARE(reported.size(), 2);
}

// Scripts nest like a stack: a new one takes the seam and its destructor puts the previous one
// back. Calls made meanwhile go to the innermost alone, so the outer records nothing.
void TestMessageScript::seamIsRestored()
{
    UiSeam* before = uiSeam();
    {
        MessageScript outer;
        QCOMPARE(uiSeam(), &outer);
        {
            MessageScript inner;
            QCOMPARE(uiSeam(), &inner);
            inner.expect("inner");
            MsgBox("inner");
        }
        QCOMPARE(uiSeam(), &outer);
        QVERIFY(outer.calls().isEmpty());
    }
    QCOMPARE(uiSeam(), before);
}

// driverResult is what the driver returns, and result what ShowModal() gives its caller. The
// driver's value counts only when the dialog has not finished by itself.
void TestMessageScript::modalDrivenByScript_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("driverResult");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");

    // 99 is neither Accepted nor Rejected, so getting Accepted back proves that the click decided
    // and the driver's value was ignored.
    QTest::newRow("OK accepts") << "Ana"
                                << "cmdOK" << 99 << int(QDialog::Accepted)
                                << QStringList{};
    QTest::newRow("Cancel rejects") << "Ana"
                                    << "cmdCancel" << 99 << int(QDialog::Rejected)
                                    << QStringList{};
    // The empty name makes OK show its message and stay open, so nothing has finished the dialog
    // and the driver's 7 is returned.
    QTest::newRow("refused OK: the driver's value")
        << ""
        << "cmdOK" << 7 << 7 << QStringList{"Please enter a name."};
    QTest::newRow("no click: the driver's value") << "Ana"
                                                  << "" << int(QDialog::Accepted)
                                                  << int(QDialog::Accepted) << QStringList{};
}

void TestMessageScript::modalDrivenByScript()
{
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(int, driverResult);
    QFETCH(int, result);
    QFETCH(QStringList, messages);

    NameDialog dlg;
    MessageScript script;
    bool wasVisible = false;
    // The driver runs inside ShowModal() with the dialog already on screen, in place of a user.
    script.expectModal("frmName", [&](QDialog* d) {
        wasVisible = d->isVisible();
        d->findChild<QLineEdit*>("txtName")->setText(name);
        if (!button.isEmpty())
            QTest::mouseClick(d->findChild<QPushButton*>(button), Qt::LeftButton);
        return driverResult;
    });
    // Queued after the modal because the modal call is matched first; the message comes up later,
    // from the driver's click, while ShowModal() is still running.
    for (const QString& m : messages)
        script.expect(m, vbOK);

    QCOMPARE(ShowModal(&dlg), result);
    QVERIFY(wasVisible);
    // The dialog is hidden on return even in the rows where no button closed it.
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.txtName->text(), name);
    script.verifyDone();
    // The message shown by the dialog comes after the modal call.
    QCOMPARE(script.calls().first().kind, MessageScript::Kind::Modal);
    QCOMPARE(script.calls().first().title, QString("Name"));
    // messages() leaves the modal call out, although calls() lists it first.
    QCOMPARE(script.messages(), messages);
}

// The queue expects "frmOther", so "frmName" is refused. The driver would have returned Accepted;
// Rejected shows that it was not used.
void TestMessageScript::unexpectedModalIsNotShown()
{
    QStringList reported;
    NameDialog dlg;
    MessageScript script;
    script.setFailureHandler([&](const QString& m) { reported << m; });
    script.expectModal("frmOther", [](QDialog*) { return int(QDialog::Accepted); });
    QCOMPARE(ShowModal(&dlg), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported.first().contains("modal window \"frmName\""));
    script.clear();
}

void TestMessageScript::realMessageBox_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QList<int>>("standardButtons"); // in display-independent order
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("click"); // a standard button, or 0 to press Esc
    QTest::addColumn<int>("result");

    using B = QMessageBox;
    QTest::newRow("OK only") << vbOKOnly << QList<int>{B::Ok} << int(B::NoIcon) << int(B::Ok)
                             << int(B::Ok) << vbOK;
    QTest::newRow("Yes/No, question, second default")
        << vbYesNo + vbQuestion + vbDefaultButton2 << QList<int>{B::Yes, B::No}
        << int(B::Question) << int(B::No) << int(B::Yes) << vbYes;
    // The 0 in the click column means Esc, which has to come back as vbCancel although Yes is the
    // default button.
    QTest::newRow("Yes/No/Cancel, Esc cancels")
        << vbYesNoCancel + vbExclamation << QList<int>{B::Yes, B::No, B::Cancel}
        << int(B::Warning) << int(B::Yes) << 0 << vbCancel;
    QTest::newRow("OK/Cancel, critical") << vbOKCancel + vbCritical
                                         << QList<int>{B::Ok, B::Cancel} << int(B::Critical)
                                         << int(B::Ok) << int(B::Cancel) << vbCancel;
    // The default (Ignore) and the button clicked (Retry) differ on purpose, so the result cannot
    // come from the default by accident.
    QTest::newRow("Abort/Retry/Ignore, third default")
        << vbAbortRetryIgnore + vbInformation + vbDefaultButton3
        << QList<int>{B::Abort, B::Retry, B::Ignore} << int(B::Information) << int(B::Ignore)
        << int(B::Retry) << vbRetry;
    QTest::newRow("Retry/Cancel") << vbRetryCancel << QList<int>{B::Retry, B::Cancel}
                                  << int(B::NoIcon) << int(B::Retry) << int(B::Retry) << vbRetry;
}

void TestMessageScript::realMessageBox()
{
    QFETCH(int, buttons);
    QFETCH(QList<int>, standardButtons);
    QFETCH(int, icon);
    QFETCH(int, defaultButton);
    QFETCH(int, click);
    QFETCH(int, result);

    // The real seam: inspect the box it shows, then answer it.
    QString text;
    QString title;
    QList<int> shown;
    // -1 is no icon and no button, so the comparisons below fail if the timer never found a box to
    // inspect.
    int shownIcon = -1;
    int shownDefault = -1;
    // Set up before MsgBox() because that call blocks until the box is answered. The timer fires
    // from the box's own event loop, copies what is shown while the box still exists, and then
    // answers it.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            shown << int(box->standardButton(b));
        shownIcon = int(box->icon());
        shownDefault = int(box->standardButton(box->defaultButton()));
        if (click)
            box->button(QMessageBox::StandardButton(click))->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(MsgBox("Line one" + vbCrLf + "Line two", buttons), result);
    // Both lists are sorted because the order in which a message box lays out its buttons depends
    // on the platform style.
    std::sort(shown.begin(), shown.end());
    std::sort(standardButtons.begin(), standardButtons.end());
    QCOMPARE(shown, standardButtons);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownDefault, defaultButton);
    // The box shows vbCrLf as a single newline, whereas a script records the text just as the
    // caller passed it.
    QCOMPARE(text, QString("Line one\nLine two"));
    QCOMPARE(title, QString("Quillmere"));
}

// The input is a list of description|pattern pairs. Qt wants the patterns in brackets, separated
// by blanks, and the entries joined by ";;".
void TestMessageScript::fileFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");

    QTest::newRow("description shows the pattern")
        << "Spreadsheet (*.xls)|*.xls"
        << "Spreadsheet (*.xls)";
    QTest::newRow("description without the pattern") << "Rich Text|*.rtf"
                                                     << "Rich Text (*.rtf)";
    // "Pictures" lacks its patterns, so "*.bmp;*.jpg" is appended as "(*.bmp *.jpg)"; "All files
    // (*.*)" already shows its own and is not given a second pair of brackets.
    QTest::newRow("several entries and patterns")
        << "Pictures|*.bmp;*.jpg|All files (*.*)|*.*"
        << "Pictures (*.bmp *.jpg);;All files (*.*)";
    // Text without a bar is taken to be a Qt filter and comes back unchanged.
    QTest::newRow("already in Qt form") << "Text (*.txt);;All (*)"
                                        << "Text (*.txt);;All (*)";
}

void TestMessageScript::fileFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(toQtFileFilter(filter), qt);
}

QTEST_MAIN(TestMessageScript)
#include "test_messagescript.moc"
