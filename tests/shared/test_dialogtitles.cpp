// The shared dialogs a user meets in the middle of a task carry no caption of
// their own: the staff picker and the access-code prompts say what they are
// in their headings.
#include "test_rights_fixture.h"

#include "platform/ui/form.h"
#include "shared/frmAccessCode.h"
#include "shared/frmStaff.h"
#include "shared/frmTransaction_UserValidation.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QDialog>
#include <QtTest>

using namespace rightsfixture;

// Opens each dialog modally, reads its window title while it is on screen, and closes it through
// the scripted answer.
class TestDialogTitles : public QObject {
    Q_OBJECT

private slots:
    // The employee is added before signIn, which names the same user.
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        setStation();
        addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        signIn(QStringLiteral("NURSE01"));
    }
    void cleanup() { Forms::destroyAll(); }

    void noCaption_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("staff picker") << "frmStaff";
        QTest::newRow("re-validation") << "frmTransaction_UserValidation";
        QTest::newRow("access code") << "frmAccessCode";
    }
    void noCaption()
    {
        QFETCH(QString, window);
        // The three forms are different types, so each is cast to Form& to give the conditional
        // one common type. Any name other than the first two leads to the re-validation window.
        Form& f = window == QLatin1String("frmStaff")  ? static_cast<Form&>(form<frmStaff>())
            : window == QLatin1String("frmAccessCode") ? static_cast<Form&>(form<frmAccessCode>())
                                                       : static_cast<Form&>(form<frmTransaction_UserValidation>());
        // Must not start empty: empty is the expected title, so a dialog that never opened would
        // otherwise pass.
        QString shown = QStringLiteral("not shown");
        MessageScript ms;
        ms.expectModal(window, [&shown](QDialog* dlg) {
            shown = dlg->windowTitle();
            return int(QDialog::Rejected);
        });
        // Does not return until the handler above has closed the dialog, so shown is filled by
        // then.
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(shown, QString());
    }
};

QTEST_MAIN(TestDialogTitles)
#include "test_dialogtitles.moc"
