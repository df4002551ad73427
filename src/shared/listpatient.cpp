#include "shared/listpatient.h"
#include "shared/globals.h"

namespace {

// A namespace-scope object, so that the views below are bound before any
// code runs.
ListPatient s_current;

ListPatient& current() { return s_current; }

} // namespace

const ListPatient& listPatient() { return s_current; }

ListPatientNotifier& listPatientNotifier()
{
    static ListPatientNotifier n;
    return n;
}

void setListPatient(const ListPatient& patient)
{
    if (current() == patient)
        return;
    current() = patient;
    emit listPatientNotifier().changed();
}

// The views: each names its part of the one value.
const QString& gHospNum = s_current.hospNum;
const QString& gIdNum = s_current.idNum;
const QString& gPatientType = s_current.patientType;
const QString& gPatientName = s_current.name;
const QString& gPatientAddress = s_current.address;
const QString& gPatientSex = s_current.sex;
const QString& gAttendingDoctorName = s_current.attendingDoctorName;
const QString& gRoomClass = s_current.roomClass;
const QString& gRoomID = s_current.roomID;
const QString& gRoomRate = s_current.roomRate;
const QString& gAdmissionDate = s_current.admissionDate;
const QString& gDischargeDate = s_current.dischargeDate;
const QString& gAccountNum = s_current.accountNum;
const QString& gCompanyName = s_current.companyName;
const QString& gPatientPayClass = s_current.payClass;
