#pragma once
// The patient-search component: looks up patients, in-patient admissions and
// out-patient/ER visits and keeps the last one found. The program holds one
// instance in gPatientSearch, whose current patient is the patient list's
// pick: only the patient list points it. A window with a patient of its own
// (the chart, the order cart, the receivable, ...) reads that patient into
// an instance of its own, which reads on db() until it is handed another
// connection:
//
//     clsPatientSearch own;
//     if (own.ValidateAdmission(id)) ... own.Admission() ...
//
//     QString id = "240301";
//     if (gPatientSearch->ValidateAdmission(id)) {
//         const AdmissionRecord& a = gPatientSearch->Admission();
//         a.Room.RoomClassID; a.AttendingDoctor1.CompleteName; a.History.AdmittingDiagnosis; ...
//     }
//
// Each look-up reads its record in one query. A look-up that finds nothing
// answers false and leaves the records as they were. Dates that are not set
// are invalid QDateTimes (the zero date). Database errors throw DbError to
// the caller's handler.
#include <QDateTime>
#include <QString>
#include <QVariant>

class Connection;
class RecordSet;

// A coded value with its text (civil status, religion, manner of admission, ...).
struct CodeDescription {
    QString Code;
    QString Description;
};

struct DoctorInfo {
    QString Code; // the doctor code recorded on the admission or visit
    QString CompleteName; // "LASTNAME, FIRSTNAME MIDDLENAME"; "" for a code not in the doctor master
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Specialization;
};

struct AccountInfo {
    QString AccountNumber; // who pays; the hospital number itself for a self-paying patient
    QString Company; // the paying company's name; "" when none
};

struct StationInfo {
    QString Code;
    QString Description;
};

struct RoomInfo {
    QString RoomID;
    QString RoomClassID;
    double RoomRate = 0;
    QString Description;
    StationInfo Station;
    CodeDescription Accomodation; // the room class and its name
    // The room's text is the patient's room.
    QString Text() const { return RoomID; }
    operator QString() const { return RoomID; }
};

struct AddressInfo {
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString ZipCode;
    QString CompleteAddress; // the non-empty parts joined by ", "
};

struct SpouseInfo {
    QString SpouseName;
};
struct FatherInfo {
    QString FatherName;
};
struct MotherInfo {
    QString MotherName;
};

// A patient (PATIENT_DATA..tbMaster).
class PatientRecord {
public:
    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex; // "M" or "F"
    QDateTime BirthDate; // invalid when not recorded
    QString Age; // whole years today; "" without a birth date
    CodeDescription CivilStatus;
    CodeDescription Nationality;
    CodeDescription Religion;
    AddressInfo Address;
    AccountInfo Account;
    QString BirthPlace;
    QString BloodType;
    QString Occupation;
    QString TelNum;
    SpouseInfo Spouse;
    FatherInfo Father;
    MotherInfo Mother;

    // Reads the patient with this hospital number; false (and nothing
    // changed) when there is none.
    bool LoadPatient(const QString& hospNum);
    // The record holds the patient with this hospital number already (read
    // with an admission or a visit just now): LoadPatient need not read it.
    bool holds(const QString& hospNum) const
    {
        return isLoaded() && HospitalNumber.trimmed().compare(hospNum.trimmed(), Qt::CaseInsensitive) == 0;
    }
    // Reads the current patient again.
    void Refresh();
    bool isLoaded() const { return !HospitalNumber.isEmpty(); }
    // "LASTNAME, FIRSTNAME MIDDLENAME"
    QString CompleteName() const;

    void setConnection(Connection* c) { m_c = c; }

private:
    friend class PatientSearchReader;
    Connection* m_c = nullptr;
};

// The clinical history of an admission (PATIENT_DATA..tbPatientHistory).
struct AdmissionHistory {
    QString AdmittingDiagnosis;
    QString ChiefComplaint;
    QString AdmittingImpression;
    QString FinalDiagnosis;
    QString Procedures; // the operations of the stay, as the ward wrote them
    QString BriefHistory;
    QString Precautions;
    QString Height;
    QString Weight;
};

// Which departments may charge the account; false (or not recorded) puts
// the account on cash basis for that department.
struct DepartmentFlags {
    bool OkeyLab = false, OkeyXray = false, OkeyUltra = false, OkeyPH = false, OkeyCS = false, OkeyCT = false,
         OkeyPT = false, OkeyHS = false, OkeyRTS = false, OkeyNU = false, OkeyAU = false;
};

// An in-patient admission (PATIENT_DATA..tbPatient).
class AdmissionRecord {
public:
    QString IDNumber;
    QString HospitalNumber;
    QString Age; // whole years at admission; "" without a birth date
    QDateTime AdmissionDate;
    QDateTime DischargeDate; // invalid when not discharged
    QDateTime BillingDate; // invalid when not billed
    QString AdmType;
    CodeDescription HowAdmitted;
    AccountInfo Account;
    RoomInfo Room;
    DoctorInfo AttendingDoctor1;
    DoctorInfo AttendingDoctor2;
    DoctorInfo AdmittingDoctor;
    AdmissionHistory History;
    PatientRecord Patient;
    DepartmentFlags Okey;

    // Reads the current admission again (others may have changed it).
    void Refresh();
    bool isLoaded() const { return !IDNumber.isEmpty(); }
    // Discharges the admission: the discharge moment, result and
    // disposition codes, who did it, from which room and under which
    // doctor. False when there is no such admission still in the hospital.
    bool DischargePatient(const QString& idNum, QString& dischargeDate, QString& result, QString& disposition,
                          const QString& userID, const QString& room, QVariant& doctor);

private:
    friend class clsPatientSearch;
    friend class PatientSearchReader;
    Connection* m_c = nullptr;
};

// The clinical history of a visit (PATIENT_DATA..tbOutpatientHistory).
struct VisitHistory {
    QString ChiefComplaint;
    CodeDescription HowAdmitted;
    CodeDescription Diagnosis1;
    QString BriefHistory;
    QString Precautions;
    QString Height;
    QString Weight;
};

// An out-patient or ER visit (PATIENT_DATA..tbOutPatient; numbers end in "B").
class OutPatientVisit {
public:
    QString IDNumber;
    QString HospitalNumber;
    QDateTime AdmissionDate;
    QDateTime DischargeDate; // invalid when not set
    QDateTime BillingDate; // invalid when not set
    QString PatientType;
    QString ERNum; // "" for an out-patient visit
    AccountInfo Account;
    DoctorInfo Doctor1;
    DoctorInfo Doctor2;
    DoctorInfo Doctor3;
    VisitHistory OPDHistory;
    PatientRecord Patient;

    // Finds the visit idNum (trimmed). A non-empty hospNum must be the visit's
    // patient; an empty one receives the visit's hospital number. False when
    // there is no such visit (nothing changes).
    bool OpenOutPatient(QString& idNum, QString& hospNum);
    // Reads the current visit again.
    void Refresh();
    bool isLoaded() const { return !IDNumber.isEmpty(); }

    void setConnection(Connection* c) { m_c = c; }

private:
    friend class PatientSearchReader;
    Connection* m_c = nullptr;
};

class PatientClassInfo {
public:
    OutPatientVisit& clsOutPatient() { return m_outPatient; }
    const OutPatientVisit& clsOutPatient() const { return m_outPatient; }

private:
    OutPatientVisit m_outPatient;
};

class clsPatientSearch {
public:
    clsPatientSearch();

    // Hands the component the connection; true when it is open. An empty
    // mtsServerName receives the connection's server name.
    bool InitConnection(Connection& c, QString& mtsServerName);

    // The patient with this hospital number (trimmed) becomes current.
    bool ValidatePatient(QString hospNum);
    // A hospital number, or a name as "last name", "first name", "middle
    // name" (each a beginning, any may be empty). One patient found becomes
    // current at once; several (or three empty parts) are offered in the
    // patient picker; false when none is found or the user cancels.
    bool ValidatePatient(QString& part1, QString& part2, QString& part3);
    // The in-patient admission (trimmed number) becomes current, and its
    // patient the current patient.
    bool ValidateAdmission(QString& idNum);

    AdmissionRecord& Admission() { return m_admission; }
    const AdmissionRecord& Admission() const { return m_admission; }
    // The room (trimmed, any case) becomes Room(); false when the hospital
    // has no such room (Room() stays as it was).
    bool ValidateRoom(const QString& roomID);
    RoomInfo& Room() { return m_room; }
    PatientRecord& PatientMaster() { return m_patient; }
    const PatientRecord& PatientMaster() const { return m_patient; }
    PatientClassInfo& PatientClass() { return m_class; }
    const PatientClassInfo& PatientClass() const { return m_class; }

    Connection& connection() const;

private:
    Connection* m_c = nullptr;
    AdmissionRecord m_admission;
    RoomInfo m_room;
    PatientRecord m_patient;
    PatientClassInfo m_class;
};
