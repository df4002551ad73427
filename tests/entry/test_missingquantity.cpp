// A described line saved without its quantity: the rule alone over a table
// of grids, and the supply and medicine request windows, whose Save asks for
// the same line in the same words and gives up what the cell editor holds.
#include "entry/saverules.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/pharmacyentry.h"
#include "pharmacy/pharmacy_fixture.h"

using namespace pharmacyfixture;

namespace {

// Description and quantity cell of each line, as the grid holds them.
using Lines = QList<QPair<QString, QString>>;

QList<entry::EntryLine> entryLines(const Lines& lines)
{
    QList<entry::EntryLine> out;
    for (const auto& [description, quantity] : lines) {
        entry::EntryLine l;
        l.description = description;
        // An empty cell and a typed "0" have to stay apart after this conversion: the table below
        // refuses the first and lets the second through.
        l.quantity = entry::quantityCell(quantity);
        out << l;
    }
    return out;
}

} // namespace

class TestMissingQuantity : public QObject {
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup() { Forms::destroyAll(); }

    // Each row pairs a grid with the exact words expected, which pins both the line that is picked
    // and the wording. The window test below takes its words from the rule, so a changed text
    // shows up here.
    void firstMissingQuantity_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("words"); // "" when the save goes on
        QTest::newRow("one line without") << Lines{{"GAUZE PAD", ""}} << "Please enter quantity to request for GAUZE PAD.";
        QTest::newRow("the second line") << Lines{{"SURGICAL GLOVES", "2"}, {"GAUZE PAD", ""}}
                                         << "Please enter quantity to request for GAUZE PAD.";
        QTest::newRow("the first of two") << Lines{{"SURGICAL GLOVES", ""}, {"GAUZE PAD", ""}}
                                          << "Please enter quantity to request for SURGICAL GLOVES.";
        // The trailing blank stays in front of the full stop and the apostrophe comes out as
        // typed, so the rule must neither trim nor escape the description.
        QTest::newRow("named as the cell has it") << Lines{{"O'HARA DRAPE ", ""}}
                                                  << "Please enter quantity to request for O'HARA DRAPE .";
        QTest::newRow("a zero is a quantity") << Lines{{"GAUZE PAD", "0"}} << "";
        // The second line has no quantity either, but without a description it is passed over.
        QTest::newRow("a line without a description") << Lines{{"SURGICAL GLOVES", "1"}, {"", ""}} << "";
        QTest::newRow("every line has its quantity") << Lines{{"SURGICAL GLOVES", "1"}, {"GAUZE PAD", "2.5"}} << "";
    }
    void firstMissingQuantity()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, words);
        const std::optional<entry::SaveRefusal> refusal = entry::firstMissingQuantity(entryLines(lines));
        // A null QString equals an empty one in Qt, so a row with "" passes when there is no
        // refusal.
        QCOMPARE(refusal ? refusal->text : QString(), words);
        if (refusal) {
            QVERIFY(refusal->information);
            QVERIFY(refusal->cancelEntry);
        }
    }

    // The same grids in each request window, saved with its Save button.
    void requestWindowsAskByTheRule_data()
    {
        QTest::addColumn<bool>("supply"); // else the medicine request
        QTest::addColumn<Lines>("lines");
        const Lines grids[] = {Lines{{"GAUZE PAD", ""}}, Lines{{"SURGICAL GLOVES", "2"}, {"GAUZE PAD", ""}},
                               Lines{{"SURGICAL GLOVES", ""}, {"GAUZE PAD", ""}}, Lines{{"SURGICAL GLOVES", "1"}, {"", ""}}};
        // Runs parallel to grids: a name describes the grid at the same index, and the loop bound
        // of 4 must follow the length of both arrays.
        const char* names[] = {"one line without", "the second line", "the first of two", "nothing missing"};
        for (bool supply : {true, false})
            for (int i = 0; i < 4; ++i)
                QTest::newRow(qPrintable(QString::fromLatin1(supply ? "supply: " : "medicine: ") + QString::fromLatin1(names[i])))
                    << supply << grids[i];
    }
    void requestWindowsAskByTheRule()
    {
        QFETCH(bool, supply);
        QFETCH(Lines, lines);
        RequestEntryForm* f = nullptr;
        if (supply)
            f = &form<frmCSREntry>();
        else
            f = &form<frmPHEntry>();
        f->Show(vbModeless);
        FlexGrid& g = *f->mshflexEntry;
        // One row more than there are lines: row 0 is left alone, and the line at index r - 1 goes
        // into row r.
        g.setRows(lines.size() + 1);
        const int desc = 2, dosage = 3, qty = 4;
        for (int r = 1; r <= lines.size(); ++r) {
            g.setTextMatrix(r, desc, lines[r - 1].first);
            g.setTextMatrix(r, qty, lines[r - 1].second);
            if (!supply && !lines[r - 1].first.isEmpty())
                g.setTextMatrix(r, dosage, QStringLiteral("TID"));
        }
        // The editor must be open before the click, or the later check that a refused Save closed
        // it would prove nothing.
        QVERIFY(f->Editor()->isEditing());
        const std::optional<entry::SaveRefusal> refusal = entry::firstMissingQuantity(entryLines(lines));
        // The answers are scripted before the click because the message or the doctor dialog comes
        // up while the click is still being handled.
        MessageScript ms;
        if (refusal)
            ms.expect(refusal->text, QStringLiteral("Notification"), vbInformation, vbOK);
        else
            ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
        QTest::mouseClick(f->cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        if (refusal) {
            QVERIFY(!f->Editor()->isEditing());
            QVERIFY(f->txtEntry->text().isEmpty());
        }
        // Holds on both paths: a refusal ends the save, and otherwise the doctor dialog is
        // rejected, so neither may leave a row behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
    }
};

QTEST_MAIN(TestMissingQuantity)
#include "test_missingquantity.moc"
