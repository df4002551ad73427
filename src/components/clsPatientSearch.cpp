/*
 * Loads patients, admissions and out-patient visits into record objects and lets the user find a
 * patient by number or by parts of the name. The component and the records' own load and refresh
 * methods go through PatientSearchReader, which runs one wide joined query per record and copies
 * its columns into the fields. Loads that can fail fill a fresh record first and replace the
 * current one only on success. The connection pointer is handed on from record to record, and
 * InitConnection sets it for those the component holds.
 */
#include "components/clsPatientSearch.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/db/likepattern.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Records and component alike fall back to the program's shared connection until one has been set.
Connection& conn(Connection* c) { return c ? *c : db(); }

QString str(const RecordSet& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).toString().trimmed(); }

// Whole years completed at the given date, or "" when either date is invalid. Born 10 May 1990,
// the result at 9 May 2020 is 29 and a day later 30. A birth on 29 February counts from 1 March in
// ordinary years, and a birth date after the given date gives 0 instead of a negative age.
QString yearsBetween(const QDateTime& birth, const QDate& at)
{
    if (!birth.isValid() || !at.isValid())
        return QString();
    const QDate b = birth.date();
    int years = at.year() - b.year();
    if (at.month() < b.month() || (at.month() == b.month() && at.day() < b.day()))
        --years;
    return QString::number(qMax(0, years));
}

// Blank parts are dropped together with their separator, so "A", "", "C" joined by ", " gives "A,
// C".
QString joinNonEmpty(const QStringList& parts, const QString& sep)
{
    QStringList out;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out.join(sep);
}

// The columns of a patient, prefixed with alias_ so they sit beside the
// admission's or visit's own columns in one row.
QString patientColumns(const QString& m, const QString& company)
{
    // readPatient asks for these names with M_ in front, so a column it reads must be listed here,
    // and a query that feeds it must include this whole list.
    static const char* const cols[] = {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate",
                                       "BirthPlace", "CivilStatus", "Nationality", "Religion", "Occupation",
                                       "BloodType", "HouseStreet", "Barangay", "Town", "Province", "ZipCode",
                                       "TelNum", "FatherName", "MotherName", "SpouseName", "AccountNum"};
    QStringList out;
    for (const char* c : cols)
        out << QStringLiteral("%1.%2 AS M_%2").arg(m, QString::fromLatin1(c));
    // The company name comes from the joined company table, hence its own alias; the other columns
    // belong to the patient's row.
    out << QStringLiteral("%1.Company AS M_Company").arg(company);
    return out.join(QStringLiteral(", "));
}

// The prefix keeps several doctors apart in one row: "Dr1" yields Dr1Last, Dr1First and so on. The
// Found column repeats the joined row's own DoctorID, which is null when the LEFT JOIN met no
// doctor.
QString doctorColumns(const QString& alias, const QString& prefix)
{
    return QStringLiteral("%1.LastName AS %2Last, %1.FirstName AS %2First, %1.MiddleName AS %2Middle, "
                          "%1.Specialization AS %2Spec, %1.DoctorID AS %2Found")
        .arg(alias, prefix);
}

// The code comes from the stay's row and not from the doctor table, so it is kept even when no
// doctor is listed under it.
DoctorInfo readDoctor(const RecordSet& rs, const QString& code, const QString& prefix)
{
    DoctorInfo d;
    d.Code = code.trimmed();
    d.LastName = rs.Fields(prefix + QStringLiteral("Last")).toString().trimmed();
    d.FirstName = rs.Fields(prefix + QStringLiteral("First")).toString().trimmed();
    d.MiddleName = rs.Fields(prefix + QStringLiteral("Middle")).toString().trimmed();
    d.Specialization = rs.Fields(prefix + QStringLiteral("Spec")).toString().trimmed();
    // Only a doctor who is on file gets a CompleteName; an unlisted code leaves it empty. With no
    // first or middle name it is the last name alone, without a comma.
    if (!rs.Fields(prefix + QStringLiteral("Found")).isNull()) {
        const QString given = joinNonEmpty({d.FirstName, d.MiddleName}, QStringLiteral(" "));
        d.CompleteName = given.isEmpty() ? d.LastName : d.LastName + QStringLiteral(", ") + given;
    }
    return d;
}

} // namespace

// Fills the records from one row; private to this file.
class PatientSearchReader {
public:
    // Works on any row that holds the patientColumns aliases, whether the query started from the
    // patient, an admission or a visit.
    static void readPatient(const RecordSet& rs, PatientRecord& p)
    {
        p.HospitalNumber = str(rs, "M_HospNum");
        p.LastName = str(rs, "M_LastName");
        p.FirstName = str(rs, "M_FirstName");
        p.MiddleName = str(rs, "M_MiddleName");
        p.Sex = str(rs, "M_Sex").toUpper();
        p.BirthDate = rs.Fields(QStringLiteral("M_BirthDate")).toDateTime();
        // Uses the BirthDate set on the line before, so the two must stay in this order.
        p.Age = yearsBetween(p.BirthDate, Clock::today());
        // The patient's row has one column for each of these, so both parts of the pair receive
        // the same text.
        p.CivilStatus = {str(rs, "M_CivilStatus"), str(rs, "M_CivilStatus")};
        p.Nationality = {str(rs, "M_Nationality"), str(rs, "M_Nationality")};
        p.Religion = {str(rs, "M_Religion"), str(rs, "M_Religion")};
        p.Address.HouseStreet = str(rs, "M_HouseStreet");
        p.Address.Barangay = str(rs, "M_Barangay");
        p.Address.Town = str(rs, "M_Town");
        p.Address.Province = str(rs, "M_Province");
        p.Address.ZipCode = str(rs, "M_ZipCode");
        // The zip code stays out of the joined address; blank parts leave no stray commas.
        p.Address.CompleteAddress = joinNonEmpty({p.Address.HouseStreet, p.Address.Barangay, p.Address.Town, p.Address.Province},
                                                 QStringLiteral(", "));
        p.Account.AccountNumber = str(rs, "M_AccountNum");
        p.Account.Company = str(rs, "M_Company");
        p.BirthPlace = str(rs, "M_BirthPlace");
        p.BloodType = str(rs, "M_BloodType");
        p.Occupation = str(rs, "M_Occupation");
        p.TelNum = str(rs, "M_TelNum");
        p.Spouse.SpouseName = str(rs, "M_SpouseName");
        p.Father.FatherName = str(rs, "M_FatherName");
        p.Mother.MotherName = str(rs, "M_MotherName");
    }

    // False means that no patient has the number, and the output record is then untouched. The
    // LEFT JOIN keeps a patient whose account has no company.
    static bool loadPatient(Connection& c, const QString& hospNum, PatientRecord& out)
    {
        RecordSet rs = c.open(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbMaster M "
                                             "LEFT JOIN BUILD_FILE..tbCoCompany MC ON MC.AccountNum = M.AccountNum "
                                             "WHERE M.HospNum = ?")
                                  .arg(patientColumns(QStringLiteral("M"), QStringLiteral("MC"))),
                              {hospNum.trimmed()});
        if (rs.Eof())
            return false;
        readPatient(rs, out);
        return true;
    }

    // What an admission and an out-patient visit read alike.
    template <class Stay>
    static void readStay(const RecordSet& rs, Stay& s)
    {
        // The template relies on both stay types naming these fields alike and on both queries
        // returning these column names.
        s.IDNumber = str(rs, "IdNum");
        s.HospitalNumber = str(rs, "HospNum");
        s.AdmissionDate = rs.Fields(QStringLiteral("AdmDate")).toDateTime();
        s.DischargeDate = rs.Fields(QStringLiteral("DcrDate")).toDateTime();
        s.BillingDate = rs.Fields(QStringLiteral("BillingDate")).toDateTime();
    }

    // The patient of the stay, read only when the patient is on file.
    template <class Stay>
    static void readStayPatient(const RecordSet& rs, Stay& s)
    {
        // Starts from an empty patient, so nothing of an earlier one remains, and hands on the
        // stay's connection so that the patient's own Refresh reads from the same place.
        s.Patient = PatientRecord();
        s.Patient.m_c = s.m_c;
        // A null here means that the LEFT JOIN found no master row; the stay still loads, with an
        // empty patient.
        if (!rs.Fields(QStringLiteral("M_HospNum")).isNull())
            readPatient(rs, s.Patient);
    }

    // Reads the admission with its room, doctors, history and department flags in one query.
    // Everything beside tbPatient is a LEFT JOIN, so an admission without a room, history or
    // doctor still loads. The record is filled in place, which is why callers pass a fresh one.
    static bool loadAdmission(Connection& c, const QString& idNum, AdmissionRecord& a)
    {
        // The placeholders %1 to %4 take only column lists built in the code; the admission number
        // is bound as a parameter.
        RecordSet rs = c.open(
            QStringLiteral(
                "SELECT P.IdNum, P.HospNum, P.AdmDate, P.DcrDate, P.BillingDate, P.RoomID, P.AdmType, P.HowAdmitted, "
                "P.AccountNum, P.AttendingDr1, P.AttendingDr2, P.AdmittingDr, C.Company, "
                "R.Description AS RoomDescription, R.RoomClassID, R.RoomRate, R.StationID, S.Station AS StationName, "
                "H.ADMDiagnosis, H.ChiefComplaint, H.AdmittingImpression, H.FinalDiagnosis, H.Procedures, H.BriefHistory, "
                "H.Precautions, H.Height, H.Weight, RC.RoomClass AS Accomodation, "
                "X.OkeyLab, X.OkeyXray, X.OkeyUltra, X.OkeyPH, X.OkeyCS, X.OkeyCT, X.OkeyPT, X.OkeyHS, X.OkeyRTS, "
                "X.OkeyNU, X.OkeyAU, %1, %2, %3, %4 "
                "FROM PATIENT_DATA..tbPatient P "
                "LEFT JOIN PATIENT_DATA..tbPatient2 X ON X.IDNum = P.IdNum "
                "LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                "LEFT JOIN BUILD_FILE..tbCoCompany MC ON MC.AccountNum = M.AccountNum "
                "LEFT JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = P.AccountNum "
                "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                "LEFT JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID "
                "LEFT JOIN BUILD_FILE..tbCoRoomClass RC ON RC.RoomClassID = R.RoomClassID "
                "LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IdNum "
                "LEFT JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = P.AttendingDr1 "
                "LEFT JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = P.AttendingDr2 "
                "LEFT JOIN BUILD_FILE..tbCoDoctor DA ON DA.DoctorID = P.AdmittingDr "
                "WHERE P.IdNum = ?")
                .arg(patientColumns(QStringLiteral("M"), QStringLiteral("MC")), doctorColumns(QStringLiteral("D1"), QStringLiteral("Dr1")),
                     doctorColumns(QStringLiteral("D2"), QStringLiteral("Dr2")), doctorColumns(QStringLiteral("DA"), QStringLiteral("DrA"))),
            {idNum.trimmed()});
        if (rs.Eof())
            return false;
        readStay(rs, a);
        a.AdmType = str(rs, "AdmType");
        a.HowAdmitted = {str(rs, "HowAdmitted"), str(rs, "HowAdmitted")};
        a.Account = {str(rs, "AccountNum"), str(rs, "Company")};
        a.Room = RoomInfo();
        a.Room.RoomID = str(rs, "RoomID");
        a.Room.RoomClassID = str(rs, "RoomClassID").toUpper();
        a.Room.RoomRate = rs.Fields(QStringLiteral("RoomRate")).toDouble();
        a.Room.Description = str(rs, "RoomDescription");
        a.Room.Station = {str(rs, "StationID"), str(rs, "StationName")};
        a.Room.Accomodation = {str(rs, "RoomClassID"), str(rs, "Accomodation")};
        a.Okey = DepartmentFlags();
        // Pairs each column with the member it sets. A further department needs an entry here and
        // its column in the query above.
        const std::pair<const char*, bool DepartmentFlags::*> flags[] = {
            {"OkeyLab", &DepartmentFlags::OkeyLab}, {"OkeyXray", &DepartmentFlags::OkeyXray}, {"OkeyUltra", &DepartmentFlags::OkeyUltra}, {"OkeyPH", &DepartmentFlags::OkeyPH}, {"OkeyCS", &DepartmentFlags::OkeyCS}, {"OkeyCT", &DepartmentFlags::OkeyCT}, {"OkeyPT", &DepartmentFlags::OkeyPT}, {"OkeyHS", &DepartmentFlags::OkeyHS}, {"OkeyRTS", &DepartmentFlags::OkeyRTS}, {"OkeyNU", &DepartmentFlags::OkeyNU}, {"OkeyAU", &DepartmentFlags::OkeyAU}};
        for (const auto& [column, member] : flags)
            a.Okey.*member = rs.Fields(QString::fromLatin1(column)).toInt() != 0;
        a.AttendingDoctor1 = readDoctor(rs, str(rs, "AttendingDr1"), QStringLiteral("Dr1"));
        a.AttendingDoctor2 = readDoctor(rs, str(rs, "AttendingDr2"), QStringLiteral("Dr2"));
        a.AdmittingDoctor = readDoctor(rs, str(rs, "AdmittingDr"), QStringLiteral("DrA"));
        a.History.AdmittingDiagnosis = str(rs, "ADMDiagnosis");
        a.History.ChiefComplaint = str(rs, "ChiefComplaint");
        a.History.AdmittingImpression = str(rs, "AdmittingImpression");
        a.History.FinalDiagnosis = str(rs, "FinalDiagnosis");
        a.History.Procedures = str(rs, "Procedures");
        a.History.BriefHistory = str(rs, "BriefHistory");
        a.History.Precautions = str(rs, "Precautions");
        a.History.Height = str(rs, "Height");
        a.History.Weight = str(rs, "Weight");
        // Must come before the age below, which is worked out from the patient's birth date.
        readStayPatient(rs, a);
        // The age the nurse sees is the patient's age now (on a birthday the
        // new one), or at discharge for a closed admission.
        a.Age = yearsBetween(a.Patient.BirthDate, a.DischargeDate.isValid() ? a.DischargeDate.date() : Clock::today());
        return true;
    }

    // The counterpart of loadAdmission for visits, with the same LEFT JOIN rule: only the
    // tbOutPatient row has to exist. The hospital number is an optional second condition.
    static bool loadVisit(Connection& c, const QString& idNum, const QString& hospNum, OutPatientVisit& v)
    {
        QString sql = QStringLiteral(
                          "SELECT O.IdNum, O.HospNum, O.AdmDate, O.DcrDate, O.BillingDate, O.PatientType, O.ERNum, "
                          "O.AccountNum, O.DoctorID1, O.DoctorID2, O.DoctorID3, C.Company, "
                          "H.ChiefComplaints, H.HowAdmitted, H.Diagnosis1, H.BriefHistory, H.Precautions, H.Height, H.Weight, "
                          "%1, %2, %3, %4 "
                          "FROM PATIENT_DATA..tbOutPatient O "
                          "LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum "
                          "LEFT JOIN BUILD_FILE..tbCoCompany MC ON MC.AccountNum = M.AccountNum "
                          "LEFT JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = O.AccountNum "
                          "LEFT JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = O.IdNum "
                          "LEFT JOIN BUILD_FILE..tbCoDoctor D1 ON D1.DoctorID = O.DoctorID1 "
                          "LEFT JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = O.DoctorID2 "
                          "LEFT JOIN BUILD_FILE..tbCoDoctor D3 ON D3.DoctorID = O.DoctorID3 "
                          "WHERE O.IdNum = ?")
                          .arg(patientColumns(QStringLiteral("M"), QStringLiteral("MC")),
                               doctorColumns(QStringLiteral("D1"), QStringLiteral("Dr1")),
                               doctorColumns(QStringLiteral("D2"), QStringLiteral("Dr2")),
                               doctorColumns(QStringLiteral("D3"), QStringLiteral("Dr3")));
        QVariantList params{idNum.trimmed()};
        // With a hospital number given, a visit that belongs to another patient counts as not
        // found. The value is appended after the visit number, in the order of the question marks.
        if (!hospNum.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND O.HospNum = ?");
            params << hospNum.trimmed();
        }
        RecordSet rs = c.open(sql, params);
        if (rs.Eof())
            return false;
        readStay(rs, v);
        v.PatientType = str(rs, "PatientType");
        v.ERNum = str(rs, "ERNum");
        v.Account = {str(rs, "AccountNum"), str(rs, "Company")};
        v.Doctor1 = readDoctor(rs, str(rs, "DoctorID1"), QStringLiteral("Dr1"));
        v.Doctor2 = readDoctor(rs, str(rs, "DoctorID2"), QStringLiteral("Dr2"));
        v.Doctor3 = readDoctor(rs, str(rs, "DoctorID3"), QStringLiteral("Dr3"));
        v.OPDHistory.ChiefComplaint = str(rs, "ChiefComplaints");
        v.OPDHistory.HowAdmitted = {str(rs, "HowAdmitted"), str(rs, "HowAdmitted")};
        // The history holds only the diagnosis text, so the code part stays empty.
        v.OPDHistory.Diagnosis1 = {QString(), str(rs, "Diagnosis1")};
        v.OPDHistory.BriefHistory = str(rs, "BriefHistory");
        v.OPDHistory.Precautions = str(rs, "Precautions");
        v.OPDHistory.Height = str(rs, "Height");
        v.OPDHistory.Weight = str(rs, "Weight");
        readStayPatient(rs, v);
        return true;
    }
};

// --- records -----------------------------------------------------------------

bool PatientRecord::LoadPatient(const QString& hospNum)
{
    // Read into a local record, so a failed load leaves this one as it was. Refresh passes this
    // record's own HospitalNumber by reference, and the local also keeps that text intact while it
    // is being used.
    PatientRecord found;
    // Copied first, because the record found takes the place of this one and must go on using the
    // same connection.
    found.m_c = m_c;
    if (hospNum.trimmed().isEmpty() || !PatientSearchReader::loadPatient(conn(m_c), hospNum, found))
        return false;
    *this = found;
    return true;
}

void PatientRecord::Refresh()
{
    // An empty record has no number to read again. The result is ignored: if the patient is gone,
    // the old values stay.
    if (isLoaded())
        LoadPatient(HospitalNumber);
}

QString PatientRecord::CompleteName() const
{
    // Gives "LAST, FIRST MIDDLE", or the last name alone when both given names are blank, in the
    // same form as readDoctor.
    const QString given = joinNonEmpty({FirstName, MiddleName}, QStringLiteral(" "));
    return given.isEmpty() ? LastName : LastName + QStringLiteral(", ") + given;
}

void AdmissionRecord::Refresh()
{
    if (!isLoaded())
        return;
    // If the admission can no longer be read, the values already held stay in place.
    AdmissionRecord fresh;
    fresh.m_c = m_c;
    if (PatientSearchReader::loadAdmission(conn(m_c), IDNumber, fresh))
        *this = fresh;
}

// Loads the visit into this record, or returns false and leaves both it and the arguments
// unchanged. A blank hospital number means that the visit number alone decides; one that is given
// must match the visit's patient.
bool OutPatientVisit::OpenOutPatient(QString& idNum, QString& hospNum)
{
    if (idNum.trimmed().isEmpty())
        return false;
    OutPatientVisit found;
    found.m_c = m_c;
    if (!PatientSearchReader::loadVisit(conn(m_c), idNum, hospNum, found))
        return false;
    *this = found;
    // Hands the caller the patient's number when it was not known beforehand; a number that was
    // given is left as typed.
    if (hospNum.trimmed().isEmpty())
        hospNum = HospitalNumber;
    return true;
}

void OutPatientVisit::Refresh()
{
    if (!isLoaded())
        return;
    OutPatientVisit fresh;
    fresh.m_c = m_c;
    // The blank hospital number makes this a search by visit number alone.
    if (PatientSearchReader::loadVisit(conn(m_c), IDNumber, QString(), fresh))
        *this = fresh;
}

// --- the component ---------------------------------------------------------------

clsPatientSearch::clsPatientSearch() = default;

Connection& clsPatientSearch::connection() const { return conn(m_c); }

// Hands the connection to every record the component holds, including the patients nested in the
// admission and the visit, since each record reads through its own pointer. The pointers are set
// even when the connection is closed and the answer is false.
bool clsPatientSearch::InitConnection(Connection& c, QString& mtsServerName)
{
    m_c = &c;
    m_admission.m_c = &c;
    m_admission.Patient.setConnection(&c);
    m_patient.setConnection(&c);
    m_class.clsOutPatient().setConnection(&c);
    m_class.clsOutPatient().Patient.setConnection(&c);
    if (!c.isOpen())
        return false;
    // Only a blank name is filled in from the connection; a name the caller supplied is kept.
    if (mtsServerName.trimmed().isEmpty())
        mtsServerName = c.serverName();
    return true;
}

// Replaces the current patient only when the number is on file; otherwise the previous patient
// stays.
bool clsPatientSearch::ValidatePatient(QString hospNum)
{
    return m_patient.LoadPatient(hospNum.trimmed());
}

bool clsPatientSearch::ValidateAdmission(QString& idNum)
{
    if (idNum.trimmed().isEmpty())
        return false;
    // Loaded apart from m_admission, so a number that is not found leaves the current admission
    // and patient alone.
    AdmissionRecord found;
    found.m_c = m_c;
    if (!PatientSearchReader::loadAdmission(connection(), idNum, found))
        return false;
    m_admission = found;
    // The current patient follows the admission, but only when the admission's patient has a
    // master row.
    if (m_admission.Patient.isLoaded())
        m_patient = m_admission.Patient;
    return true;
}

namespace {

// The patient picker: the patients found, one per row; OK or a double click
// takes the row's hospital number.
QString pickPatient(const RecordSet& rs)
{
    // Reads the rows by position, so the order of the SELECT in the three-part ValidatePatient
    // matters: 0 is the hospital number, 1 to 3 the name, 4 the sex, 5 the birth date, 6 and 7
    // town and province. That caller makes sure there is at least one row.
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmPatientPicker"));
    dlg.setWindowTitle(QStringLiteral("Select Patient"));
    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("mshflexPatients"));
    grid->setFormatString(QStringLiteral("<Hospital #|<Patient Name|^Sex|^Birth Date|<Address"));
    grid->setColWidth(0, 1300);
    grid->setColWidth(1, 4000);
    grid->setColWidth(2, 600);
    grid->setColWidth(3, 1400);
    grid->setColWidth(4, 4500);
    grid->beginFill();
    for (int r = 0; r < rs.RecordCount(); ++r) {
        // The raw cell is wrapped in a Field to use its date conversion; an invalid date shows as
        // an empty cell.
        const QDateTime birth = Field(QString(), rs.value(r, 5)).toDateTime();
        QStringList cells{rs.value(r, 0).toString(),
                          joinNonEmpty({rs.value(r, 1).toString(), joinNonEmpty({rs.value(r, 2).toString(), rs.value(r, 3).toString()}, QStringLiteral(" "))},
                                       QStringLiteral(", ")),
                          rs.value(r, 4).toString(), birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : QString(),
                          joinNonEmpty({rs.value(r, 6).toString(), rs.value(r, 7).toString()}, QStringLiteral(", "))};
        // Tabs separate the cells in AddItem, so a tab inside a value would push the rest of the
        // row into the wrong columns.
        for (QString& c : cells)
            c.replace(QLatin1Char('\t'), QLatin1Char(' '));
        grid->AddItem(cells.join(QLatin1Char('\t')));
    }
    grid->endFill();
    // Selects the first patient below the heading, so OK can be pressed at once.
    grid->setRow(1);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), &dlg);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), &dlg);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    dlg.resize(820, 420);
    QString picked;
    // A heading or a row without a hospital number is not accepted, and the dialog stays open. The
    // lambda writes to locals by reference, which outlive it because ShowModal returns before they
    // go.
    auto take = [&] {
        const int row = grid->Row();
        if (!grid->isDataRow(row) || grid->TextMatrix(row, 0).isEmpty())
            return;
        picked = grid->TextMatrix(row, 0);
        dlg.accept();
    };
    QObject::connect(cmdOK, &QPushButton::clicked, &dlg, take);
    QObject::connect(grid, &FlexGrid::DblClick, &dlg, take);
    QObject::connect(cmdCancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    return picked;
}

} // namespace

// Finds a patient from up to three typed parts and makes it the current one. A first part that
// stands alone is tried as a hospital number; if that fails, it is searched as the beginning of a
// last name. The parts themselves are not changed.
bool clsPatientSearch::ValidatePatient(QString& part1, QString& part2, QString& part3)
{
    const QString a = part1.trimmed(), b = part2.trimmed(), c = part3.trimmed();
    if (!a.isEmpty() && b.isEmpty() && c.isEmpty() && ValidatePatient(a))
        return true;
    // The condition that is always true lets each part be added with AND, whichever of them are
    // present.
    QString sql = QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Town, Province "
                                 "FROM PATIENT_DATA..tbMaster WHERE 1 = 1");
    QVariantList params;
    // This array and the next run in step: the part at each index is searched in the column at
    // that index.
    const QString cols[] = {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName")};
    const QString parts[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty())
            continue;
        // Only the fixed column name goes into the SQL; the typed text is bound. Parts "SAN", "",
        // "M" give conditions on LastName and MiddleName with two values in that order.
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(cols[i]);
        params << likeBeginsWith(parts[i]);
    }
    // A broad search offers the first 500 patients in name order; HospNum settles the order of
    // equal names.
    sql += QStringLiteral(" ORDER BY LastName, FirstName, MiddleName, HospNum LIMIT 500");
    RecordSet rs = connection().open(sql, params);
    if (rs.RecordCount() == 0)
        return false;
    // One match is taken without asking only when something was typed. With all parts blank the
    // picker opens even if the table holds a single patient.
    const bool searched = !params.isEmpty();
    const QString hospNum = (searched && rs.RecordCount() == 1) ? rs.value(0, 0).toString() : pickPatient(rs);
    // The list has only a few columns, so the chosen patient is read again in full by number. A
    // cancelled picker gives "", which returns false and keeps the current patient.
    return !hospNum.isEmpty() && ValidatePatient(hospNum);
}
