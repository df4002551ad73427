/*
 * Builds the widgets of the result-entry window and wires them up. A header band sits above four
 * scrolled tabs, added in the order that the tab constants of the class count on. One pass creates
 * the controls, binds the named members and fills the indexed lists, and the accessors such as
 * txtDoctor(i) are called once their list is filled. No stored visit is read here; several frames
 * and options just start hidden or disabled. Signals and key filters for the coded boxes come
 * last, because they need the finished widgets, and the "..." buttons end in the same handlers as
 * the Enter key.
 */
#include "unopened/frmUpdateORRecord.h"
#include "components/keypreview.h"
#include "unopened/frmUpdateORRecord_p.h"

#include "unopened/visitresult.h"

#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "unopened/frmPastConsultaion.h"
#include "discharge/modDischarge.h"
#include "unopened/modOutpatientRecord.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "receivables/frmRecievable.h"
#include "shared/clientprofile.h"
#include "shared/clsSearcher.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace updateorwindow;

namespace {

// The title colour comes from a style sheet, red or dark blue by the red flag. The bold rule is a
// separate selector put in front of it, so a frame can have a coloured title without the heavier
// font, as the referral frames do.
QGroupBox* frame(QWidget* parent, const char* name, const QString& title, bool red = false, bool bold = true)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    QString style;
    if (bold)
        style += QStringLiteral("QGroupBox { font-weight: bold; } ");
    style += red ? QStringLiteral("QGroupBox::title { color: #FF0000; }") : QStringLiteral("QGroupBox::title { color: #0000C0; }");
    box->setStyleSheet(style);
    return box;
}

// A label drawn like a sunken box, for values the user reads but can't type into. The minimum
// width keeps the box visible while it has no text yet.
QLabel* display(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(90);
    return label;
}

// Tab moves the focus on instead of entering a tab character, so the keyboard user isn't held in a
// multi-line box. The permanent scroll bar keeps the wrapping width the same for short and long
// texts.
QPlainTextEdit* memo(QWidget* parent, const QString& name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setMinimumHeight(54);
    return box;
}

// Gives the members of an indexed group distinct object names: "optSex" with 1 becomes "optSex_1".
QString name(const char* base, int i)
{
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(base)).arg(i);
}

// The scroll area takes ownership of the content, so the pages can be created without a parent. Qt
// wants the content's layout in place before setWidget, which is why a page is filled before it is
// passed in here. The resizable flag lets the page widen with the tab and scroll only when it no
// longer fits.
QWidget* scrolled(QTabWidget* tabs, QWidget* content)
{
    auto* area = new QScrollArea(tabs);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace

// No apostrophe reaches any box of the window.
bool frmUpdateORRecord::Form_KeyPress(const QKeyEvent* key)
{
    // True means the key is used up and goes no further. The decision rests with Is_SwallowedKey
    // alone; the filter installed at the end of buildControls is what brings the keys here.
    return Is_SwallowedKey(key);
}

// The indexed lists are cleared before they are filled, so that the position in a list stays equal
// to the Index of the accessors even if the window is built again. Without the clear, new widgets
// would be appended behind the entries of the old ones.
void frmUpdateORRecord::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Update Operation Room Record ( Result Entry )"));
    // Set on the window before its children exist; they inherit it unless they set a font of their
    // own, as the diet boxes do.
    QFont font(QStringLiteral("Arial"), 9);
    w->setFont(font);
    auto* layout = new QVBoxLayout(w);

    // Header band.
    auto* header = new QHBoxLayout;
    auto* fraName = frame(w, "fraName", QStringLiteral("Patient Name"));
    auto* ng = new QGridLayout(fraName);
    m_patientName.clear();
    const char* nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        ng->addWidget(new QLabel(QString::fromLatin1(nameLabels[i]), fraName), 0, i);
        QLabel* l = display(fraName, name("lblPatientName", i));
        ng->addWidget(l, 1, i);
        m_patientName << l;
    }
    header->addWidget(fraName, 3);
    fraSex = addControl<QGroupBox>(w, "fraSex");
    fraSex->setTitle(QStringLiteral("Sex"));
    // Disabling the frame disables both options in it, so the sex is shown but can't be clicked;
    // code can still check an option.
    fraSex->setEnabled(false);
    auto* sv = new QVBoxLayout(fraSex);
    m_sex.clear();
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Male") : QStringLiteral("Female"), fraSex);
        o->setObjectName(name("optSex", i));
        // Qt's own exclusivity is off for the option groups of this window. With it on, Qt refuses
        // to uncheck the chosen option of a group, so code could not return the group to "none
        // chosen". The price is that clearing the other options has to be done by code.
        o->setAutoExclusive(false);
        sv->addWidget(o);
        m_sex << o;
    }
    header->addWidget(fraSex);
    auto* fraBirth = frame(w, "fraBirth", QString());
    auto* bg = new QGridLayout(fraBirth);
    m_birth.clear();
    bg->addWidget(new QLabel(QStringLiteral("Birth Date"), fraBirth), 0, 0);
    bg->addWidget(new QLabel(QStringLiteral("Age"), fraBirth), 1, 0);
    for (int i = 0; i < 2; ++i) {
        QLabel* l = display(fraBirth, name("lblBirthDate", i));
        bg->addWidget(l, i, 1);
        m_birth << l;
    }
    header->addWidget(fraBirth, 1);
    auto* fraHospital = frame(w, "fraHospital", QString(), false, false);
    auto* hg = new QGridLayout(fraHospital);
    hg->addWidget(new QLabel(QStringLiteral("Hospital No."), fraHospital), 0, 0);
    hg->addWidget(new QLabel(QStringLiteral("Admission No."), fraHospital), 1, 0);
    hg->addWidget(new QLabel(QStringLiteral("ER No."), fraHospital), 2, 0);
    lblHospitalNo = display(fraHospital, QStringLiteral("lblHospitalNo"));
    lblAdmissionNo = display(fraHospital, QStringLiteral("lblAdmissionNo"));
    lblERNo = display(fraHospital, QStringLiteral("lblERNo"));
    hg->addWidget(lblHospitalNo, 0, 1);
    hg->addWidget(lblAdmissionNo, 1, 1);
    hg->addWidget(lblERNo, 2, 1);
    header->addWidget(fraHospital, 1);
    auto* buttons = new QVBoxLayout;
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    // Starts from the button's current font, so that only the weight changes and not the family or
    // size.
    QFont bold = cmdSave->font();
    bold.setBold(true);
    cmdSave->setFont(bold);
    cmdExit = addControl<QPushButton>(w, "cmdExit");
    cmdExit->setText(QStringLiteral("&Exit"));
    cmdPastConsultations = addControl<QPushButton>(w, "cmdPastConsultations");
    cmdPastConsultations->setText(QStringLiteral("&Past Consultations"));
    // Starts both disabled and hidden, so code that offers this button has to undo both. Its click
    // is connected below all the same.
    cmdPastConsultations->setEnabled(false);
    cmdPastConsultations->setVisible(false);
    for (QPushButton* b : {cmdSave.data(), cmdExit.data(), cmdPastConsultations.data()}) {
        // In a QDialog push buttons are auto-default, and Enter in a line edit would then click
        // one of them. Enter in the code boxes means a lookup, so it must not set off a save or an
        // exit.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    header->addLayout(buttons);
    layout->addLayout(header);

    tabERRecord = addControl<QTabWidget>(w, "tabERRecord");
    layout->addWidget(tabERRecord, 1);

    // Tab 0 "Admitting/Discharge Info".
    auto* page0 = new QWidget;
    auto* p0 = new QGridLayout(page0);
    auto* Frame1 = frame(page0, "Frame1", QStringLiteral("Admission Information"));
    auto* ag = new QGridLayout(Frame1);
    dtpAdmDate = addControl<QDateEdit>(Frame1, "dtpAdmDate");
    dtpAdmDate->setDisplayFormat(kDateFormat);
    dtpAdmDate->setCalendarPopup(true);
    dtpAdmTime = addControl<QTimeEdit>(Frame1, "dtpAdmTime");
    dtpAdmTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
    lblDcrDate = addControl<QLabel>(Frame1, "lblDcrDate");
    lblDcrDate->setText(QStringLiteral("Dcr. Date"));
    mskDcrDate = addControl<QLineEdit>(Frame1, "mskDcrDate");
    // Each 9 asks for a digit and the part after the semicolon makes the blank a space. An empty
    // box therefore displays "  /  /    ", while QLineEdit::text() drops the blanks and gives
    // "//"; a comparison with the empty form has to use the matching one.
    mskDcrDate->setInputMask(QStringLiteral("99/99/9999; "));
    lblDcrTime = addControl<QLabel>(Frame1, "lblDcrTime");
    lblDcrTime->setText(QStringLiteral("Dcr. Time"));
    dtpDcrTime = addControl<QTimeEdit>(Frame1, "dtpDcrTime");
    dtpDcrTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
    ag->addWidget(new QLabel(QStringLiteral("Adm. Date"), Frame1), 0, 0);
    ag->addWidget(dtpAdmDate, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Adm. Time"), Frame1), 0, 2);
    ag->addWidget(dtpAdmTime, 0, 3);
    ag->addWidget(lblDcrDate, 1, 0);
    ag->addWidget(mskDcrDate, 1, 1);
    ag->addWidget(lblDcrTime, 1, 2);
    ag->addWidget(dtpDcrTime, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("Type of Patient"), Frame1), 2, 0);
    m_type.clear();
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Old") : QStringLiteral("New"), Frame1);
        o->setObjectName(name("optType", i));
        o->setAutoExclusive(false);
        // Disabled one by one, because these options share Frame1 with the date and time boxes;
        // disabling the frame would lock those too.
        o->setEnabled(false);
        ag->addWidget(o, 2, 1 + i);
        m_type << o;
    }
    p0->addWidget(Frame1, 0, 0, 1, 2);

    fraPatientType = frame(page0, "fraPatientType", QStringLiteral("Patient Category"), true);
    auto* pv = new QVBoxLayout(fraPatientType);
    m_patient.clear();
    const char* dispositions[] = {"Consultation", "D.O.A / Natural Death", "For Admission", "DAMA/HAMA", "Absconded", "Referred"};
    // The position of a caption is the Index that optPatient and its handler use, so the order
    // matters. The loop bound is written out and has to grow with the array.
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(dispositions[i]), fraPatientType);
        o->setObjectName(name("optPatient", i));
        o->setAutoExclusive(false);
        // Only index 3, "DAMA/HAMA", starts visible. The other options are still created, so that
        // the indexes 0 to 5 keep their meaning and code can choose a hidden one.
        o->setVisible(i == 3);
        pv->addWidget(o);
        m_patient << o;
        // Qt has already toggled the option when clicked arrives. If it is now unchecked, it was
        // the chosen one, and it is checked again with no handler run. If it is now checked, it is
        // first unchecked, so that selectPatient finds it not chosen before and runs the handler;
        // left checked, it would look like no change.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (!optPatient(i)->isChecked()) { // a click on the chosen option keeps it
                optPatient(i)->setChecked(true);
                return;
            }
            optPatient(i)->setChecked(false);
            selectPatient(i);
        });
    }
    pv->addStretch(1);
    p0->addWidget(fraPatientType, 1, 0);

    fraERClassification = frame(page0, "fraERClassification", QStringLiteral("ER Classification"), true);
    auto* eg = new QGridLayout(fraERClassification);
    m_erClass.clear();
    const char* classes[] = {"Adm. and Dcr. at ER", "Stayed > 24 hrs.", "Expired", "HEMO", "CIPD", "CAPD", "APD",
                             "Referred", "Sent Home", "ESRD", "Referred to ACC", "Out When Called", "Refused Adm.", "HAMA"};
    for (int i = 0; i < 14; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(classes[i]), fraERClassification);
        o->setObjectName(name("optERClass", i));
        o->setAutoExclusive(false);
        // Only index 8, "Sent Home", starts visible; the hidden ones keep their place in
        // m_erClass.
        o->setVisible(i == 8);
        // Fills columns of five from top to bottom: index 8 goes to row 3, column 1. A hidden
        // option leaves its cell empty rather than moving the others up.
        eg->addWidget(o, i % 5, i / 5);
        m_erClass << o;
        // Same toggle handling as for the dispositions: a click on the chosen option restores it,
        // and a newly checked one is unchecked before selectERClass so that the change is noticed.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (!optERClass(i)->isChecked()) {
                optERClass(i)->setChecked(true);
                return;
            }
            optERClass(i)->setChecked(false);
            selectERClass(i);
        });
    }
    p0->addWidget(fraERClassification, 1, 1);

    fraERClass = frame(page0, "fraERClass", QStringLiteral("ER Procedure"));
    fraERClass->setVisible(false);
    auto* cg = new QGridLayout(fraERClass);
    m_erProc.clear();
    // Up to index 9 these follow the order of the classification captions, but from 10 on they
    // differ: 11 is "Out When Called" there and "Stayed < 24 hrs." here. An index can't be carried
    // over from one group to the other.
    const char* procedures[] = {"Adm. and Dcr. at ER", "Stayed > 24 hrs.", "Expired", "HEMO", "CIPD", "CAPD", "APD",
                                "Reffered", "Sent Home", "ESRD", "Transfered", "Stayed < 24 hrs.", "OTHERS"};
    for (int i = 0; i < 13; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(procedures[i]), fraERClass);
        c->setObjectName(name("chkERClass", i));
        // HEMO, CIPD, CAPD, APD and OTHERS are the boxes on offer. They appear once the frame
        // itself is shown, since a child stays invisible inside a hidden parent; the remaining
        // eight stay hidden and disabled even then.
        const bool shown = i == 3 || i == 4 || i == 5 || i == 6 || i == 12;
        c->setVisible(shown);
        c->setEnabled(shown);
        cg->addWidget(c, i % 5, i / 5);
        m_erProc << c;
    }
    p0->addWidget(fraERClass, 2, 0, 1, 2);

    fraCondition = frame(page0, "fraCondition", QStringLiteral("Condition on Discharge"), true);
    fraCondition->setVisible(false);
    auto* kv = new QHBoxLayout(fraCondition);
    m_condition.clear();
    const char* conditions[] = {"Stable", "Critical", "Expired"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(conditions[i]), fraCondition);
        o->setObjectName(name("optCondition", i));
        o->setAutoExclusive(false);
        kv->addWidget(o);
        m_condition << o;
        // Unchecking first puts the option in the same state whether the click checked or
        // unchecked it, and select then chooses it. A second click on the chosen condition thus
        // leaves it chosen; the user can't get back to none by clicking.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            optCondition(i)->setChecked(false);
            select(m_condition, i);
        });
    }
    p0->addWidget(fraCondition, 3, 0, 1, 2);

    fraReason = frame(page0, "fraReason", QStringLiteral("Reason of Referral"), true, false);
    // The disabled frame also locks the box inside it. Code that opens the referral for entry
    // enables this frame and fraReferredTo, not the single controls.
    fraReason->setEnabled(false);
    auto* rv = new QVBoxLayout(fraReason);
    txtReasonofReferral = memo(fraReason, QStringLiteral("txtReasonofReferral"));
    rv->addWidget(txtReasonofReferral);
    p0->addWidget(fraReason, 4, 0);

    fraReferredTo = frame(page0, "fraReferredTo", QStringLiteral("Referred To / Remarks"), true, false);
    fraReferredTo->setEnabled(false);
    auto* tg = new QGridLayout(fraReferredTo);
    txtReferredTo = memo(fraReferredTo, QStringLiteral("txtReferredTo"));
    cmdSearchReferral = addControl<QPushButton>(fraReferredTo, "cmdSearchReferral");
    cmdSearchReferral->setText(QStringLiteral("..."));
    cmdSearchReferral->setAutoDefault(false);
    dtpDateTransferred = addControl<QDateEdit>(fraReferredTo, "dtpDateTransferred");
    dtpDateTransferred->setDisplayFormat(kDateFormat);
    dtpDateTransferred->setCalendarPopup(true);
    dtpTimeTransferred = addControl<QTimeEdit>(fraReferredTo, "dtpTimeTransferred");
    dtpTimeTransferred->setDisplayFormat(QStringLiteral("hh:mm AP"));
    tg->addWidget(txtReferredTo, 0, 0, 1, 3);
    tg->addWidget(cmdSearchReferral, 0, 3);
    tg->addWidget(new QLabel(QStringLiteral("Date Transferred:"), fraReferredTo), 1, 0);
    tg->addWidget(dtpDateTransferred, 1, 1);
    tg->addWidget(new QLabel(QStringLiteral("Time Transferred:"), fraReferredTo), 2, 0);
    tg->addWidget(dtpTimeTransferred, 2, 1);
    p0->addWidget(fraReferredTo, 4, 1);

    // Coded rows: the code box, the "..." button and the name box.
    auto codedRows = [](QGroupBox* box, const char* boxName, const char* buttonName, const QStringList& labels,
                        QList<QPointer<QLineEdit>>& boxes, QList<QPointer<QPushButton>>& searchButtons) {
        // The number of labels sets the number of rows, and the box list gets twice as many
        // entries: first the codes, then the names. With five labels, row 2 has its code at index
        // 2 and its name at index 7, which is the 0..4 and 5..9 split the accessors promise.
        auto* g = new QGridLayout(box);
        boxes.clear();
        searchButtons.clear();
        const int rows = int(labels.size());
        for (int i = 0; i < 2 * rows; ++i) {
            auto* e = new QLineEdit(box);
            e->setObjectName(name(boxName, i));
            // The second half holds the names. They are filled by code, so the user can neither
            // focus nor edit them.
            if (i >= rows) {
                e->setEnabled(false);
                e->setReadOnly(true);
            }
            boxes << e;
        }
        // A second loop, because the name box of row i lies at i + rows and exists only after the
        // first loop is through. There is one button per row, so the button list is half as long
        // as the box list.
        for (int i = 0; i < rows; ++i) {
            auto* b = new QPushButton(QStringLiteral("..."), box);
            b->setObjectName(name(buttonName, i));
            b->setAutoDefault(false);
            b->setFixedWidth(28);
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
            searchButtons << b;
            // An empty label still counts as a row; it just leaves column 0 without a caption, as
            // in the ICD frame.
            if (!labels.at(i).isEmpty())
                g->addWidget(new QLabel(labels.at(i), box), i, 0);
            g->addWidget(boxes.at(i), i, 1);
            g->addWidget(b, i, 2);
            g->addWidget(boxes.at(i + rows), i, 3);
            g->setColumnStretch(3, 1);
        }
    };
    auto* Frame12 = frame(page0, "Frame12", QStringLiteral("Doctors"));
    codedRows(Frame12, "txtDoctor", "cmdSearch",
              {QStringLiteral("Doctor ID1"), QStringLiteral("Doctor ID2"), QStringLiteral("Doctor ID3"), QStringLiteral("Doctor ID4"),
               QStringLiteral("Doctor ID5")},
              m_doctor, m_doctorButton);
    // Locks the doctor codes against typing, unlike the service and ICD codes. Their "..." buttons
    // stay enabled and call the lookup directly, so a doctor can still be picked.
    for (int i = 0; i < 5; ++i)
        txtDoctor(i)->setEnabled(false);
    p0->addWidget(Frame12, 5, 0);
    auto* Frame2 = frame(page0, "Frame2", QStringLiteral("Services"));
    codedRows(Frame2, "txtService", "cmdService",
              {QStringLiteral("Service ID1"), QStringLiteral("Service ID2"), QStringLiteral("Service ID3"), QStringLiteral("Service ID4"),
               QStringLiteral("Service ID5")},
              m_service, m_serviceButton);
    p0->addWidget(Frame2, 5, 1);
    // Row 6 holds nothing and takes the spare height, so the frames above it stay together at the
    // top.
    p0->setRowStretch(6, 1);
    tabERRecord->addTab(scrolled(tabERRecord, page0), QStringLiteral("Admitting/Discharge Info"));

    // Tab 1 "Other Information".
    auto* page1 = new QWidget;
    auto* p1 = new QGridLayout(page1);
    auto* fraDiagnosis = frame(page1, "fraDiagnosis", QStringLiteral("Diagnosis/Findings"));
    (new QVBoxLayout(fraDiagnosis))->addWidget(txtFindings = memo(fraDiagnosis, QStringLiteral("txtFindings")));
    p1->addWidget(fraDiagnosis, 0, 0);
    auto* fraMedications = frame(page1, "fraMedications", QStringLiteral("Medications"));
    (new QVBoxLayout(fraMedications))->addWidget(txtMedications = memo(fraMedications, QStringLiteral("txtMedications")));
    p1->addWidget(fraMedications, 0, 1);
    auto* Frame3 = frame(page1, "Frame3", QStringLiteral("ICD 10 Diagnosis Code"));
    // Five empty labels are passed for their count: they make five rows without captions. A
    // shorter list would shrink m_icd and break the loops below that run to index 4.
    codedRows(Frame3, "txtICDCode", "cmdICD", {QString(), QString(), QString(), QString(), QString()}, m_icd, m_icdButton);
    p1->addWidget(Frame3, 1, 0);
    auto* Frame4 = frame(page1, "Frame4", QStringLiteral("Patient Diet"));
    auto* dg = new QGridLayout(Frame4);
    const QFont verdana(QStringLiteral("Verdana"), 8);
    txtDietID = addControl<QLineEdit>(Frame4, "txtDietID");
    cmdSearchDiet = addControl<QPushButton>(Frame4, "cmdSearchDiet");
    cmdSearchDiet->setText(QStringLiteral("..."));
    cmdSearchDiet->setAutoDefault(false);
    cmdSearchDiet->setFixedWidth(28);
    txtDietName = addControl<QLineEdit>(Frame4, "txtDietName");
    txtDietRemarks = addControl<QLineEdit>(Frame4, "txtDietRemarks");
    for (QLineEdit* e : {txtDietID.data(), txtDietName.data(), txtDietRemarks.data()})
        e->setFont(verdana);
    // Name and remarks are read-only but stay enabled, so their text can be selected and copied.
    txtDietName->setReadOnly(true);
    txtDietRemarks->setReadOnly(true);
    dg->addWidget(txtDietID, 0, 0);
    dg->addWidget(cmdSearchDiet, 0, 1);
    dg->addWidget(txtDietName, 0, 2);
    dg->addWidget(new QLabel(QStringLiteral("Diet Remarks:"), Frame4), 1, 0);
    dg->addWidget(txtDietRemarks, 1, 1, 1, 2);
    p1->addWidget(Frame4, 1, 1);
    auto* fraRemarks = frame(page1, "fraRemarks", QStringLiteral("Remarks"));
    (new QVBoxLayout(fraRemarks))->addWidget(txtRemarks = memo(fraRemarks, QStringLiteral("txtRemarks")));
    p1->addWidget(fraRemarks, 2, 0);
    auto* fraChief = frame(page1, "fraChief", QStringLiteral("Chief Complaints"));
    auto* fg = new QGridLayout(fraChief);
    m_chief.clear();
    m_chiefButton.clear();
    m_chiefLabel.clear();
    // These rows don't use codedRows: the description goes to a label with its own list, so
    // m_chief has just the three codes and no second half.
    for (int i = 0; i < 3; ++i) {
        fg->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), fraChief), i, 0);
        auto* e = new QLineEdit(fraChief);
        e->setObjectName(name("txtChiefID", i));
        auto* b = new QPushButton(QStringLiteral("..."), fraChief);
        b->setObjectName(name("cmdChiefIDSearch", i));
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        QLabel* l = display(fraChief, name("lblChiefID", i));
        fg->addWidget(e, i, 1);
        fg->addWidget(b, i, 2);
        fg->addWidget(l, i, 3);
        m_chief << e;
        m_chiefButton << b;
        m_chiefLabel << l;
    }
    fg->setColumnStretch(3, 1);
    txtChiefComplaints = memo(fraChief, QStringLiteral("txtChiefComplaints"));
    fg->addWidget(txtChiefComplaints, 3, 0, 1, 4);
    p1->addWidget(fraChief, 2, 1);
    auto* fraHistory = frame(page1, "fraHistory", QStringLiteral("Brief History"));
    (new QVBoxLayout(fraHistory))->addWidget(txtBriefHistory = memo(fraHistory, QStringLiteral("txtBriefHistory")));
    p1->addWidget(fraHistory, 3, 0, 1, 2);
    p1->setRowStretch(4, 1);
    tabERRecord->addTab(scrolled(tabERRecord, page1), QStringLiteral("Other Information"));

    // Tab 2 "Death Info".
    auto* page2 = new QWidget;
    auto* p2 = new QVBoxLayout(page2);
    auto* Frame6 = frame(page2, "Frame6", QStringLiteral("Type of Death"), true);
    auto* tv = new QHBoxLayout(Frame6);
    m_deathType.clear();
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Dead on Arrival (DOA)") : QStringLiteral("Natural Death"), Frame6);
        o->setObjectName(name("optDeathType", i));
        o->setAutoExclusive(false);
        tv->addWidget(o);
        m_deathType << o;
        // Handled as the condition options are: the option is unchecked and then chosen through
        // select, so a repeated click keeps it.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            optDeathType(i)->setChecked(false);
            select(m_deathType, i);
        });
    }
    p2->addWidget(Frame6);
    auto* Frame7 = frame(page2, "Frame7", QStringLiteral("Details"));
    auto* xg = new QGridLayout(Frame7);
    dtpDateExpired = addControl<QDateEdit>(Frame7, "dtpDateExpired");
    dtpTimeExpired = addControl<QTimeEdit>(Frame7, "dtpTimeExpired");
    dtpDateReleased = addControl<QDateEdit>(Frame7, "dtpDateReleased");
    dtpTimeReleased = addControl<QTimeEdit>(Frame7, "dtpTimeReleased");
    for (QDateEdit* d : {dtpDateExpired.data(), dtpDateReleased.data()})
        d->setDisplayFormat(kDateFormat);
    for (QTimeEdit* t : {dtpTimeExpired.data(), dtpTimeReleased.data()})
        t->setDisplayFormat(QStringLiteral("hh:mm AP"));
    txtFuneral = memo(Frame7, QStringLiteral("txtFuneral"));
    xg->addWidget(new QLabel(QStringLiteral("Date Expired:"), Frame7), 0, 0);
    xg->addWidget(dtpDateExpired, 0, 1);
    xg->addWidget(new QLabel(QStringLiteral("Time Expired:"), Frame7), 0, 2);
    xg->addWidget(dtpTimeExpired, 0, 3);
    xg->addWidget(new QLabel(QStringLiteral("Date Released:"), Frame7), 1, 0);
    xg->addWidget(dtpDateReleased, 1, 1);
    xg->addWidget(new QLabel(QStringLiteral("Time Released:"), Frame7), 1, 2);
    xg->addWidget(dtpTimeReleased, 1, 3);
    xg->addWidget(new QLabel(QStringLiteral("Funeral Parlor:"), Frame7), 2, 0, Qt::AlignTop);
    xg->addWidget(txtFuneral, 2, 1, 1, 3);
    p2->addWidget(Frame7);
    p2->addStretch(1);
    // addTab numbers the tabs in the order of the calls, so this page has to be the third one
    // added for kDeathTab (2) to name it, and the next the fourth for kInfectionTab (3). A tab
    // inserted earlier would shift both constants.
    tabERRecord->addTab(scrolled(tabERRecord, page2), QStringLiteral("Death Info"));

    // Tab 3 "Infection Control".
    auto* page3 = new QWidget;
    auto* p3 = new QGridLayout(page3);
    auto* info = new QLabel(QStringLiteral("Please select one precaution control below."), page3);
    info->setObjectName(QStringLiteral("lblPrecautionInfo"));
    p3->addWidget(info, 0, 0, 1, 2);
    m_precaution.clear();
    // Starting colours with red in the low byte, the same byte order that Get_PrecautionColor
    // returns. QColor takes red first, so the bytes are picked apart below: 0x80FF gives red 255,
    // green 128 and blue 0.
    const quint32 colours[] = {0x8080FF, 0xC0FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFFC0FF, 0xC0C000, 0x80FF, 0x80C0FF, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) {
        auto* o = new QRadioButton(QStringLiteral("Precaution %1").arg(i + 1), page3);
        o->setObjectName(name("optPrecaution", i));
        o->setAutoExclusive(false);
        // A button fills with its Button role unless told otherwise.
        o->setBackgroundRole(QPalette::Window);
        // Without this the palette colour set below would not be painted behind the option.
        o->setAutoFillBackground(true);
        QPalette pal = o->palette();
        const quint32 c = colours[i];
        pal.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        o->setPalette(pal);
        // Row 0 belongs to the instruction text, so the options start at row 1, in two columns of
        // five: index 7 goes to row 3, column 1.
        p3->addWidget(o, 1 + i % 5, i / 5);
        m_precaution << o;
        // Chosen as in the other groups, but optPrecaution_Click runs after each click, also when
        // the option was already the chosen one. It comes after select, so the handler finds the
        // new choice in place.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            optPrecaution(i)->setChecked(false);
            select(m_precaution, i);
            optPrecaution_Click(i);
        });
    }
    p3->setRowStretch(6, 1);
    tabERRecord->addTab(scrolled(tabERRecord, page3), QStringLiteral("Infection Control"));

    // Handlers.
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdPastConsultations, &QPushButton::clicked, this, [this] { cmdPastConsultations_Click(); });
    connect(cmdSearchDiet, &QPushButton::clicked, this, [this] { cmdSearchDiet_Click(); });
    connect(cmdSearchReferral, &QPushButton::clicked, this, [this] { cmdSearchReferral_Click(); });
    for (int i = 0; i < 5; ++i) {
        // 13 is the code of the Enter key. Passing it by hand runs the lookup of row i no matter
        // which box has the focus, so a change to the Enter handling of these boxes changes the
        // buttons too.
        connect(cmdSearch(i), &QPushButton::clicked, this, [this, i] { txtDoctor_KeyPress(i, 13); });
        connect(cmdService(i), &QPushButton::clicked, this, [this, i] { txtService_KeyPress(i, 13); });
        connect(cmdICD(i), &QPushButton::clicked, this, [this, i] { txtICDCode_KeyPress(i, 13); });
    }
    for (int i = 0; i < 3; ++i)
        connect(cmdChiefIDSearch(i), &QPushButton::clicked, this, [this, i] { txtChiefID_KeyPress(i, 13); });
    // textEdited is sent for what the user types and not for setText, so filling the box from code
    // doesn't run mskDcrDate_Change.
    connect(mskDcrDate, &QLineEdit::textEdited, this, [this] { mskDcrDate_Change(); });

    // The boxes whose events eventFilter has to see: the three named ones, the codes of doctors,
    // services and diagnoses, and the three complaint codes, 21 in all. The name boxes at 5 to 9
    // are left out, being disabled. A new box with its own key handling has to be added here, or
    // its handler won't be reached through the filter.
    QList<QWidget*> watched{mskDcrDate, txtReferredTo, txtDietID};
    for (int i = 0; i < 5; ++i)
        watched << txtDoctor(i) << txtService(i) << txtICDCode(i);
    for (int i = 0; i < 3; ++i)
        watched << txtChiefID(i);
    for (QWidget* box : watched)
        box->installEventFilter(this);
    // Takes in the whole window, unlike the filter on the single boxes above. The lambda holds a
    // plain pointer to this form, so the filter must not be called after the form is gone.
    Install_DischargeKeyFilter(w, [this](const QKeyEvent* key) { return Form_KeyPress(key); });
}
