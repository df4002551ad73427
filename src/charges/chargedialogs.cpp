/*
 * Implements five small dialogs used while entering charges: a doctor's fee, an oxygen reading, an
 * operating-room procedure, a meal and a specimen. The caller sets the input members before
 * loading, because Form_Load reads them for the title, the query or the boxes. Results are stored
 * before Unload. The fee and meal dialogs keep theirs in members with a flag for acceptance, while
 * the others write to globals, and the oxygen dialog also writes to the caller's grid.
 */
#include "charges/chargedialogs.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// Two buttons side by side at the foot of a dialog's form.
void buttonRow(QFormLayout* form, QPushButton* first, QPushButton* second)
{
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    // Adding the layout as a whole row lets the buttons span both form columns and gives the form
    // ownership of it.
    form->addRow(row);
}

} // namespace

// ---- Doctor's fee list ---------------------------------------------------------

bool frmDoctorsFee::SearchRecord()
{
    // The conditions are the same as in Form_Load's query, so true means that the list would have
    // at least one fee. Change both together.
    return !db().scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDoctorBill WHERE DoctorID = ? AND Status = 1 AND Amount > 0"),
                        {DoctorCode.trimmed()})
                .isNull();
}

QWidget* frmDoctorsFee::createWindow()
{
    return new QDialog;
}

void frmDoctorsFee::buildControls(QWidget* w)
{
    auto* v = new QVBoxLayout(w);
    grdFees = addControl<FlexGrid>(w, "grdFees");
    grdFees->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdFees);
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    v->addWidget(cmdClose);
    // Double-clicking is the way to pick a fee; Close unloads without touching Picked.
    connect(grdFees, &FlexGrid::DblClick, this, [this] { take(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    w->resize(520, 320);
}

void frmDoctorsFee::Form_Load()
{
    // Clearing the former result first means that closing without a choice leaves Picked false and
    // the fee 0.
    Picked = false;
    SelectedDoctorFee = 0;
    window()->setWindowTitle(QStringLiteral("List of Professional Fees of ") + DoctorName);
    grdFees->setFormatString(QStringLiteral("<Description|>Amount"));
    RecordSet rs = db().open(QStringLiteral("SELECT Description, Amount FROM BUILD_FILE..tbCoDoctorBill "
                                            "WHERE DoctorID = ? AND Status = 1 AND Amount > 0 ORDER BY DoctorBillID"),
                             {DoctorCode.trimmed()});
    grdFees->beginFill();
    // The tab separates the two columns. Fifteen digits keep large amounts whole: 1234567.5 stays
    // as it is, where the default six digits would give "1.23457e+06".
    for (; !rs.Eof(); rs.MoveNext())
        grdFees->AddItem(rs.Fields(QStringLiteral("Description")).toString() + QLatin1Char('\t') +
                         QString::number(rs.Fields(QStringLiteral("Amount")).toDouble(), 'g', 15));
    grdFees->endFill();
    grdFees->resizeColumnsToContents();
}

void frmDoctorsFee::take()
{
    const int r = grdFees->Row();
    // Skips a position that is not a data row and a row without an amount, leaving the dialog
    // open.
    if (!grdFees->isDataRow(r) || grdFees->TextMatrix(r, 1).isEmpty())
        return;
    // The amount is read back from the grid text, which Form_Load wrote without thousands
    // separators, so Val reads all of it.
    SelectedDoctorFee = vb::Val(grdFees->TextMatrix(r, 1));
    Picked = true;
    Unload();
}

// ---- Oxygen reading ------------------------------------------------------------

QWidget* frmPSIReading::createWindow()
{
    return new QDialog;
}

void frmPSIReading::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("PSI Reading"));
    auto* form = new QFormLayout(w);
    txtInitial = addControl<QLineEdit>(w, "txtInitial");
    txtLast = addControl<QLineEdit>(w, "txtLast");
    txtTank = addControl<QLineEdit>(w, "txtTank");
    form->addRow(QStringLiteral("Initial Reading"), txtInitial);
    form->addRow(QStringLiteral("Last Reading"), txtLast);
    form->addRow(QStringLiteral("Tank #"), txtTank);
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttonRow(form, cmdSave, cmdClose);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmPSIReading::Form_Load()
{
    window()->setWindowTitle(QStringLiteral("PSI Reading - ") + Description);
}

void frmPSIReading::cmdSave_Click()
{
    bool okInitial = false, okLast = false;
    const double initial = txtInitial->text().trimmed().toDouble(&okInitial);
    const double last = txtLast->text().trimmed().toDouble(&okLast);
    // An empty box fails the conversion, so both readings are required. Equal readings are
    // accepted and give a use of 0; the tank number is not checked.
    if (!okInitial || !okLast || last > initial) {
        MsgBox(QStringLiteral("Please enter the initial and the last reading; the last reading cannot exceed the initial."),
               vbInformation, QStringLiteral("Notification"));
        return;
    }
    // The grid is optional: without one, or with a row that holds no data, only gPSIReading
    // carries the result.
    if (Grid && Grid->isDataRow(SelectedRow)) {
        Grid->setTextMatrix(SelectedRow, 12, txtInitial->text().trimmed());
        Grid->setTextMatrix(SelectedRow, 13, txtLast->text().trimmed());
        Grid->setTextMatrix(SelectedRow, 14, txtTank->text().trimmed());
    }
    // The result is the drop in pressure as a whole number: 2000 and 1500 give 500, and a
    // difference of 500.7 also becomes 500.
    gPSIReading = qint16(initial - last);
    Unload();
}

void frmPSIReading::cmdClose_Click()
{
    // Close is more than a cancel: it sets column 11 to "0" and blanks the three columns that
    // cmdSave_Click fills, so readings saved earlier for this row are lost.
    if (Grid && Grid->isDataRow(SelectedRow)) {
        Grid->setTextMatrix(SelectedRow, 11, QStringLiteral("0"));
        for (int c = 12; c <= 14; ++c)
            Grid->setTextMatrix(SelectedRow, c, QString());
    }
    // Zero replaces any reading left from an earlier use of the dialog.
    gPSIReading = 0;
    Unload();
}

// ---- Procedure list -------------------------------------------------------------

QWidget* frmListProcedures::createWindow()
{
    return new QDialog;
}

void frmListProcedures::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("List of OR Procedures"));
    auto* v = new QVBoxLayout(w);
    grdProcedures = addControl<FlexGrid>(w, "grdProcedures");
    grdProcedures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdProcedures);
    auto* buttons = new QHBoxLayout;
    cmdOK = addControl<QPushButton>(w, "cmdOK");
    cmdOK->setText(QStringLiteral("OK"));
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Double-clicking a row does the same as selecting it and pressing OK.
    connect(grdProcedures, &FlexGrid::DblClick, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    w->resize(520, 380);
}

void frmListProcedures::Form_Load()
{
    FlexGrid& g = *grdProcedures;
    g.setFormatString(QStringLiteral("<Code|<Procedure"));
    // The ItemID as second sort key keeps procedures of the same name in a fixed order.
    RecordSet rs = db().open(QStringLiteral("SELECT ItemID, ItemName FROM BUILD_FILE..tbCoORProcedures ORDER BY ItemName, ItemID"));
    g.beginFill();
    for (; !rs.Eof(); rs.MoveNext())
        g.AddItem(rs.Fields(QStringLiteral("ItemID")).toString() + QLatin1Char('\t') + rs.Fields(QStringLiteral("ItemName")).toString());
    g.endFill();
    g.resizeColumnsToContents();
}

void frmListProcedures::cmdOK_Click()
{
    const int r = grdProcedures->Row();
    // Without a usable row the dialog still closes and both globals keep their former values, just
    // as after Cancel. A caller that must tell a choice from none has to clear them beforehand.
    if (grdProcedures->isDataRow(r) && !grdProcedures->TextMatrix(r, 0).isEmpty()) {
        gORProcedureID = grdProcedures->TextMatrix(r, 0);
        gORProcedureName = grdProcedures->TextMatrix(r, 1);
    }
    Unload();
}

// ---- Doctors' meal ----------------------------------------------------------------

QWidget* frmMeals::createWindow()
{
    return new QDialog;
}

void frmMeals::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Doctors' Meal"));
    auto* form = new QFormLayout(w);
    txtProcedure = addControl<QLineEdit>(w, "txtProcedure");
    txtProcedure->setReadOnly(true);
    txtAmount = addControl<QLineEdit>(w, "txtAmount");
    txtRemarks = addControl<QLineEdit>(w, "txtRemarks");
    form->addRow(QStringLiteral("Procedure"), txtProcedure);
    form->addRow(QStringLiteral("Amount"), txtAmount);
    form->addRow(QStringLiteral("Remarks"), txtRemarks);
    cmdOK = addControl<QPushButton>(w, "cmdOK");
    cmdOK->setText(QStringLiteral("OK"));
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    buttonRow(form, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmMeals::Form_Load()
{
    // Accepted turns true only in cmdOK_Click, so after Cancel the caller can see that MealAmount
    // and MealRemarks were not set by this use.
    Accepted = false;
    txtProcedure->setText(Procedure);
    // A zero amount is shown as an empty box, which cmdOK_Click reads back as 0.
    txtAmount->setText(Amount > 0 ? QString::number(Amount, 'g', 15) : QString());
    txtRemarks->setText(Remarks);
}

void frmMeals::cmdOK_Click()
{
    const QString text = txtAmount->text().trimmed();
    bool ok = true;
    const double amount = text.isEmpty() ? 0 : text.toDouble(&ok);
    if (!ok || amount < 0) {
        MsgBox(QStringLiteral("Please enter the amount of the meal as a number."), vbInformation, QStringLiteral("Notification"));
        txtAmount->setFocus();
        return;
    }
    // The results go into their own members, so the caller's Amount and Remarks stay unchanged.
    MealAmount = amount;
    MealRemarks = txtRemarks->text();
    Accepted = true;
    Unload();
}

// ---- Specimen picker -----------------------------------------------------------

QWidget* frmSpecimenEntry::createWindow()
{
    return new QDialog;
}

void frmSpecimenEntry::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Specimen"));
    auto* v = new QVBoxLayout(w);
    txtSpecimen = addControl<QLineEdit>(w, "txtSpecimen");
    v->addWidget(txtSpecimen);
    grdSpecimen = addControl<FlexGrid>(w, "grdSpecimen");
    // Without a heading row the first specimen sits in row 0, which is why the list is later reset
    // to that row.
    grdSpecimen->setFixedRows(0);
    grdSpecimen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdSpecimen);
    cmdEnter = addControl<QPushButton>(w, "cmdEnter");
    cmdEnter->setText(QStringLiteral("&Enter"));
    v->addWidget(cmdEnter);
    connect(grdSpecimen, &FlexGrid::DblClick, this, [this] {
        const int r = grdSpecimen->Row();
        if (!grdSpecimen->isDataRow(r) || grdSpecimen->TextMatrix(r, 0).isEmpty())
            return;
        // The ID goes to the global and the description to the box; the list is then hidden until
        // the box is emptied.
        gSpecimenChoice = grdSpecimen->TextMatrix(r, 0);
        txtSpecimen->setText(grdSpecimen->TextMatrix(r, 1));
        grdSpecimen->hide();
    });
    // textEdited fires for the user's typing but not for setText, so filling the box from code
    // does not run this. Emptying it brings the list back, but only when there was more than one
    // specimen to choose from.
    connect(txtSpecimen, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.trimmed().isEmpty() && Morethan1) {
            grdSpecimen->show();
            grdSpecimen->setRow(0);
        }
    });
    connect(cmdEnter, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmSpecimenEntry::Form_Load()
{
    LoadData();
}

void frmSpecimenEntry::LoadData()
{
    // LoadData can be called directly, so it makes sure the controls exist. Form_Load calls it
    // too, which works only as long as Load does not run Form_Load again for a window already
    // being loaded.
    Load();
    // Both are cleared before the query so that nothing from the previous examination carries over
    // if this one has no specimen.
    Morethan1 = false;
    gSpecimenChoice.clear();
    // The left join keeps a specimen whose ID has no match in tbCoSpecimen and shows it as NONE.
    // The rows are sorted by the description, the second column.
    RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(A.SpecimenID, '47') AS SpecimenID, ISNULL(B.Description, 'NONE') AS Specimen "
                                            "FROM BUILD_FILE..tbCoLabExamSpecimen A "
                                            "LEFT JOIN BUILD_FILE..tbCoSpecimen B ON A.SpecimenID = B.SpecimenID "
                                            "WHERE A.LabExamID = ? ORDER BY 2"),
                             {ItemID.trimmed()});
    FlexGrid& g = *grdSpecimen;
    g.clearRows();
    g.setCols(2);
    // A single specimen needs no choice: it is shown, locked and stored at once, so the user only
    // has to press Enter.
    if (rs.RecordCount() == 1) {
        txtSpecimen->setText(rs.Fields(QStringLiteral("Specimen")).toString());
        txtSpecimen->setReadOnly(true);
        gSpecimenChoice = rs.Fields(QStringLiteral("SpecimenID")).toString();
        g.hide();
    } else if (rs.Eof()) {
        txtSpecimen->clear();
        g.hide();
    } else {
        txtSpecimen->setReadOnly(false);
        g.beginFill();
        for (; !rs.Eof(); rs.MoveNext())
            g.AddItem(rs.Fields(QStringLiteral("SpecimenID")).toString() + QLatin1Char('\t') +
                      rs.Fields(QStringLiteral("Specimen")).toString());
        g.endFill();
        // Column 0 holds the ID. Zero width hides it from the user, while the double-click handler
        // can still read it.
        g.setColWidth(0, 0);
        g.setColWidth(1, 3975);
        g.setEnabled(true);
        g.show();
        // Set only for several rows, so the list cannot be reopened in the other two cases.
        Morethan1 = true;
    }
}
