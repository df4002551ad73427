#pragma once
// "PHARMACY TRANSCRIPTION NOTES": medicine orders transcribed for the
// chart's patient, saved as note lines under one new "AS" number; and
// "Transcription Status", where the patient's note lines are listed and a
// pending one revoked.
#include "pharmacy/entrygrid.h"

class QGroupBox;
class QLineEdit;

class frmTranscription : public RequestEntryForm {
    Q_OBJECT
public:
    frmTranscription();

    Ctl<QLineEdit> txtPatient{this}, txtDoctor1{this}, txtDoctor2{this}, txtId{this}, txtPno{this}, txtDateAdmitted{this},
        txtAccount{this}, txtAssessment{this}, txtDiagnosis{this}, txtRoom{this}, txtStatus{this}, txtSex{this}, txtAge{this};
    Ctl<QPushButton> cmdListTranscription{this};

    void cmdListTranscription_Click();
    // The number the last successful save drew ("" before one).
    QString SavedNumber() const { return m_saved; }

protected:
    Step Commit_Entry(int row, int col, const QString& text) override;
    void Save() override;
    void Load_Header() override;
    void Show_Room(const QString& room) override;
    void buildHeader(QWidget* w, QVBoxLayout* v) override;
    void buildButtons(QWidget* w, QHBoxLayout* h) override;

private:
    Step Commit_Code(int row, const QString& text);
    QString m_saved;
    // The attending doctor of the patient the window opened for.
    QString m_doctor;
};

class FlexGrid;

class frmTranscriptionStatus : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> MSHFlexAssess{this};
    Ctl<QLabel> lblMessage{this};
    Ctl<QPushButton> cmdOption0{this}; // "&Revoke"
    Ctl<QPushButton> cmdOption1{this}; // "&Close"

    void cmdOption_Click(int Index);
    void MSHFlexAssess_DblClick();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void Load_List();
    void Revoke();
};
