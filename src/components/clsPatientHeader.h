#pragma once
// The patient header by admission (or visit) number, as the return and
// posted-list windows show it.
#include "components/registry.h"

class clsPatientHeader : public ConnectedComponent {
    Q_OBJECT
public:
    // Reads the admission (a number ending in "B": the visit); false, with
    // every value emptied, when there is none.
    bool LoadInfo(const QString& IdNum);

    QString AdmissionNumber, HospitalNumber, PatientName, Doctor, RoomNumber, Station, StationID, Age, Sex;
    // The room's description ("" for a visit).
    QString Room;
};
