#pragma once
// The list's current patient: the row one of the two patient lists made
// current, read whole from that patient and admission (or visit). The lists
// set it, always whole, through setListPatient. The patient globals of globals.h are read-only views of it,
// so no reader can see the numbers of one patient beside the name, room or
// account of another.
#include <QObject>
#include <QString>

struct ListPatient {
    QString hospNum;
    QString idNum; // admission or visit number
    QString patientType; // "I" or "O"
    QString name; // "LAST, FIRST MIDDLE"
    QString address;
    QString sex;
    QString attendingDoctorName;
    QString roomClass;
    QString roomID; // "OPD" for a visit
    QString roomRate;
    QString admissionDate;
    QString dischargeDate;
    QString accountNum;
    QString companyName; // "PERSONAL" when the patient's own account pays
    QString payClass;

    bool isEmpty() const { return hospNum.trimmed().isEmpty() && idNum.trimmed().isEmpty(); }
    bool operator==(const ListPatient&) const = default;
};

// Signals each change of the list's patient, for the windows that follow it.
class ListPatientNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

const ListPatient& listPatient();
// Replaces the list's patient whole; an empty value means none.
void setListPatient(const ListPatient& patient);
ListPatientNotifier& listPatientNotifier();
