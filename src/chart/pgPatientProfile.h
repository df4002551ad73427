#pragma once
// The chart's patient profile page: allergies, family, personal and past
// history as check lists with their texts, the brief history and the
// physical examination by body region. "&Edit" opens the texts, "&Save"
// re-validates and stores everything in one transaction.
//
// The page works for the patient of the chart that built it: it asks the
// chart (ChartPatient) for the keys, the header's admitting diagnosis and
// chief complaint it saves with the profile, to open those two for typing,
// and to read its header again after a save.
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ChartPatient;

class pgPatientProfile : public QWidget {
    Q_OBJECT
public:
    explicit pgPatientProfile(ChartPatient& chart, QWidget* parent = nullptr);

    QTabWidget* tabPatientProfile = nullptr;
    // objectNames "chkAllergy_0" .. "chkAllergy_11", "chkFH_0" .., "chkKXV_0" .., "chkPH_0" ..
    QCheckBox* chkAllergy[12] = {};
    QCheckBox* chkFH[8] = {};
    QCheckBox* chkKXV[3] = {};
    QCheckBox* chkPH[18] = {};
    QPlainTextEdit* txtAllergyOthers = nullptr;
    QPlainTextEdit* txtFMOthers = nullptr;
    QPlainTextEdit* txtBriefHistory = nullptr;
    QPlainTextEdit* txtSkin = nullptr;
    QPlainTextEdit* txtHeadNeck = nullptr;
    QPlainTextEdit* txtThorax = nullptr;
    QPlainTextEdit* txtAbdomen = nullptr;
    QPlainTextEdit* txtExtremeties = nullptr;
    QPlainTextEdit* txtLympNodes = nullptr;
    QPlainTextEdit* txtGenitalia = nullptr;
    QPlainTextEdit* txtRectal = nullptr;
    QPlainTextEdit* txtNeurological = nullptr;
    QPlainTextEdit* txtOtherPE = nullptr;
    QPushButton* cmdUpdate = nullptr; // "&Edit"
    QPushButton* cmdSaveprofile = nullptr; // "&Save"
    QPushButton* cmdProfileRefresh = nullptr; // "Refresh"
    QPushButton* cmdViewSummary = nullptr; // "View Clinical Summary"

    // The chart's tab click runs it each time the page is shown.
    void Get_PatientProfile();
    void chkAllergy_Click(int Index);
    void chkFH_Click(int Index);
    void chkPH_Click(int Index);
    void cmdUpdate_Click();
    void cmdSaveprofile_Click();
    void cmdProfileRefresh_Click();
    void cmdViewSummary_Click();
    // Enter in the lymph-node box moves on to the next box instead of
    // starting a new line; true when the key was handled here.
    bool txtLympNodes_KeyPress(QKeyEvent* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    std::array<QPlainTextEdit*, 9> bodyRegions() const;
    void limit(QCheckBox* const* boxes, int count, int Index, int max, const QString& message);

    ChartPatient& m_chart;
    // Codes read by the last load, kept until the check lists are set.
    QString m_allergy[5];
    QString m_ph[4];
    QString m_fh[4];
    QString m_kxv[3];
};
