/*
 * Builds, fills and saves the nurse's pre-operative checklist dialog. buildControls lays out the
 * window from a table of lines and files the boxes and option buttons in arrays under fixed
 * numbers. Form_Load shows the opener's name and room, then spreads the packed columns of the
 * saved row over those arrays, and saveRecord packs the same ranges back for the stored procedure.
 * These numbers tie the screen to the stored record, so the table and the ranges used for loading
 * and saving have to change together.
 */
#include "nursingdocs/frmNursePreopChecklist.h"

#include "hospitaldb/procedures/recordargs.h"
#include "platform/db/connection.h"
#include "shared/globals.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One line of the checklist: its caption, the YES and NO options (-1: none)
// and its remark box.
struct Line {
    const char* caption;
    // Number of the YES button; the NO button takes the next number, so 4 here means buttons 4 and
    // 5.
    int yes;
    int remark;
};

// Row order sets the screen order, while the numbers set the place in the stored lists. Twenty
// lines have options, numbered 0 to 38 in steps of two, which gives buttons 0 to 39; all 22 lines
// have a remark, 0 to 21. Renumbering a line would make saved answers appear beside another
// caption.
const Line kLines[] = {
    {"1. Consent for Operation Signed", 0, 0},
    {"By Whom:", -1, 1},
    {"2. Operative Area Prepared:", 2, 2},
    {"3. Cleaning Edema Done by:", 4, 3},
    {"4. Voided Freely or Cathetherized:", 6, 4},
    {"5. Clothing Prepared:", 8, 5},
    {"6. Head Covered with Towel:", 10, 6},
    {"7. Removal of: A. Dentures", 12, 7},
    {"B. Hairpins", 14, 8},
    {"C. Jewelry && Accs.", 16, 9},
    {"D. Nail Polish", 18, 10},
    {"8. Laboratory Reports", -1, 11},
    {"A. Blood Report", 20, 12},
    {"B. Urine Report", 22, 13},
    {"C. X-ray Report", 24, 14},
    {"D. ECG", 26, 15},
    {"E. Miscellaneous", 28, 16},
    {"9. History & P.E Done:", 30, 17},
    {"10. Blood Pressure Taken", 32, 18},
    {"11. NPO", 34, 19},
    {"12. Temperature/Pulse Rate/Respiratory", 36, 20},
    {"13. Pre-Operative Medication Administer", 38, 21},
};

} // namespace

void frmNursePreopChecklist::buildControls(QWidget* w)
{
    // The cast is unchecked, so the window handed in must really be a QDialog.
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Nurse Pre-Operative Checklist Entry"));
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);

    cmdReqDoc = newPickButton(content, "cmdReqDoc");
    cmdRedAnes = newPickButton(content, "cmdRedAnes");
    auto* head = new QGridLayout;
    // The pick buttons are created first because the header takes them as arguments. It also
    // receives txtPx, which is not filled elsewhere here although Form_Load writes to entries 0 to
    // 5. The operation goes in grid row 3, below the header's rows.
    buildScheduleHeader(content, head, txtPx, cmdReqDoc, cmdRedAnes, QStringLiteral("Surgeon:"));
    txtOperation = newBox(content, QStringLiteral("txtOperation"));
    head->addWidget(newLabel(content, QStringLiteral("Operation to be performed")), 3, 0);
    head->addWidget(txtOperation, 3, 1, 1, 4);
    page->addLayout(head);

    optYesNo.clear();
    txtRemarks.clear();
    txtByWhom = newBox(content, QStringLiteral("txtByWhom"));
    auto* list = new QGridLayout;
    list->addWidget(newLabel(content, QStringLiteral("<b>PROCEDURES</b>")), 0, 0);
    list->addWidget(newLabel(content, QStringLiteral("<b>YES</b>")), 0, 1);
    list->addWidget(newLabel(content, QStringLiteral("<b>NO</b>")), 0, 2);
    list->addWidget(newLabel(content, QStringLiteral("<b>REMARKS</b>")), 0, 3);
    int row = 1;
    for (const Line& line : kLines) {
        QString caption = QString::fromUtf8(line.caption);
        // The jewelry caption writes && for one visible ampersand, so the pair is folded here; the
        // single & in the history caption has no pair and stays as it is.
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        // Both tests are needed: the "8. Laboratory Reports" line has no options either, but its
        // remark is 11, so it gets a plain label.
        if (line.yes < 0 && line.remark == 1) {
            // The "By Whom:" line holds its own box besides the remark.
            auto* by = new QHBoxLayout;
            by->addWidget(newLabel(content, caption));
            by->addWidget(txtByWhom, 1);
            list->addLayout(by, row, 0);
        } else {
            list->addWidget(newLabel(content, caption), row, 0);
        }
        if (line.yes >= 0) {
            // Radio buttons exclude each other among siblings of one parent. A frame for each line
            // keeps its YES and NO a pair of their own; placed straight on the content widget, all
            // 40 would form one group with a single choice.
            auto* frame = new QFrame(content);
            // Halving the even YES number gives a running frame number: YES 12 belongs to
            // Frame1_6.
            frame->setObjectName(QStringLiteral("Frame1_%1").arg(line.yes / 2));
            auto* pair = new QHBoxLayout(frame);
            pair->setContentsMargins(0, 0, 0, 0);
            for (int k : {line.yes, line.yes + 1}) {
                auto* o = new QRadioButton(frame);
                o->setObjectName(QStringLiteral("optYesNo_%1").arg(k));
                optYesNo.set(k, o);
                pair->addWidget(o);
            }
            // The frame spans columns 1 and 2, so that its two buttons fall under the YES and NO
            // headings.
            list->addWidget(frame, row, 1, 1, 2);
        }
        QLineEdit* remark = newBox(content, QStringLiteral("txtRemarks_%1").arg(line.remark));
        txtRemarks.set(line.remark, remark);
        list->addWidget(remark, row, 3);
        ++row;
    }
    list->setColumnStretch(3, 1);
    page->addLayout(list);

    auto* meds = new QGridLayout;
    meds->addWidget(newLabel(content, QStringLiteral("<b>MEDICINE</b>")), 0, 1);
    meds->addWidget(newLabel(content, QStringLiteral("<b>DOSE</b>")), 0, 2);
    meds->addWidget(newLabel(content, QStringLiteral("<b>TIME</b>")), 0, 3);
    txtMeds.clear();
    txtDose.clear();
    txtTime.clear();
    // Medicine, dose and time of one row share the index i. They are stored as three separate
    // lists, so the index is what keeps a dose with its medicine.
    for (int i = 0; i < 4; ++i) {
        meds->addWidget(newLabel(content, QStringLiteral("%1.").arg(i + 1)), i + 1, 0);
        txtMeds.set(i, newBox(content, QStringLiteral("txtMeds_%1").arg(i)));
        txtDose.set(i, newBox(content, QStringLiteral("txtDose_%1").arg(i)));
        txtTime.set(i, newBox(content, QStringLiteral("txtTime_%1").arg(i)));
        meds->addWidget(txtMeds[i], i + 1, 1);
        meds->addWidget(txtDose[i], i + 1, 2);
        meds->addWidget(txtTime[i], i + 1, 3);
    }
    meds->setColumnStretch(1, 2);
    meds->setColumnStretch(2, 1);
    meds->setColumnStretch(3, 1);
    page->addLayout(meds);

    auto* foot = new QGridLayout;
    txtSpiritual = newBox(content, QStringLiteral("txtSpiritual"));
    foot->addWidget(newLabel(content, QStringLiteral("Spiritual/Psychological Preparation:")), 0, 0);
    foot->addWidget(txtSpiritual, 0, 1);
    const char* signs[] = {"Prepared For O.R. By:", "Received By:", "Clinical Instructor:", "Staff Nurse:", "Unit Manager:"};
    txtSigns.clear();
    for (int i = 0; i < 5; ++i) {
        txtSigns.set(i, newBox(content, QStringLiteral("txtSigns_%1").arg(i)));
        foot->addWidget(newLabel(content, QString::fromLatin1(signs[i])), i + 1, 0);
        foot->addWidget(txtSigns[i], i + 1, 1);
    }
    page->addLayout(foot);

    frameWindow(dlg, content, makeCycleButtons(dlg));

    // The search covers nested children too, but finds just the boxes that exist by now, so it has
    // to follow the creation of the last one. Read-only boxes take no typing and are skipped.
    for (QLineEdit* b : content->findChildren<QLineEdit*>())
        if (!b->isReadOnly())
            upperCaseKeys(b);
    connect(cmdReqDoc.data(), &QToolButton::clicked, this, [this] { guarded(ErrorStyle::Warning, [this] { cmdReqDoc_Click(); }); });
    connect(cmdRedAnes.data(), &QToolButton::clicked, this, [this] { guarded(ErrorStyle::Warning, [this] { cmdRedAnes_Click(); }); });
}

void frmNursePreopChecklist::Form_Load()
{
    // Name and room come from the opener, not from the saved row, so they show for a patient
    // without a checklist as well.
    txtPx[0]->setText(PName);
    txtPx[3]->setText(Room);
    loadGuarded([this] {
        const RecordSet rs = loadRecord(QStringLiteral("STATION..TBNURSEPREOP"), IdNum);
        // Without a saved row the remaining boxes and options stay as they were built.
        if (rs.Eof())
            return;
        txtPx[1]->setText(text(rs, QStringLiteral("Surgeon")));
        txtPx[2]->setText(text(rs, QStringLiteral("Anesthesiologist")));
        txtPx[4]->setText(text(rs, QStringLiteral("TimeSched")));
        txtPx[5]->setText(text(rs, QStringLiteral("DateSched")));
        txtByWhom->setText(text(rs, QStringLiteral("ByWhom")));
        txtOperation->setText(text(rs, QStringLiteral("Operation")));
        txtSpiritual->setText(text(rs, QStringLiteral("Spiritual")));
        using namespace nursinglist;
        // Each range must equal the one saveRecord encodes for the same column, since an entry is
        // matched to its box by position.
        applyTexts(rs.Fields(QStringLiteral("Remarks")), txtRemarks.range(0, 21));
        applyTexts(rs.Fields(QStringLiteral("Signs")), txtSigns.range(0, 4));
        applyTexts(rs.Fields(QStringLiteral("Medicine")), txtMeds.range(0, 3));
        applyTexts(rs.Fields(QStringLiteral("Dose")), txtDose.range(0, 3));
        applyTexts(rs.Fields(QStringLiteral("Time")), txtTime.range(0, 3));
        applyOptions(rs.Fields(QStringLiteral("YesNo")), optYesNo.range(0, 39));
    });
}

const RecordForm::Cycle& frmNursePreopChecklist::cycle() const
{
    // Built at the first call and kept for the life of the program, which makes the returned
    // reference valid. The values go by position and are mostly strings, so two swapped ones would
    // still compile.
    static const Cycle c{
        QStringLiteral("STATION..TBNURSEPREOP"),
        QStringLiteral("Do you want to save Nurse Pre-Operative Checklist?"),
        QStringLiteral("Nurse Pre-Operative Checklist successfully saved."),
        QStringLiteral("Notification"),
        QStringLiteral("Are you sure you want to delete Nurse's Pre-Operative Checklist record for this patient?"),
        QStringLiteral("Nurse's Pre-Operative Checklist record deleted."),
        QStringLiteral("DELETE NURSE PRE-OP"),
        QStringLiteral("NursePreOp.rpt"),
        QStringLiteral("Physician's Order Sheet"),
        ErrorStyle::Warning,
    };
    return c;
}

// Writes the whole checklist in one call, blank boxes included. The patient's name and room are
// left out of the record, as the opener supplies them each time.
void frmNursePreopChecklist::saveRecord()
{
    using namespace nursinglist;
    recordargs::NursePreOp r;
    r.IDNum = IdNum;
    r.Surgeon = txtPx[1]->text();
    r.Anesthesiologist = txtPx[2]->text();
    r.TimeSched = txtPx[4]->text();
    r.DateSched = txtPx[5]->text();
    r.Operation = txtOperation->text();
    r.Spiritual = txtSpiritual->text();
    r.ByWhom = txtByWhom->text();
    r.YesNo = encodeOptions(optYesNo.range(0, 39));
    r.Remarks = encodeTexts(txtRemarks.range(0, 21));
    r.Medicine = encodeTexts(txtMeds.range(0, 3));
    r.Dose = encodeTexts(txtDose.range(0, 3));
    r.Time = encodeTexts(txtTime.range(0, 3));
    r.Signs = encodeTexts(txtSigns.range(0, 4));
    r.UserID = m_signer;
    db().call(QStringLiteral("STATION..Nurse_SavePreOp"), r.toParams());
}

// The report takes its values by position: the admission, then name and room as the header boxes
// show them.
QVariantList frmNursePreopChecklist::reportParams()
{
    return {IdNum, txtPx[0]->text(), txtPx[3]->text()};
}
