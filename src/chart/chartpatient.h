#pragma once
// What a chart page reads of the patient its chart shows, and the little it
// asks of the chart after a save. The chart (frmFinal) answers from its own
// header; a page is handed it when built and never looks elsewhere for its
// patient, so whatever other window is open, or whichever patient the
// patient list picked meanwhile, a page saves and prints for its chart's
// patient.
#include <QString>

class ChartPatient {
public:
    // The keys: admission or visit number (visits end in "B") and hospital
    // number, as the header shows them.
    virtual QString AdmissionNumber() const = 0;
    virtual QString HospitalNumber() const = 0;
    // The header's particulars.
    virtual QString PatientName() const = 0;
    virtual QString DateAdmitted() const = 0;
    virtual QString Room() const = 0;
    virtual QString Sex() const = 0;
    virtual QString Age() const = 0;
    virtual QString AdmittingDiagnosis() const = 0;
    virtual QString ChiefComplaints() const = 0;
    // The profile's Edit opens the header's admitting diagnosis and chief
    // complaint for typing (or keeps them shut); its Save shuts them.
    virtual void SetHistoryEditable(bool editable) = 0;
    // After a save the chart's header is read again.
    virtual void ReloadHeader() = 0;
    // The header's loading meter, 0 to 100.
    virtual void ShowProgress(int percent) = 0;

protected:
    ~ChartPatient() = default;
};
