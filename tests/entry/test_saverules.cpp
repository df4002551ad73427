// The refusals of an entry grid's save without a window, under the charge
// screen's policy and the receivable window's, in the order the user meets
// them; and the dosage a medicine line must carry where the hospital asks.
#include "charges/frmCharge.h"
#include "entry/saverules.h"
#include "platform/db/connection.h"
#include "receivables/frmRecievable.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QtTest>

using namespace entry;

namespace {

// A line as typed: a quantity and an amount cell left empty are none. It is
// complete by the rules of a screen that shows amounts.
SaveLine typed(const QString& dept, const QString& item, const QString& description, const QString& qty, const QString& amount)
{
    // Quantity, unit price and amount start out unset and are filled from cells with text, so an
    // empty cell stays different from a typed zero.
    SaveLine l;
    l.line.dept = dept;
    l.line.item = item;
    l.line.description = description;
    // Text that does not parse becomes a default Decimal rather than no quantity, so a mistyped
    // number in a new case would not act like an empty cell.
    if (!qty.isEmpty())
        l.line.quantity = Decimal::parse(qty).value_or(Decimal());
    // Unit price and amount get the same figure without regard to the quantity: kGloves has
    // quantity 2 with 90 in both, not 90 and 180.
    if (!amount.isEmpty())
        l.line.unitPrice = l.line.amount = Money::cell(amount);
    // Any typed text counts, a "0" or a lone department included; only five empty arguments leave
    // hasData false.
    l.hasData = !(dept + item + description + qty + amount).isEmpty();
    // Worked out from the line as filled above, so it has to come after the cells. A test that
    // wants another answer overwrites it, as dosageRefusal does.
    l.complete = isComplete(l.line, CompletePolicy());
    return l;
}

// These constants are built before init runs, so typed must not come to depend on the test
// database or on loaded settings.
const SaveLine kBlank = typed(QString(), QString(), QString(), QString(), QString());
const SaveLine kGloves = typed(QStringLiteral("CS"), QStringLiteral("2001"), QStringLiteral("SURGICAL GLOVES"), QStringLiteral("2"),
                               QStringLiteral("90"));
const SaveLine kOxygen = typed(QStringLiteral("OX"), QStringLiteral("OX001"), QStringLiteral("OXYGEN TANK"), QStringLiteral("1"),
                               QStringLiteral("500"));

} // namespace

// Lets QtTest carry the list as a data column; the macro has to stand outside the namespaces,
// hence the qualified name.
Q_DECLARE_METATYPE(QList<entry::SaveLine>)

class TestSaveRules : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before every data row. The settings are loaded after the database is
    // renewed, so a switch that one row put into tbNurseSetup does not reach the next.
    void init()
    {
        testdb::fresh();
        gSettings->LoadParameters();
    }

    void saveRefusals_data()
    {
        QTest::addColumn<bool>("late"); // the receivable window's policy, else the charge screen's
        QTest::addColumn<bool>("notifyZero"); // the hospital's notice of zero amounts
        QTest::addColumn<QList<SaveLine>>("lines");
        QTest::addColumn<QStringList>("words"); // every refusal, in order; none when the save goes on
        QTest::addColumn<int>("focus"); // of the first refusal
        const int none = int(SaveRefusal::Focus::None), grid = int(SaveRefusal::Focus::Grid);

        // Cases in which both policies agree are added once for each. In the duplicate case the
        // repeated gloves stand first and third, so comparing neighbours alone would miss them.
        for (const bool late : {false, true}) {
            const char* who = late ? "late" : "charge";
            QTest::addRow("%s: two complete lines", who) << late << false << QList<SaveLine>{kGloves, kOxygen} << QStringList() << none;
            QTest::addRow("%s: the same item twice", who) << late << false << QList<SaveLine>{kGloves, kOxygen, kGloves}
                                                          << QStringList{QStringLiteral("Please double-check list for duplicate items.")}
                                                          << none;
        }
        // A grid of one line with nothing typed, or only its department.
        const SaveLine deptOnly = typed(QStringLiteral("OR"), QString(), QString(), QString(), QString());
        // The two screens word a blank grid differently, "a blank data" against "blank data", and
        // the wordings change places when only a department is typed. The four rows keep this
        // crossing, so the texts must not be unified.
        QTest::newRow("charge: blank grid") << false << false << QList<SaveLine>{kBlank}
                                            << QStringList{QStringLiteral("Can't save a blank data. Please enter charges first.")} << grid;
        QTest::newRow("late: blank grid") << true << false << QList<SaveLine>{kBlank}
                                          << QStringList{QStringLiteral("Can't save blank data. Please enter charges first.")} << grid;
        // The department makes hasData true here, unlike in kBlank, yet the grid is still refused
        // because no line has a description.
        QTest::newRow("charge: a department alone, no descriptions")
            << false << false << QList<SaveLine>{deptOnly} << QStringList{QStringLiteral("Can't save blank data. Please enter charges first.")}
            << grid;
        QTest::newRow("late: a department alone, no descriptions")
            << true << false << QList<SaveLine>{deptOnly}
            << QStringList{QStringLiteral("Can't save a blank data. Please enter charges first.")} << grid;

        // Lines without their quantity: the charge screen names each of them.
        const SaveLine noQty1 = typed(QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("CEFAZOLIN"), QString(), QString());
        const SaveLine noQty2 = typed(QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("APPENDECTOMY"), QString(), QString());
        // Two refusals are expected, in grid order and with the complete gloves between them
        // skipped. The receivable window's row below has the same grid and stops at CEFAZOLIN.
        QTest::newRow("charge: every line without its quantity")
            << false << false << QList<SaveLine>{noQty1, kGloves, noQty2}
            << QStringList{QStringLiteral("Please enter quantity to request for CEFAZOLIN."),
                           QStringLiteral("Please enter quantity to request for APPENDECTOMY.")}
            << none;
        QTest::newRow("late: the first line without its quantity")
            << true << false << QList<SaveLine>{noQty1, kGloves, noQty2}
            << QStringList{QStringLiteral("Please enter quantity to request for CEFAZOLIN.")} << none;

        // Amounts.
        const SaveLine zero = typed(QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("APPENDECTOMY"), QStringLiteral("1"),
                                    QStringLiteral("0"));
        // With the notice on, both policies give the general words and nothing else. The rows
        // after this loop have it off, and there the policies part.
        for (const bool late : {false, true})
            QTest::addRow("%s: a zero amount, noticed", late ? "late" : "charge")
                << late << true << QList<SaveLine>{kGloves, zero} << QStringList{QStringLiteral("Please check items with zero amount.")}
                << none;
        // The charge screen names the zero line although the gloves beside it are complete; the
        // receivable window lets the same grid through.
        QTest::newRow("charge: a line it cannot post") << false << false << QList<SaveLine>{kGloves, zero}
                                                       << QStringList{QStringLiteral("Please check the amount of APPENDECTOMY. It should be "
                                                                                     "greater than zero(0).")}
                                                       << none;
        QTest::newRow("late: a complete line beside it goes") << true << false << QList<SaveLine>{kGloves, zero} << QStringList() << none;
        // Without the gloves no complete line is left, and now the receivable window refuses too.
        QTest::newRow("late: nothing complete") << true << false << QList<SaveLine>{zero}
                                                << QStringList{QStringLiteral("Please complete the charges before saving.")} << none;
    }
    void saveRefusals()
    {
        QFETCH(bool, late);
        QFETCH(bool, notifyZero);
        QFETCH(QList<SaveLine>, lines);
        QFETCH(QStringList, words);
        QFETCH(int, focus);
        if (notifyZero) {
            // Inserting the row is not enough: the settings are held in gSettings and have to be
            // loaded again before the rule can see the switch.
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('NotifyZeroAmount', '1')"));
            gSettings->LoadParameters();
        }
        const QList<SaveRefusal> refusals = entry::saveRefusals(lines, late ? frmRecievable::lateSavePolicy() : frmCharge::savePolicy());
        QStringList said;
        for (const SaveRefusal& r : refusals)
            said << r.text;
        // Compares the whole list, so a missing, extra or misplaced refusal fails. A failed
        // QCOMPARE leaves the function, which is why words.first() below cannot meet an empty
        // list.
        QCOMPARE(said, words);
        if (!refusals.isEmpty()) {
            // Only the first refusal's focus is compared; for rows without a refusal the focus
            // column plays no part.
            QCOMPARE(int(refusals.first().focus), focus);
            // A line without its quantity gives up what the editor holds.
            QCOMPARE(refusals.first().cancelEntry, words.first().startsWith(QLatin1String("Please enter quantity")));
            // Blank grids are exclamations, the others information.
            QCOMPARE(refusals.first().information, !words.first().startsWith(QLatin1String("Can't save")));
        }
    }

    // Where the hospital posts medicines with their dosage, a complete
    // pharmacy line without one is refused; other lines and unfinished ones
    // are not asked.
    void dosageRefusal_data()
    {
        QTest::addColumn<bool>("asked"); // the hospital's switch
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("words");
        const QString refused = QStringLiteral("DOSAGE ID for CEFAZOLIN is empty. The system can't process the specified item.");
        // The base case: each row after it changes one condition, and that alone must silence the
        // refusal.
        QTest::newRow("no dosage") << true << "" << true << "PH" << refused;
        QTest::newRow("with its dosage") << true << "DOS1" << true << "PH"
                                         << "";
        QTest::newRow("not a pharmacy line") << true << "" << true << "CS"
                                             << "";
        QTest::newRow("not complete") << true << "" << false << "PH"
                                      << "";
        QTest::newRow("dosages not asked") << false << "" << true << "PH"
                                           << "";
    }
    void dosageRefusal()
    {
        QFETCH(bool, asked);
        QFETCH(QString, dosage);
        QFETCH(bool, complete);
        QFETCH(QString, dept);
        QFETCH(QString, words);
        // The switch is not an argument of the rule. It arrives through the settings, so the row
        // with dosages not asked simply leaves the setup table as init made it.
        if (asked) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORShowDosagePostMedicines', '1')"));
            gSettings->LoadParameters();
        }
        SaveLine l = typed(dept, QStringLiteral("1001"), QStringLiteral("CEFAZOLIN"), QStringLiteral("1"), QStringLiteral("350"));
        l.line.dosage = dosage;
        // Replaces what typed worked out, so that a row can call the line unfinished although all
        // its cells are filled.
        l.complete = complete;
        // The gloves go first as a complete line without a dosage; being of department CS they
        // must be passed over, and the refusal must name CEFAZOLIN. The lambda decides which
        // departments count as pharmacy.
        const auto refusal = entry::dosageRefusal({kGloves, l}, [](const QString& d) { return d == QLatin1String("PH"); });
        QCOMPARE(refusal.value_or(QString()), words);
    }
};

QTEST_MAIN(TestSaveRules)
#include "test_saverules.moc"
