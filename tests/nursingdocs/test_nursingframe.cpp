// What the nursing records share beneath their windows: the multi-value
// list kept in one column, and the server functions their queries and
// printouts call (the age text and a value of a list), on both engines.
#include "nursing_fixture.h"

#include "nursingdocs/nursingdocuments.h"
#include "nursingdocs/nursingform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QWidget>

using namespace nursingfixture;

// Unlike the window tests beside it, this class prepares the database once. Its functions run
// queries and open windows but save nothing, so the rows cannot disturb each other.
class TestNursingFrame : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

private slots:
    void initTestCase() { freshStart(m_search); }

    // Decoding a stored column into a group of three text boxes that start
    // as "a", "b", "c".
    void decodeTexts_data()
    {
        // The column is a QVariant so that a row can pass a real null as well as an empty string.
        // Both must leave the boxes as they were.
        QTest::addColumn<QVariant>("column");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("null: not applied") << QVariant() << QStringList{"a", "b", "c"};
        QTest::newRow("empty: not applied") << QVariant(QString()) << QStringList{"a", "b", "c"};
        QTest::newRow("one character: not applied") << QVariant(QStringLiteral(":")) << QStringList{"a", "b", "c"};
        // Each value is preceded by ":;", so the two characters alone are a list of one empty
        // value. That is the shortest text that is applied, and it clears the first box and leaves
        // the others.
        QTest::newRow("the separator alone empties the first") << QVariant(QStringLiteral(":;")) << QStringList{"", "b", "c"};
        QTest::newRow("shorter list: the rest as laid out") << QVariant(QStringLiteral(":;x:;y")) << QStringList{"x", "y", "c"};
        // Two separators in a row mean an empty value between them: ":;x:;:;z" is x, nothing, z,
        // and the middle box is cleared and not skipped.
        QTest::newRow("full list") << QVariant(QStringLiteral(":;x:;:;z")) << QStringList{"x", "", "z"};
        QTest::newRow("longer list: the extra ignored") << QVariant(QStringLiteral(":;1:;2:;3:;4")) << QStringList{"1", "2", "3"};
        QTest::newRow("a typed tilde stays in its value") << QVariant(QStringLiteral(":;a~b:;c:;d")) << QStringList{"a~b", "c", "d"};
    }
    void decodeTexts()
    {
        QFETCH(QVariant, column);
        QFETCH(QStringList, shown);
        // The parent owns the boxes and deletes them when it goes out of scope, so the raw
        // pointers in the list need no cleanup but must not be used after this function.
        QWidget parent;
        QList<QLineEdit*> group;
        for (const char* t : {"a", "b", "c"})
            group << new QLineEdit(QString::fromLatin1(t), &parent);
        nursinglist::applyTexts(column, group);
        QStringList texts;
        for (QLineEdit* b : group)
            texts << b->text();
        QCOMPARE(texts, shown);
    }

    // Options and check boxes round trip; an unanswered pair is "N" twice and
    // reloads with neither selected; a greyed box counts as checked.
    void optionsAndChecks()
    {
        QWidget parent;
        QList<QRadioButton*> options;
        // Radio buttons exclude each other among the children of one parent. One frame for each
        // pair keeps the two questions independent, so answering one does not clear the other.
        QList<QFrame*> pairs{new QFrame(&parent), new QFrame(&parent)};
        for (int i = 0; i < 4; ++i)
            options << new QRadioButton(pairs.at(i / 2));
        options.at(1)->setChecked(true);
        const QString stored = nursinglist::encodeOptions(options);
        QCOMPARE(stored, QStringLiteral(":;N:;Y:;N:;N"));
        // The selection is turned away from the stored one first, so applyOptions has to undo both
        // pairs. Selecting option 0 clears option 1 by itself, and option 3 answers a pair that is
        // stored as unanswered.
        options.at(0)->setChecked(true);
        options.at(3)->setChecked(true);
        nursinglist::applyOptions(stored, options);
        // Qt ignores setChecked(false) on the selected button of an exclusive group, so clearing
        // option 3 takes more than that call. The extra parentheses keep the preprocessor from
        // splitting the macro's arguments at the commas inside the braces.
        QCOMPARE((QList<bool>{options[0]->isChecked(), options[1]->isChecked(), options[2]->isChecked(), options[3]->isChecked()}),
                 (QList<bool>{false, true, false, false}));

        QList<QCheckBox*> checks{new QCheckBox(&parent), new QCheckBox(&parent), new QCheckBox(&parent)};
        // Without the third state a check box could not be greyed. The partly checked box is
        // stored as "1", so the difference between grey and checked is lost on saving.
        checks.at(0)->setTristate(true);
        checks.at(0)->setCheckState(Qt::PartiallyChecked);
        checks.at(2)->setChecked(true);
        QCOMPARE(nursinglist::encodeChecks(checks), QStringLiteral(":;1:;0:;1"));
        // A value other than "1" unchecks its box: the "x" clears the third one, which was checked
        // before. The first box loses its grey state in the same call.
        nursinglist::applyChecks(QStringLiteral(":;0:;1:;x"), checks);
        QCOMPARE(checks.at(0)->checkState(), Qt::Unchecked);
        QCOMPARE(checks.at(1)->checkState(), Qt::Checked);
        QCOMPARE(checks.at(2)->checkState(), Qt::Unchecked);
    }

    // Every window opens within a 1366x768 screen; what does not fit scrolls.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"frmNursePreopChecklist", "frmPreAnesthetic", "frmSSC", "frmHourlyMonitor", "frmFluid", "frmLRForm",
                              "frmSurgicalTreatment", "frmTreatment", "frmSterilization", "frmSpecialTreatment"})
            QTest::newRow(w) << w;
    }
    // The windows have different types, so each is fetched by its own name and handled through the
    // base class Form. A name that matches none falls to the special treatment window, which is
    // why a new row needs its own branch.
    void fitsTheScreen()
    {
        QFETCH(QString, window);
        Form* f = nullptr;
        if (window == QLatin1String("frmNursePreopChecklist"))
            f = &form<frmNursePreopChecklist>();
        else if (window == QLatin1String("frmPreAnesthetic"))
            f = &form<frmPreAnesthetic>();
        else if (window == QLatin1String("frmSSC"))
            f = &form<frmSSC>();
        else if (window == QLatin1String("frmHourlyMonitor"))
            f = &form<frmHourlyMonitor>();
        else if (window == QLatin1String("frmFluid"))
            f = &form<frmFluid>();
        else if (window == QLatin1String("frmLRForm"))
            f = &form<frmLRForm>();
        else if (window == QLatin1String("frmSurgicalTreatment"))
            f = &form<frmSurgicalTreatment>();
        else if (window == QLatin1String("frmTreatment"))
            f = &form<frmTreatment>();
        else if (window == QLatin1String("frmSterilization"))
            f = &form<frmSterilization>();
        else
            f = &form<frmSpecialTreatment>();
        f->Load();
        QVERIFY(f->isLoaded());
        // The window has to be shown before it is measured, since the size asked for includes the
        // frame and title bar.
        f->window()->show();
        const QSize size = f->window()->frameGeometry().size();
        QVERIFY2(size.width() <= 1366 && size.height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        auto* scroll = f->window()->findChild<QScrollArea*>();
        // A scroll area is required in each window, even one that would fit without it, so that
        // content can still be reached on a smaller screen.
        QVERIFY(scroll);
        f->Unload();
    }

    void labComputeAge_data()
    {
        QTest::addColumn<QVariant>("born");
        QTest::addColumn<QVariant>("on");
        QTest::addColumn<QVariant>("age");
        // Gives a day at midnight, the form in which the tables hold dates without a time.
        const auto at = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
        QTest::newRow("same day") << at(2024, 3, 1) << at(2024, 3, 1) << QVariant(QStringLiteral("0D"));
        QTest::newRow("days") << at(2024, 3, 1) << at(2024, 3, 11) << QVariant(QStringLiteral("10D"));
        // A month is complete when its day number comes round again. From 31 January to 29
        // February the 31st has not come, so the answer is 29 days and not one month.
        QTest::newRow("a day short of a month") << at(2024, 1, 31) << at(2024, 2, 29) << QVariant(QStringLiteral("29D"));
        QTest::newRow("months") << at(2023, 10, 15) << at(2024, 3, 20) << QVariant(QStringLiteral("5M"));
        // From 2 March 2023 to 1 March 2024 one day is missing, so eleven months are complete. One
        // day later the text would change to years, which carry no letter.
        QTest::newRow("a day short of a year") << at(2023, 3, 2) << at(2024, 3, 1) << QVariant(QStringLiteral("11M"));
        QTest::newRow("years, birthday passed") << at(2012, 3, 1) << at(2024, 3, 1) << QVariant(QStringLiteral("12"));
        // The year difference of 18 is lowered by one because the birthday on 2 March is still a
        // day away.
        QTest::newRow("years, birthday to come") << at(2006, 3, 2) << at(2024, 3, 1) << QVariant(QStringLiteral("17"));
        QTest::newRow("mm/dd/yyyy text") << QVariant(QStringLiteral("03/02/2006")) << QVariant(QStringLiteral("03/02/2024"))
                                         << QVariant(QStringLiteral("18"));
        // The text can be read only with the month first, as there is no fifteenth month. From 15
        // January to 10 February is 16 days plus 10, so "26D", and text and date values may be
        // mixed in one call.
        QTest::newRow("text birth, date value") << QVariant(QStringLiteral("01/15/2024")) << at(2024, 2, 10) << QVariant(QStringLiteral("26D"));
        QTest::newRow("no birth date") << QVariant() << at(2024, 3, 1) << QVariant();
        // A day before the birth gives null, not a negative age or "0D".
        QTest::newRow("a day before the birth") << at(2024, 3, 2) << at(2024, 3, 1) << QVariant();
    }
    void labComputeAge()
    {
        QFETCH(QVariant, born);
        QFETCH(QVariant, on);
        QFETCH(QVariant, age);
        // Through the program's SQL, as the windows and printouts call it.
        const QVariant got = db().scalar(QStringLiteral("SELECT STATION.DBO.fn_LabComputeAge(?, ?) AS Age"), {born, on});
        // Null is compared on its own, because a null and an empty string both turn into empty
        // text and would pass the comparison below.
        QCOMPARE(got.isNull(), age.isNull());
        if (!age.isNull())
            QCOMPARE(got.toString(), age.toString());
    }

    void listValue_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("value");
        // The position counts from 1, not from 0 as in the lists of boxes on the program's side.
        // In ":;Y:;N" position 1 is Y and position 2 is N.
        QTest::newRow("first") << ":;Y:;N" << 1 << "Y";
        QTest::newRow("last") << ":;Y:;N" << 2 << "N";
        QTest::newRow("empty value") << ":;:;b" << 1 << "";
        QTest::newRow("beyond the end") << ":;Y" << 3 << "";
        QTest::newRow("no list") << "" << 1 << "";
    }
    void listValue()
    {
        QFETCH(QString, list);
        QFETCH(int, k);
        QFETCH(QString, value);
        // The result is compared as text, so a null from the server for a missing value would pass
        // as empty just as an empty string does.
        QCOMPARE(db().scalar(QStringLiteral("SELECT STATION.DBO.fn_ListValue(?, ?)"), {list, k}).toString(), value);
    }
};

// Each test file builds to a program of its own with this main, and the windows opened above need
// the application object it creates.
QTEST_MAIN(TestNursingFrame)
#include "test_nursingframe.moc"
