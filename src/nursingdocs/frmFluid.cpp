/*
 * Shows and stores one admission's fluid sheet for one date, as four columns of seven boxes with a
 * Save button under each. The kEntries table drives the layout, the tab order, the loading and the
 * order in which a column's values are saved. The column number 0 to 3 is also the stored Shift,
 * so each column is a row of its own in the database. Form_Load shows the server's date first, and
 * a later change of date reloads the whole grid. Totals are stored as entered; no code here adds
 * them up.
 */
#include "nursingdocs/frmFluid.h"

#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The boxes of a column, top to bottom, with their captions and columns.
struct Entry {
    // A pointer to a member rather than to an object, so that one constant table serves any
    // window; this->* applies it to the current one.
    CtlArray<QLineEdit> frmFluid::*boxes;
    const char* name;
    const char* caption;
    const char* column;
};

// The order is binding: cmdSave_Click sends a column's values in this order, and its INSERT names
// the same seven columns in turn. A new entry needs a column and a question mark there, and the
// row numbers in buildControls checked.
const Entry kEntries[] = {
    {&frmFluid::txtOral, "txtOral", "Oral:", "Oral"},
    {&frmFluid::txtParenteral, "txtParenteral", "Parenteral:", "Parenteral"},
    {&frmFluid::txtInputTotal, "txtInputTotal", "Total:", "InputTotal"},
    {&frmFluid::txtUrine, "txtUrine", "Urine:", "Urine"},
    {&frmFluid::txtDrainage, "txtDrainage", "Drainage:", "Drainage"},
    {&frmFluid::txtOthers, "txtOthers", "Others:", "Others"},
    {&frmFluid::txtOutputTotal, "txtOutputTotal", "Total:", "OutputTotal"},
};

// The position is the Shift value stored, so reordering these captions would relabel existing
// records. The 24-hour total is kept as Shift 3, like the three real shifts.
const char* const kColumns[] = {"7 AM - 3 PM", "3 PM  - 11 PM", "11 PM  -  7 AM", "24 Hrs. TOTAL"};

} // namespace

void frmFluid::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Fluid Intake and Output Entry"));
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);

    auto* info = new QGroupBox(QStringLiteral("Patient Information"), content);
    auto* infoGrid = new QGridLayout(info);
    lblID = addControl<QLabel>(info, "lblID");
    lblPatient = addControl<QLabel>(info, "lblPatient");
    dtpDate = addControl<QDateEdit>(info, "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpDate->setCalendarPopup(true);
    infoGrid->addWidget(newLabel(info, QStringLiteral("Admission No.:")), 0, 0);
    infoGrid->addWidget(lblID, 0, 1);
    infoGrid->addWidget(newLabel(info, QStringLiteral("Patient Name:")), 1, 0);
    infoGrid->addWidget(lblPatient, 1, 1);
    infoGrid->addWidget(newLabel(info, QStringLiteral("Date:")), 2, 0);
    infoGrid->addWidget(dtpDate, 2, 1, Qt::AlignLeft);
    infoGrid->setColumnStretch(1, 1);
    page->addWidget(info);

    auto* grid = new QGridLayout;
    for (int n = 0; n < 4; ++n) {
        auto* head = newLabel(content, QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(kColumns[n])));
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, 2 + n);
    }
    cmdSave.clear();
    int row = 1;
    for (const Entry& e : kEntries) {
        // Input takes rows 1 to 3, row 4 stays empty and output takes rows 5 to 8, so these two
        // rows are where the groups start. The Save buttons then land on row 9.
        if (row == 1 || row == 5) {
            grid->addWidget(newLabel(content, QStringLiteral("<b>%1</b>").arg(row == 1 ? QStringLiteral("INPUT") : QStringLiteral("OUTPUT"))),
                            row, 0);
        }
        grid->addWidget(newLabel(content, QString::fromLatin1(e.caption)), row, 1);
        CtlArray<QLineEdit>& boxes = this->*e.boxes;
        boxes.clear();
        for (int n = 0; n < 4; ++n) {
            boxes.set(n, newBox(content, QStringLiteral("%1_%2").arg(QString::fromLatin1(e.name)).arg(n)));
            grid->addWidget(boxes[n], row, 2 + n);
        }
        ++row;
        if (row == 4) // a gap between the input and the output
            ++row;
    }
    for (int n = 0; n < 4; ++n) {
        auto* b = new QPushButton(QStringLiteral("Save"), content);
        b->setObjectName(QStringLiteral("cmdSave_%1").arg(n));
        b->setAutoDefault(false);
        cmdSave.set(n, b);
        grid->addWidget(b, row, 2 + n);
        connect(b, &QPushButton::clicked, this, [this, n] { cmdSave_Click(n); });
    }
    page->addLayout(grid);
    page->addStretch(1);

    auto* bar = new QWidget(dlg);
    auto* buttons = new QHBoxLayout(bar);
    buttons->addStretch(1);
    Command1.clear();
    const char* captions[] = {"Close", "Print", "Print All"};
    // This is the order on screen, Print, Print All, Close, while the index stays the one
    // Command1_Click tests.
    for (int i : {1, 2, 0}) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), bar);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setAutoDefault(false);
        Command1.set(i, b);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    frameWindow(dlg, content, bar);

    // A nurse fills one shift at a time: Tab goes down a column's boxes to
    // its Save, then on to the next column, and last to the window's buttons.
    QWidget* previous = dtpDate;
    // Links each widget to the one before it, starting from the date. Qt's setTabOrder needs both
    // widgets in the same window, and content was created without a parent, so this comes after
    // frameWindow.
    auto next = [&previous](QWidget* w) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (int n = 0; n < 4; ++n) {
        for (QLineEdit* box : column(n))
            next(box);
        next(cmdSave[n]);
    }
    for (int i : {1, 2, 0})
        next(Command1[i]);
}

// Gives the boxes in the order of kEntries, so that position k here matches kEntries[k]. It needs
// the controls built and n from 0 to 3.
QList<QLineEdit*> frmFluid::column(int n) const
{
    QList<QLineEdit*> out;
    for (const Entry& e : kEntries)
        out << (this->*e.boxes)[n];
    return out;
}

void frmFluid::Form_Load()
{
    lblPatient->setText(PName);
    lblID->setText(IdNum);
    loadGuarded([this] {
        Get_ServerDate();
        {
            const QSignalBlocker quiet(dtpDate.data());
            dtpDate->setDate(gServerDate.date());
        }
        Load_Fluid();
    });
    // Connected after the first load, so that setting the server's date cannot start a second one.
    // The test passes over a picker that no longer exists.
    if (dtpDate)
        connect(dtpDate.data(), &QDateEdit::dateChanged, this, [this] { dtpDate_Change(); });
}

void frmFluid::dtpDate_Change()
{
    guarded(ErrorStyle::Common, [this] { Load_Fluid(); });
}

void frmFluid::Clear_Entries()
{
    for (int n = 0; n < 4; ++n)
        for (QLineEdit* box : column(n))
            box->clear();
}

// Clearing comes first because only shifts with a stored row are filled below; the others would go
// on showing the previous date's figures. Entries typed but not saved are lost here too.
void frmFluid::Load_Fluid()
{
    Clear_Entries();
    const RecordSet rs = db().open(QStringLiteral("SELECT * FROM STATION..tbNurseFluid WHERE IDNum = ? AND DateEntered = ?"),
                                   {IdNum, QDateTime(dtpDate->date(), QTime(0, 0))});
    for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
        const int n = text(r, QStringLiteral("Shift")).toInt();
        // A Shift outside the four columns has no boxes to go to, so its row is passed over.
        if (n < 0 || n > 3)
            continue;
        const QList<QLineEdit*> boxes = column(n);
        for (int k = 0; k < boxes.size(); ++k)
            boxes.at(k)->setText(text(r, QString::fromLatin1(kEntries[k].column)));
    }
}

void frmFluid::cmdSave_Click(int n)
{
    guarded(ErrorStyle::Common, [this, n] {
        // Opened without a patient, the sheet has nothing to keep entries under.
        if (IdNum.trimmed().isEmpty())
            return;
        if (!revalidate(QStringLiteral("Invalid user information! "), QStringLiteral("Do you really want to save this transaction?")))
            return;
        // DateEntered is matched for equality, so the save has to use midnight of the chosen day
        // just as Load_Fluid does, or the entry would not be found again.
        const QDateTime day(dtpDate->date(), QTime(0, 0));
        // Eleven values for the eleven question marks: three keys, seven boxes and the signer.
        // Only column n is written, so unsaved entries in the other columns stay on screen and out
        // of the table.
        QVariantList values{IdNum, day, QString::number(n)};
        for (QLineEdit* box : column(n))
            values << box->text();
        values << m_signer;
        // The column's row is replaced as a whole or not at all.
        Transaction t;
        db().execute(QStringLiteral("DELETE FROM STATION..tbNurseFluid WHERE IDNum = ? AND Shift = ? AND DateEntered = ?"),
                     {IdNum, QString::number(n), day});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral, Parenteral, "
                                    "InputTotal, Urine, Drainage, Others, OutputTotal, NurseID, Transdate, Hostname) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), HOST_NAME())"),
                     values);
        t.commit();
        MsgBox(QStringLiteral("Record updated."), vbInformation, QStringLiteral("Notification"));
    });
}

void frmFluid::Command1_Click(int index)
{
    if (index == 0) {
        Unload();
        return;
    }
    if (index != 1 && index != 2)
        return;
    guarded(ErrorStyle::Common, [this, index] {
        // Print passes the chosen day as text, month first, and Print All passes the word ALL in
        // its place. The entries themselves are not among the parameters.
        const QVariant day = index == 1 ? QVariant(dtpDate->date().toString(QStringLiteral("MM/dd/yyyy")))
                                        : QVariant(QStringLiteral("ALL"));
        printForm(QStringLiteral("FluidInOut.RPT"), {IdNum, day, lblPatient->text()},
                  QStringLiteral("Fluid Intake and Output Sheet"));
    });
}
