// The shared dialogs a user meets in the middle of a task say in their title
// bar what they are: the staff picker and the access-code prompts.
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

class TestDialogTitles : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        setStation();
        addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        signIn(QStringLiteral("NURSE01"));
    }
    void cleanup() { Forms::destroyAll(); }

    void titled_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("staff picker") << "frmStaff"
                                      << "OR Staff";
        QTest::newRow("re-validation") << "frmTransaction_UserValidation"
                                       << "Access Code Entry";
        QTest::newRow("access code") << "frmAccessCode"
                                     << "Access Code Entry";
    }
    void titled()
    {
        QFETCH(QString, window);
        QFETCH(QString, title);
        Form& f = window == QLatin1String("frmStaff")  ? static_cast<Form&>(form<frmStaff>())
            : window == QLatin1String("frmAccessCode") ? static_cast<Form&>(form<frmAccessCode>())
                                                       : static_cast<Form&>(form<frmTransaction_UserValidation>());
        QString shown;
        MessageScript ms;
        ms.expectModal(window, [&shown](QDialog* dlg) {
            shown = dlg->windowTitle();
            return int(QDialog::Rejected);
        });
        f.Show(vbModal);
        ms.verifyDone();
        QCOMPARE(shown, title);
    }
};

QTEST_MAIN(TestDialogTitles)
#include "test_dialogtitles.moc"
