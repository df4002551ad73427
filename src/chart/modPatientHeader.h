#pragma once
// The chart's patient header: who the chart's patient is (name, sex, status,
// birth date, age, diagnosis, account, room, dates, doctors, blood type,
// diet, admission type, PhilHealth), the clinical boxes of the profile page,
// and Load_PatientInfo, which fills them for the patient whose keys it is
// handed (the chart's own key: admission or visit number and hospital
// number) and answers what else it read of that patient. The boxes txtId and
// txtPno only show that key; what stands in them is never read back. The
// patient list's current-patient globals are the list's alone: the header
// neither writes nor reads them, since the chart may show another patient
// than the one picked in the list.
//
// The header is a widget of its own so the chart can place it and tests can
// drive it alone; the chart hands it the ordering side's steps (request
// status, operating rooms, schedule entry, request lists) through Hooks.
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class clsPatientSearch;
class QProgressBar;

class PatientHeader : public QWidget {
    Q_OBJECT
public:
    explicit PatientHeader(QWidget* parent = nullptr);

    QLineEdit* txtPno = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtPatient = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtDob = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtDiagnosis = nullptr;
    QLineEdit* txtPxAccount = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtDateAdmitted = nullptr;
    QLineEdit* txtDateDischarged = nullptr;
    QLineEdit* txtDoctor1 = nullptr;
    QLineEdit* txtDoctor2 = nullptr;
    QLineEdit* txtDoctor3 = nullptr;
    QLineEdit* txtBloodType = nullptr;
    QLineEdit* txtAdiet = nullptr;
    QLineEdit* txtAdmType = nullptr;
    QLabel* lblPhilhealth0 = nullptr; // "PHIC TYPE "
    QLabel* lblPhilhealth1 = nullptr; // the PhilHealth label, always after one blank

    // The clinical boxes of the profile page (the chart places this panel on
    // its profile tab).
    QWidget* clinicalPanel = nullptr;
    QLineEdit* txtADMDiagnosis = nullptr;
    QLineEdit* txtChiefComplaints = nullptr;
    QLineEdit* txtImpression = nullptr;
    QLineEdit* txtMannerOfAdmission = nullptr;
    QLineEdit* txtHt = nullptr;
    QLineEdit* txtWt = nullptr;

    // The loading meter "Loading Patient Records".
    QWidget* pctMeter = nullptr;
    QLabel* lblMeter = nullptr;
    QProgressBar* ProgressBarMeter = nullptr;

    // The chart's steps the load hands over to; a hook left empty does nothing.
    struct Hooks {
        std::function<void()> enableOrdering; // examination lists, cart, send and delete, pharmacy/supply
        std::function<void()> Get_CanPenProc; // request-status grids
        std::function<void()> Get_PatientPackageInfo;
        std::function<void()> Load_ORRooms;
        std::function<void()> Clear_ScheduleEntry;
        std::function<void()> Enable_RequestLists;
        std::function<void()> enableTabs; // the chart's main tab control
    };
    Hooks hooks;

    // What the load reads of its patient beyond the boxes; all empty until
    // the admission or visit is found.
    struct Learnt {
        QString roomClass; // the room's class; "A" (or "H" where the visit takes rate H) for a visit
        QString roomRate; // the room's rate; "" for a visit
        QString accountNum; // the patient's account
        QString address; // the patient's complete address
        QString attendingDoctor; // the code of the (first) attending doctor
        QString membership, admType; // PhilHealth membership and admission type
    };

    // Fills the header for the admission or visit `idNum` of the patient
    // `hospNum`, reading the patient into `search` (the chart's own patient
    // search), and answers what it learnt of the patient. A visit's
    // account shows `visitAccount`, what the chart learnt of its own patient
    // when it opened. Database failures reach the caller.
    Learnt Load_PatientInfo(const QString& hospNum, const QString& idNum, clsPatientSearch& search,
                            const QString& visitAccount);
    // The visit's height from its history; "" when there is none. Never fails.
    static QString Get_OutPatientHeight(const QString& IdNum);

private:
    void clear();
};
