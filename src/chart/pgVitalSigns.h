#pragma once
// The chart's vital-signs page: the entry frame with its checks, the list of
// the admission's entries, edit, delete and print.
//
// The page works for the patient of the chart that built it: it asks the
// chart (ChartPatient) for the keys and the particulars it prints.
//
// Every write re-validates the user first and runs in one transaction with
// its audit row.
#include <QPointer>
#include <QString>
#include <QWidget>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class ChartPatient;
enum class VSBox;

class pgVitalSigns : public QWidget {
    Q_OBJECT
public:
    explicit pgVitalSigns(ChartPatient& chart, QWidget* parent = nullptr);

    QGroupBox* fraVitalSigns = nullptr;
    QLineEdit* txtBloodPressure[2] = {nullptr, nullptr}; // systolic, diastolic
    QLineEdit* txtTemperature = nullptr;
    QLineEdit* txtRespiratoryrate = nullptr;
    QLineEdit* txtPulserate = nullptr;
    QLineEdit* txtO2Sat = nullptr;
    QDateEdit* dtpVSDate = nullptr;
    QTimeEdit* dtpVSTime = nullptr;
    QGroupBox* fraMonitoringProfile = nullptr;
    QComboBox* cmbProfile = nullptr;
    QPushButton* cmdSaveVitalSign = nullptr;
    FlexGrid* mshflexProcessed3 = nullptr; // the entries (objectName "mshflexProcessed_3")
    QPushButton* cmdEditVitalSigns = nullptr;
    QPushButton* cmdCancelEditVitalSigns = nullptr;
    QPushButton* cmdDeleteVitalSign = nullptr;
    QPushButton* cmdPrintVitalSigns = nullptr;
    QPushButton* cmdVitalExit1 = nullptr; // "&Refresh" (objectName "cmdVitalExit_1")

    // Resets the entry frame and refills the list; errors show the common
    // error message.
    void Get_VitalSigns();

    void cmdSaveVitalSign_Click();
    void cmdEditVitalSigns_Click();
    void cmdCancelEditVitalSigns_Click();
    void cmdDeleteVitalSign_Click();
    void cmdPrintVitalSigns_Click();
    void cmdVitalExit_Click(int Index);
    // The entry boxes take digits, "." and "/"; Enter checks the box and
    // moves on. True when the key was handled here.
    bool txtBloodPressure_KeyPress(int Index, QKeyEvent* key);
    bool txtTemperature_KeyPress(QKeyEvent* key);
    bool txtRespiratoryrate_KeyPress(QKeyEvent* key);
    bool txtPulserate_KeyPress(QKeyEvent* key);
    bool txtO2Sat_KeyPress(QKeyEvent* key);

    // The entry being edited ("" while a save creates a new entry).
    const QString& editedTransNum() const { return m_editTransNum; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The Enter check of a box and the focus move it asks for.
    void enterPressed(VSBox box);
    bool vitalSignKey(VSBox box, QKeyEvent* key);
    QLineEdit* boxOf(VSBox box) const;
    void clearBoxes();
    // Shows the re-validation dialog until a user is accepted; false when
    // the user gives up.
    // The user who signed; empty when the user gave up.
    QString revalidate(const QString& question);

    ChartPatient& m_chart;
    QString m_editTransNum;
    QString m_editEncoder;
    QString m_editProtocolText;
    QString m_rememberedProtocol;
};
