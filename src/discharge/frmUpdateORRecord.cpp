/*
 * Shows one operating-room visit for editing and writes it back as a single transaction. Form_Load
 * adapts captions and visible options to the client, resets the controls and calls Load_Visit,
 * which reads the visit named by the global hospital and admission numbers; the save then works
 * from the numbers shown in the window. Radio buttons are grouped by hand through select, and
 * choosing a disposition or class runs handlers that enable, clear or refill other fields, so the
 * order of the load steps matters. Code boxes look up their names on Enter or through their
 * button, and the discharge date is checked while typing, on leaving the box and again in Save.
 */
#include "discharge/frmUpdateORRecord.h"

#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "discharge/frmPastConsultaion.h"
#include "discharge/modDischarge.h"
#include "discharge/modOutpatientRecord.h"
#include "shared/windowlinks.h"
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

namespace {

const QString kNotification = QStringLiteral("Notification");
// What displayText gives for the empty date box: the mask's two slashes with blanks for the
// digits. Save compares with it exactly, blanks included.
const QString kEmptyDate = QStringLiteral("  /  /    ");
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

// Bounds-checked access for the control lists: an index outside the list, or a control already
// destroyed, gives nullptr. The loaders use this to detect stored numbers that have no matching
// option.
template <class T>
T* at(const QList<QPointer<T>>& list, int i)
{
    return i >= 0 && i < list.size() ? list.at(i).data() : nullptr;
}

// The client code, trimmed; the variants of the window follow it.
QString client()
{
    return clientProfile().code;
}
bool isClient(const char* code)
{
    return client() == QLatin1String(code);
}

// A titled group box whose caption is red or blue. The style sheet carries the bold weight as
// well, so it has to be put together before it is applied.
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

// A sunken label that looks like a field but cannot be edited.
QLabel* display(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(90);
    return label;
}

// A multi-line box in which Tab moves the focus on; moveFocusOn depends on that for boxes of this
// kind.
QPlainTextEdit* memo(QWidget* parent, const QString& name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setMinimumHeight(54);
    return box;
}

// Builds the object name of an array member: base txtDoctor with 3 gives txtDoctor_3.
QString name(const char* base, int i)
{
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(base)).arg(i);
}

// Makes a tab page scrollable. The scroll area takes ownership of the content, which is why the
// pages are created without a parent.
QWidget* scrolled(QTabWidget* tabs, QWidget* content)
{
    auto* area = new QScrollArea(tabs);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

// Binds a typed NULL for an empty string, so an unused column is stored as NULL and not as empty
// text.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

} // namespace

// --- accessors -------------------------------------------------------------------

QLabel* frmUpdateORRecord::lblPatientName(int Index) const { return at(m_patientName, Index); }
// The accessors from here to lblChiefID return nullptr for an index without a control, as at()
// does.
QLabel* frmUpdateORRecord::lblBirthDate(int Index) const { return at(m_birth, Index); }
QRadioButton* frmUpdateORRecord::optSex(int Index) const { return at(m_sex, Index); }
QRadioButton* frmUpdateORRecord::optType(int Index) const { return at(m_type, Index); }
QRadioButton* frmUpdateORRecord::optPatient(int Index) const { return at(m_patient, Index); }
QRadioButton* frmUpdateORRecord::optERClass(int Index) const { return at(m_erClass, Index); }
QCheckBox* frmUpdateORRecord::chkERClass(int Index) const { return at(m_erProc, Index); }
QRadioButton* frmUpdateORRecord::optCondition(int Index) const { return at(m_condition, Index); }
QRadioButton* frmUpdateORRecord::optDeathType(int Index) const { return at(m_deathType, Index); }
QRadioButton* frmUpdateORRecord::optPrecaution(int Index) const { return at(m_precaution, Index); }
QLineEdit* frmUpdateORRecord::txtDoctor(int Index) const { return at(m_doctor, Index); }
QPushButton* frmUpdateORRecord::cmdSearch(int Index) const { return at(m_doctorButton, Index); }
QLineEdit* frmUpdateORRecord::txtService(int Index) const { return at(m_service, Index); }
QPushButton* frmUpdateORRecord::cmdService(int Index) const { return at(m_serviceButton, Index); }
QLineEdit* frmUpdateORRecord::txtICDCode(int Index) const { return at(m_icd, Index); }
QPushButton* frmUpdateORRecord::cmdICD(int Index) const { return at(m_icdButton, Index); }
QLineEdit* frmUpdateORRecord::txtChiefID(int Index) const { return at(m_chief, Index); }
QPushButton* frmUpdateORRecord::cmdChiefIDSearch(int Index) const { return at(m_chiefButton, Index); }
QLabel* frmUpdateORRecord::lblChiefID(int Index) const { return at(m_chiefLabel, Index); }

// The number shown in the window, not the global one. Save uses it, so a global that changed while
// the window was open does not redirect the save to another visit. Before the controls exist it is
// empty.
QString frmUpdateORRecord::VisitNumber() const { return lblAdmissionNo ? lblAdmissionNo->text().trimmed() : QString(); }
QString frmUpdateORRecord::HospitalNumber() const { return lblHospitalNo ? lblHospitalNo->text().trimmed() : QString(); }
QString frmUpdateORRecord::DischargeDateText() const { return mskDcrDate ? mskDcrDate->displayText() : QString(); }

// --- the window --------------------------------------------------------------------

QWidget* frmUpdateORRecord::createWindow()
{
    return new QDialog;
}

// Builds the header and four tab pages, then connects the handlers and installs the event filters,
// which need the finished controls. Captions and visibility set here are defaults; Setup changes
// them for single clients and Form_Resize shows the discharge condition.
void frmUpdateORRecord::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Update Operation Room Record ( Result Entry )"));
    QFont font(QStringLiteral("Arial"), 9);
    w->setFont(font);
    auto* layout = new QVBoxLayout(w);

    // Header band.
    auto* header = new QHBoxLayout;
    auto* fraName = frame(w, "fraName", QStringLiteral("Patient Name"));
    auto* ng = new QGridLayout(fraName);
    // The control lists are emptied before filling, here and for the other groups, since the code
    // addresses controls by their position in the list.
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
    // The sex is shown from the patient's master record and cannot be changed here.
    fraSex->setEnabled(false);
    auto* sv = new QVBoxLayout(fraSex);
    m_sex.clear();
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Male") : QStringLiteral("Female"), fraSex);
        o->setObjectName(name("optSex", i));
        // Without auto-exclusion Qt lets a whole group be unchecked, which the loaders need for
        // "nothing chosen". The price is that exclusivity has to be kept by select.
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
    QFont bold = cmdSave->font();
    bold.setBold(true);
    cmdSave->setFont(bold);
    cmdExit = addControl<QPushButton>(w, "cmdExit");
    cmdExit->setText(QStringLiteral("&Exit"));
    cmdPastConsultations = addControl<QPushButton>(w, "cmdPastConsultations");
    cmdPastConsultations->setText(QStringLiteral("&Past Consultations"));
    cmdPastConsultations->setEnabled(false);
    // Setup and Initialize may enable this button, but nothing in this code makes it visible.
    cmdPastConsultations->setVisible(false);
    for (QPushButton* b : {cmdSave.data(), cmdExit.data(), cmdPastConsultations.data()}) {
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
    // The mask keeps the slashes in place and shows blanks for missing digits, so the box's
    // displayText has ten characters even when it is empty.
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
        // Old or new patient is shown from the visit and is not editable.
        o->setEnabled(false);
        ag->addWidget(o, 2, 1 + i);
        m_type << o;
    }
    p0->addWidget(Frame1, 0, 0, 1, 2);

    fraPatientType = frame(page0, "fraPatientType", QStringLiteral("Patient Category"), true);
    auto* pv = new QVBoxLayout(fraPatientType);
    m_patient.clear();
    const char* dispositions[] = {"Consultation", "D.O.A / Natural Death", "For Admission", "DAMA/HAMA", "Absconded", "Referred"};
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(dispositions[i]), fraPatientType);
        o->setObjectName(name("optPatient", i));
        o->setAutoExclusive(false);
        // Of the six dispositions just number 3 starts visible; Setup shows number 5 for one
        // client.
        o->setVisible(i == 3);
        pv->addWidget(o);
        m_patient << o;
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (!optPatient(i)->isChecked()) { // a click on the chosen option keeps it
                optPatient(i)->setChecked(true);
                return;
            }
            // The click has already checked the button by the time this runs, and selectPatient
            // returns at once for a checked one. Unchecking it first lets the choice go through
            // select and optPatient_Click.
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
        o->setVisible(i == 8);
        // Five to a column: class 8 lands in row 3 of column 1.
        eg->addWidget(o, i % 5, i / 5);
        m_erClass << o;
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (!optERClass(i)->isChecked()) {
                optERClass(i)->setChecked(true);
                return;
            }
            // As with the dispositions, the button is unchecked so that selectERClass sees a
            // change and runs optERClass_Click.
            optERClass(i)->setChecked(false);
            selectERClass(i);
        });
    }
    p0->addWidget(fraERClassification, 1, 1);

    fraERClass = frame(page0, "fraERClass", QStringLiteral("ER Procedure"));
    // Stays hidden unless Setup shows it for the client that records procedures in place of a
    // single class.
    fraERClass->setVisible(false);
    auto* cg = new QGridLayout(fraERClass);
    m_erProc.clear();
    const char* procedures[] = {"Adm. and Dcr. at ER", "Stayed > 24 hrs.", "Expired", "HEMO", "CIPD", "CAPD", "APD",
                                "Reffered", "Sent Home", "ESRD", "Transfered", "Stayed < 24 hrs.", "OTHERS"};
    for (int i = 0; i < 13; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(procedures[i]), fraERClass);
        c->setObjectName(name("chkERClass", i));
        // Five procedures are offered. The others exist hidden and disabled so that a box's index
        // equals its stored number, and so that a stored one can still be ticked on load and
        // written back.
        const bool shown = i == 3 || i == 4 || i == 5 || i == 6 || i == 12;
        c->setVisible(shown);
        c->setEnabled(shown);
        cg->addWidget(c, i % 5, i / 5);
        m_erProc << c;
    }
    p0->addWidget(fraERClass, 2, 0, 1, 2);

    fraCondition = frame(page0, "fraCondition", QStringLiteral("Condition on Discharge"), true);
    // Form_Resize shows this frame when the setting for the discharge condition is on.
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
        connect(o, &QRadioButton::clicked, this, [this, i] {
            // No handler follows a choice here. select sets the state of each button outright, so
            // a second click on the chosen condition leaves it chosen.
            optCondition(i)->setChecked(false);
            select(m_condition, i);
        });
    }
    p0->addWidget(fraCondition, 3, 0, 1, 2);

    fraReason = frame(page0, "fraReason", QStringLiteral("Reason of Referral"), true, false);
    // The referral frames open when optERClass_Click or optPatient_Click meets a choice that calls
    // for them.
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
    auto codedRows = [this](QGroupBox* box, const char* boxName, const char* buttonName, const QStringList& labels,
                            QList<QPointer<QLineEdit>>& boxes, QList<QPointer<QPushButton>>& searchButtons) {
        // Fills boxes with two halves: the codes come first, the names after them. With five rows,
        // code box 2 has its name in box 7, which is why the look-ups write to Index + 5.
        auto* g = new QGridLayout(box);
        boxes.clear();
        searchButtons.clear();
        const int rows = int(labels.size());
        for (int i = 0; i < 2 * rows; ++i) {
            auto* e = new QLineEdit(box);
            e->setObjectName(name(boxName, i));
            // The second half shows the names found by the look-up and is not for typing.
            if (i >= rows) {
                e->setEnabled(false);
                e->setReadOnly(true);
            }
            boxes << e;
        }
        for (int i = 0; i < rows; ++i) {
            auto* b = new QPushButton(QStringLiteral("..."), box);
            b->setObjectName(name(buttonName, i));
            b->setAutoDefault(false);
            b->setFixedWidth(28);
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
            searchButtons << b;
            // An empty caption still counts as a row; the diagnosis codes use five empty ones to
            // get five rows.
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
    // Closed for now; Initialize opens the doctor codes when the window loads.
    for (int i = 0; i < 5; ++i)
        txtDoctor(i)->setEnabled(false);
    p0->addWidget(Frame12, 5, 0);
    auto* Frame2 = frame(page0, "Frame2", QStringLiteral("Services"));
    codedRows(Frame2, "txtService", "cmdService",
              {QStringLiteral("Service ID1"), QStringLiteral("Service ID2"), QStringLiteral("Service ID3"), QStringLiteral("Service ID4"),
               QStringLiteral("Service ID5")},
              m_service, m_serviceButton);
    p0->addWidget(Frame2, 5, 1);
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
    // The five empty captions set the number of rows and leave the caption column unused.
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
    // Name and remarks come from the diet look-up, so the user types just the code.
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
    // Each chief complaint has a code box, a button and a label for the name, at the same index in
    // three lists.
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
        connect(o, &QRadioButton::clicked, this, [this, i] {
            // Works like the discharge condition: exclusivity comes from select and no further
            // handler runs.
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
    tabERRecord->addTab(scrolled(tabERRecord, page2), QStringLiteral("Death Info"));

    // Tab 3 "Infection Control".
    auto* page3 = new QWidget;
    auto* p3 = new QGridLayout(page3);
    auto* info = new QLabel(QStringLiteral("Please select one precaution control below."), page3);
    info->setObjectName(QStringLiteral("lblPrecautionInfo"));
    p3->addWidget(info, 0, 0, 1, 2);
    m_precaution.clear();
    // Starting colours with the red byte lowest. Load_PrecautionList replaces caption and colour
    // for the options that get a catalogue row.
    const quint32 colours[] = {0x8080FF, 0xC0FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFFC0FF, 0xC0C000, 0x80FF, 0x80C0FF, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) {
        auto* o = new QRadioButton(QStringLiteral("Precaution %1").arg(i + 1), page3);
        o->setObjectName(name("optPrecaution", i));
        o->setAutoExclusive(false);
        // A button fills with its Button role unless told otherwise.
        o->setBackgroundRole(QPalette::Window);
        o->setAutoFillBackground(true);
        QPalette pal = o->palette();
        const quint32 c = colours[i];
        // The bytes are taken from low to high: 0x8080FF gives red 255, green 128 and blue 128,
        // while 0x80FF gives red 255, green 128 and blue 0.
        pal.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        o->setPalette(pal);
        // Ten options in two columns of five, below the instruction in row 0.
        p3->addWidget(o, 1 + i % 5, i / 5);
        m_precaution << o;
        connect(o, &QRadioButton::clicked, this, [this, i] {
            optPrecaution(i)->setChecked(false);
            select(m_precaution, i);
            // Called after select, because it sets the bold font from the checked state.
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
        // The search button acts like Enter in its code box; 13 is the key code the handlers wait
        // for.
        connect(cmdSearch(i), &QPushButton::clicked, this, [this, i] { txtDoctor_KeyPress(i, 13); });
        connect(cmdService(i), &QPushButton::clicked, this, [this, i] { txtService_KeyPress(i, 13); });
        connect(cmdICD(i), &QPushButton::clicked, this, [this, i] { txtICDCode_KeyPress(i, 13); });
    }
    for (int i = 0; i < 3; ++i)
        connect(cmdChiefIDSearch(i), &QPushButton::clicked, this, [this, i] { txtChiefID_KeyPress(i, 13); });
    // Fires for the user's typing and not for setText, so a date put in by the load is not checked
    // here.
    connect(mskDcrDate, &QLineEdit::textEdited, this, [this] { mskDcrDate_Change(); });

    // These controls need eventFilter: the date box for its focus changes, the others for their
    // keys. A control left out of this list would get none of that handling.
    QList<QWidget*> watched{mskDcrDate, txtReferredTo, txtDietID};
    for (int i = 0; i < 5; ++i)
        watched << txtDoctor(i) << txtService(i) << txtICDCode(i);
    for (int i = 0; i < 3; ++i)
        watched << txtChiefID(i);
    for (QWidget* box : watched)
        box->installEventFilter(this);
    // No apostrophe reaches any box of the window.
    Install_DischargeKeyFilter(w);
}

void frmUpdateORRecord::Form_Load()
{
    // Cleared for each load, so that the first activation reads the visit again and a refusal from
    // an earlier opening cannot swallow a click on Save.
    m_activated = false;
    m_dateRefused = false;
    // The order counts: Setup applies the client's variant, Initialize resets the fields and loads
    // the visit, and Form_Resize then shows the discharge condition where it is used.
    Setup();
    Initialize();
    Form_Resize();
}

// --- set-up and initialisation -----------------------------------------------------

void frmUpdateORRecord::Setup()
{
    // The button depends on a hospital number being known; without one it stays disabled.
    if (!gHospNum.isEmpty())
        cmdPastConsultations->setEnabled(true);
    // For this client the window shows dispositions and a condition on discharge, so captions
    // change and classes 2 to 13 are hidden, which leaves 0 and 1.
    if (isClient("XQ")) {
        fraPatientType->setTitle(QStringLiteral("Disposition"));
        fraERClassification->setTitle(QStringLiteral("Condition on Discharge"));
        fraReferredTo->setTitle(QStringLiteral("Referred To"));
        optERClass(9)->setText(QStringLiteral("Transferred"));
        optERClass(6)->setText(QStringLiteral("Improved"));
        optPatient(0)->setText(QStringLiteral("Home"));
        optPatient(1)->setText(QStringLiteral("Transferred"));
        optPatient(5)->setVisible(true);
        for (int i = 2; i <= 13; ++i)
            optERClass(i)->setVisible(false);
        optERClass(0)->setText(QStringLiteral("Improved"));
        optERClass(1)->setText(QStringLiteral("Died"));
    }
    // Has to come before the patient's name is appended at the end of Setup, as it replaces the
    // whole title.
    if (isClient("DRESK"))
        window()->setWindowTitle(QStringLiteral("Update Discharge Status"));
    // Here the ER class doubles as the patient's disposition. The eight captions stand in the same
    // order as the status letters EDASKXMF in Load_Visit: X has position 5, which is "Expired".
    // Changing one means changing the other.
    if (isClient("TAVO")) {
        fraERClassification->setTitle(QStringLiteral("ER Patient Disposition"));
        fraPatientType->setVisible(false);
        fraERClass->setVisible(true);
        optERClass(8)->setVisible(false);
        optERClass(9)->setVisible(false);
        const char* captions[] = {"Discharged/Sent Home", "D.O.A", "For Admission", "Absconded", "Home Dialysis Programme",
                                  "Expired", "DAMA/HAMA", "Referred/Transferred"};
        for (int i = 0; i < 8; ++i)
            optERClass(i)->setText(QString::fromLatin1(captions[i]));
        for (int i : {11, 12, 13})
            optERClass(i)->setVisible(false);
    } else {
        // For clients other than the one above, the setting decides on class 10. It runs after the
        // XQ block, so it overrides the hiding done there; the OSKAL block below hides the class
        // again.
        optERClass(10)->setVisible(gSettings->ShowReferredACC());
    }
    // Reuses class numbers under other captions; the number is what gets loaded, so the mapping
    // belongs to this client's data alone.
    if (isClient("OSKAL")) {
        optERClass(1)->setText(QStringLiteral("Absconded"));
        for (int i : {3, 4, 5, 9, 10, 11, 13})
            optERClass(i)->setVisible(false);
        optERClass(6)->setText(QStringLiteral("PREW"));
        optERClass(12)->setVisible(true);
    }
    if (isClient("MURG"))
        optPatient(3)->setText(QStringLiteral("Minor OR"));
    cmdSearchReferral->setVisible(false);
    // The death record and the infection control are kept elsewhere; their
    // tabs are not offered here, and Save writes neither.
    tabERRecord->setTabVisible(kDeathTab, false);
    tabERRecord->setTabVisible(kInfectionTab, false);
    // Appended last, so that the name follows whichever title the client uses.
    window()->setWindowTitle(window()->windowTitle() + QStringLiteral(" - ") + gPatientName);
}

// Empties the header, the doctor codes and the main texts, sets the default disposition and then
// loads the visit. What it does not reset is left to the loaders.
void frmUpdateORRecord::Initialize()
{
    for (QLabel* l : {lblAdmissionNo.data(), lblBirthDate(0), lblBirthDate(1), lblERNo.data(), lblHospitalNo.data(), lblPatientName(0),
                      lblPatientName(1), lblPatientName(2)})
        l->clear();
    for (int i = 0; i < 5; ++i) {
        txtDoctor(i)->clear();
        txtDoctor(i)->setEnabled(true);
    }
    txtFindings->clear();
    txtMedications->clear();
    for (int i = 0; i < 2; ++i) {
        optSex(i)->setChecked(false);
        optType(i)->setChecked(false);
    }
    // Runs after Setup, so disposition 0 is hidden for each client, whatever caption it was given.
    optPatient(0)->setVisible(false);
    optPatient(1)->setChecked(false);
    optPatient(2)->setChecked(false);
    // Disposition 3 is the default. It has to be chosen before the load, since the visit's stored
    // status then replaces it. If it was not chosen already, its handler runs as well and may set
    // an ER class.
    selectPatient(3);
    optPatient(4)->setChecked(false);
    Load_Visit();
    if (!gHospNum.isEmpty())
        cmdPastConsultations->setEnabled(true);
}

void frmUpdateORRecord::Form_Activate()
{
    // A one-time pass for the activation that follows the hospital search, so that the picked name
    // is not overwritten by a reload.
    if (SkipActivateReload) {
        SkipActivateReload = false;
        return;
    }
    // The window reads the visit again when it first comes up. Later
    // activations follow every message box and look-up that closes, and a
    // reload there would throw away what the user has typed since.
    if (m_activated)
        return;
    m_activated = true;
    Load_Visit();
}

void frmUpdateORRecord::Form_Resize()
{
    // Runs after loading too, not just on a change of size. Without the setting, or before the
    // controls exist, it does nothing.
    if (!fraCondition || !gSettings->ShowConditionDischarge())
        return;
    fraCondition->setVisible(true);
    fraReason->setMinimumHeight(60);
    // Lowers the box from its usual minimum of 54 to 40, which makes room for the condition frame.
    txtReasonofReferral->setMinimumHeight(40);
}

// --- options ---------------------------------------------------------------------

void frmUpdateORRecord::select(const QList<QPointer<QRadioButton>>& group, int Index)
{
    // Checks one button and unchecks the rest, the exclusivity that the groups lack by themselves.
    // An index of -1 matches none and so clears the group. As setChecked emits no clicked signal,
    // callers run the handler themselves where one is needed.
    for (int i = 0; i < group.size(); ++i)
        if (group.at(i))
            group.at(i)->setChecked(i == Index);
}

// Chooses a disposition and runs its handler, but does nothing if it is chosen already. That keeps
// the question about admission from coming up twice for one choice.
void frmUpdateORRecord::selectPatient(int Index)
{
    if (optPatient(Index)->isChecked())
        return;
    select(m_patient, Index);
    optPatient_Click(Index);
}

// Same pattern as selectPatient: the handler, which may clear the referral texts and change the
// discharge date, runs only on a real change.
void frmUpdateORRecord::selectERClass(int Index)
{
    if (optERClass(Index)->isChecked())
        return;
    select(m_erClass, Index);
    optERClass_Click(Index);
}

// Applies what a disposition implies: it confirms an admission, opens or locks classes 7 and 8,
// opens the referral frames for one client, and sets the matching ER class where the setting asks
// for it. It is reached from clicks and from the load alike.
void frmUpdateORRecord::optPatient_Click(int Index)
{
    // The user has to confirm an admission. When Load_Visit restores a stored one, the flag is set
    // and the question is skipped.
    if (Index == 2 && !m_loadingForAdmission) {
        const int answer = MsgBox(QStringLiteral("Are you sure that this patient is for admission? ") + vbCrLf + vbCrLf + QStringLiteral("This will prompt the Admitting department to admit this patient.") + vbCrLf + QStringLiteral("Please verify correctly that the discharge date is the same as current date."),
                                  vbYesNo + vbQuestion, QStringLiteral("Confirmation"));
        if (answer == vbYes) {
            // A patient who is to be admitted cannot be marked as referred or sent home, so both
            // classes are cleared and locked.
            for (int i : {7, 8}) {
                optERClass(i)->setChecked(false);
                optERClass(i)->setEnabled(false);
            }
            if (isClient("CADO"))
                selectERClass(0);
        } else {
            optERClass(7)->setEnabled(true);
            optERClass(8)->setEnabled(true);
            // Answering No leaves no disposition chosen, because select had already cleared the
            // former one.
            optPatient(2)->setChecked(false);
        }
    } else {
        optERClass(7)->setEnabled(true);
        optERClass(8)->setEnabled(true);
    }
    // Used up by this call, so the user's next choice of admission is asked about again.
    m_loadingForAdmission = false;
    // For this client dispositions 5 and 1 share the same two frames with different titles. Any
    // other disposition locks them and drops their texts.
    if (isClient("XQ")) {
        const bool referred = Index == 5 || Index == 1;
        fraReason->setEnabled(referred);
        fraReferredTo->setEnabled(referred);
        if (Index == 5) {
            fraReason->setTitle(QStringLiteral("Reason of Referral"));
            fraReferredTo->setTitle(QStringLiteral("Referred To"));
        } else if (Index == 1) {
            fraReason->setTitle(QStringLiteral("Reason of Transfer"));
            fraReferredTo->setTitle(QStringLiteral("Transferred To"));
        } else {
            txtReasonofReferral->clear();
            txtReferredTo->clear();
        }
    }
    if (gSettings->ERAdmDcrDisposition()) {
        // Going through class 0 first makes the mapped class below count as a change, so its
        // handler runs even if that class was chosen before. Leaving out this step would skip the
        // handler in that case.
        selectERClass(0);
        // Indexed by disposition: 0 and 3 give class 8, 1 gives class 2, 2 and 4 give class 0, and
        // 5 gives class 7. A referred patient, disposition 5, thus opens the referral frames
        // through class 7.
        const int byDisposition[] = {8, 2, 0, 8, 0, 7};
        if (Index >= 0 && Index < 6)
            selectERClass(byDisposition[Index]);
    }
}

// Opens the referral frames for a referral and hides the discharge date for class 2 where the
// setting says so. It changes fields besides the options, so during a load it has to run before
// the referral texts are filled in.
void frmUpdateORRecord::optERClass_Click(int Index)
{
    if (Index == 7) {
        fraReason->setEnabled(true);
        fraReferredTo->setEnabled(true);
        if (isClient("XQ")) {
            fraReason->setTitle(QStringLiteral("Reason of Referral"));
            fraReferredTo->setTitle(QStringLiteral("Referred To"));
        }
    } else {
        fraReason->setEnabled(false);
        fraReferredTo->setEnabled(false);
        // Choosing a class other than 7 discards the referral texts; going back to 7 does not
        // restore them.
        txtReasonofReferral->clear();
        txtReferredTo->clear();
    }
    // Comes after the general rule, which has just locked the frames, and opens them again for a
    // transfer.
    if (Index == 9 && isClient("XQ")) {
        fraReason->setEnabled(true);
        fraReferredTo->setEnabled(true);
        fraReason->setTitle(QStringLiteral("Reason of Transfer"));
        fraReferredTo->setTitle(QStringLiteral("Transferred To"));
    }
    // With this setting class 2 needs no discharge date, so the date and time are hidden and the
    // date is cleared; dateCheckApplies and Save skip their checks in step with it.
    if (gSettings->ERNoDcrDateForAdm()) {
        const bool expired = Index == 2;
        for (QWidget* c : {static_cast<QWidget*>(lblDcrDate.data()), static_cast<QWidget*>(mskDcrDate.data()),
                           static_cast<QWidget*>(lblDcrTime.data()), static_cast<QWidget*>(dtpDcrTime.data())})
            c->setVisible(!expired);
        if (expired) {
            // For other classes the date loaded with the visit is put back over whatever the box
            // holds, a date typed since included. Before a visit has been loaded nothing is put
            // in.
            mskDcrDate->clear();
        } else if (m_dischargeDateTime.isValid()) {
            mskDcrDate->setText(m_dischargeDateTime.toString(kDateFormat));
            dtpDcrTime->setTime(m_dischargeDateTime.time());
        }
    }
}

// Shows the chosen precaution in bold and the rest in normal weight. It reads the checked state,
// so select has to come first; -1 takes the bold from the whole group.
void frmUpdateORRecord::optPrecaution_Click(int Index)
{
    for (int i = 0; i < m_precaution.size(); ++i) {
        QFont f = optPrecaution(i)->font();
        f.setBold(i == Index && optPrecaution(i)->isChecked());
        optPrecaution(i)->setFont(f);
    }
}

// --- the discharge date --------------------------------------------------------------

bool frmUpdateORRecord::dateCheckApplies() const
{
    // The date is not asked for when the setting is on and class 2 is chosen. Save works out the
    // same condition for itself, and the two have to agree.
    return !(gSettings->ERNoDcrDateForAdm() && optERClass(2)->isChecked());
}

// Accepts a real date from the admission day up to today. Otherwise it tells the user, empties the
// box and returns false. The time of day plays no part here; Save compares the full moments.
bool frmUpdateORRecord::mskDcrDate_Validate()
{
    if (!dateCheckApplies())
        return true;
    const QString typed = mskDcrDate->displayText().trimmed();
    const QDate date = QDate::fromString(mskDcrDate->displayText(), kDateFormat);
    // An empty box trims to "/  /". Midnight of the typed day is compared with the server's
    // present moment, so today passes at any hour and tomorrow does not. A discharge on the day of
    // admission passes too.
    const bool valid = typed != QLatin1String("/  /") && date.isValid() && date >= dtpAdmDate->date()
        && QDateTime(date, QTime(0, 0)) <= gServerDate;
    if (valid)
        return true;
    MsgBox(QStringLiteral("Invalid discharge date."), vbInformation, kNotification);
    mskDcrDate->clear();
    return false;
}

void frmUpdateORRecord::mskDcrDate_Change()
{
    // Waits until the text reaches its full ten characters: "03/15/202" has nine and is not
    // checked yet, "03/15/2024" is.
    if (mskDcrDate->displayText().trimmed().length() >= 10)
        mskDcrDate_Validate();
}

// Handles the focus of the date box and the special keys of the code boxes. Returning true uses up
// the event; the rest goes on to the control or to the base class.
bool frmUpdateORRecord::eventFilter(QObject* watched, QEvent* event)
{
    // While the window is not loaded the controls may be half built or going away, so nothing is
    // handled.
    if (!isLoaded())
        return Form::eventFilter(watched, event);
    if (watched == mskDcrDate.data()) {
        if (event->type() == QEvent::FocusIn) {
            // Coming back to the box starts afresh; an earlier refusal must not block the next
            // Save.
            m_dateRefused = false;
        } else if (event->type() == QEvent::FocusOut) {
            // By the time the box loses the focus, the application already names the control that
            // receives it, and that decides on the exemption.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* next = QApplication::focusWidget();
            // Exit, the past consultations and three of the dispositions do
            // not ask for a valid date first: Exit works whatever the box holds.
            const bool exempt = next == cmdExit.data() || next == cmdPastConsultations.data() || next == optPatient(2)
                || next == optPatient(4) || next == optPatient(5);
            // Limits the check to moves the user makes in the window. Losing the focus to a pop-up
            // or another window has a different reason and is not checked, so the date's own
            // message box does not set off another check.
            const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
                || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
            if (byUser && !exempt && mskDcrDate->isVisible() && !mskDcrDate_Validate()) {
                // The control clicked does not act; the focus goes back.
                m_dateRefused = true;
                // Setting the focus within the focus change would be undone as that change
                // completes, so it is put off until the event loop runs again. With the box as
                // context, the call is dropped if the box is destroyed first.
                QTimer::singleShot(0, mskDcrDate, [box = mskDcrDate.data()] {
                    if (box)
                        box->setFocus();
                });
            }
        }
        return Form::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtReferredTo.data()) {
        // The box takes a hospital's name from the search; typing only
        // shortens it.
        if (enter) {
            moveFocusOn(txtReferredTo);
            return true;
        }
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Swallows keys that produce text, apart from Backspace and the Tab keys. Keys without
        // text, such as the arrows, pass. Tab has to pass because moveFocusOn sends one through
        // this same filter.
        return key != Qt::Key_Backspace && key != Qt::Key_Tab && key != Qt::Key_Backtab && !typed.isEmpty();
    }
    if (watched == txtDietID.data()) {
        if (enter) {
            // Enter looks up the diet and is used up, so it does not reach the dialog's own
            // handling.
            cmdSearchDiet_Click();
            return true;
        }
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        // The doctor, service and diagnosis boxes react to Enter alone; other keys skip the loop.
        if (!enter)
            break;
        if (watched == txtDoctor(i)) {
            txtDoctor_KeyPress(i, 13);
            return true;
        }
        if (watched == txtService(i)) {
            txtService_KeyPress(i, 13);
            return true;
        }
        if (watched == txtICDCode(i)) {
            txtICDCode_KeyPress(i, 13);
            return true;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (watched == txtChiefID(i) && (enter || key == Qt::Key_Backspace)) {
            // Backspace is passed on as 8 and clears the whole complaint, code and name together,
            // so a shortened code never stands beside the old name.
            txtChiefID_KeyPress(i, enter ? 13 : 8);
            return true;
        }
    return Form::eventFilter(watched, event);
}

// Moves on by sending a Tab key to the control, so the window's tab order decides where the focus
// goes. sendEvent delivers before it returns, which is why the event can live on the stack.
void frmUpdateORRecord::moveFocusOn(QWidget* from)
{
    if (!from)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

// --- look-ups ------------------------------------------------------------------------

namespace {

// Throws when no code search is set up, instead of following a null pointer. It therefore has to
// be called inside a try block or Guarded, as the look-ups do.
clsCodeSearch& codeSearch()
{
    if (!gCodeSearch)
        throw DbError(QStringLiteral("The code search is not available."), 91);
    return *gCodeSearch;
}

// A look-up's own failure message: the error's number, where, and what.
void lookupFailed(const std::exception& e, const char* where, int buttons, const QString& title)
{
    // An exception that is not a database error has no number and is shown as 0.
    const auto* db = dynamic_cast<const DbError*>(&e);
    MsgBox(QString::number(db ? db->Number() : 0) + QString::fromLatin1(where) + FailureDescription(&e), buttons, title);
}

} // namespace

// Looks up the typed code on Enter, then writes the found code and the name into the pair of boxes
// and moves on. If nothing is found, both boxes keep their contents and the focus stays.
void frmUpdateORRecord::txtDoctor_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    try {
        clsCodeSearch& search = codeSearch();
        // The record object is fetched first, but its fields are read only after SearchListing has
        // returned true and filled it.
        clsCodeSearchRecord* doctor = search.DoctorRecord();
        if (search.SearchListing(txtDoctor(Index)->text(), clsCodeSearch::kDoctors)) {
            txtDoctor(Index)->setText(doctor->ResultCode());
            // The name box is five places after its code box; the name is shown as last name,
            // comma, first name.
            txtDoctor(Index + 5)->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
            moveFocusOn(txtDoctor(Index));
        } else {
            MsgBox(QStringLiteral("Doctor code does not exist."), vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        lookupFailed(e, " txtDoctor_KeyPress  ", vbOKOnly, vbAppTitle);
    }
}

// Works like the doctor look-up, with the record asked for by name and its text read from the
// field Service.
void frmUpdateORRecord::txtService_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    try {
        clsCodeSearch& search = codeSearch();
        clsCodeSearchRecord* service = search.Record(QStringLiteral("ServiceRecord"));
        if (search.SearchListing(txtService(Index)->text(), 9)) {
            txtService(Index)->setText(service->ResultCode());
            txtService(Index + 5)->setText(service->Text(QStringLiteral("Service")));
            moveFocusOn(txtService(Index));
        } else {
            MsgBox(QStringLiteral("Service code does not exist."), vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        lookupFailed(e, " txtService_KeyPress  ", vbOKOnly, vbAppTitle);
    }
}

// Differs from the doctor and service look-ups: an unknown code brings no message from here, and
// the focus moves on whether or not a code was found.
void frmUpdateORRecord::txtICDCode_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Guarded([&] {
        if (!gICDSearch)
            throw DbError(QStringLiteral("The diagnosis-code search is not available."), 91);
        if (gICDSearch->ValidateICDCode(txtICDCode(Index)->text(), QStringLiteral("Diagnosis"))) {
            txtICDCode(Index)->setText(gICDSearch->clsICD.ICDCode);
            txtICDCode(Index + 5)->setText(gICDSearch->clsICD.Description);
        }
        moveFocusOn(txtICDCode(Index));
    });
}

// Takes 8 to clear the complaint and 13 to look it up; other keys do nothing. The number matches
// what eventFilter and the search button pass in.
void frmUpdateORRecord::txtChiefID_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii == 8) {
        lblChiefID(Index)->clear();
        txtChiefID(Index)->clear();
        return;
    }
    if (KeyAscii != 13)
        return;
    try {
        clsCodeSearch& search = codeSearch();
        clsCodeSearchRecord* item = search.OtherRevenueRecord();
        // The section has to be set on the shared search object before the listing, as it narrows
        // the search to chief complaints.
        search.OtherSectionID = QStringLiteral("AA");
        if (search.SearchListing(txtChiefID(Index)->text().trimmed(), clsCodeSearch::kOtherRevenue)) {
            txtChiefID(Index)->setText(item->ResultCode());
            lblChiefID(Index)->setText(QStringLiteral(" ") + item->OtherRevenue());
            moveFocusOn(txtChiefID(Index));
        } else {
            MsgBox(QStringLiteral("Chief complaint code does not exist."), vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        lookupFailed(e, " txtChiefID_KeyPress  ", vbCritical, QStringLiteral("Warning"));
    }
}

// Looks up the diet, then reads its remarks.
void frmUpdateORRecord::cmdSearchDiet_Click()
{
    Guarded([this] {
        clsCodeSearch& search = codeSearch();
        clsCodeSearchRecord* diet = search.DietRecord();
        if (search.SearchListing(txtDietID->text(), 6)) {
            txtDietName->setText(diet->Diet());
            txtDietID->setText(diet->ResultCode());
        }
        // Read with the code the box now holds, so the remarks also appear for a code the search
        // did not confirm. If no row exists, the remarks keep their former text.
        const RecordSet rs =
            db().open(QStringLiteral("SELECT Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {txtDietID->text().trimmed()});
        if (!rs.Eof()) {
            const QVariant remark = rs.Fields(QStringLiteral("Remarks"));
            txtDietRemarks->setText(remark.isNull() ? QString() : remark.toString());
        }
    });
}

void frmUpdateORRecord::cmdSearchReferral_Click()
{
    // Closing the search window activates this one again, and a reload at that point would
    // overwrite the hospital just picked. Form_Activate uses the flag once.
    SkipActivateReload = true;
    clsSearcher searcher;
    if (searcher.SearchHospital(txtReferredTo->toPlainText()))
        txtReferredTo->setPlainText(searcher.Description());
}

// --- the visit ---------------------------------------------------------------------------

void frmUpdateORRecord::Load_Visit()
{
    // Reads the visit named by gIdNum and gHospNum into the whole window; without a loaded window
    // or with either number empty it does nothing. Its steps depend on each other, as some
    // selections clear or refill fields that later steps fill.
    if (!isLoaded() || gIdNum.isEmpty() || gHospNum.isEmpty())
        return;
    Guarded([this] {
        if (!gPatientSearch)
            throw DbError(QStringLiteral("The patient search is not available."), 91);
        OutPatientVisit& visit = gPatientSearch->PatientClass().clsOutPatient();
        visit.Refresh();
        QString idNum = gIdNum;
        QString hospNum = gHospNum;
        OutpatientDetails details;
        // Both reads have to succeed before anything is shown; otherwise the window stays as it
        // was.
        if (!visit.OpenOutPatient(idNum, hospNum) || !Read_OutpatientDetails(gIdNum, details))
            return;
        lblHospitalNo->setText(gHospNum);
        lblAdmissionNo->setText(gIdNum);
        dtpAdmDate->setDate(visit.AdmissionDate.date());
        dtpAdmTime->setTime(visit.AdmissionDate.time());
        // Fetched before the fallback discharge date below and before the age, which both use it.
        Get_ServerDate();
        // A visit without a discharge date proposes the present moment.
        const QDateTime discharged = visit.DischargeDate.isValid() ? visit.DischargeDate : gServerDate;
        mskDcrDate->setText(discharged.toString(kDateFormat));
        // Milliseconds are dropped, so the time shown and the moment later saved agree.
        dtpDcrTime->setTime(QTime(discharged.time().hour(), discharged.time().minute(), discharged.time().second()));
        // Kept for optERClass_Click, which puts this moment back when the class changes. It has to
        // be set before the status below chooses a class.
        m_dischargeDateTime = QDateTime(discharged.date(), dtpDcrTime->time());
        if (details.opdType == QLatin1String("O"))
            select(m_type, 0);
        else if (details.opdType == QLatin1String("N"))
            select(m_type, 1);
        const QString status = details.opdStatus;
        if (isClient("TAVO")) {
            // The first letter's position is the class number: X stands at position 5 and chooses
            // class 5.
            const int index = QStringLiteral("EDASKXMF").indexOf(status.left(1));
            // The test for an empty status is needed because searching for an empty string finds
            // it at position 0, which would choose class 0.
            if (!status.isEmpty() && index >= 0) {
                if (status == QLatin1String("A"))
                    m_loadingForAdmission = true;
                selectERClass(index);
            }
        } else {
            // Same idea for the dispositions: M stands at position 3 and chooses "DAMA/HAMA". A
            // letter that is not in the list leaves the default from Initialize.
            const int index = QStringLiteral("EDAMFR").indexOf(status.left(1));
            if (!status.isEmpty() && index >= 0) {
                // Restoring a stored admission must not ask the user to confirm it, so the flag is
                // set before the option is chosen.
                if (status == QLatin1String("A"))
                    m_loadingForAdmission = true;
                selectPatient(index);
            }
        }
        // Codes go to boxes 0 to 4 and their names to boxes 5 to 9.
        for (int i = 0; i < 5; ++i) {
            txtService(i)->setText(details.services[i].code);
            txtService(i + 5)->setText(details.services[i].description);
            txtDoctor(i)->setText(details.doctors[i].code);
            txtDoctor(i + 5)->setText(details.doctors[i].description);
            txtICDCode(i)->setText(details.diagnoses[i].code);
            txtICDCode(i + 5)->setText(details.diagnoses[i].description);
        }
        txtFindings->setPlainText(details.findings);
        txtMedications->setPlainText(details.medications);
        txtChiefComplaints->setPlainText(details.chiefComplaint);
        txtBriefHistory->setPlainText(Get_BriefHistory(gIdNum));
        // Comes before Load_Referral, because choosing a class may clear the referral texts; the
        // other way round the stored texts would be lost.
        Load_ERClassification();
        Load_Referral();
        Load_DischargeRemarks();
        Load_DateTimeTransferred();
        if (gSettings->ShowConditionDischarge())
            Load_DischargeCondition();
        // The name, sex and birth date come from the patient's master record and are filled in
        // only if it is found.
        if (gPatientSearch->ValidatePatient(gHospNum)) {
            PatientRecord& patient = gPatientSearch->PatientMaster();
            patient.Refresh();
            lblPatientName(0)->setText(patient.LastName);
            lblPatientName(1)->setText(patient.FirstName);
            lblPatientName(2)->setText(patient.MiddleName);
            if (patient.Sex == QLatin1String("M"))
                select(m_sex, 0);
            else if (patient.Sex == QLatin1String("F"))
                select(m_sex, 1);
            if (patient.BirthDate.isValid()) {
                lblBirthDate(0)->setText(patient.BirthDate.toString(kDateFormat));
                // Whole periods of 365 days up to the server's date: 14,600 days show as 40.
                lblBirthDate(1)->setText(QString::number(patient.BirthDate.date().daysTo(gServerDate.date()) / 365));
            }
        }
        const RecordSet rs = db().open(QStringLiteral("SELECT ChiefComplaints, ChiefComplaintID1, ChiefComplaintID2, ChiefComplaintID3 "
                                                      "FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?"),
                                       {lblAdmissionNo->text()});
        if (!rs.Eof()) {
            // The history row, where there is one, has the last word on the complaint text filled
            // in earlier from the visit's details.
            QVariant complaints = rs.Fields(QStringLiteral("ChiefComplaints"));
            txtChiefComplaints->setPlainText(complaints.isNull() ? QString() : complaints.toString());
            for (int i = 0; i < 3; ++i) {
                const QVariant code = rs.Fields(QStringLiteral("ChiefComplaintID%1").arg(i + 1));
                txtChiefID(i)->setText(code.isNull() ? QString() : code.toString());
                // The table keeps just the codes; the name is looked up from the code each time.
                lblChiefID(i)->setText(Get_ChiefComplaint(txtChiefID(i)->text()));
            }
        }
        // The death and infection-control tabs follow the visit too.
        Load_DeathRecord(gHospNum);
        // Has to run before Load_PatientPrecaution, which finds the visit's option through the
        // codes collected here.
        Load_PrecautionList();
        Load_PatientPrecaution();
    });
}

// --- death record and precaution ---------------------------------------------------------

void frmUpdateORRecord::Load_DeathRecord(const QString& HospNum)
{
    // Shows the patient's death record, or the present moment and no type where there is none. The
    // row is looked up by hospital number, since the record belongs to the patient and not to one
    // visit.
    Guarded([&] {
        const RecordSet rs = db().open(QStringLiteral("SELECT DateTimeExpired, DateTimeReleased, FuneralParlor, DeathType "
                                                      "FROM STATION..tbERDeathMaster WHERE HospNum = ?"),
                                       {HospNum});
        Get_ServerDate();
        // A moment the record lacks shows as now, not as the last patient's.
        auto show = [](QDateEdit* date, QTimeEdit* time, const QDateTime& stored) {
            const QDateTime when = stored.isValid() ? stored : gServerDate;
            date->setDate(when.date());
            // Shown in whole seconds, as Save_DeathRecord writes them.
            time->setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
        };
        if (rs.Eof()) {
            show(dtpDateExpired, dtpTimeExpired, gServerDate);
            show(dtpDateReleased, dtpTimeReleased, gServerDate);
            txtFuneral->clear();
            // No type is shown for a patient without a death record.
            select(m_deathType, -1);
            return;
        }
        show(dtpDateExpired, dtpTimeExpired, rs.Fields(QStringLiteral("DateTimeExpired")).toDateTime());
        show(dtpDateReleased, dtpTimeReleased, rs.Fields(QStringLiteral("DateTimeReleased")).toDateTime());
        const QVariant parlor = rs.Fields(QStringLiteral("FuneralParlor"));
        txtFuneral->setPlainText(parlor.isNull() ? QString() : parlor.toString());
        // D chooses the first option and N the second, the letters Save_DeathRecord writes;
        // anything else chooses none.
        const QString type = rs.Fields(QStringLiteral("DeathType")).toString().trimmed();
        if (type == QLatin1String("D"))
            select(m_deathType, 0);
        else if (type == QLatin1String("N"))
            select(m_deathType, 1);
        else
            select(m_deathType, -1);
    });
}

// Lays the active catalogue entries over the fixed row of options and keeps their codes in
// m_precautionIDs. Options without an entry are hidden, so the window offers at most as many
// precautions as there are buttons.
void frmUpdateORRecord::Load_PrecautionList()
{
    for (QRadioButton* o : m_precaution)
        o->setVisible(false);
    // The options are laid out again from the catalogue: none stays chosen.
    select(m_precaution, -1);
    optPrecaution_Click(-1);
    // One place per option, empty at first, so an option's index finds its code. If the query
    // fails, the codes stay empty and the options hidden.
    m_precautionIDs = QStringList(m_precaution.size(), QString());
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT PrecautionID, Precaution FROM BUILD_FILE..tbCoPrecautions "
                                                      "WHERE Status = 'A' ORDER BY PrecautionID"));
        const auto& rows = rs.rows();
        // Rows beyond the number of options are left out.
        for (int i = 0; i < rows.size() && i < m_precaution.size(); ++i) {
            // A row without a code keeps its place, and its option stays hidden.
            const QString code = rows.at(i).at(0).toString().trimmed();
            if (code.isEmpty())
                continue;
            QRadioButton* o = optPrecaution(i);
            o->setText(rows.at(i).at(1).toString());
            o->setVisible(true);
            m_precautionIDs[i] = code;
            const quint32 colour = Get_PrecautionColor(code);
            QPalette pal = o->palette();
            // kButtonFace stands for "no colour of its own" and is replaced by the application's
            // button colour; other values are converted from the stored number.
            pal.setColor(QPalette::Window, colour == kButtonFace ? QApplication::palette().color(QPalette::Button) : fromOleColor(colour));
            o->setPalette(pal);
        }
    });
}

// Reads the colour of one entry with a query of its own. If the entry is missing or the query
// fails, the plain button colour is returned and the list still loads.
quint32 frmUpdateORRecord::Get_PrecautionColor(const QString& PrecautionID)
{
    quint32 colour = kButtonFace;
    Guarded([&] {
        const RecordSet rs = db().open(QStringLiteral("SELECT Color FROM BUILD_FILE..tbCoPrecautions WHERE PrecautionID = ?"), {PrecautionID});
        if (!rs.Eof())
            colour = quint32(qint64(vb::Val(rs.Fields(QStringLiteral("Color")).toString())));
    });
    return colour;
}

// An index outside the list gives an empty code.
QString frmUpdateORRecord::PrecautionCode(int Index) const
{
    return Index >= 0 && Index < m_precautionIDs.size() ? m_precautionIDs.at(Index) : QString();
}

// Marks the precaution stored with the visit. Without a row or a code the group stays cleared, as
// Load_PrecautionList left it.
void frmUpdateORRecord::Load_PatientPrecaution()
{
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT PrecautionID FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        const QString code = rs.Fields(QStringLiteral("PrecautionID")).toString().trimmed();
        if (code.isEmpty())
            return;
        // The option that shows this code: the catalogue's order need not
        // follow the codes' numbers.
        const int index = m_precautionIDs.indexOf(code);
        // A code that is stored but not among the shown options is reported, so it is not silently
        // taken for "none".
        if (index < 0)
            throw DbError(QStringLiteral("Invalid precaution: %1").arg(code));
        select(m_precaution, index);
        optPrecaution_Click(index);
    });
}

bool frmUpdateORRecord::Has_ERAdmittingRequestToday(const QString& HospNum)
{
    // A failed query leaves this false, so false can mean either no request or no answer.
    bool open = false;
    Guarded([&] {
        Get_ServerDate();
        // The day is a half-open range: on the 15th it runs from the 15th at midnight up to, but
        // not including, the 16th at midnight. That counts a request at any time of the day once.
        const QDateTime today(gServerDate.date(), QTime(0, 0));
        open = !db().open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbER_Admitting_Communication WHERE HospNum = ? "
                                         "AND ISNULL(RecordStatus, '') = '' AND RequestDate >= ? AND RequestDate < ?"),
                          {HospNum, today, today.addDays(1)})
                    .Eof();
    });
    return open;
}

void frmUpdateORRecord::Show_PatientProblems()
{
    Guarded([] {
        // Checked first so that a missing user gives a message through Guarded and not a null
        // access.
        if (!gCurrentUser)
            throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
        HalvoraClasses& classes = gCurrentUser->HALVORACLASSES();
        // The patient has to be set before the problem list opens, as that call takes no patient
        // itself.
        classes.SetPatient(chartLink().hospitalNumber(), chartLink().admissionNumber(), QString(), false);
        classes.patientproblems();
    });
}

// Tells whether an unposted request exists for the visit. Like the admission check, it answers
// false when the query fails.
bool frmUpdateORRecord::Has_PendingPharmaCommunication(const QString& IdNum)
{
    bool pending = false;
    Guarded([&] {
        // A request without a status is open: only a revoked one is left out.
        pending = !db().open(QStringLiteral("SELECT 1 FROM INVENTORY..tbPharmaCommunication WHERE RevenueID IN ('PC', 'CC') "
                                            "AND isPosted IS NULL AND ISNULL(RecordStatus, '') <> 'R' AND idNum = ?"),
                             {IdNum})
                       .Eof();
    });
    return pending;
}

// Replaces the patient's death record with what the tab shows. It neither opens a transaction nor
// catches errors, so the caller has to provide both; the delete and the insert belong together.
void frmUpdateORRecord::Save_DeathRecord()
{
    int chosen = -1;
    // Stops at the first chosen type; -1 means that none is chosen and an empty type is written.
    for (int i = 0; i < m_deathType.size() && chosen < 0; ++i)
        if (optDeathType(i)->isChecked())
            chosen = i;
    const QString hospNum = HospitalNumber();
    auto moment = [](QDateEdit* date, QTimeEdit* time) {
        const QTime t = time->time();
        return QDateTime(date->date(), QTime(t.hour(), t.minute(), t.second()));
    };
    // Deleting first leaves one row per patient, whether or not a record existed.
    db().execute(QStringLiteral("DELETE FROM STATION..tbERDeathMaster WHERE HospNum = ?"), {hospNum});
    db().execute(QStringLiteral("INSERT INTO STATION..tbERDeathMaster (Hospnum, DeathType, DateTimeExpired, DateTimeReleased, "
                                "FuneralParlor, UserID) VALUES (?, ?, ?, ?, ?, ?)"),
                 {hospNum, chosen == 0 ? QStringLiteral("D") : chosen == 1 ? QStringLiteral("N")
                                                                           : QString(),
                  moment(dtpDateExpired, dtpTimeExpired), moment(dtpDateReleased, dtpTimeReleased), txtFuneral->toPlainText(),
                  gValidatedUserID});
}

// Stores the chosen precaution's code with the visit. If none is chosen, nothing is written and
// the stored code stays. Errors are thrown to the caller.
void frmUpdateORRecord::Update_PrecautionID()
{
    for (int i = 0; i < m_precaution.size(); ++i) {
        if (!optPrecaution(i)->isChecked())
            continue;
        // The code the chosen option shows, not its place in the list.
        bool numeric = false;
        const int code = PrecautionCode(i).toInt(&numeric);
        // The code is written as a number, so a code that is not numeric is refused rather than
        // stored as 0.
        if (!numeric)
            throw DbError(QStringLiteral("The precaution %1 has no number and cannot be kept with the visit.").arg(PrecautionCode(i)));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = ? WHERE IdNum = ?"), {code, VisitNumber()});
        return;
    }
}

QString frmUpdateORRecord::Get_BriefHistory(const QString& idNum)
{
    // Stays empty when there is no row, when the text is NULL or when the query fails.
    QString history;
    Guarded([&] {
        const RecordSet rs = db().open(QStringLiteral("SELECT BriefHistory FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?"), {idNum});
        if (!rs.Eof() && !rs.Fields(QStringLiteral("BriefHistory")).isNull())
            history = rs.Fields(QStringLiteral("BriefHistory")).toString();
    });
    return history;
}

// Restores the ER number and the stored class or procedures. A stored number that fits no option
// is reported through Guarded, not ignored.
void frmUpdateORRecord::Load_ERClassification()
{
    Guarded([this] {
        const bool tavo = isClient("TAVO");
        const RecordSet rs = db().open(
            QStringLiteral("SELECT ERNum, ERClassID1, ERClassID2, ERClassID3, ERClassID4, ERClassID5, ERClassification "
                           "FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
            {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        QVariant er = rs.Fields(QStringLiteral("ERNum"));
        lblERNo->setText(er.isNull() ? QString() : er.toString());
        // A conversion that fails would give 0, a valid option, so it has to raise an error
        // instead.
        auto indexOf = [](const QString& value) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok)
                throw DbError(QStringLiteral("Invalid ER classification: %1").arg(value));
            return index;
        };
        // This client stores up to five procedures in columns of their own, each the index of a
        // check box: 3 ticks "HEMO". The values are those ERClassIDs produces on save.
        if (tavo) {
            for (int i = 1; i <= 5; ++i) {
                const QString value = rs.Fields(QStringLiteral("ERClassID%1").arg(i)).toString().trimmed();
                if (value.isEmpty())
                    continue;
                QCheckBox* box = chkERClass(indexOf(value));
                if (!box)
                    throw DbError(QStringLiteral("Invalid ER procedure: %1").arg(value));
                box->setChecked(true);
            }
            // The single class is not read for this client, whose class was already chosen from
            // the status letter in Load_Visit.
            return;
        }
        const QString value = rs.Fields(QStringLiteral("ERClassification")).toString().trimmed();
        if (value.isEmpty())
            return;
        const int index = indexOf(value);
        // The accessor gives nullptr for a number outside 0 to 13, which is the range check here.
        if (!optERClass(index))
            throw DbError(QStringLiteral("Invalid ER classification: %1").arg(value));
        // Goes through the handler, so the referral frames and the discharge date follow the
        // stored class.
        selectERClass(index);
    });
}

// Fills the referral texts; it has to run after the class has been chosen, because a change of
// class may clear them.
void frmUpdateORRecord::Load_Referral()
{
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT ReasonofReferral, ReferredTo FROM PATIENT_DATA..tbERMaster "
                                                      "WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        txtReasonofReferral->setPlainText(rs.Fields(QStringLiteral("ReasonofReferral")).toString());
        txtReferredTo->setPlainText(rs.Fields(QStringLiteral("ReferredTo")).toString());
    });
}

// A failure here is logged and not shown, and the rest of the visit goes on loading.
void frmUpdateORRecord::Load_DischargeRemarks()
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT DischargeRemarks FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (!rs.Eof())
            txtRemarks->setPlainText(rs.Fields(QStringLiteral("DischargeRemarks")).toString());
    } catch (const std::exception& e) {
        LogDroppedFailure("frmUpdateORRecord::Load_DischargeRemarks", &e);
    }
}

void frmUpdateORRecord::Load_DateTimeTransferred()
{
    try {
        Get_ServerDate();
        // Set to the present moment first, so a visit without a row, or a failed read, does not
        // show the last patient's transfer.
        dtpDateTransferred->setDate(gServerDate.date());
        dtpTimeTransferred->setTime(gServerDate.time());
        const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(DateTimeTransferred, GETDATE()) AS DateTimeTransferred "
                                                      "FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (!rs.Eof()) {
            const QDateTime when = rs.Fields(QStringLiteral("DateTimeTransferred")).toDateTime();
            dtpDateTransferred->setDate(when.date());
            dtpTimeTransferred->setTime(when.time());
        }
    } catch (const std::exception& e) {
        LogDroppedFailure("frmUpdateORRecord::Load_DateTimeTransferred", &e);
    }
}

// Restores the condition by its index: a stored 1 chooses "Critical". Save writes the same index.
// A value that is no number or has no option is reported.
void frmUpdateORRecord::Load_DischargeCondition()
{
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT DischargeCondition FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        const QString value = rs.Fields(QStringLiteral("DischargeCondition")).toString().trimmed();
        if (value.isEmpty())
            return;
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || !optCondition(index))
            throw DbError(QStringLiteral("Invalid discharge condition: %1").arg(value));
        select(m_condition, index);
    });
}

// --- past consultations and exit ------------------------------------------------------

void frmUpdateORRecord::cmdPastConsultations_Click()
{
    // Makes sure that the number shown is the current one before the other window opens.
    gHospNum = lblHospitalNo->text();
    frmPastConsultaion& past = form<frmPastConsultaion>();
    past.Show(vbModal);
    past.Unload();
    // Reads the visit again after the modal window closes, which replaces entries not yet saved.
    Load_Visit();
}

// Points the global numbers back at the patient selected in the list before closing, since this
// window may have worked on another one.
void frmUpdateORRecord::cmdExit_Click()
{
    gHospNum = patientListLink().currentHospitalNumber();
    gIdNum = patientListLink().currentAdmissionNumber();
    Unload();
}

// --- the save ------------------------------------------------------------------------------

QDateTime frmUpdateORRecord::AdmissionMoment() const
{
    // Whole seconds, so that Save compares the admission and the discharge at the same precision.
    const QTime t = dtpAdmTime->time();
    return QDateTime(dtpAdmDate->date(), QTime(t.hour(), t.minute(), t.second()));
}

// Gives an invalid moment when the box holds no real date. Save tests for that before comparing or
// storing it.
QDateTime frmUpdateORRecord::DischargeMoment() const
{
    const QDate date = QDate::fromString(mskDcrDate->displayText(), kDateFormat);
    if (!date.isValid())
        return QDateTime();
    const QTime t = dtpDcrTime->time();
    return QDateTime(date, QTime(t.hour(), t.minute(), t.second()));
}

QStringList frmUpdateORRecord::ERClassIDs() const
{
    // The ticked procedures by their numbers, as the load reads them back.
    QStringList ids;
    // Takes the first five ticked procedures by number; a sixth is left out, as there are five
    // columns.
    for (int i = 0; i < m_erProc.size() && ids.size() < 5; ++i)
        if (chkERClass(i)->isChecked())
            ids << QString::number(i);
    // Padded to five entries to match the five columns: boxes 3 and 12 ticked give "3", "12" and
    // three empty strings, which Save turns into NULL.
    while (ids.size() < 5)
        ids << QString();
    return ids;
}

// Runs the save and, on success, closes the windows that belong to the visit, refreshes the
// patient list and leaves. If Save returns false, this window stays open with its entries.
void frmUpdateORRecord::cmdSave_Click()
{
    if (m_dateRefused) { // the click that took the focus from a wrong date
        m_dateRefused = false;
        return;
    }
    if (Save()) {
        MsgBox(QStringLiteral("OR record successfully updated."), vbExclamation, kNotification);
        // The chart and the charge, assessment and receivable windows may still show the visit as
        // it was before the save.
        chartLink().unload();
        for (Form* f : std::initializer_list<Form*>{&form<frmCharge>(), &form<frmCashAssessment>(), &form<frmRecievable>()})
            f->Unload();
        if (patientListLink().isLoaded()) {
            // A new search makes the list show the visit's new state before cmdExit_Click takes
            // the current numbers from it.
            patientListLink().search();
        } else {
            gHospNum.clear();
            gIdNum.clear();
        }
        cmdExit_Click();
    }
}

// Checks, re-validates and writes; true once the transaction is committed.
bool frmUpdateORRecord::Save()
{
    // Shows why the save is refused and brings up the tab with the field concerned; -1 leaves the
    // tab as it is. It returns false so that a check can end the save in one statement.
    auto refuse = [this](const QString& text, int tab) {
        MsgBox(text, vbCritical, kNotification);
        if (tab >= 0)
            tabERRecord->setCurrentIndex(tab);
        return false;
    };
    try {
        const QString visitNum = VisitNumber();
        const QString hospNum = HospitalNumber();
        // The last name is filled in by Load_Visit, so an empty one means that no patient is
        // loaded.
        if (lblPatientName(0)->text().isEmpty())
            return refuse(QStringLiteral("Can't save incomplete data. Please select patient."), -1);
        // The same condition as in dateCheckApplies; with it the discharge may stay empty.
        const bool noDateNeeded = gSettings->ERNoDcrDateForAdm() && optERClass(2)->isChecked();
        const bool emptyDate = mskDcrDate->displayText() == kEmptyDate;
        const QDateTime discharge = DischargeMoment();
        if (!noDateNeeded) {
            // A date that is no date is refused like an empty one: the
            // server would otherwise store a discharge nobody entered.
            if (emptyDate || !discharge.isValid())
                return refuse(QStringLiteral("Please provide discharge date."), 0);
            // Equal moments are refused as well: admitted at 10:00, the patient can leave at 10:01
            // at the earliest with the minutes shown. This catches a same-day discharge that the
            // check of the date alone lets through.
            if (discharge <= AdmissionMoment())
                return refuse(QStringLiteral("You can't discharge this patient earlier than the date and time of admission."), 0);
        }
        if (gSettings->RequireAdmDiagIfForAdm() && txtFindings->toPlainText().trimmed().isEmpty()) {
            // The tab is brought up before the focus is set, as a box on a hidden page cannot take
            // it.
            refuse(QStringLiteral("Please provide diagnosis/findings for the patient."), 1);
            txtFindings->setFocus();
            return false;
        }
        if (gSettings->ShowConditionDischarge()) {
            // Asked for just where the condition frame is in use; one of the three has to be
            // chosen.
            bool chosen = false;
            for (int i = 0; i < 3; ++i)
                chosen = chosen || optCondition(i)->isChecked();
            if (!chosen)
                return refuse(QStringLiteral("Please provide condition on discharge."), 0);
        }
        // Repeats the user validation until an ID is given or the user declines to go on. Nothing
        // has been written up to this point, so returning false has no effects to undo.
        for (;;) {
            frmTransaction_UserValidation& validation = form<frmTransaction_UserValidation>();
            validation.PostOrCancel = 0;
            validation.Show(vbModal);
            if (!gValidatedUserID.isEmpty())
                break;
            if (MsgBox(QStringLiteral("Transaction was not saved. ") + vbCrLf + QStringLiteral("Are you sure you want to continue?"),
                       vbYesNo + vbQuestion, QStringLiteral("Confirmation"))
                != vbYes)
                return false;
        }
        // Open requests block the discharge, unless the setting that allows a missing discharge
        // date is on.
        if (!gSettings->ERNoDcrDateForAdm()) {
            static clsRequest fallback;
            // Uses the shared request object where there is one and otherwise a local one that is
            // kept between calls.
            clsRequest& requests = gNurseRequest ? *gNurseRequest : fallback;
            RecordSet pending = requests.GetRequests(db().ConnectionString(), visitNum, QStringLiteral("2"));
            if (!pending.Eof())
                return refuse(QStringLiteral("Records indicate that this patient has pending requests. ") + vbCrLf + QStringLiteral("You can`t discharge this patient."),
                              -1);
        }
        if (gSettings->DcrOrderValidateCF4()) {
            if (!gCurrentUser || !gCF4)
                throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
            HalvoraCF4& cf4 = gCurrentUser->HALVORACLASSES().clsCF4();
            // Visit and employee have to be set before ValidateRequirements, which takes no
            // arguments. If it returns false the save ends without a message from here.
            cf4.IdNum = visitNum;
            cf4.EmployeeCode = gValidatedUserID;
            if (!gCF4->ValidateRequirements())
                return false;
        }

        // Opened after the last question to the user, so no rows stay locked while a window waits
        // for an answer.
        Transaction t;
        // The procedure takes its arguments by position: after these three come five services,
        // five doctors and five diagnoses, then the texts, the two moments and the user. An entry
        // added or moved here shifts what follows.
        QVariantList args{hospNum, visitNum, QStringLiteral("E")};
        for (int i = 0; i < 5; ++i)
            args << txtService(i)->text();
        for (int i = 0; i < 5; ++i)
            args << txtDoctor(i)->text();
        for (int i = 0; i < 5; ++i)
            args << txtICDCode(i)->text();
        // An empty date box is passed as a typed NULL and not as an invalid moment; that can
        // happen only where no date was required above.
        args << txtFindings->toPlainText() << txtMedications->toPlainText() << txtChiefComplaints->toPlainText()
             << AdmissionMoment()
             << (mskDcrDate->displayText().trimmed() == QLatin1String("/  /") ? QVariant(QMetaType(QMetaType::QDateTime))
                                                                              : QVariant(discharge))
             << QStringLiteral("8") << txtReasonofReferral->toPlainText() << txtReferredTo->toPlainText() << gValidatedUserID;
        db().call(QStringLiteral("PATIENT_DATA..sp_OR_UpdateOPDHistory"), args);

        // The column updates belong to the same save: one that fails undoes
        // the whole of it, so that no half-written result is left behind.
        const QString shown = lblAdmissionNo->text();
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DischargeRemarks = ? WHERE IdNum = ?"),
                     {txtRemarks->toPlainText(), shown});
        // For this client the ticked procedures are written to their five columns, with NULL in
        // the unused ones, so that a procedure unticked since the last save disappears.
        if (isClient("TAVO")) {
            QVariantList ids;
            for (const QString& id : ERClassIDs())
                ids << textOrNull(id);
            ids << shown;
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET ERClassID1 = ?, ERClassID2 = ?, ERClassID3 = ?, "
                                        "ERClassID4 = ?, ERClassID5 = ? WHERE IdNum = ?"),
                         ids);
        }
        const QTime transferTime = dtpTimeTransferred->time();
        // The transfer moment is kept only with class 7. For other classes NULL is written, which
        // removes an earlier one; without this, the present moment proposed by the load would be
        // stored for patients who were not transferred.
        const QVariant transferred = optERClass(7)->isChecked()
            ? QVariant(QDateTime(dtpDateTransferred->date(),
                                 QTime(transferTime.hour(), transferTime.minute(), transferTime.second())))
            : QVariant(QMetaType(QMetaType::QDateTime));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DateTimeTransferred = ? WHERE IdNum = ?"), {transferred, shown});
        // The codes come first and the visit number last, in the order of the question marks in
        // the statement.
        QVariantList chief;
        for (int i = 0; i < 3; ++i)
            chief << txtChiefID(i)->text();
        chief << visitNum;
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET ChiefComplaintID1 = ?, ChiefComplaintID2 = ?, "
                                    "ChiefComplaintID3 = ? WHERE IDNum = ?"),
                     chief);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET BriefHistory = ? WHERE IDNum = ?"),
                     {txtBriefHistory->toPlainText(), visitNum});
        if (gSettings->ShowConditionDischarge())
            for (int i = 0; i < 3; ++i)
                if (optCondition(i)->isChecked()) {
                    // Stored as the option's index, in the form Load_DischargeCondition reads
                    // back.
                    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DischargeCondition = ? WHERE IdNum = ?"),
                                 {QString::number(i), visitNum});
                    break;
                }
        // An open request to admit the patient is withdrawn with the result.
        const int revoked = db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbER_Admitting_Communication "
                                                        "WHERE HospNum = ? AND OPDIDnum = ? AND ISNULL(RecordStatus, '') = ''"),
                                         {hospNum, visitNum});
        // The profile is noted only if the delete really removed a request, so a save without one
        // leaves no entry. The server date is fetched anew for that note.
        if (revoked > 0) {
            Get_ServerDate();
            db().call(QStringLiteral("Patient_Data..sp_ER_UpdateProfile"),
                      {hospNum, visitNum, gValidatedUserID, QStringLiteral("Revoke for admission"), gServerDate});
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        // Errors from the checks and from the writes both end here. The transaction was not
        // committed in that case, and false keeps the window open for another try.
        Show_Error(e);
        return false;
    }
}
