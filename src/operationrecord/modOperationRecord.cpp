/*
 * Fills an operation record's header from an admission or an outpatient visit, chosen by the form
 * of the visit number, and supplies smaller steps such as validating the signer, grading units,
 * picking staff and listing rooms. Results go into the boxes passed in or come back as return
 * values, while the chosen staff code stays in the global gStaffCode. A header that cannot be read
 * or a signature given up comes back empty, so callers have to test for it.
 */
#include "operationrecord/modOperationRecord.h"
#include "components/keypreview.h"

#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/form.h"
#include "shared/frmStaff.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Only trailing blanks go; a leading one is kept.
QString rtrim(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString fullName(const PatientRecord& p)
{
    return rtrim(p.LastName) + QStringLiteral(", ") + rtrim(p.FirstName) + QStringLiteral(" ") + rtrim(p.MiddleName);
}

QString dateText(const QDateTime& d, const QString& format)
{
    return d.isValid() ? d.toString(format) : QString();
}

} // namespace

QString OR_PatientType(const QString& idNum) { return isVisitNumber(idNum) ? QStringLiteral("O") : QStringLiteral("I"); }

// The two number boxes are filled before any look-up, so they keep the new numbers even when
// nothing is found, while the other boxes then keep their earlier text. Only the status box may be
// null.
PatientRecord Load_ORPatientHeader(const ORHeaderBoxes& b, const QString& hospNum, const QString& idNum)
{
    b.id->setText(idNum);
    b.pno->setText(hospNum);
    // The record's own patient, read into a search of its own: the shared
    // search holds the patient list's pick.
    clsPatientSearch own;
    const QString dateOnly = QStringLiteral("MM/dd/yyyy");
    const QString full = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
    if (!isVisitNumber(idNum)) {
        QString id = idNum;
        if (!own.ValidateAdmission(id))
            return PatientRecord();
        const AdmissionRecord& a = own.Admission();
        b.patient->setText(fullName(a.Patient));
        b.sex->setText(a.Patient.Sex);
        if (b.status)
            b.status->setText(a.Patient.CivilStatus.Description);
        b.dob->setText(dateText(a.Patient.BirthDate, dateOnly));
        b.diagnosis->setText(a.History.AdmittingDiagnosis);
        b.age->setText(a.Age);
        b.room->setText(a.Room.RoomID);
        b.admitted->setText(dateText(a.AdmissionDate, full));
        b.discharged->setText(dateText(a.DischargeDate, full));
        b.doctor2->setText(a.AttendingDoctor1.CompleteName);
        b.doctor3->setText(a.AttendingDoctor2.CompleteName);
        b.doctor1->setText(a.AdmittingDoctor.CompleteName);
        return a.Patient;
    }
    OutPatientVisit& v = own.PatientClass().clsOutPatient();
    QString id = idNum;
    QString hosp = hospNum;
    if (!v.OpenOutPatient(id, hosp))
        return PatientRecord();
    // The visit was read with its patient just now.
    PatientRecord patient;
    // A visit that already holds this patient skips the second read. If loading fails too, the
    // name and doctor boxes stay as they were and the returned record is empty.
    if (v.Patient.holds(hospNum) || v.Patient.LoadPatient(hospNum)) {
        patient = v.Patient;
        b.patient->setText(fullName(v.Patient));
        b.sex->setText(v.Patient.Sex);
        if (b.status)
            b.status->setText(v.Patient.CivilStatus.Description);
        b.dob->setText(dateText(v.Patient.BirthDate, dateOnly));
        b.age->setText(v.Patient.Age);
        b.room->setText(QStringLiteral("OPD"));
        b.doctor2->setText(v.Doctor2.CompleteName);
        b.doctor3->setText(v.Doctor3.CompleteName);
        b.doctor1->setText(v.Doctor1.CompleteName);
    }
    // These dates belong to the visit, so they are shown even when its patient could not be
    // loaded.
    b.admitted->setText(dateText(v.AdmissionDate, dateOnly));
    b.discharged->setText(dateText(v.DischargeDate, dateOnly));
    return patient;
}

QDate OR_AdmissionDate(const QLineEdit* admitted)
{
    // Ten characters are exactly the date part, so both header formats parse: "01/02/2000 08:30:00
    // AM" is cut to "01/02/2000". An empty box gives an invalid QDate.
    return QDate::fromString(admitted->text().left(10), QStringLiteral("MM/dd/yyyy"));
}

QString OR_RevalidateForSave()
{
    QString signer;
    // Answering Yes asks for the signer again; any other answer returns an empty string, meaning
    // nobody signed.
    for (;;) {
        signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            return signer;
        if (MsgBox(QStringLiteral("Entered operating procedure details  will not be saved! ") + vbCrLf + QStringLiteral("Are you sure you want to save this operating procedure details?"),
                   vbYesNo + vbInformation, QStringLiteral("Notification"))
            != vbYes)
            return QString();
    }
}

bool OR_TypeBackquote(QObject* watched, const QKeyEvent* key)
{
    if (!Is_SwallowedKey(key))
        return false;
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && !e->isReadOnly())
        e->insert(QStringLiteral("`"));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(watched); p && !p->isReadOnly())
        p->insertPlainText(QStringLiteral("`"));
    // The key counts as handled even when nothing was inserted, as in a read-only box.
    return true;
}

QString OR_CategoryOfUnit(const QString& unit)
{
    bool ok = false;
    const double units = unit.trimmed().toDouble(&ok);
    // Without this test, blank or non-numeric text would convert to 0 and be graded Minor. For
    // whole units, 30 is still Minor, 31 to 80 are Medium and 81 is Major.
    if (!ok)
        return QString();
    if (units <= 30)
        return QStringLiteral("Minor");
    if (units >= 31 && units <= 80)
        return QStringLiteral("Medium");
    if (units >= 81)
        return QStringLiteral("Major");
    return QString();
}

bool OR_PickStaff(const QString& searchKey)
{
    frmStaff& picker = form<frmStaff>();
    picker.SearchKey = searchKey;
    picker.SetHeading(gHospitalName);
    // The modal call returns only once the picker is closed, so the key and heading must be set
    // before it and gStaffCode read after it.
    picker.Show(vbModal);
    picker.Unload();
    return !gStaffCode.isEmpty();
}

void Load_ORRoomList(QComboBox* cboORRoom)
{
    try {
        // A room with a null status counts as active.
        RecordSet rs = db().open(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE COALESCE(Status, 'Y') = 'Y' "
                                                "ORDER BY SortOrder, RoomID"));
        // Clearing waits until the query has succeeded, so a failed one leaves the previous list
        // in place.
        cboORRoom->clear();
        for (; !rs.Eof(); rs.MoveNext())
            cboORRoom->addItem(rs.Fields(QStringLiteral("RoomName")).toString());
        // Qt selects the first item added to an empty combo box; this undoes it, so no room is
        // chosen by default.
        cboORRoom->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
