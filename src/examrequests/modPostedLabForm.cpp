#include "examrequests/modPostedLabForm.h"

#include "components/clsPatientSearch.h"
#include "examrequests/modExamChart.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "shared/modLookups.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString field(const RecordSet& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toString();
}

QString formDate(const Field& f)
{
    return f.isNull() ? QString() : f.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

// What the form takes of the patient's admission or visit.
struct FormPatient {
    QString account; // the patient's own account number
    QString doctor; // the attending doctor's code
    QString accommodation; // the room's class name; "" for a visit
};

// Read for the chart's own admission or visit by its number, into a search
// of its own: the shared search holds the patient list's pick.
FormPatient formPatient(const QString& idNum, const QString& hospNum = QString())
{
    FormPatient p;
    clsPatientSearch own;
    QString id = idNum.trimmed(), hosp = hospNum.trimmed();
    if (isVisitNumber(id)) {
        OutPatientVisit& v = own.PatientClass().clsOutPatient();
        if (v.OpenOutPatient(id, hosp))
            p = {v.Patient.Account.AccountNumber.trimmed(), v.Doctor1.Code, QString()};
    } else if (own.ValidateAdmission(id)) {
        const AdmissionRecord& a = own.Admission();
        p = {own.PatientMaster().Account.AccountNumber.trimmed(), a.AttendingDoctor1.Code, a.Room.Accomodation.Description};
    }
    return p;
}

} // namespace

bool Rebuild_PostedLabForm(const QString& IdNum, const QString& ChargeSlip, const QString& UserKey, PostedLabForm& form)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                             {IdNum, gStationID.toString(), ChargeSlip.trimmed(), QStringLiteral("1")});
    if (rs.Eof())
        return false;
    // One priority for the whole form, read once from the first examination
    // and spelled alike in the rows and on the form.
    form.priority = field(rs, "Type").trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
    Set_TransplantDialysisStatus(field(rs, "TRANSPLANT"), field(rs, "DIALYSIS"));
    const FormPatient patient = formPatient(IdNum);
    const QString account = patient.account, doctor = patient.doctor;
    // The rows are replaced as a whole: a failure part way leaves the user's
    // previous form as it was.
    Transaction t(db());
    db().call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {UserKey});
    for (; !rs.Eof(); rs.MoveNext()) {
        form.section = field(rs, "Section");
        db().call(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                  {QStringLiteral("NS"), field(rs, "Code"), field(rs, "Specimen"), UserKey, form.section, field(rs, "NURSE"), form.priority,
                   account, field(rs, "RequestNum"), doctor, formDate(rs.Fields(QStringLiteral("CHARGE DATE"))), UserKey});
    }
    t.commit();
    return true;
}

QVariantList PostedLabForm_Values(const QString& ChargeSlip, const PostedLabForm& form, const QString& UserKey)
{
    const examchart::Header h = examchart::header();
    const QString accommodation = formPatient(h.txtId, h.txtPno).accommodation;
    return {gHospitalAddress, gHospitalPhone, h.txtPno, h.txtId, h.txtPatient, h.txtAge, h.txtSex, h.txtRoom, accommodation,
            ChargeSlip.trimmed(), QString(), form.priority, gTransplantStatus, gDialysisStatus, h.txtDoctor2,
            QStringLiteral("In-Patient"), UserKey, form.section};
}

LabListControls Build_LabListWindow(QWidget* window, const QString& title, QObject* context, std::function<void(int)> onOption)
{
    LabListControls controls;
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    controls.list = new FlexGrid(window);
    controls.list->setObjectName(QStringLiteral("mshflexLabList"));
    controls.list->setMinimumSize(900, 300);
    layout->addWidget(controls.list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    static const char* const names[2] = {"cmdOption_0", "cmdOption_1"};
    static const char* const captions[2] = {"&Reprint", "&Close"};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = new QPushButton(window);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setText(QString::fromLatin1(captions[i]));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, context, [onOption, i] { onOption(i); });
        controls.option[i] = button;
    }
    layout->addLayout(buttons);
    return controls;
}
