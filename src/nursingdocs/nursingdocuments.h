#pragma once
// The perioperative nursing records and consent forms: until their own
// screens are built, each opens as a labelled stand-in that keeps what the
// caller hands over.
#include "mainwindow/standinwindow.h"

#include <QString>

// The fluid intake and output sheet of one patient.
class frmFluid : public StandInWindow {
    Q_OBJECT
public:
    frmFluid();
    // What the caller hands over before showing it.
    QString IdNum;
    QString PName;
};

// The hourly monitoring sheet of one admission.
class frmHourlyMonitor : public StandInWindow {
    Q_OBJECT
public:
    frmHourlyMonitor();
    // What the caller hands over before showing it.
    QString PName;
    QString HospNo;
    QString AdmNo;
    QString RoomNo;
    QString Physician;
};

// The labor room form of one patient.
class frmLRForm : public StandInWindow {
    Q_OBJECT
public:
    frmLRForm();
    // What the caller hands over before showing it.
    QString PName;
    QString IdNum;
    QString HospNo;
    QString Physician;
    QString Room;
};

// The nurse's pre-operative checklist of one patient.
class frmNursePreopChecklist : public StandInWindow {
    Q_OBJECT
public:
    frmNursePreopChecklist();
    // What the caller hands over before showing it.
    QString IdNum;
    QString PName;
    QString Room;
};

// The pre-anesthetic evaluation (first page) of one patient.
class frmPreAnesthetic : public StandInWindow {
    Q_OBJECT
public:
    frmPreAnesthetic();
    // What the caller hands over before showing it.
    QString PName;
    QString Room;
    QString IdNum;
    QString Sex;
    QString HospNo;
};

// The surgical safety checklist of one patient.
class frmSSC : public StandInWindow {
    Q_OBJECT
public:
    frmSSC();
    // What the caller hands over before showing it.
    QString PName;
    QString IdNum;
    QString HospNo;
};

// The patient's consent for special treatment.
class frmSpecialTreatment : public StandInWindow {
    Q_OBJECT
public:
    frmSpecialTreatment();
    // What the caller hands over before showing it.
    QString PName;
    QString IdNum;
    QString HospNo;
    QString Sex;
};

// The patient's consent for a sterilization procedure.
class frmSterilization : public StandInWindow {
    Q_OBJECT
public:
    frmSterilization();
    // What the caller hands over before showing it.
    QString PName;
    QString Address;
    QString IdNum;
    QString HospNo;
};

// The patient's consent for surgical treatment.
class frmSurgicalTreatment : public StandInWindow {
    Q_OBJECT
public:
    frmSurgicalTreatment();
    // What the caller hands over before showing it.
    QString PName;
    QString Sex;
    QString IdNum;
    QString HospNo;
};

// The patient's consent for treatment.
class frmTreatment : public StandInWindow {
    Q_OBJECT
public:
    frmTreatment();
    // What the caller hands over before showing it.
    QString PName;
    QString Sex;
    QString IdNum;
    QString HospNo;
};
