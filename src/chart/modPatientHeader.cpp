/*
 * Builds the patient header of a chart and fills it for an admission or an out-patient visit. The
 * constructor lays out read-only boxes, the clinical panel and the progress meter.
 * Load_PatientInfo empties the boxes, takes the admission or visit branch by the form of the
 * number, adds membership and PhilHealth, then runs the owner's hooks. What the owner needs beyond
 * the display comes back in the Learnt value. The records themselves sit in the clsPatientSearch
 * passed in, and those already read there are used again.
 */
#include "chart/modPatientHeader.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"
#include "platform/ui/guard.h"

#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"

#include "platform/ui/fit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Each logical column is a caption cell and a box cell. For col 2 and span 2 the caption goes into
// grid column 4 and the box starts at 5 and covers 2 * 2 - 1 = 3 cells, so it ends at 7, the last
// cell of logical column 3.
QLineEdit* box(QWidget* parent, QGridLayout* grid, const char* name, const char* label, int row, int col, int span = 1)
{
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    grid->addWidget(caption, row, col * 2);
    grid->addWidget(edit, row, col * 2 + 1, 1, span * 2 - 1);
    return edit;
}

QString dateText(const QDateTime& d, const char* pattern)
{
    return d.isValid() ? vb::Format(d, QString::fromLatin1(pattern)) : QString();
}

// A date and time in the workstation's default text form; "" for no date.
QString defaultText(const QDateTime& d)
{
    return d.isValid() ? vb::CStr(d) : QString();
}

QString rtrimmed(const QString& s)
{
    return vb::RTrim(s);
}

QString patientName(const PatientRecord& p)
{
    return rtrimmed(p.LastName) + QStringLiteral(", ") + rtrimmed(p.FirstName) + QLatin1Char(' ') + rtrimmed(p.MiddleName);
}

// Hooks are optional; calling an empty std::function would throw std::bad_function_call.
void run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

PatientHeader::PatientHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PatientHeader"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    outer->addLayout(g);
    txtPno = box(this, g, "txtPno", "Hospital #", 0, 0);
    txtId = box(this, g, "txtId", "ADM. #", 0, 1);
    txtPatient = box(this, g, "txtPatient", "Patient Name", 0, 2, 2);
    txtSex = box(this, g, "txtSex", "Sex", 1, 0);
    txtStatus = box(this, g, "txtStatus", "Status", 1, 1);
    txtDob = box(this, g, "txtDob", "Birthdate", 1, 2);
    txtAge = box(this, g, "txtAge", "Age", 1, 3);
    txtRoom = box(this, g, "txtRoom", "Room #", 2, 0);
    txtDateAdmitted = box(this, g, "txtDateAdmitted", "ADM. Date", 2, 1);
    txtDateDischarged = box(this, g, "txtDateDischarged", "DCR. Date", 2, 2);
    txtBloodType = box(this, g, "txtBloodType", "B.T.", 2, 3);
    // The doctors' complete names are the longest values of the header: each
    // takes two columns' room, and the diet, the admission type and the
    // PhilHealth type close up beside and below them.
    txtDoctor1 = box(this, g, "txtDoctor1", "Admitting Dr.:", 3, 0, 2);
    txtDoctor2 = box(this, g, "txtDoctor2", "Attending Dr1:", 3, 2, 2);
    txtDoctor3 = box(this, g, "txtDoctor3", "Attending Dr2:", 4, 0, 2);
    txtAdiet = box(this, g, "txtAdiet", "Diet", 4, 2);
    txtAdmType = box(this, g, "txtAdmType", "Adm. Type", 4, 3);
    txtDiagnosis = box(this, g, "txtDiagnosis", "Adm. Diagnosis", 5, 0, 2);
    // A company's full name is as long as a doctor's.
    txtPxAccount = box(this, g, "txtPxAccount", "Patient Account", 5, 2, 2);
    // Wide enough for the longest names and dates the boxes hold.
    for (QLineEdit* doctor : {txtDoctor1, txtDoctor2, txtDoctor3})
        fitToText(doctor, QString::fromLatin1(kLongestDoctorName));
    for (QLineEdit* date : {txtDateAdmitted, txtDateDischarged})
        fitToText(date, QString::fromLatin1(kLongestDateTime));
    fitToText(txtAdmType, QStringLiteral("NON-PHIC"));
    fitToText(txtAdiet, QStringLiteral("LOW SALT, LOW FAT"));
    // A company or HMO's full name, as long as the accounts carry.
    fitToText(txtPxAccount, QStringLiteral("PACIFIC SHIELD HMO CORPORATION"));
    g->setHorizontalSpacing(4);
    lblPhilhealth0 = new QLabel(QStringLiteral("PHIC TYPE "), this);
    lblPhilhealth0->setObjectName(QStringLiteral("lblPhilhealth_0"));
    lblPhilhealth1 = new QLabel(QStringLiteral(" "), this);
    lblPhilhealth1->setObjectName(QStringLiteral("lblPhilhealth_1"));
    QFont bold = lblPhilhealth1->font();
    bold.setBold(true);
    lblPhilhealth1->setFont(bold);
    g->addWidget(lblPhilhealth0, 6, 0);
    g->addWidget(lblPhilhealth1, 6, 1);

    // A child of the header but not in its layout, and hidden: the owner has to place and show it.
    // Load_PatientInfo fills its boxes either way.
    clinicalPanel = new QWidget(this);
    clinicalPanel->setObjectName(QStringLiteral("fraClinicalBoxes"));
    auto* c = new QGridLayout(clinicalPanel);
    txtADMDiagnosis = box(clinicalPanel, c, "txtADMDiagnosis", "Admitting Diagnosis:", 0, 0);
    txtChiefComplaints = box(clinicalPanel, c, "txtChiefComplaints", "Chief Complaints:", 1, 0);
    txtImpression = box(clinicalPanel, c, "txtImpression", "Impression", 2, 0);
    txtMannerOfAdmission = box(clinicalPanel, c, "txtMannerOfAdmission", "Manner of Admission", 3, 0);
    txtHt = box(clinicalPanel, c, "txtHt", "Height (cm)", 4, 0);
    txtWt = box(clinicalPanel, c, "txtWt", "Weight (kg)", 5, 0);
    clinicalPanel->hide();

    // Shown only while the Get_CanPenProc hook runs.
    pctMeter = new QWidget(this);
    pctMeter->setObjectName(QStringLiteral("pctMeter"));
    auto* m = new QVBoxLayout(pctMeter);
    lblMeter = new QLabel(QStringLiteral("Loading Patient Records"), pctMeter);
    lblMeter->setObjectName(QStringLiteral("lblMeter"));
    ProgressBarMeter = new QProgressBar(pctMeter);
    ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
    m->addWidget(lblMeter);
    m->addWidget(ProgressBarMeter);
    pctMeter->hide();
    outer->addWidget(pctMeter);
}

// txtPno and txtId are left alone, as the loading here does not fill them either. A box added to a
// branch of Load_PatientInfo belongs in this list too.
void PatientHeader::clear()
{
    // Nothing of the previous patient may stay: every box either path fills
    // starts empty.
    for (QLineEdit* b : {txtPatient, txtSex, txtStatus, txtDob, txtAge, txtDiagnosis, txtPxAccount, txtRoom, txtDateAdmitted,
                         txtDateDischarged, txtDoctor1, txtDoctor2, txtDoctor3, txtBloodType, txtAdiet, txtAdmType,
                         txtADMDiagnosis, txtChiefComplaints, txtImpression, txtMannerOfAdmission, txtHt, txtWt})
        b->clear();
}

// The caller gets the Learnt value even when the number is not found: the patient boxes then stay
// empty, but the membership, the PhilHealth label and the later hooks still run. An error thrown
// by a query in this method reaches the caller and can leave the header partly filled. A visit
// sets neither roomRate nor address.
PatientHeader::Learnt PatientHeader::Load_PatientInfo(const QString& hospNum, const QString& idNum, clsPatientSearch& ps,
                                                      const QString& visitAccount)
{
    Learnt learnt;
    QString philhealth;
    lblPhilhealth1->setText(QStringLiteral(" "));
    clear();

    // Read upper-cased: a visit number typed with a small "b" still loads
    // the visit.
    const bool registration = isVisitNumber(idNum, Qt::CaseInsensitive);

    if (!registration) {
        // The lookup gets a copy; later queries keep the number as passed in.
        QString id = idNum;
        // The admission was read just now: no second read.
        if (ps.ValidateAdmission(id)) {
            AdmissionRecord& a = ps.Admission();
            const PatientRecord& p = a.Patient;
            txtPatient->setText(patientName(p));
            txtSex->setText(p.Sex);
            txtStatus->setText(p.CivilStatus.Description);
            txtDob->setText(defaultText(p.BirthDate));
            txtDiagnosis->setText(a.History.AdmittingDiagnosis);
            // Same text twice: the header box and the clinical panel's.
            txtADMDiagnosis->setText(a.History.AdmittingDiagnosis);
            txtChiefComplaints->setText(a.History.ChiefComplaint);
            txtImpression->setText(a.History.AdmittingImpression);
            txtHt->setText(a.History.Height);
            txtWt->setText(a.History.Weight);

            // Stands only if the master record below cannot be read; otherwise its account number
            // replaces this one.
            learnt.accountNum = a.Account.AccountNumber;
            txtPxAccount->setText(Get_PatientCompany(idNum));
            txtAge->setText(a.Age);
            txtRoom->setText(a.Room.RoomID);
            learnt.roomClass = a.Room.RoomClassID;
            learnt.roomRate = vb::CStr(a.Room.RoomRate);
            txtDateAdmitted->setText(dateText(a.AdmissionDate, "mm/dd/yyyy hh:mm:ss AM/PM"));
            txtDateDischarged->setText(dateText(a.DischargeDate, "mm/dd/yyyy hh:mm:ss AM/PM"));
            txtMannerOfAdmission->setText(a.HowAdmitted.Description);
            learnt.attendingDoctor = a.AttendingDoctor1.Code;
            txtDoctor2->setText(a.AttendingDoctor1.CompleteName);
            txtDoctor3->setText(a.AttendingDoctor2.CompleteName);
            txtDoctor1->setText(a.AdmittingDoctor.CompleteName);

            // The admission's patient came with it: read again only when
            // the chart names another hospital number.
            PatientRecord& master = ps.PatientMaster();
            if (master.holds(hospNum) || master.LoadPatient(hospNum)) {
                const PatientRecord& m = master;
                learnt.address = m.Address.CompleteAddress;
                learnt.accountNum = m.Account.AccountNumber;
                txtBloodType->setText(m.BloodType);
            }

            RecordSet diet = db().open(QStringLiteral("SELECT tbCoDiet.Diet, tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2"
                                                      " LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID"
                                                      " WHERE tbpatient2.Idnum = ?"),
                                       {idNum});
            // Empty too when the DietID has no catalogue entry: the outer join still returns the
            // row, with no Diet.
            txtAdiet->setText(diet.Eof() ? QString() : diet.Fields(QStringLiteral("Diet")).toString());
            // Reached only for an admission that was found; a visit does not run it.
            run(hooks.enableOrdering);
        }
    } else {
        OutPatientVisit& v = ps.PatientClass().clsOutPatient();
        QString id = idNum, hosp = hospNum;
        // Read just now, with its patient: no second read.
        if (v.OpenOutPatient(id, hosp)) {
            learnt.roomClass = QStringLiteral("A");
            // The client switch is tested first, so the rate lookup runs only for clients that use
            // it. Other visits keep the "A" set above.
            if (clientProfile().outpatientRateH && Check_OPDRateTypeH(idNum))
                learnt.roomClass = QStringLiteral("H");

            // Only the boxes in this block need the patient record; the history, height, weight
            // and dates below are filled without it.
            if (v.Patient.holds(hospNum) || v.Patient.LoadPatient(hospNum)) {
                const PatientRecord& p = v.Patient;
                txtPatient->setText(patientName(p));
                txtSex->setText(p.Sex);
                txtStatus->setText(p.CivilStatus.Description);
                txtDob->setText(defaultText(p.BirthDate));
                txtAge->setText(p.Age);
                txtRoom->setText(QStringLiteral("ER/OPD"));
                learnt.accountNum = p.Account.AccountNumber;
                txtPxAccount->setText(visitAccount);
                // A visit answers with Doctor1, shown in txtDoctor1, where an admission answers
                // with AttendingDoctor1, shown in txtDoctor2.
                learnt.attendingDoctor = v.Doctor1.Code;
                txtDoctor2->setText(v.Doctor2.CompleteName);
                txtDoctor3->setText(v.Doctor3.CompleteName);
                txtDoctor1->setText(v.Doctor1.CompleteName);
            }
            const VisitHistory& h = v.OPDHistory;
            txtChiefComplaints->setText(h.ChiefComplaint);
            txtMannerOfAdmission->setText(h.HowAdmitted.Description);
            // Read on its own from the out-patient history; the weight comes with the visit's
            // record.
            txtHt->setText(Get_OutPatientHeight(idNum));
            txtWt->setText(h.Weight);
            // Visits show the day only, admissions the time as well.
            txtDateAdmitted->setText(dateText(v.AdmissionDate, "mm/dd/yyyy"));
            txtDateDischarged->setText(dateText(v.DischargeDate, "mm/dd/yyyy"));
        }
    }

    if (gSettings->GetComplaintsFromDRMod()) {
        QString complaints = txtChiefComplaints->text();
        // The break goes in only after an earlier complaint: "FEVER" and "COUGH" become
        // "FEVER\r\nCOUGH", while an empty box just takes the consultation's text.
        if (!complaints.trimmed().isEmpty())
            complaints += QStringLiteral("\r\n");
        txtChiefComplaints->setText(complaints + Get_ConsultationComplaint(idNum.trimmed()));
    }

    // Asked for admissions and visits alike. Without a row the admission type box is blank and the
    // membership counts as none in the first branch below.
    RecordSet membership = db().call(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"), {idNum.trimmed()});
    if (!membership.Eof()) {
        learnt.membership = membership.Fields(QStringLiteral("Membership")).toString();
        learnt.admType = membership.Fields(QStringLiteral("ADMType")).toString();
        philhealth = learnt.membership;
    }
    txtAdmType->setText(learnt.admType);

    // Two sources for the label. Admissions, and visits when the setting asks for it, show the
    // membership itself, a blank one as NON-PHIC.
    if (!registration || gSettings->OutInPHICSameChecking()) {
        lblPhilhealth1->setText(QLatin1Char(' ') + (philhealth.trimmed().isEmpty() ? QStringLiteral("NON-PHIC") : philhealth.trimmed()));
    } else {
        // Other visits show only yes or no from the master row: a null flag is read as "0" and
        // gives NON-PHIC, and "1" gives WITH-PHIC.
        RecordSet m2 = db().open(QStringLiteral("SELECT ISNULL(Philhealth, '0') AS Philhealth FROM PATIENT_DATA..tbMaster2 WHERE HospNum = ?"),
                                 {hospNum.trimmed()});
        if (!m2.Eof())
            philhealth = m2.Fields(QStringLiteral("Philhealth")).toString();
        lblPhilhealth1->setText(philhealth.trimmed() == QLatin1String("0") ? QStringLiteral(" NON-PHIC") : QStringLiteral(" WITH-PHIC"));
    }

    pctMeter->show();
    lblMeter->setText(QStringLiteral("Loading Patient Records"));
    try {
        run(hooks.Get_CanPenProc);
    } catch (...) {
        // Hidden before the error goes on to the caller, or the meter would stay on the header.
        // The hooks below are then skipped.
        pctMeter->hide();
        throw;
    }
    pctMeter->hide();

    // The owner's hook takes the place of the default call; only one of them runs.
    if (hooks.Get_PatientPackageInfo)
        hooks.Get_PatientPackageInfo();
    else
        Get_PatientPackageInfo(idNum);
    // Run in this order, after the boxes are filled; an exception from one keeps the later ones
    // from running.
    run(hooks.Load_ORRooms);
    run(hooks.Clear_ScheduleEntry);
    run(hooks.Enable_RequestLists);
    run(hooks.enableTabs);
    return learnt;
}

QString PatientHeader::Get_OutPatientHeight(const QString& IdNum)
{
    QString height;
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT Height FROM Patient_Data..tbOutpatientHistory WHERE IdNum = ? LIMIT 1"), {IdNum});
        if (!rs.Eof())
            height = rs.Fields(QStringLiteral("Height")).toString();
    } catch (...) {
        // A failed read is logged and answered as an empty height, so it does not stop the rest of
        // the patient from loading.
        LogDroppedFailure("reading the out-patient height");
    }
    return height;
}
