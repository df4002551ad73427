/*
 * Shows the staff of one operation beside its read-only patient details, lets the user type or
 * pick names, and writes them back under a signature. The caller sets ID, RefNo, ItemID and the
 * other case fields first; Form_Load copies them into the boxes and Load_CaseStaff adds the stored
 * names. Edits live in the boxes alone until cmdSave_Click sends them. The save stores the names
 * and a log entry in one transaction and closes the window only after the commit.
 */
#include "clientrecords/frmUpdateCVOR.h"

#include "hospitaldb/procedures/recordargs.h"
#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"
#include "platform/db/connection.h"
#include "shared/frmStaff.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* frmUpdateCVOR::createWindow()
{
    return new QDialog;
}

void frmUpdateCVOR::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Update CVOR Info"));
    auto* layout = new QVBoxLayout(w);
    auto* info = new QGroupBox(QStringLiteral("Patient Info"), w);
    auto* ig = new QGridLayout(info);
    struct Box {
        Ctl<QLineEdit>* box;
        const char* name;
        const char* caption;
    };
    // The case boxes are filled by Form_Load from the caller's fields and are read-only, so the
    // case shown stays the case saved.
    const Box boxes[] = {{&txtPatient, "txtPatient", "Patient Name:"}, {&txtId, "txtId", "Admission #"}, {&txtPno, "txtPno", "Hospital #"}, {&txtProc, "txtProc", "Procedure"}, {&txtRefNo, "txtRefNo", "Reference No.:"}, {&txtTransdate, "txtTransdate", "Trans. Date:"}};
    int row = 0;
    for (const Box& b : boxes) {
        *b.box = addControl<QLineEdit>(info, b.name);
        (*b.box)->setReadOnly(true);
        // Two label and box pairs share a grid row. Box 3 (txtProc) gets row 3 / 2 = 1, its label
        // column 1 * 2 = 2 and its box column 3.
        ig->addWidget(new QLabel(QString::fromLatin1(b.caption), info), row / 2, (row % 2) * 2);
        ig->addWidget(*b.box, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    layout->addWidget(info);
    using Pick = void (frmUpdateCVOR::*)();
    // One row of a staff frame. The three button members are null together for a box without a
    // pick button.
    struct Staff {
        Ctl<QLineEdit>* box;
        const char* name;
        const char* caption;
        Ctl<QPushButton>* button;
        const char* buttonName;
        Pick click;
    };
    const Staff medical[] = {{&txtSurgeon, "txtSurgeon", "Surgeon:", &cmdSurgeon, "cmdSurgeon", &frmUpdateCVOR::cmdSurgeon_Click},
                             {&txtAssistSurg, "txtAssistSurg", "Asst: Surgeon:", &cmdAssistSurg, "cmdAssistSurg", &frmUpdateCVOR::cmdAssistSurg_Click},
                             {&txtAnes, "txtAnes", "Anesthesiologist.:", &cmdAnes, "cmdAnes", &frmUpdateCVOR::cmdAnes_Click},
                             {&txtAssocAnes, "txtAssocAnes", "Assoc. Anest:", &cmdAssoc, "cmdAssoc", &frmUpdateCVOR::cmdAssoc_Click},
                             {&txtIntensivist, "txtIntensivist", "Intensivist:", &cmdIntensivist, "cmdIntensivist", &frmUpdateCVOR::cmdIntensivist_Click}};
    // The first row has no pick button, so its name can only be typed.
    const Staff allied[] = {{&txtPerfutionist, "txtPerfutionist", "Perfutionist", nullptr, nullptr, nullptr},
                            {&txtSurgical1, "txtSurgical1", "Surgical Nurse 1:", &cmdSurgNurse1, "cmdSurgNurse1", &frmUpdateCVOR::cmdSurgNurse1_Click},
                            {&txtSurgical2, "txtSurgical2", "Surgical Nurse2:", &cmdSurgNurse2, "cmdSurgNurse2", &frmUpdateCVOR::cmdSurgNurse2_Click},
                            {&txtCirculator1, "txtCirculator1", "Circulator 1:", &cmdCirc1, "cmdCirc1", &frmUpdateCVOR::cmdCirc1_Click},
                            {&txtCirculator2, "txtCirculator2", "Circulator 2:", &cmdCirc2, "cmdCirc2", &frmUpdateCVOR::cmdCirc2_Click}};
    // Builds one titled frame from a staff table, a row per entry: label, box, optional pick
    // button. The count n must match the table's length, since the pointer carries no size.
    auto frame = [&](const char* title, const Staff* staff, int n) {
        auto* f = new QGroupBox(QString::fromLatin1(title), w);
        auto* g = new QGridLayout(f);
        for (int i = 0; i < n; ++i) {
            const Staff& s = staff[i];
            *s.box = addControl<QLineEdit>(f, s.name);
            g->addWidget(new QLabel(QString::fromLatin1(s.caption), f), i, 0);
            g->addWidget(*s.box, i, 1);
            if (s.button) {
                *s.button = addControl<QPushButton>(f, s.buttonName);
                (*s.button)->setText(QStringLiteral("..."));
                (*s.button)->setAutoDefault(false);
                g->addWidget(*s.button, i, 2);
                // The control has to exist before this, because the connection is made to the
                // button just stored in the member.
                connect(s.button->data(), &QPushButton::clicked, this, s.click);
            }
        }
        layout->addWidget(f);
    };
    frame("Medical Staff", medical, 5);
    frame("Allied Staff", allied, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a name box
    // would then click one of them. With it off here and on the pick buttons, Enter neither saves
    // nor closes.
    for (QPushButton* b : {cmdSave.data(), cmdClose.data()}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdSave.data(), &QPushButton::clicked, this, &frmUpdateCVOR::cmdSave_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmUpdateCVOR::cmdClose_Click);
}

// The pick buttons: a doctor for the medical staff, a staff member for the
// allied staff.
void frmUpdateCVOR::cmdSurgeon_Click()
{
    pickDoctor(txtSurgeon);
}

void frmUpdateCVOR::cmdAssistSurg_Click()
{
    pickDoctor(txtAssistSurg);
}

void frmUpdateCVOR::cmdAnes_Click()
{
    pickDoctor(txtAnes);
}

void frmUpdateCVOR::cmdAssoc_Click()
{
    pickDoctor(txtAssocAnes);
}

void frmUpdateCVOR::cmdIntensivist_Click()
{
    pickDoctor(txtIntensivist);
}

void frmUpdateCVOR::cmdSurgNurse1_Click()
{
    pickStaff(txtSurgical1);
}

void frmUpdateCVOR::cmdSurgNurse2_Click()
{
    pickStaff(txtSurgical2);
}

void frmUpdateCVOR::cmdCirc1_Click()
{
    pickStaff(txtCirculator1);
}

void frmUpdateCVOR::cmdCirc2_Click()
{
    pickStaff(txtCirculator2);
}

void frmUpdateCVOR::Form_Load()
{
    // These go in before the database is asked, so the patient details show even when the stored
    // staff can't be read.
    txtPatient->setText(PName);
    txtId->setText(ID);
    txtPno->setText(PNo);
    txtProc->setText(Procedure);
    txtRefNo->setText(RefNo);
    txtTransdate->setText(TransDate);
    try {
        Load_CaseStaff();
    } catch (const std::exception& e) {
        // The window stays open after a failed load, and boxes not yet reached keep the text they
        // had.
        Show_Error(e);
    }
}

// Puts the stored names into the ten staff boxes, matching each box to its result column by name.
// ID, RefNo and ItemID pick the case, and the save sends the same three back.
void frmUpdateCVOR::Load_CaseStaff()
{
    RecordSet rs = db().call(QStringLiteral("STATION..LoadCVORInfo"), {ID, RefNo, ItemID});
    // A case with no stored staff leaves the boxes untouched, ready for a first entry.
    if (rs.Eof())
        return;
    // The column names differ from the box names in places, such as ScrubNurse1 for txtSurgical1;
    // cmdSave_Click pairs them the same way, so a change to one list needs the same change in the
    // other.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {txtSurgeon, "Surgeon"}, {txtAssistSurg, "AsstSurgeon"}, {txtAnes, "Anesthesiologist"}, {txtAssocAnes, "AssocAnest"}, {txtIntensivist, "Intensivist"}, {txtPerfutionist, "Perfutionist"}, {txtSurgical1, "ScrubNurse1"}, {txtSurgical2, "ScrubNurse2"}, {txtCirculator1, "Circulator1"}, {txtCirculator2, "Circulator2"}};
    for (const auto& [box, column] : boxes)
        box->setText(rs.Fields(QString::fromLatin1(column)).toString());
}

// Replaces the box's text with the doctor chosen from a list opened without a search text. When
// nothing is picked the box keeps what it had.
void frmUpdateCVOR::pickDoctor(QLineEdit* box)
{
    try {
        ORCodePick pick;
        if (!OR_PickDoctor(QString(), pick))
            return;
        box->setText(pick.doctorName());
        // The Tab is queued and handled once control is back in the event loop, as if the user had
        // left the box. The queue deletes the event, so it must come from new.
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    } catch (const std::exception& e) {
        // Errors are shown here because Qt does not support exceptions leaving a slot.
        Show_Error(e);
    }
}

void frmUpdateCVOR::pickStaff(QLineEdit* box)
{
    OR_PickStaff(QString());
    // The choice comes back through the global gStaffName, not through a return value or an
    // argument as in pickDoctor.
    box->setText(gStaffName);
    QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

// Asks for a signature, then sends the case's keys and the ten names as they stand in the boxes.
void frmUpdateCVOR::cmdSave_Click()
{
    const QString signer = form<frmTransaction_UserValidation>().Validate();
    // An empty signer means no signature was given; nothing has been written yet and the window
    // stays open.
    if (signer.isEmpty())
        return;
    try {
        // The update and its log entry belong together: commit is reached only when both calls
        // have returned. An exception from either skips it and ends the transaction object before
        // the error is shown.
        Transaction t;
        recordargs::CVORInfo info;
        info.IdNum = ID;
        info.RefNum = RefNo;
        info.ItemID = ItemID;
        info.TransDate = TransDate;
        info.Surgeon = txtSurgeon->text();
        info.AsstSurgeon = txtAssistSurg->text();
        info.Anesthesiologist = txtAnes->text();
        info.AssocAnest = txtAssocAnes->text();
        info.Intensivist = txtIntensivist->text();
        info.Perfutionist = txtPerfutionist->text();
        info.ScrubNurse1 = txtSurgical1->text();
        info.ScrubNurse2 = txtSurgical2->text();
        info.Circulator1 = txtCirculator1->text();
        info.Circulator2 = txtCirculator2->text();
        // The signer from the validation window goes into both the record and the log.
        info.UserID = signer;
        db().call(QStringLiteral("STATION..UpdateCVORInfo"), info.toParams());
        Save_StationLog(txtId->text(), QStringLiteral("Modified CVOR Info"), signer, QStringLiteral("OR"));
        t.commit();
    } catch (const std::exception& e) {
        Show_Error(e);
        // Returning here skips the success message and Unload, so the typed names remain for
        // another try.
        return;
    }
    MsgBox(QStringLiteral("You have successfully updated CVOR info."), vbInformation, QStringLiteral("Notification"));
    Unload();
}

void frmUpdateCVOR::cmdClose_Click()
{
    if (MsgBox(QStringLiteral("Are you sure to close this window?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
        Unload();
}
