/*
 * Shows, loads and saves the pre-anesthetic evaluation and supplies the values for its printout.
 * Two item tables drive the layout: an item's number gives its NO and YES buttons, its remark box
 * and its place in the stored lists. Form_Load fills the window from the saved row and then looks
 * up the age at admission, which is kept for printing. saveRecord encodes the same index ranges
 * that Form_Load applies, and reportParams reads the patient's names afresh before it puts its
 * list together.
 */
#include "nursingdocs/frmPreAnesthetic.h"

#include "hospitaldb/procedures/recordargs.h"
#include "platform/db/connection.h"
#include "shared/globals.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An item of the history (its NO option is 2 * item, YES the next, its
// remark box the item's number), or a group heading (item -1).
struct Item {
    const char* caption;
    // Here NO comes first: item 24 has NO at 48, YES at 49 and remark box 24.
    int item;
};

// Items 0 to 18; the second column continues with 19 to 33. Together they fill 34 remark boxes and
// 68 option buttons without a gap, which the fixed ranges for loading and saving and the loop over
// the remarks in buildControls count on.
const Item kFirstColumn[] = {
    {"Cardiac /Pulmonary Systems", -1},
    {"1 High Blood pressure", 0},
    {"2 Chest Pain", 1},
    {"3 Irregular Heart Beats", 2},
    {"4 Heart Disease", 3},
    {"5 Heart Attack", 4},
    {"6 Shortness of breath /Difficulty of breathing", 5},
    {"7 Asthma", 6},
    {"8 Pneumonia", 7},
    {"9 COPD/PTB", 8},
    {"Endocrine System", -1},
    {"1 Diabetes", 9},
    {"2 Thyroid Disease", 10},
    {"Neurologic and Musculo-Skeletal", -1},
    {"1 Stroke/CVA", 11},
    {"2 Convulsions/Seizures", 12},
    {"3 Psychiatric Diseases", 13},
    {"4 Motion Sickness", 14},
    {"5 Numbness", 15},
    {"6 Arthritis", 16},
    {"7 Muscle Disease/Weakness", 17},
    {"8 Joint Diseases", 18},
};

// Items 31, 32 and 33 are also tested by number in buildControls, which puts extra lines of small
// boxes beneath them. Renumbering one of them means changing that test too.
const Item kSecondColumn[] = {
    {"Gastrointestinal/Genitourinary Sys.", -1},
    {"1 Reflux/Heart Burn", 19},
    {"2 Hiatal Hernia", 20},
    {"3 Gastric Ulcer/Hyperacidity", 21},
    {"4 Liver Disease", 22},
    {"5 Kidney Disease", 23},
    {"6 (Females) Are you pregnant? LMP", 24},
    {"Hematopoietic System", -1},
    {"1 DVT (Blood clots in the legs or lungs)", 25},
    {"2 Bleeding tendency /easy bruising", 26},
    {"3 Anemia", 27},
    {"4 Blood Diseases", 28},
    {"Other Informations", -1},
    {"1 Undergoing any medical treatment? (radiotherapy, chemo?)", 29},
    {"2 Intake of Aspirin/Warfarin/Herbal Meds/ anti-platelet drugs in the past 2 weeks? Steroids in the past 6 months?", 30},
    {"3 Smoker:", 31},
    {"4 Alcohol Beverage Drinker", 32},
    {"5 Effort Tolerance", 33},
};

} // namespace

void frmPreAnesthetic::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Pre-Anesthetic Evaluation"));
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);

    cmdReqDoc = newPickButton(content, "cmdReqDoc");
    cmdRedAnes = newPickButton(content, "cmdRedAnes");
    auto* head = new QGridLayout;
    buildScheduleHeader(content, head, txtPx, cmdReqDoc, cmdRedAnes, QStringLiteral("Attending Surgeon:"));
    // This has to follow buildScheduleHeader, which is handed the txtPx array. A QLineEdit applies
    // its maximum length to text set by code as well as to typing.
    txtPx[4]->setMaxLength(50);
    txtPx[5]->setMaxLength(50);
    txtOperation = newBox(content, QStringLiteral("txtOperation"));
    txtOperation->setMaxLength(500);
    txtPreOperative = newBox(content, QStringLiteral("txtPreOperative"));
    txtPreOperative->setMaxLength(500);
    head->addWidget(newLabel(content, QStringLiteral("Proposed Procedure/Surgery")), 3, 0);
    head->addWidget(txtOperation, 3, 1, 1, 4);
    head->addWidget(newLabel(content, QStringLiteral("Pre-operative Diagnosis:")), 4, 0);
    head->addWidget(txtPreOperative, 4, 1, 1, 4);
    page->addLayout(head);

    optYesNo.clear();
    txtRemarks.clear();
    txtSmall.clear();
    // The boxes are created before the grid because smallLine picks them by number. Numbering
    // starts at 1, so any real second box passes the second > 0 test there.
    for (int i = 1; i <= 8; ++i)
        txtSmall.set(i, newBox(content, QStringLiteral("txtSmall_%1").arg(i)));
    // The small figures under the last three items: (item, label, boxes...).
    auto smallLine = [&](QGridLayout* grid, int row, const QString& before, int box, const QString& between = QString(),
                         int second = -1) {
        auto* line = new QHBoxLayout;
        line->addSpacing(20);
        line->addWidget(newLabel(content, before));
        line->addWidget(txtSmall[box]);
        // With a second box, `between` is the text separating the two and the line ends in
        // "sticks/day". Without one, `between` serves as the unit after the single box, or is left
        // out when empty.
        if (second > 0) {
            line->addWidget(newLabel(content, between));
            line->addWidget(txtSmall[second]);
            line->addWidget(newLabel(content, QStringLiteral("sticks/day")));
        } else if (!between.isEmpty()) {
            line->addWidget(newLabel(content, between));
        }
        line->addStretch(1);
        // The line spans all four columns, so its small boxes do not have to follow the widths of
        // the caption, option and remark columns.
        grid->addLayout(line, row, 0, 1, 4);
    };

    auto* columns = new QHBoxLayout;
    for (int c = 0; c < 2; ++c) {
        auto* grid = new QGridLayout;
        grid->addWidget(newLabel(content, QStringLiteral("<b>PRE-OPERATIVE HISTORY</b>")), 0, 0);
        grid->addWidget(newLabel(content, QStringLiteral("<b>NO</b>")), 0, 1);
        grid->addWidget(newLabel(content, QStringLiteral("<b>YES</b>")), 0, 2);
        grid->addWidget(newLabel(content, QStringLiteral("<b>REMARKS/DETAILS</b>")), 0, 3);
        int row = 1;
        // Both columns run through the same loop body; just the table differs.
        const Item* begin = c == 0 ? std::begin(kFirstColumn) : std::begin(kSecondColumn);
        const Item* end = c == 0 ? std::end(kFirstColumn) : std::end(kSecondColumn);
        // The row advances with each entry, headings included, since continue still runs the
        // loop's step. Extra lines advance it further through ++row: item 31 sits in row 16, its
        // small lines take 17 and 18, and item 32 lands in row 19.
        for (const Item* it = begin; it != end; ++it, ++row) {
            auto* label = newLabel(content, QString::fromUtf8(it->caption));
            label->setWordWrap(true);
            if (it->item < 0) {
                // The tags make QLabel treat the heading as rich text and underline it. A heading
                // has no options or remark, so the rest of the loop body is skipped.
                label->setText(QStringLiteral("<u>%1</u>").arg(label->text()));
                grid->addWidget(label, row, 0, 1, 4);
                continue;
            }
            grid->addWidget(label, row, 0);
            // The frame is the common parent of one item's two buttons, which limits their mutual
            // exclusion to that item.
            auto* frame = new QFrame(content);
            frame->setObjectName(QStringLiteral("Frame1_%1").arg(it->item));
            auto* pair = new QHBoxLayout(frame);
            pair->setContentsMargins(0, 0, 0, 0);
            // NO is created first and so stands on the left, under the NO heading. The checklist
            // for the ward nurse has the opposite order, so option numbers cannot be carried over
            // between the two forms.
            for (int k : {2 * it->item, 2 * it->item + 1}) {
                auto* o = new QRadioButton(frame);
                o->setObjectName(QStringLiteral("optYesNo_%1").arg(k));
                optYesNo.set(k, o);
                pair->addWidget(o);
            }
            grid->addWidget(frame, row, 1, 1, 2);
            QLineEdit* remark = newBox(content, QStringLiteral("txtRemarks_%1").arg(it->item));
            remark->setMaxLength(254);
            txtRemarks.set(it->item, remark);
            grid->addWidget(remark, row, 3);
            if (it->item == 31) {
                smallLine(grid, ++row, QStringLiteral("Current: No. of yrs"), 1, QStringLiteral(""), 2);
                smallLine(grid, ++row, QStringLiteral("Prev.   : No. of yrs"), 3, QStringLiteral(""), 4);
            } else if (it->item == 32) {
                smallLine(grid, ++row, QStringLiteral("Current: No. of yrs"), 5);
                smallLine(grid, ++row, QStringLiteral("Prev.   : No. of yrs"), 6);
            } else if (it->item == 33) {
                smallLine(grid, ++row, QStringLiteral("ground-level:"), 7, QStringLiteral("(meters)"));
                smallLine(grid, ++row, QStringLiteral("Stairs:"), 8, QStringLiteral("(meters)"));
            }
        }
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(3, 2);
        columns->addLayout(grid, 1);
    }
    page->addLayout(columns);

    // The button row is made before the extra button, which needs it as its parent and is then
    // inserted at its left end. The cast below relies on that row having a QHBoxLayout.
    QWidget* buttons = makeCycleButtons(dlg);
    // The second page has no behaviour: its button is an index that does nothing.
    auto* second = new QPushButton(QStringLiteral("2nd Page>>"), buttons);
    second->setObjectName(QStringLiteral("Command1_4"));
    // In a dialog push buttons are auto-default unless told otherwise, and Enter in a text box
    // could then press this one.
    second->setAutoDefault(false);
    Command1.set(4, second);
    static_cast<QHBoxLayout*>(buttons->layout())->insertWidget(0, second);
    connect(second, &QPushButton::clicked, this, [this] { Command1_Click(4); });
    frameWindow(dlg, content, buttons);

    upperCaseKeys(txtOperation);
    upperCaseKeys(txtPreOperative);
    // Relies on the two tables having set every remark box from 0 to 33. The small boxes and the
    // header boxes get no upper-casing here.
    for (int i = 0; i <= 33; ++i)
        upperCaseKeys(txtRemarks[i]);
    connect(cmdReqDoc.data(), &QToolButton::clicked, this, [this] { guarded(ErrorStyle::Common, [this] { cmdReqDoc_Click(); }); });
    connect(cmdRedAnes.data(), &QToolButton::clicked, this, [this] { guarded(ErrorStyle::Common, [this] { cmdRedAnes_Click(); }); });
}

void frmPreAnesthetic::Form_Load()
{
    // Cleared before the guarded load, so that a load that fails early leaves no age from an
    // earlier opening for the printout.
    m_ageText.clear();
    txtPx[0]->setText(PName);
    txtPx[3]->setText(Room);
    loadGuarded([this] {
        const RecordSet rs = loadRecord(QStringLiteral("STATION..tbNursePreAnesthetic"), IdNum);
        if (!rs.Eof()) {
            txtPx[1]->setText(text(rs, QStringLiteral("Surgeon")));
            txtPx[2]->setText(text(rs, QStringLiteral("Anesthesiologist")));
            txtPx[4]->setText(text(rs, QStringLiteral("TimeSched")));
            txtPx[5]->setText(text(rs, QStringLiteral("DateSched")));
            txtOperation->setText(text(rs, QStringLiteral("Operation")));
            txtPreOperative->setText(text(rs, QStringLiteral("PreOperative")));
            using namespace nursinglist;
            applyTexts(rs.Fields(QStringLiteral("Remarks")), txtRemarks.range(0, 33));
            // Starts at 1 like the boxes themselves, so the first stored entry belongs to
            // txtSmall_1.
            applyTexts(rs.Fields(QStringLiteral("OtherBoxes")), txtSmall.range(1, 8));
            applyOptions(rs.Fields(QStringLiteral("YesNo")), optYesNo.range(0, 67));
        }
        // Stands outside the test for a saved row because a patient without an evaluation needs an
        // age for the printout as well.
        Load_AdmissionAge();
    });
}

// The patient's age at the admission, as the report prints it.
void frmPreAnesthetic::Load_AdmissionAge()
{
    // Uses the admission date as the reference for the age and keeps the result in a member, from
    // which reportParams takes it through AgeText().
    m_ageText = ageText(IdNum, QStringLiteral("P.AdmDate"));
}

const RecordForm::Cycle& frmPreAnesthetic::cycle() const
{
    static const Cycle c{
        QStringLiteral("STATION..tbNursePreAnesthetic"),
        QStringLiteral("Do you want to save Pre-Anesthetic evaluation record?"),
        QStringLiteral("Pre-Anesthetic evaluation successfully saved."),
        QStringLiteral("Notificatioin"),
        QStringLiteral("Are you sure you want to delete Preanesthetic Evaluation record for this patient?"),
        QStringLiteral("Pre-Anesthetic evaluation record successfully deleted."),
        QStringLiteral("Deleted Preanesthetic Evaluation"),
        QStringLiteral("PreAnesthetic.rpt"),
        QStringLiteral("Pre-Anesthetic Evaluation"),
        ErrorStyle::Common,
    };
    return c;
}

// Sends the evaluation as one call, with the 68 options, 34 remarks and 8 small figures each
// encoded into a single field. Age, sex and the patient's names are not part of the record.
void frmPreAnesthetic::saveRecord()
{
    using namespace nursinglist;
    recordargs::NursePreAnes r;
    r.IDNum = IdNum;
    r.Surgeon = txtPx[1]->text();
    r.Anesthesiologist = txtPx[2]->text();
    r.TimeSched = txtPx[4]->text();
    r.DateSched = txtPx[5]->text();
    r.Operation = txtOperation->text();
    r.PreOperative = txtPreOperative->text();
    r.YesNo = encodeOptions(optYesNo.range(0, 67));
    r.Remarks = encodeTexts(txtRemarks.range(0, 33));
    r.OtherBoxes = encodeTexts(txtSmall.range(1, 8));
    r.UserID = m_signer;
    db().call(QStringLiteral("STATION..Nurse_PreAnes"), r.toParams());
}

// The names as the patient master holds them, read at each print.
void frmPreAnesthetic::Load_PatientNames()
{
    // The hospital number identifies the patient here, unlike the evaluation itself, which goes by
    // IdNum. It is bound to the ? and not written into the SQL text.
    const RecordSet rs = db().open(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster "
                                                  "WHERE HospNum = ?"),
                                   {HospNo});
    m_patientLastName = text(rs, QStringLiteral("LastName"));
    m_patientFirstName = text(rs, QStringLiteral("FirstName"));
    m_patientMiddleName = text(rs, QStringLiteral("MiddleName"));
}

QVariantList frmPreAnesthetic::reportParams()
{
    // Must run before the list is built, because the list copies the three name members it fills.
    // The room is taken from the header box, the age from the time the window opened, and the sex
    // from the opener.
    Load_PatientNames();
    return {IdNum, m_patientLastName, m_patientFirstName, m_patientMiddleName, txtPx[3]->text(), AgeText(), Sex};
}
