// The refusals of an assessment's save without a window, for each kind of
// assessment, in the order the user meets them.
#include "assessments/assessmentcore.h"

#include <QtTest>

using assessment::GridRow;
using assessment::Refusal;

// Runs assessment::saveRefusal over a table of cases and checks the answer's text, its focus and
// whether it cancels the open entry. Two small builders supply the grid rows and the entry line,
// the data method names each case, and the test method fetches one case at a time and makes the
// call. Grid rows and entry lines are passed separately, so a case can spoil one and leave the
// other in order. The metatype declaration lets a list of grid rows serve as a table column.
Q_DECLARE_METATYPE(QList<assessment::GridRow>)

namespace {

// The fourth field tells whether the row holds anything, judged by department and description
// alone: row("", "", "") gives false, row("LB", "", "") gives true. The quantity does not count
// towards it.
GridRow row(const QString& dept, const QString& description, const QString& quantity, bool complete = true)
{
    return GridRow{dept, description, quantity, !dept.isEmpty() || !description.isEmpty(), complete};
}

// Quantity is fixed at 1, so one amount serves as both unit price and line amount. With "0" the
// amount is the only thing wrong with the line.
entry::EntryLine line(const QString& description, const QString& amount)
{
    entry::EntryLine l;
    l.dept = QStringLiteral("LB");
    l.item = QStringLiteral("101");
    l.description = description;
    l.quantity = entry::Decimal::parse(QStringLiteral("1"));
    l.unitPrice = l.amount = entry::Money::parse(amount);
    return l;
}

} // namespace

class TestAssessmentCore : public QObject {
    Q_OBJECT

private slots:
    void saveRefusal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<GridRow>>("rows");
        QTest::addColumn<QString>("amount"); // of the one entry line; "" for none
        QTest::addColumn<QString>("text"); // "" when the save may go on
        QTest::addColumn<int>("focus");
        const int cash = int(AssessmentKind::Cash), walkIn = int(AssessmentKind::WalkIn), clinical = int(AssessmentKind::Clinical);
        const QList<GridRow> one{row(QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("1"))};
        // This row still carries complete = true by default, so its refusal comes from being empty
        // and not from the unfinished-line rule.
        const QList<GridRow> blank{row(QString(), QString(), QString())};
        using F = Refusal::Focus;

        QTest::newRow("cash passes") << cash << "" << one << "150"
                                     << "" << int(F::None);
        QTest::newRow("walk-in without a name") << walkIn << "" << one << "150"
                                                << "Please enter the patient`s name." << int(F::Name);
        QTest::newRow("walk-in passes") << walkIn << "JUAN" << one << "150"
                                        << "" << int(F::None);
        QTest::newRow("cash blank") << cash << "" << blank << ""
                                    << "Can't save a blank charge! Please enter a charge first." << int(F::Grid);
        QTest::newRow("clinical blank") << clinical << "" << blank << ""
                                        << "Can't save a blank charge! Please enter charges." << int(F::Grid);
        // The same blank row gets its own wording for each kind, and the walk-in sends the focus
        // to Entry where the other two send it to Grid.
        QTest::newRow("walk-in blank") << walkIn << "JUAN" << blank << ""
                                       << "Can't save a blank charge! Please enter charges first."
                                       << int(F::Entry);
        QTest::newRow("no quantity") << clinical << "" << QList<GridRow>{row(QStringLiteral("LB"), QStringLiteral("CBC"), QString())} << ""
                                     << "Please enter quantity to request for CBC." << int(F::None);
        // A department without a description makes the first row not blank, so these cases get
        // past the blank-charge refusal and reach the "blank data" one.
        const QList<GridRow> noDescriptions{row(QStringLiteral("LB"), QString(), QString(), false), blank[0]};
        QTest::newRow("cash, no descriptions") << cash << "" << noDescriptions << ""
                                               << "Can't save a blank data! Please enter assessment first." << int(F::Grid);
        QTest::newRow("clinical, no descriptions") << clinical << "" << noDescriptions << ""
                                                   << "Can't save a blank data! Please enter charges first." << int(F::Grid);
        const QList<GridRow> unfinished{one[0], row(QStringLiteral("XR"), QStringLiteral("CHEST PA"), QStringLiteral("1"), false)};
        QTest::newRow("second line unfinished") << cash << "" << unfinished << "150"
                                                << "Line 2 (CHEST PA) is not complete. Please complete it or delete it before saving."
                                                << int(F::None);
        QTest::newRow("zero amount") << cash << "" << one << "0"
                                     << "Please check the amount of CBC. It should be greater than zero(0)."
                                     << int(F::None);
    }
    void saveRefusal()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QList<GridRow>, rows);
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QFETCH(int, focus);
        QList<entry::EntryLine> lines;
        if (!amount.isEmpty())
            lines << line(QStringLiteral("CBC"), amount);
        // Amounts hidden but required: a zero amount completes the line, and
        // only the amount rule stands between it and the save.
        entry::CompletePolicy policy;
        policy.amountShown = false;
        policy.amountRequired = true;
        // An empty result means the save may go on. It is compared as empty text, which is what
        // the passing cases expect.
        const auto r = assessment::saveRefusal(AssessmentKind(kind), name, rows, lines, policy);
        QCOMPARE(r ? r->text : QString(), text);
        if (r) {
            QCOMPARE(int(r->focus), focus);
            // A line without its quantity gives up what the editor holds.
            QCOMPARE(r->cancelEntry, text.startsWith(QLatin1String("Please enter quantity")));
        }
    }
};

QTEST_GUILESS_MAIN(TestAssessmentCore)
#include "test_assessmentcore.moc"
