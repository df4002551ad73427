#pragma once
// "Update Operation Room Record ( Result Entry )": the result of one
// emergency-room or out-patient visit of the current patient (gHospNum,
// gIdNum): discharge date and time, disposition and classification,
// referral, doctors, services, ICD-10 diagnoses, findings, medications,
// remarks, chief complaints and brief history; the patient's death record
// and the visit's infection-control precaution. The save writes it in one
// transaction and withdraws an open admitting request of the visit.
#include "platform/ui/form.h"

#include <QDateTime>

class QKeyEvent;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;

class frmUpdateORRecord : public Form {
    Q_OBJECT
public:
    // Header band.
    Ctl<QLabel> lblHospitalNo{this};
    Ctl<QLabel> lblAdmissionNo{this};
    Ctl<QLabel> lblERNo{this};
    Ctl<QGroupBox> fraSex{this};
    Ctl<QPushButton> cmdSave{this};
    Ctl<QPushButton> cmdExit{this};
    Ctl<QPushButton> cmdPastConsultations{this};
    Ctl<QTabWidget> tabERRecord{this};
    // "Admitting/Discharge Info".
    Ctl<QDateEdit> dtpAdmDate{this};
    Ctl<QTimeEdit> dtpAdmTime{this};
    Ctl<QLabel> lblDcrDate{this};
    Ctl<QLineEdit> mskDcrDate{this};
    Ctl<QLabel> lblDcrTime{this};
    Ctl<QTimeEdit> dtpDcrTime{this};
    Ctl<QGroupBox> fraPatientType{this};
    Ctl<QGroupBox> fraERClassification{this};
    Ctl<QGroupBox> fraERClass{this};
    Ctl<QGroupBox> fraCondition{this};
    Ctl<QGroupBox> fraReason{this};
    Ctl<QGroupBox> fraReferredTo{this};
    Ctl<QPlainTextEdit> txtReasonofReferral{this};
    Ctl<QPlainTextEdit> txtReferredTo{this};
    Ctl<QPushButton> cmdSearchReferral{this};
    Ctl<QDateEdit> dtpDateTransferred{this};
    Ctl<QTimeEdit> dtpTimeTransferred{this};
    // "Other Information".
    Ctl<QPlainTextEdit> txtFindings{this};
    Ctl<QPlainTextEdit> txtMedications{this};
    Ctl<QLineEdit> txtDietID{this};
    Ctl<QPushButton> cmdSearchDiet{this};
    Ctl<QLineEdit> txtDietName{this};
    Ctl<QLineEdit> txtDietRemarks{this};
    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<QPlainTextEdit> txtChiefComplaints{this};
    Ctl<QPlainTextEdit> txtBriefHistory{this};
    // "Death Info" and "Infection Control".
    Ctl<QDateEdit> dtpDateExpired{this};
    Ctl<QTimeEdit> dtpTimeExpired{this};
    Ctl<QDateEdit> dtpDateReleased{this};
    Ctl<QTimeEdit> dtpTimeReleased{this};
    Ctl<QPlainTextEdit> txtFuneral{this};

    QLabel* lblPatientName(int Index) const; // 0 last, 1 first, 2 middle name
    QLabel* lblBirthDate(int Index) const; // 0 birth date, 1 age
    QRadioButton* optSex(int Index) const; // 0 "Male", 1 "Female"
    QRadioButton* optType(int Index) const; // 0 "Old", 1 "New"
    QRadioButton* optPatient(int Index) const; // 0..5, the disposition
    QRadioButton* optERClass(int Index) const; // 0..13, the ER classification
    QCheckBox* chkERClass(int Index) const; // 0..12, the ER procedures
    QRadioButton* optCondition(int Index) const; // 0 "Stable", 1 "Critical", 2 "Expired"
    QRadioButton* optDeathType(int Index) const; // 0 "Dead on Arrival (DOA)", 1 "Natural Death"
    QRadioButton* optPrecaution(int Index) const; // 0..9
    QLineEdit* txtDoctor(int Index) const; // 0..4 codes, 5..9 names
    QPushButton* cmdSearch(int Index) const;
    QLineEdit* txtService(int Index) const; // 0..4 codes, 5..9 descriptions
    QPushButton* cmdService(int Index) const;
    QLineEdit* txtICDCode(int Index) const; // 0..4 codes, 5..9 descriptions
    QPushButton* cmdICD(int Index) const;
    QLineEdit* txtChiefID(int Index) const; // 0..2
    QPushButton* cmdChiefIDSearch(int Index) const;
    QLabel* lblChiefID(int Index) const;

    // What other code reads of the window.
    QString VisitNumber() const;
    QString HospitalNumber() const;
    // The discharge date box as it shows ("  /  /    " when empty).
    QString DischargeDateText() const;

    // Set by the referral hospital search, so that the activation after its
    // dialog keeps what was picked.
    bool SkipActivateReload = false;

    // Fills the window from the stored visit of gHospNum and gIdNum.
    void Load_Visit();

    // The death record of a patient: the stored one, else today's date and
    // time in every picker and no funeral parlour.
    void Load_DeathRecord(const QString& HospNum);
    // The active precautions of the catalogue, at most ten, on the
    // "Infection Control" options in code order.
    void Load_PrecautionList();
    // The colour a precaution shows (red in the low byte); the system
    // button face (kButtonFace) for a code the catalogue lacks.
    static constexpr quint32 kButtonFace = 0x8000000F;
    quint32 Get_PrecautionColor(const QString& PrecautionID);
    // Chooses the precaution stored on the visit of gHospNum and gIdNum.
    void Load_PatientPrecaution();
    // The precaution code an "Infection Control" option stands for; "" for
    // a hidden option.
    QString PrecautionCode(int Index) const;
    // Write what the two hidden tabs hold: the patient's death record, and
    // the precaution chosen for the visit. Save runs neither; a caller runs
    // them inside its own transaction, and a failure reaches it.
    void Save_DeathRecord(const QString& signer);
    void Update_PrecautionID();
    // The hidden tabs of tabERRecord.
    static constexpr int kDeathTab = 2;
    static constexpr int kInfectionTab = 3;
    // Whether the patient has an open admitting request made today.
    bool Has_ERAdmittingRequestToday(const QString& HospNum);
    // Whether the visit has pharmacy or central-supply requests not yet
    // posted and not revoked.
    bool Has_PendingPharmaCommunication(const QString& IdNum);
    // Shows the problem list of the chart's patient.
    void Show_PatientProblems();

    void cmdSave_Click();
    void cmdExit_Click();
    void cmdPastConsultations_Click();
    void cmdSearchDiet_Click();
    void cmdSearchReferral_Click();
    void optPatient_Click(int Index);
    void optERClass_Click(int Index);
    void optPrecaution_Click(int Index);
    // Enter looks the code up; the "..." buttons do the same.
    void txtDoctor_KeyPress(int Index, int KeyAscii);
    bool txtReferredTo_KeyPress(QKeyEvent* key);
    bool txtDietID_KeyPress(QKeyEvent* key);
    void txtService_KeyPress(int Index, int KeyAscii);
    void txtICDCode_KeyPress(int Index, int KeyAscii);
    void txtChiefID_KeyPress(int Index, int KeyAscii);
    // The discharge-date check; false (after "Invalid discharge date.") when
    // the box holds no date, a date before the admission or after today.
    bool mskDcrDate_Validate();

protected:
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Setup();
    void Initialize();
    // Checks an option of a group as a click does: the others of the group
    // are cleared, and the handler runs when it was not chosen before.
    void selectPatient(int Index);
    void selectERClass(int Index);
    void select(const QList<QPointer<QRadioButton>>& group, int Index);
    bool dateCheckApplies() const;
    void mskDcrDate_Change();
    void moveFocusOn(QWidget* from);
    void Load_ERClassification();
    void Load_Referral();
    void Load_DischargeRemarks();
    void Load_DateTimeTransferred();
    void Load_DischargeCondition();
    QString Get_BriefHistory(const QString& idNum);
    bool Save();
    QDateTime AdmissionMoment() const;
    QDateTime DischargeMoment() const; // invalid for an empty or wrong date
    QStringList ERClassIDs() const;
    // The condition on discharge chosen, -1 for none.
    int chosenCondition() const;

    bool m_loadingForAdmission = false;
    bool m_activated = false;
    bool m_dateRefused = false;
    QDateTime m_dischargeDateTime;
    QStringList m_precautionIDs; // the code of each "Infection Control" option
    QList<QPointer<QLabel>> m_patientName, m_birth, m_chiefLabel;
    QList<QPointer<QRadioButton>> m_sex, m_type, m_patient, m_erClass, m_condition, m_deathType, m_precaution;
    QList<QPointer<QCheckBox>> m_erProc;
    QList<QPointer<QLineEdit>> m_doctor, m_service, m_icd, m_chief;
    QList<QPointer<QPushButton>> m_doctorButton, m_serviceButton, m_icdButton, m_chiefButton;
};
